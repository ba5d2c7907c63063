// The menu frame in the test's own process, where input can arrive between
// the state loop's look at Escape and the menu frame's own: an Escape counted
// by the menu frame starts a game as the start button does, and the options
// page (which nothing in the program opens) takes its tabs and leaves on
// Escape.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "Game.h"
#include "Menu.h"
#include "Players.h"
#include "SnakesRun.h"
#include "Startup.h"
#include "framework/Input.h"
#include "framework/KeyCodes.h"
#include "framework/sdl/Internal.h"
#include "tests/snakes/GameScreen.h"

namespace {

class MenuFrame : public ::testing::Test {
protected:
    // The pointer is placed by the test alone: the real pointer of the shared
    // display would move it whenever the window's own events come in (as it
    // opens under the pointer, later on a busy machine).
    static void SetUpTestSuite() {
        OpenGameScreen();
        SDL_EventState(SDL_MOUSEMOTION, SDL_IGNORE);
    }

    void SetUp() override {
        oldDir_ = std::filesystem::current_path();
        dir_.Write("Config.ini", snakes_e2e::ShippedConfig());
        std::filesystem::current_path(dir_.Path());
        LoadSettings();
        CreateWorldLists();
        GameState = 0;
        MenuMouseDown = 0;
        fw::FlushKeys();
        fw::FlushMouse();
        fw::internal::InjectMouseMove(900, 700);
        MainMenu = TMenue::Create();
    }
    void TearDown() override {
        MainMenu.reset();
        CurrentGame.reset();
        CreateWorldLists();
        std::filesystem::current_path(oldDir_);
    }

    static void Press(int key) {
        fw::internal::InjectKey(key, true);
        fw::internal::InjectKey(key, false);
    }

    e2e::TempDir dir_;
    std::filesystem::path oldDir_;
};

TEST_F(MenuFrame, AnEscapeCountedByTheMenuFrameStartsAGame) {
    Press(fw::KEY_ESCAPE);
    EXPECT_EQ(MainMenu->Draw(), 0);
    EXPECT_EQ(GameState, 1);
    EXPECT_EQ(MainMenu->Config, nullptr) << "the settings file is closed at the start";
    ASSERT_TRUE(CurrentGame);
    EXPECT_EQ(PlayerList->Count(), 4u) << "Spielerzahl 1 and KIzahl 3 of the shipped file";
    // The next menu frame opens the file again.
    GameState = 0;
    EXPECT_EQ(MainMenu->Draw(), 0);
    EXPECT_NE(MainMenu->Config, nullptr);
    EXPECT_EQ(GameState, 0);
}

// Tabs of 128x32 at (-192, -284) and (64, -284) from the window centre
// (512, 384), hovered without their edges while the left button is held.
TEST_F(MenuFrame, TheOptionsPageTakesItsTabsAndLeavesOnEscape) {
    MainMenu->MenueState = 1;
    fw::internal::InjectButton(1, true);
    // One after the other: a pointer on an edge leaves the choice as it was.
    const struct {
        int x, y, entry;
    } cases[] = {{577, 116, 1}, {321, 116, 0}, {576, 116, 0}, {703, 131, 1}, {320, 116, 1},
                 {447, 101, 0}, {704, 116, 0}, {600, 100, 0}, {600, 132, 0}, {600, 120, 1}};
    for (const auto& c : cases) {
        fw::internal::InjectMouseMove(c.x, c.y);
        EXPECT_EQ(MainMenu->Draw(), 0);
        EXPECT_EQ(MainMenu->OptionsEntry, c.entry) << c.x << "," << c.y;
        EXPECT_EQ(MainMenu->MenueState, 1);
    }
    fw::internal::InjectButton(1, false);
    Press(fw::KEY_ESCAPE);
    EXPECT_EQ(MainMenu->Draw(), 0);
    EXPECT_EQ(MainMenu->MenueState, 0);
    EXPECT_EQ(GameState, 0) << "Escape on the options page starts no game";
}

}  // namespace
