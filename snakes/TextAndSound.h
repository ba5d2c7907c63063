// Bitmap text drawn with OpenGL from the built-in 8x16 font, and the two
// sound effects.
#pragma once
#include <string>

#include "framework/Audio.h"

// The font texture; 0 until the first DrawTextGL.
extern unsigned int FontTexture;

// Draws a line of text in the current colour, one textured quad a
// character. (x, y) is the first glyph's top-left corner for align 0; align 1
// centres the text on x, align 2 ends it at x, anything else is 0. w and h
// are one glyph's size; -1000 gives the font's own 8 and 16. Characters are
// bytes: one outside 32..127 is not drawn but takes its place. Returns 0.
// Leaves texturing on and the font texture bound.
int DrawTextGL(const std::string& text, float x, float y, int align = 0, float w = -1000, float h = -1000);

// Plays effect 0 (the drip, at a random rate) or 1 (the ouch) at the effect
// volume on a new channel; null for another index or a missing sound.
fw::TChannelPtr PlaySoundFx(int index);
