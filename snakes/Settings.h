// snakes' settings: the name of the settings file and everything the game
// reads from it (the file itself: ConfigFile.h). Start-up reads it once;
// the menu's steps read the volumes and player counts again
// (ReloadSettings); each new human player's keys are read as the player is
// made.
#pragma once
#include <array>

#include "ConfigFile.h"
#include "Players.h"

// "Config.ini", beside the program.
extern const char* const kSettingsFile;

// Settings read at start; ReloadSettings renews the volumes and player
// counts while the menu runs.
extern float Musiklevel;    // music volume 0..1
extern float Soundlevel;    // effect volume 0..1
extern int Spielerzahl;     // human players
extern int KIzahl;          // computer players
extern int SiegPunktzahl;   // lives above which a player has won
extern int StartPunktzahl;  // lives of every player at the start of a game
// Red, green, blue 0..1 of human player 1 (row 0) and 2 (row 1).
extern std::array<std::array<float, 3>, 2> PlayerColors;

// Raises a dark player colour (0..255 a channel) until its channels add up
// to 127 or more, one step on each channel at a time, none above 255.
void BrightenColor(int& r, int& g, int& b);
// Sets the settings globals from cfg and returns the full-screen flag (0 or 1).
int ReadSettings(const ConfigFile& cfg);
// Reads the settings file (creating it empty when missing) into the
// settings globals; returns the full-screen flag.
int LoadSettings();
// Copies the volumes and player counts from cfg (or a freshly loaded
// settings file when cfg is null) into their globals and sets the music
// volume. Returns 0.
int ReloadSettings(const ConfigFilePtr& cfg);

// Human player i's key codes (i from 0; a missing section or key gives 0).
ControlKeys ReadPlayerKeys(const ConfigFile& cfg, int i);
// The same from the settings file as it is now (creating it empty when
// missing): what a new human player is made with.
ControlKeys ReadPlayerKeys(int i);
