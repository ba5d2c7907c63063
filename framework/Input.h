// Polled keyboard and mouse. Every query handles pending window events first.
// Key codes are those of KeyCodes.h; codes outside 1..255 are never down or hit.
#pragma once

namespace fw {

// Presses since the last KeyHit of that key; the count then resets.
int KeyHit(int key);
// 1 while the key is held.
int KeyDown(int key);
int MouseX();
int MouseY();
// Buttons: 1 left, 2 right, 3 middle.
int MouseHit(int button);
int MouseDown(int button);
void FlushKeys();
void FlushMouse();
// Waits for any key press and returns its code.
int WaitKey();

// Handles pending window events (input and close requests).
void PollSystem();

}  // namespace fw
