// The title menu, the instructions, the win and lose screens and the options
// page nothing opens.
#pragma once
#include <cstdint>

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
    int Win(int index);
    int loose(int index);
    int Update() { return 0; }
    static TMenuePtr Create();
    int DrawOptionsMenue();
    int DrawMenu1();
};

extern TMenuePtr MainMenu;

// The instructions screen; waits for a key and returns 1.
int ShowInstructions();
// One textured quad as a triangle strip in the current colour.
int DrawQuad(float x, float y, float w, float h, float lu, float tv, float ru, float bv);
