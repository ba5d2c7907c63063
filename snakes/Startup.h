// What snakes sets up once at start: the settings (Settings.h), the OpenGL
// screen with its projection, the textures and the sounds' handles.
#pragma once
#include <string>
#include <vector>

#include "Settings.h"
#include "SnakesFiles.h"
#include "framework/Audio.h"
#include "framework/Pixmap.h"

// The screen and the playing field (the rest of the settings: Settings.h).
extern int ScreenWidth;     // 1024
extern int ScreenHeight;    // 768
extern int TilesPerSide;    // ScreenHeight / 16 = 48
extern int FieldSize;       // TilesPerSide * 16 = 768, the side of the playing field

// OpenGL texture names of the six pictures.
extern unsigned int TexLand, TexSchlange, TexPartikel, TexGUI, TexGuiText, TexLogo;

// The music, the channel it plays on (null until started) and the two
// effects: 0 the drip, 1 the ouch.
extern fw::TSoundPtr MusicSound;
extern fw::TChannelPtr MusicChannel;
extern std::vector<fw::TSoundPtr> SoundEffects;

// Loads GLEW's entry points for the current OpenGL context. True when they
// are usable; without a context it simply fails.
bool InitGLEW();
// Opens the OpenGL screen. One unit is one window pixel, y grows downward,
// and the world point (0, 0), the playing field's top-left corner, is the
// window pixel ((ScreenWidth - FieldSize) / 2, 0).
void InitGraphics(int width, int height, int depth, int hertz);
// "incbin::" + name for a file the program carries; a name it does not
// carry ends the program with an error naming it.
std::string EmbeddedUrl(const std::string& name);
// A picture or sound the program carries, by its embedded name
// ("gfx\\land.png"). A name it does not carry, or bytes that cannot be
// decoded, end the program with an error naming the file: a missing picture
// would draw as a white box, a missing sound stay silent.
fw::TPixmapPtr LoadEmbeddedPicture(const std::string& name);
fw::TSoundPtr LoadEmbeddedSound(const std::string& name, int flags);
// Makes TexLand ... TexLogo from the embedded pictures (RegisterSnakesFiles first).
void MakeTextures();
void ClearScreen();
// Drops the pending OpenGL error. The label only names the step in the code.
void CheckGLError(const std::string& label);
