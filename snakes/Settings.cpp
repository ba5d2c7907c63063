#include "Settings.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "Controls.h"
#include "Startup.h"
#include "framework/Text.h"

const char* const kSettingsFile = "Config.ini";

float Musiklevel = 0;
float Soundlevel = 0;
int Spielerzahl = 0;
int KIzahl = 0;
int SiegPunktzahl = 0;
int StartPunktzahl = 0;
std::array<std::array<float, 3>, 2> PlayerColors{};

namespace {

int Value(const ConfigFile& cfg, const std::string& section, const char* key) {
    return fw::StringToInt(cfg.ReadEntry(section, key));
}

// What the menu changes: read at start and again after each of its steps.
void ReadVolumesAndCounts(const ConfigFile& cfg) {
    Musiklevel = Value(cfg, "Sound", "Musiklevel") / 100.0f;
    Soundlevel = Value(cfg, "Sound", "Soundlevel") / 100.0f;
    Spielerzahl = Value(cfg, "General", "Spielerzahl");
    KIzahl = Value(cfg, "General", "KIzahl");
}

}  // namespace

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
    TilesPerSide = 768 / 16;
    ReadVolumesAndCounts(cfg);
    const int fullscreen = std::clamp(Value(cfg, "Graphic", "Fullscreen"), 0, 1);
    SiegPunktzahl = Value(cfg, "General", "SiegPunktzahl");
    StartPunktzahl = Value(cfg, "General", "StartPunktzahl");
    FieldSize = TilesPerSide * 16;
    for (int row = 0; row < 2; ++row) {
        const std::string section = ControlSection(row);
        int r = Value(cfg, section, "ColorR"), g = Value(cfg, section, "ColorG"), b = Value(cfg, section, "ColorB");
        BrightenColor(r, g, b);
        PlayerColors[row] = {r / 255.0f, g / 255.0f, b / 255.0f};
    }
    return fullscreen;
}

int LoadSettings() {
    ConfigFilePtr cfg = ConfigFile::LoadConfig(kSettingsFile);
    const int fullscreen = ReadSettings(*cfg);
    ConfigFile::Close(cfg);
    return fullscreen;
}

int ReloadSettings(const ConfigFilePtr& given) {
    ConfigFilePtr cfg = given ? given : ConfigFile::LoadConfig(kSettingsFile);
    ReadVolumesAndCounts(*cfg);
    if (!given) ConfigFile::Close(cfg);
    if (MusicChannel) MusicChannel->SetVolume(Musiklevel);
    return 0;
}

ControlKeys ReadPlayerKeys(const ConfigFile& cfg, int i) {
    // Each human has a section of its own.
    const std::string section = ControlSection(i);
    ControlKeys keys{};
    for (std::size_t k = 0; k < kControls.size(); ++k) keys[k] = KeyCode(cfg.ReadEntry(section, kControls[k].key));
    return keys;
}

ControlKeys ReadPlayerKeys(int i) {
    // Read and dropped: nothing was changed, so nothing would be written.
    return ReadPlayerKeys(*ConfigFile::LoadConfig(kSettingsFile), i);
}
