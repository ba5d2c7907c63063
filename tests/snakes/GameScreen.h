// Opens snakes' screen for the check programs and benchmarks as the game's
// start-up does: the embedded files, GLEW around the OpenGL screen, the
// textures, texturing and alpha blending on.
#pragma once
#include <GL/glew.h>

#include "Startup.h"

inline void OpenGameScreen() {
    RegisterSnakesFiles();
    InitGLEW();
    InitGraphics(ScreenWidth, ScreenHeight, 0, 60);
    InitGLEW();
    MakeTextures();
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}
