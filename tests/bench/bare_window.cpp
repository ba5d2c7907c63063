// The bare start of a game on the framework: opens the games' 1024x768
// OpenGL window, clears it and presents one frame. start_times compares the
// games' time to their first frame with this program's.
#include <GL/gl.h>

#include "framework/Graphics.h"
#include "framework/Program.h"

int main(int argc, char** argv) {
    return fw::RunProgram(argc, argv, [] {
        fw::GLGraphics(1024, 768, 0, 60, fw::GRAPHICS_BACKBUFFER | fw::GRAPHICS_DEPTHBUFFER);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        fw::Flip(1);
    });
}
