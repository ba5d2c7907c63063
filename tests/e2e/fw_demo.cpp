// A tiny program on the framework for the end-to-end tests of the platform
// layer: it opens a 320x240 screen, clears it each frame and prints what the
// clock and the input say, until Escape or a close request.
//
//   fw_demo            the frame loop
//   fw_demo waitkey    WaitKey after the first frame, then the frame loop
#include <string>

#include "framework/Clock.h"
#include "framework/Console.h"
#include "framework/Draw2D.h"
#include "framework/Graphics.h"
#include "framework/Input.h"
#include "framework/KeyCodes.h"
#include "framework/Program.h"
#include "framework/Random.h"

namespace {

void Demo(bool waitForKey) {
    fw::SeedRnd(fw::MillisecondClock());
    fw::Print("random " + std::to_string(fw::Rand(1, 1000000000)));
    fw::Graphics(320, 240);
    fw::SetClsColor(51, 102, 153);
    for (int frame = 0;; ++frame) {
        fw::Cls();
        const int escape = fw::KeyHit(fw::KEY_ESCAPE);
        fw::Print("frame " + std::to_string(frame) + " clock " + std::to_string(fw::MillisecondClock()) +
                  " down37=" + std::to_string(fw::KeyDown(fw::KEY_LEFT)) + " hit27=" + std::to_string(escape) +
                  " mouse=" + std::to_string(fw::MouseX()) + "," + std::to_string(fw::MouseY()) +
                  " down1=" + std::to_string(fw::MouseDown(1)) + " hit1=" + std::to_string(fw::MouseHit(1)));
        fw::Flip(0);
        if (waitForKey && frame == 0) fw::Print("waitkey " + std::to_string(fw::WaitKey()));
        if (escape || fw::AppTerminate()) break;
    }
}

}  // namespace

int main(int argc, char** argv) {
    const bool waitForKey = argc > 1 && std::string(argv[1]) == "waitkey";
    return fw::RunProgram(argc, argv, [&] { Demo(waitForKey); });
}
