#include <GL/glew.h>

#include "Menu.h"

#include <iterator>

#include "Actions.h"
#include "Controls.h"
#include "Game.h"
#include "Players.h"
#include "Quad.h"
#include "Settings.h"
#include "Snake.h"
#include "Startup.h"
#include "TextAndSound.h"
#include "framework/Clock.h"
#include "framework/Graphics.h"
#include "framework/Input.h"
#include "framework/KeyCodes.h"
#include "framework/Program.h"
#include "framework/Text.h"

TMenuePtr MainMenu;

namespace {

// The settings rows of the title menu, top to bottom; their labels are the
// rows of GuiText.png.
struct SettingsRow {
    const char* section;
    const char* key;
    int minimum;
    int maximum;
};
constexpr SettingsRow kRows[] = {
    {"Sound", "Soundlevel", 0, 100},
    {"Sound", "Musiklevel", 0, 100},
    {"General", "Spielerzahl", 1, 2},
    {"General", "KIzahl", 0, 100},
};
constexpr int kRowCount = static_cast<int>(std::size(kRows));

// Every screen here draws with its origin at the window centre.
void EnterScreenFrame() {
    glPushMatrix();
    glTranslated(TilesPerSide * 16 / 2, ScreenHeight / 2, 0);
}

int PointerX() { return fw::MouseX() - ScreenWidth / 2; }
int PointerY() { return fw::MouseY() - ScreenHeight / 2; }

// The controls panel's block of one player: its heading, then a line a
// control, 20 pixels apart from 20 below the heading.
constexpr float kHeadingToFirstLine = 20;
constexpr float kLineStep = 20;

void DrawControls(const ConfigFile& config, int player) {
    const float headingY = ControlsHeadingY(player, kControls.size());
    glColor3f(1, 1, 1);
    DrawTextGL("Player" + std::to_string(player + 1) + ": ", 210, headingY, 1, 10, 24);
    glColor3f(0.8f, 0.8f, 0.8f);
    const std::string section = ControlSection(player);
    float y = headingY + kHeadingToFirstLine;
    for (const Control& control : kControls) {
        DrawTextGL(control.label + config.ReadEntry(section, control.key), 250, y, 0, 8, 16);
        y += kLineStep;
    }
}

}  // namespace

TMenue::TMenue() : TitleTex(TexLogo), nextIncrease(fw::MillisecondClock()) {
    const Color white{1, 1, 1, 0.65f};
    mouseSnakeOwner_ = TSpieler::AddHuman(0, white, ReadPlayerKeys(0));
    MouseSnake = TSnakeLiving::Create(3, static_cast<float>(fw::MouseX()), static_cast<float>(fw::MouseY()),
                                      mouseSnakeOwner_, -135, -1, Color{});
    // Drawn without the immunity flicker: the menu never updates its buff.
    MouseSnake->isKilled = 1;
    TSnakeMenue::Create(*MouseSnake);
    MouseSnake->color = white;
}

TMenuePtr TMenue::Create() {
    auto menu = std::make_shared<TMenue>();
    menu->MenueState = 0;
    menu->Config = ConfigFile::LoadConfig(kSettingsFile);
    return menu;
}

int TMenue::Draw() {
    ClearScreen();
    // After a game the file is opened again here.
    if (!Config) Config = ConfigFile::LoadConfig(kSettingsFile);
    int result = 0;
    if (MenueState == 0) result = DrawMenu1();
    else if (MenueState == 1) DrawOptionsMenue();
    glBindTexture(GL_TEXTURE_2D, TexSchlange);
    MouseSnake->ACTION->Move();
    MouseSnake->color = {1, 1, 1, 0.85f};
    MouseSnake->Draw();
    fw::Flip(1);
    return result;
}

void TMenue::StartGame() {
    GameState = 1;
    if (Config) {
        ConfigFile::Close(Config);
        Config = nullptr;
    }
    CurrentGame = TGame::Create(Spielerzahl, KIzahl);
}

int TMenue::DrawMenu1() {
    EnterScreenFrame();
    glBindTexture(GL_TEXTURE_2D, TitleTex);
    glColor4f(1, 1, 1, 1);
    DrawQuad(-128, -300, 256, 128, 0, 0, 1, 1);

    glBindTexture(GL_TEXTURE_2D, TexGUI);
    glColor4f(1, 1, 1, 1);
    const int mx = PointerX(), my = PointerY();
    // Start and end; the middle cell (options) is never drawn.
    for (int i = 0; i <= 2; i += 2) {
        const int y = 40 * i - 48;
        DrawQuad(-64, y, 128, 32, 0, 0.25f * i, 0.5f, 0.25f * i + 0.25f);
        const bool hovered = -64 <= mx && mx <= 64 && y <= my && my <= y + 32;
        if (!hovered) continue;
        DrawQuad(-64, y, 128, 32, 0, 0.75f, 0.5f, 1);
        // The held button counts, not a click.
        if (!MenuMouseDown) continue;
        if (i == 0) {
            StartGame();
        } else {
            if (Config) {
                ConfigFile::Close(Config);
                Config = nullptr;
            }
            // Leaves the matrix saved: the program ends after this frame.
            return -1;
        }
    }

    glBindTexture(GL_TEXTURE_2D, TexGuiText);
    for (int k = 0; k < kRowCount; ++k) {
        DrawQuad(-500, 32.0f * k - 64, 128, 32, 0, 0.125f * k, 0.5f, 0.125f * k + 0.125f);
        SettingsButton(k, mx, my, -322, +1, 0.5625f);
        SettingsButton(k, mx, my, -372, -1, 0.5f);
    }
    if (Config) DrawSettingsValuesAndControls();
    glPopMatrix();

    // An Escape counted here (not by the state loop) starts a game.
    if (fw::KeyHit(fw::KEY_ESCAPE)) StartGame();
    return 0;
}

void TMenue::SettingsButton(int k, int mx, int my, float x, int step, float iconU) {
    const SettingsRow& row = kRows[k];
    const int y = 32 * k - 56;
    // Both edges excluded: 15 of the 16 pixels react.
    const bool hovered = x < mx && mx < x + 16 && y < my && my < y + 16;
    if (hovered && fw::MouseDown(1) && fw::ClockBefore(nextIncrease, fw::MillisecondClock())) {
        glColor3f(1, 0, 0);
        const int value = fw::StringToInt(Config->ReadEntry(row.section, row.key));
        if (step > 0 ? value < row.maximum : value > row.minimum)
            Config->WriteData(row.section, row.key, fw::StringFromInt(value + step));
        // Also at the limit: the timer runs on all the same.
        ReloadSettings(Config);
        nextIncrease = ClockAfter(fw::MillisecondClock(), 100);
    }
    DrawQuad(x, y, 16, 16, iconU, 0, iconU + 0.0625f, 0.0625f);
    glColor3f(1, 1, 1);
}

void TMenue::DrawSettingsValuesAndControls() {
    for (int k = 0; k < kRowCount; ++k) DrawTextGL(Config->ReadEntry(kRows[k].section, kRows[k].key), -340, 32.0f * k - 56, 1, 8, 16);
    glColor3f(0.5f, 0.5f, 0.5f);
    DrawTextGL("STEUERUNG", 232, -263, 1, 17, 31);
    glColor3f(1, 1, 1);
    DrawTextGL("STEUERUNG", 232, -262, 1, 16, 28);
    for (int player = 0; player < 2; ++player) DrawControls(*Config, player);
}

// The next heading comes 30 pixels below a block's last line, so that no
// line reaches it, however many controls there are.
float ControlsHeadingY(int player, std::size_t controls) {
    const float block = kHeadingToFirstLine + kLineStep * static_cast<float>(controls - 1) + 30;
    return -230 + block * static_cast<float>(player);
}

int TMenue::DrawOptionsMenue() {
    if (fw::KeyHit(fw::KEY_ESCAPE)) MenueState = 0;
    glBindTexture(GL_TEXTURE_2D, TexGUI);
    EnterScreenFrame();
    glColor4f(1, 1, 1, 1);
    // The 512x512 frame: fill, four edges and four corners, the others
    // mirrored from the top-left corner and the top and left edges.
    DrawQuad(-224, -224, 448, 448, 0.5f, 0.5f, 0.625f, 0.75f);
    DrawQuad(-224, -256, 448, 32, 0.75f, 0.75f, 0.875f, 1);
    DrawQuad(-224, 256, 448, -32, 0.75f, 0.75f, 0.875f, 1);
    DrawQuad(-256, -224, 32, 448, 0.875f, 0.75f, 1, 1);
    DrawQuad(256, -224, -32, 448, 0.875f, 0.75f, 1, 1);
    DrawQuad(-256, -256, 32, 32, 0.625f, 0.75f, 0.75f, 1);
    DrawQuad(256, -256, -32, 32, 0.625f, 0.75f, 0.75f, 1);
    DrawQuad(-256, 256, 32, -32, 0.625f, 0.75f, 0.75f, 1);
    DrawQuad(256, 256, -32, -32, 0.625f, 0.75f, 0.75f, 1);

    const int mx = PointerX(), my = PointerY();
    const int tabX[2] = {-192, 64};
    for (int tab = 0; tab < 2; ++tab) {
        DrawQuad(tabX[tab], -284, 128, 32, 0.5f, 0.25f * tab, 1, 0.25f * tab + 0.25f);
        const bool hovered = tabX[tab] < mx && mx < tabX[tab] + 128 && -284 < my && my < -252;
        if (hovered && fw::MouseDown(1)) OptionsEntry = tab;
    }
    glColor4f(1, 1, 1, 0.5f);
    DrawQuad(tabX[OptionsEntry], -284, 128, 32, 0, 0.75f, 0.5f, 1);

    // The title last: the text leaves the font bound.
    glColor3f(0.5f, 0.5f, 0.5f);
    DrawTextGL("Optionen", ScreenWidth / 2 - 20, ScreenHeight / 5);
    glPopMatrix();
    return 0;
}

int TMenue::Win(int index) {
    return EndScreen("Spieler nummer " + fw::StringFromInt(index) + " hat das Spiel gewonnen!",
                     "Herzlichen Glueckwunsch ;)");
}

int TMenue::loose(int index) {
    return EndScreen("Ai-Spieler nummer " + fw::StringFromInt(index) + " hat das Spiel gewonnen!",
                     "Pech gehabt ;) Versuchs nocheinmal!");
}

int TMenue::EndScreen(const std::string& headline, const std::string& remark) {
    glColor4f(1, 1, 1, 1);
    // An Enter pressed at any time before counts at once.
    while (!fw::KeyHit(fw::KEY_RETURN)) {
        if (fw::KeyHit(fw::KEY_ESCAPE) || fw::AppTerminate()) {
            if (MainMenu->Config) ConfigFile::Close(MainMenu->Config);
            fw::EndProgram();
        }
        ClearScreen();
        EnterScreenFrame();
        DrawTextGL(headline, 0, 0, 1, 20, 28);
        DrawTextGL(remark, 0, 30, 1, 20, 28);
        DrawTextGL("Dies war mein (bescheuerter) beitrag zum Orvalle.", 0, 60, 1, 10, 14);
        DrawTextGL("Ich hoffe, du hattest wenigstens ein bisschen Spass. :-/", 0, 75, 1, 10, 14);
        DrawTextGL("Eventuell wird das Spiel einmal ueberarbeitet.. nunja. Es hats noetig :D", 0, 95, 1, 10, 14);
        DrawTextGL("Druecke nun ENTER, um zum Hauptmen\xfc zurueckzukehren, ", 60, 150, 1, 14, 18);
        DrawTextGL("oder aber Schlie\xdf" "e das Fenster, bzw druecke ESCAPE, um das Spiel zu beenden.", 60, 170, 1, 14,
                   18);
        glPopMatrix();
        fw::Flip(1);
    }
    GameState = 0;
    MenueState = 0;
    return 0;
}

int ShowInstructions() {
    EnterScreenFrame();
    ClearScreen();
    // No colour of its own: the text takes what the last menu frame left.
    const float top = -(ScreenHeight / 2);
    DrawTextGL("Anleitung: ", 0, top, 1);
    DrawTextGL("Zum Steuern nutze bitte die Tasten, welche im Hautpmenue angezeigt wurden.", 0, top + 40, 1);
    DrawTextGL("Aendern kannst du das ganze in der datei \"" + std::string(kSettingsFile) + "\"", 0, top + 60, 1);
    DrawTextGL("Das Spielziel ist es, deine Leben auf " + fw::StringFromInt(SiegPunktzahl) + " zu erhoehen.", 0,
               top + 80, 1);
    DrawTextGL("Um das zu erreichen, musst du andere Schlangen fressen - Leichen gehen ebenso gut!", 0, top + 100, 1);
    DrawTextGL("Soviel zu meinem Orvalle#53-Sammeln Beitrag! Viel spass :)", 0, top + 150, 1);
    DrawTextGL("Bitte eine Taste dr\xfc" "cken...", 0, top + 200, 1);
    fw::Flip(1);
    // Keys of the first second are dropped; the screen is not redrawn.
    fw::SleepMillis(1000);
    fw::FlushKeys();
    fw::FlushMouse();
    fw::WaitKey();
    glPopMatrix();
    return 1;
}

int DrawQuad(float x, float y, float w, float h, float lu, float tv, float ru, float bv) {
    DrawQuadAt(x, y, 0, 0, 0, w, h, {lu, tv, ru, bv});
    return 0;
}
