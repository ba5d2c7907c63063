#include <GL/glew.h>

#include "Startup.h"

#include <algorithm>
#include <cstdint>

#include "Controls.h"
#include "framework/GLTexture.h"
#include "framework/Graphics.h"
#include "framework/Pixmap.h"
#include "framework/Text.h"

int ScreenWidth = 1024;
int ScreenHeight = 768;
int TilesPerSide = 768 / 16;
int FieldSize = 48 * 16;
float Musiklevel = 0;
float Soundlevel = 0;
int Spielerzahl = 0;
int KIzahl = 0;
int SiegPunktzahl = 0;
int StartPunktzahl = 0;
std::array<std::array<float, 3>, 2> PlayerColors{};

unsigned int TexLand = 0, TexSchlange = 0, TexPartikel = 0, TexGUI = 0, TexGuiText = 0, TexLogo = 0;

fw::TSoundPtr MusicSound;
fw::TChannelPtr MusicChannel;
std::vector<fw::TSoundPtr> SoundEffects;

void BrightenColor(int& r, int& g, int& b) {
    // Stepping one at a time: after k >= 1 steps a channel c stands at
    // min(c + k, 255). The first k that reaches the sum is searched instead
    // of walked, so any value in the file ends at once and sums never
    // overflow.
    const int64_t c[3] = {r, g, b};
    if (c[0] + c[1] + c[2] >= 127) return;
    auto after = [&](int64_t k, int i) { return std::min<int64_t>(c[i] + k, 255); };
    auto sum = [&](int64_t k) { return after(k, 0) + after(k, 1) + after(k, 2); };
    int64_t lo = 1, hi = int64_t{1} << 34;  // sum(hi) is 765
    while (lo < hi) {
        const int64_t mid = lo + (hi - lo) / 2;
        if (sum(mid) >= 127) hi = mid;
        else lo = mid + 1;
    }
    r = static_cast<int>(after(lo, 0));
    g = static_cast<int>(after(lo, 1));
    b = static_cast<int>(after(lo, 2));
}

int ReadSettings(const ConfigFile& cfg) {
    auto value = [&](const char* section, const char* key) { return fw::StringToInt(cfg.ReadEntry(section, key)); };
    TilesPerSide = 768 / 16;
    Musiklevel = value("Sound", "Musiklevel") / 100.0f;
    Soundlevel = value("Sound", "Soundlevel") / 100.0f;
    Spielerzahl = value("General", "Spielerzahl");
    KIzahl = value("General", "KIzahl");
    const int fullscreen = std::clamp(value("Graphic", "Fullscreen"), 0, 1);
    SiegPunktzahl = value("General", "SiegPunktzahl");
    StartPunktzahl = value("General", "StartPunktzahl");
    FieldSize = TilesPerSide * 16;
    for (int row = 0; row < 2; ++row) {
        const std::string section = ControlSection(row);
        int r = value(section.c_str(), "ColorR"), g = value(section.c_str(), "ColorG"), b = value(section.c_str(), "ColorB");
        BrightenColor(r, g, b);
        PlayerColors[row] = {r / 255.0f, g / 255.0f, b / 255.0f};
    }
    return fullscreen;
}

int LoadSettings() {
    ConfigFilePtr cfg = ConfigFile::LoadConfig("Config.ini");
    const int fullscreen = ReadSettings(*cfg);
    ConfigFile::Close(cfg);
    return fullscreen;
}

bool InitGLEW() {
    const GLenum result = glewInit();
    // Without GLX (EGL contexts) GLEW reports this although it has loaded
    // every entry point.
    return result == GLEW_OK || result == GLEW_ERROR_NO_GLX_DISPLAY;
}

void InitGraphics(int width, int height, int depth, int hertz) {
    fw::EndGraphics();
    fw::GLGraphics(width, height, depth, hertz, fw::GRAPHICS_BACKBUFFER | fw::GRAPHICS_DEPTHBUFFER);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Bottom positive and top negative: y grows downward.
    glOrtho(-(ScreenWidth / 2), ScreenWidth / 2, ScreenHeight / 2, -(ScreenHeight / 2), 0, 128);
    glMatrixMode(GL_MODELVIEW);
    glTranslated(-(FieldSize / 2), -(ScreenHeight / 2), 0);
}

void MakeTextures() {
    auto make = [](const char* name) -> unsigned int {
        fw::TPixmapPtr pixmap = fw::LoadPixmap(std::string("incbin::") + name);
        return pixmap ? fw::GLTexFromPixmap(pixmap, 1) : 0;
    };
    TexLand = make("gfx\\land.png");
    TexSchlange = make("gfx\\Schlange.png");
    TexPartikel = make("gfx\\Partikel.png");
    TexGUI = make("gfx\\GUI.png");
    TexGuiText = make("gfx\\GuiText.png");
    TexLogo = make("gfx\\Logo.png");
}

void ClearScreen() { glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT); }

void CheckGLError(const std::string& /*label*/) { glGetError(); }
