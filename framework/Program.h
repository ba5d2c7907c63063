// Program start and end: every game's main runs through RunProgram.
#pragma once
#include <functional>

namespace fw {

// Makes the executable's folder the working directory, registers the
// built-in files, starts the scripted mode when GAME_SCRIPT names a script,
// runs the game and turns any escaping error into the fatal path (message on
// standard error, status 1). Returns the exit status for main: 0, or 1 when
// the program's last save failed.
int RunProgram(int argc, char** argv, const std::function<void()>& game);

// Closes the screen and the audio device and ends the process: status 0, or
// 1 when the program's last save failed.
[[noreturn]] void EndProgram();

}  // namespace fw
