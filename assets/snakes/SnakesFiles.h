// The nine files that snakes carries inside itself.
#pragma once

// Registers the pictures and sounds under their names ("gfx\\land.png", ...)
// so that they open as "incbin::" + name.
void RegisterSnakesFiles();
