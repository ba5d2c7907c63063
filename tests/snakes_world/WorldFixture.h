// A fresh game world for each test: empty world lists, a fixed FrameTime, a
// seeded generator, known settings, no keys held, and a working folder of
// its own whose Config.ini gives the humans of a game (TGame::Create) their
// keys.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <climits>
#include <cstddef>
#include <memory>
#include <string>

#include "Actions.h"
#include "Buffs.h"
#include "ConfigFile.h"
#include "Controls.h"
#include "Game.h"
#include "Particles.h"
#include "Players.h"
#include "Settings.h"
#include "Snake.h"
#include "Startup.h"
#include "Wall.h"
#include "framework/Input.h"
#include "framework/KeyCodes.h"
#include "framework/Numbers.h"
#include "framework/Random.h"
#include "framework/sdl/Internal.h"
#include "tests/e2e/RunProgram.h"
#include "tests/snakes/FreshWorld.h"

namespace world_test {

// The key names of the first two humans, in the order of the controls
// table; there is no section for a third. A row that misses a control does
// not compile.
inline constexpr std::array<std::array<const char*, kControls.size()>, 2> kKeyNames = {
    std::to_array<const char*>({"KEY_LEFT", "KEY_RIGHT", "KEY_UP", "KEY_RCONTROL", "KEY_DOWN"}),
    std::to_array<const char*>({"KEY_A", "KEY_D", "KEY_W", "KEY_Q", "KEY_S"}),
};

// Those keys as settings in memory, never written.
inline ConfigFilePtr KeySettings() {
    auto cfg = std::make_shared<ConfigFile>();
    for (int player = 0; player < 2; ++player)
        for (std::size_t k = 0; k < kControls.size(); ++k)
            cfg->WriteData(ControlSection(player), kControls[k].key, kKeyNames[player][k]);
    return cfg;
}

// The same as the text of a Config.ini.
inline std::string KeySettingsText() {
    std::string text;
    for (int player = 0; player < 2; ++player) {
        text += "[" + ControlSection(player) + "]\r\n";
        for (std::size_t k = 0; k < kControls.size(); ++k)
            text += std::string(kControls[k].key) + " = " + kKeyNames[player][k] + "\r\n";
        text += "\r\n";
    }
    return text;
}

// The taper of a five-part snake, neck first.
constexpr float kFiveRadii[5] = {8, 7.04f, 6.08f, 5.12f, 4.16f};

class World : public ::testing::Test {
protected:
    void SetUp() override {
        char cwd[4096];
        ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
        oldDir_ = cwd;
        dir_ = std::make_unique<e2e::TempDir>();
        dir_->Write(kSettingsFile, KeySettingsText());
        ASSERT_EQ(chdir(dir_->Path().c_str()), 0);
        snakes_test::ResetWorld();
        PlayerColors = {{{0.25f, 0.9f, 0.37f}, {1.0f, 0.6f, 0.15f}}};
        fw::FlushKeys();
    }
    void TearDown() override {
        fw::FlushKeys();
        CreateWorldLists();
        ASSERT_EQ(chdir(oldDir_.c_str()), 0);
    }

public:
    static void Hold(int key, bool down = true) { fw::internal::InjectKey(key, down); }

    // A listed human player with the given number whose snake's head is at
    // (x, y) with the heading, its body laid straight behind it at follow
    // distance, idle (no action may start before the next frame) and not
    // immune.
    static std::shared_ptr<TMenschlicherSpieler> Player(int index, float x, float y, float heading, int parts = 5,
                                                        const Color& colour = {0.5f, 0.6f, 0.7f}) {
        auto p = std::make_shared<TMenschlicherSpieler>();
        p->index = index;
        p->lives = 10;
        p->color = colour;
        p->schlange = TSnakeLiving::Create(parts, x, y, p, heading, index % 8, colour);
        LayStraight(*p->schlange);
        TSnakeAction::CreateIdle(*p->schlange, 0);
        p->schlange->buff = Tbuff_nothing::Create(0, 0);
        PlayerList->AddLast(p);
        return p;
    }

    // Each part touching its predecessor, straight behind the head.
    static void LayStraight(TSnake& s) {
        float x = s.posX, y = s.posY, r = 8;
        const double c = fw::CosDegrees(s.angle), sn = fw::SinDegrees(s.angle);
        for (const TSnakePartPtr& p : *s.parts) {
            x = static_cast<float>(x - c * (r + p->sSize));
            y = static_cast<float>(y - sn * (r + p->sSize));
            p->posX = x;
            p->posY = y;
            p->angle = s.angle;
            r = p->sSize;
        }
    }

    static TSnakePartPtr PartAt(const TSnake& s, int k) {
        int i = 0;
        for (const TSnakePartPtr& p : *s.parts)
            if (i++ == k) return p;
        return nullptr;
    }

    // The "R.I.P" texts listed, with their positions.
    static std::vector<std::pair<float, float>> RipTexts() {
        std::vector<std::pair<float, float>> at;
        for (const TPartikelPtr& p : *ParticleList)
            if (auto text = std::dynamic_pointer_cast<TPartikel_Text>(p)) {
                EXPECT_EQ(text->str, "R.I.P");
                EXPECT_EQ(text->ssize, 12);
                at.emplace_back(text->posX, text->posY);
            }
        return at;
    }

    // One game frame's player pass, without drawing.
    static void PlayerPass() {
        for (const TSpielerPtr& p : *PlayerList)
            if (p->Update() == -1) PlayerList->Remove(p);
    }

private:
    std::string oldDir_;
    std::unique_ptr<e2e::TempDir> dir_;
};

// Snakes of one player that is not listed.
class OwnedSnakes : public World {
protected:
    void SetUp() override {
        World::SetUp();
        owner_ = std::make_shared<TMenschlicherSpieler>();
        owner_->index = 1;
    }
    std::shared_ptr<TMenschlicherSpieler> owner_;
};

}  // namespace world_test
