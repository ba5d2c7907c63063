// The title menu, the instructions, the win and lose screens and the options
// page nothing opens.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "ConfigFile.h"
#include "WorldTypes.h"

class TMenue {
public:
    int MenueState = 0;     // 0 title menu, 1 options page
    TSnakePtr MouseSnake;
    ConfigFilePtr Config;   // null while a game runs
    int OptionsEntry = 0;
    unsigned int TitleTex;
    int32_t nextIncrease;   // clock value to pass before the next settings step

    TMenue();
    // One menu frame with its present; -1 when the end button was pressed.
    int Draw();
    // The modal end-of-game screens: they return after Enter (the next pass
    // of the state loop shows the title menu) and end the program on Escape
    // or a close request. Always 0.
    int Win(int index);
    int loose(int index);
    int Update() { return 0; }
    static TMenuePtr Create();
    int DrawOptionsMenue();
    int DrawMenu1();

private:
    // The menu snake's owner. The snake refers to it without keeping it.
    TSpielerPtr mouseSnakeOwner_;

    // What the start button and a menu-frame Escape do.
    void StartGame();
    // Row k's plus or minus button at x: while held, steps the value by
    // `step` once the shared timer has passed.
    void SettingsButton(int k, int mx, int my, float x, int step, float iconU);
    void DrawSettingsValuesAndControls();
    // The win and lose screens differ in their first two lines.
    int EndScreen(const std::string& headline, const std::string& remark);
};

extern TMenuePtr MainMenu;

// The instructions screen; waits for a key and returns 1.
int ShowInstructions();
// The y of human player's heading (from 0) in the title menu's controls
// panel, with `controls` key lines a player.
float ControlsHeadingY(int player, std::size_t controls);
// One textured quad as a triangle strip in the current colour.
int DrawQuad(float x, float y, float w, float h, float lu, float tv, float ru, float bv);
