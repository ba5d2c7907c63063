// Stand-ins until the menus and the game frame land; removed as their files arrive.
#include "Game.h"
#include "Menu.h"

int TGame::GameLoop() { return 0; }
TMenuePtr MainMenu;
TMenue::TMenue() : TitleTex(0), nextIncrease(0) {}
int TMenue::Draw() { return 0; }
int TMenue::Win(int) { return 0; }
int TMenue::loose(int) { return 0; }
TMenuePtr TMenue::Create() { return nullptr; }
int TMenue::DrawOptionsMenue() { return 0; }
int TMenue::DrawMenu1() { return 0; }
int ShowInstructions() { return 1; }
int DrawQuad(float, float, float, float, float, float, float, float) { return 0; }
