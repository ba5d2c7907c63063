// What snakes sets up once at start: the settings globals, the OpenGL screen
// with its projection, the textures and the sounds' handles.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "ConfigFile.h"
#include "SnakesFiles.h"
#include "framework/Audio.h"

// Settings, read from Config.ini at start (ReloadSettings renews the volumes
// and player counts while the menu runs).
extern int ScreenWidth;     // 1024
extern int ScreenHeight;    // 768
extern int TilesPerSide;    // ScreenHeight / 16 = 48
extern int FieldSize;       // TilesPerSide * 16 = 768, the side of the playing field
extern float Musiklevel;    // music volume 0..1
extern float Soundlevel;    // effect volume 0..1
extern int Spielerzahl;     // human players
extern int KIzahl;          // computer players
extern int SiegPunktzahl;   // lives above which a player has won
extern int StartPunktzahl;  // lives of every player at the start of a game
// Red, green, blue 0..1 of human player 1 (row 0) and 2 (row 1).
extern std::array<std::array<float, 3>, 2> PlayerColors;

// OpenGL texture names of the six pictures.
extern unsigned int TexLand, TexSchlange, TexPartikel, TexGUI, TexGuiText, TexLogo;

// The music, the channel it plays on (null until started) and the two
// effects: 0 the drip, 1 the ouch.
extern fw::TSoundPtr MusicSound;
extern fw::TChannelPtr MusicChannel;
extern std::vector<fw::TSoundPtr> SoundEffects;

// Raises a dark player colour (0..255 a channel) until its channels add up
// to 127 or more, one step on each channel at a time, none above 255.
void BrightenColor(int& r, int& g, int& b);
// Sets the settings globals from cfg and returns the full-screen flag (0 or 1).
int ReadSettings(const ConfigFile& cfg);
// Reads Config.ini (creating it empty when missing) into the settings
// globals; returns the full-screen flag.
int LoadSettings();

// Loads GLEW's entry points for the current OpenGL context. True when they
// are usable; without a context it simply fails.
bool InitGLEW();
// Opens the OpenGL screen. One unit is one window pixel, y grows downward,
// and the world point (0, 0), the playing field's top-left corner, is the
// window pixel ((ScreenWidth - FieldSize) / 2, 0).
void InitGraphics(int width, int height, int depth, int hertz);
// Makes TexLand ... TexLogo from the embedded pictures (RegisterSnakesFiles first).
void MakeTextures();
void ClearScreen();
// Drops the pending OpenGL error. The label only names the step in the code.
void CheckGLError(const std::string& label);
