// What the platform modules tell each other. Not for game code.
#pragma once
#include <string>

#include "framework/Pixmap.h"

namespace fw::internal {

// --- Graphics.cpp -----------------------------------------------------------
// True while a screen opened by Graphics (the 2D driver) is current.
bool Screen2DOpen();
// Reads the frame being drawn (GL_BACK, before the swap) into a pixmap,
// top row first: the display's pixels, so a full screen that scales the
// program's picture gives the scaled picture between its bars.
TPixmapPtr ReadBackBuffer();
// Counts screens opened so far; GL objects made under an older count are gone.
int ContextGeneration();
// A window pixel in the screen's own coordinates: unchanged unless a full
// screen shows the program's picture scaled between bars.
void WindowToScreen(int& x, int& y);

// --- Draw2DDriver.cpp: the 2D driver's hooks, called by Graphics.cpp ----------
// After a 2D screen's OpenGL context is current: projection (one unit a
// pixel, origin top-left, y down) and drawing state.
void Draw2DOpened(int width, int height);
// Sends the batched quads; called before a capture and before every swap.
void Draw2DFlush();
// Before the context goes: forget GL objects (pictures are uploaded again on
// the next screen).
void Draw2DClosed();

// --- Script.cpp -----------------------------------------------------------------
// Reads GAME_SCRIPT (if set) and switches the scripted mode on.
void StartScriptFromEnvironment();
// Parses a script's text and switches the scripted mode on; a malformed line
// is a fatal error naming it.
void StartScript(const std::string& text);
bool ScriptActive();
// Called by Flip after drawing and before the swap, with the frame number
// that this Flip ends (0 for the first Flip): saves requested captures.
void ScriptBeforeSwap(int frame);
// Called by Flip after the swap: advances the virtual clock, ends the program
// at the script's limit, and delivers the events of the next frame.
void ScriptAfterSwap(int frame);
// For WaitKey: delivers the script's next pending event, whatever its frame.
// False when none is left.
bool ScriptDeliverNextEvent();
// WaitKey found no key press left in the script: ends the program (status 3).
[[noreturn]] void ScriptEndedWaitingForKey();

// --- Input.cpp ------------------------------------------------------------------
// Feeds one key (a key code of KeyCodes.h) or button change into the state
// that the polled queries read; used by the event pump and by the script.
void InjectKey(int code, bool down);
// The pointer's position in window pixels.
void InjectMouseMove(int x, int y);
void InjectButton(int button, bool down);
void InjectCloseRequest();

// --- Program.cpp ------------------------------------------------------------------
// The working directory the process was started in, before RunProgram moved
// to the executable's folder (the current one when RunProgram was not used).
std::string StartDirectory();
// Closes the screen and SDL, flushes the console and exits with this status.
[[noreturn]] void ExitProgram(int status);

}  // namespace fw::internal
