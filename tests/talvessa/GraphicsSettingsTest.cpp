// TMyGraphics: Graphics.ini's full-screen rule and chosen size, the screen it
// opens, the rows the display does not offer, and the operations on the
// resolution table. The cases that open a screen run under Xvfb.
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Includes/GraphicsAdministration.h"
#include "TestSupport.h"
#include "framework/Graphics.h"

namespace {

struct Row {
    int x, y;
};

class GraphicsSettingsTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        TMyGraphics::v2dSolution = nullptr;
        TMyGraphics::iMaxSolutions = 0;
        TMyGraphics::iaXSolutions.clear();
        TMyGraphics::iaYSolutions.clear();
        TMyGraphics::iCurrentSolution = 0;
        TMyGraphics::bFullscreen = false;
    }
    void TearDown() override {
        fw::EndGraphics();
        GameTest::TearDown();
    }

    // Graphics.ini with LF line ends, as a player's editor may leave it.
    static std::string Ini(const std::vector<Row>& rows, const std::string& x, const std::string& y,
                           const std::string& fullscreen) {
        std::string text = "[Maininfos]\nMaxsolutions=" + std::to_string(rows.size()) + "\n\n[Possible Solutions]\n";
        for (size_t i = 0; i < rows.size(); ++i) {
            const std::string n = std::to_string(i + 1);
            text += "X" + n + "=" + std::to_string(rows[i].x) + "\nY" + n + "=" + std::to_string(rows[i].y) + "\n";
        }
        return text + "\n[Standard]\nXSolution=" + x + "\nYSolution=" + y + "\nFullscreen=" + fullscreen + "\n";
    }
    static void SetTable(const std::vector<Row>& rows) {
        TMyGraphics::iMaxSolutions = static_cast<int>(rows.size());
        TMyGraphics::iaXSolutions.clear();
        TMyGraphics::iaYSolutions.clear();
        for (const Row& r : rows) {
            TMyGraphics::iaXSolutions.push_back(r.x);
            TMyGraphics::iaYSolutions.push_back(r.y);
        }
    }
};

TEST_F(GraphicsSettingsTest, OnlyAOneOpensFullScreen) {
    const std::pair<const char*, bool> cases[] = {
        {"1", true}, {" 1 ", true}, {"\t1", true},  // the reader trims the value
        {"01", false}, {"0", false}, {"yes", false}, {"", false}, {"1.0", false},
    };
    for (const auto& [value, full] : cases) {
        WriteText(TMyGraphics::sGraphicsIniPath, Ini({{640, 480}}, "640", "480", value));
        TMyGraphics::Init(true);
        EXPECT_EQ(TMyGraphics::bFullscreen, full) << "'" << value << "'";
        EXPECT_EQ(fw::GraphicsWidth(), 640) << "'" << value << "'";
    }
}

TEST_F(GraphicsSettingsTest, ChosenSizeIsTruncatedAndPrintedWithNineDigits) {
    struct Case {
        const char* x;
        const char* y;
        const char* line;
        int width, height, halfWidth, halfHeight;
    } cases[] = {
        {"1024", "768", "Selected: 1024.00000 | 768.000000", 1024, 768, 512, 384},
        // 1024.7 is held as the float 1024.69995117...
        {"1024.7", "768", "Selected: 1024.69995 | 768.000000", 1024, 768, 512, 384},
        {"1366", "767", "Selected: 1366.00000 | 767.000000", 1366, 767, 683, 383},
        {"801.99", "600.5", "Selected: 801.989990 | 600.500000", 801, 600, 400, 300},
        {"640px", " 480 ", "Selected: 640.000000 | 480.000000", 640, 480, 320, 240},  // leading digits only
    };
    for (const Case& c : cases) {
        WriteText(TMyGraphics::sGraphicsIniPath, Ini({{640, 480}}, c.x, c.y, "0"));
        ::testing::internal::CaptureStdout();
        TMyGraphics::Init(true);
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), std::string(c.line) + "\n");
        EXPECT_EQ(fw::GraphicsWidth(), c.width) << c.x;
        EXPECT_EQ(fw::GraphicsHeight(), c.height) << c.y;
        EXPECT_EQ(TMyGraphics::iScreenWidth, c.width) << c.x;
        EXPECT_EQ(TMyGraphics::iScreenHeight, c.height) << c.y;
        EXPECT_EQ(TMyGraphics::iScreenHalfWidth, c.halfWidth) << c.x;
        EXPECT_EQ(TMyGraphics::iScreenHalfHeight, c.halfHeight) << c.y;
    }
}

TEST_F(GraphicsSettingsTest, ASizeBelowOneIsAnOrderlyErrorNamingIt) {
    const std::pair<const char*, const char*> cases[] = {
        {"0", "^Selected: 0.00000000 | 768.000000\nUnable to open a 0x768 screen: "},
        {"-5", "^Selected: -5.00000000 | 768.000000\nUnable to open a -5x768 screen: "},
        {"abc", "^Selected: 0.00000000 | 768.000000\nUnable to open a 0x768 screen: "},
        {"0.9", "^Selected: 0.899999976 | 768.000000\nUnable to open a 0x768 screen: "},
    };
    for (const auto& [x, message] : cases) {
        WriteText(TMyGraphics::sGraphicsIniPath, Ini({{640, 480}}, x, "768", "0"));
        // The console line goes to standard output, which the death test
        // does not see; send it after the message's stream.
        EXPECT_EXIT(
            {
                std::fflush(stdout);
                dup2(2, 1);
                TMyGraphics::Init(true);
            },
            ::testing::ExitedWithCode(1), message)
            << x;
    }
}

TEST_F(GraphicsSettingsTest, SaveStandardRewritesTheThreeKeys) {
    struct Case {
        float x, y;
        bool full;
        const char* before;
        const char* after;
    } cases[] = {
        {1024.9f, 600.2f, true, "[Maininfos]\nMaxsolutions=0\n[Standard]\nXSolution = 800\nyresolution=1\nYSolution=600 ; old\nFullscreen=0\n",
         "[Maininfos]\r\nMaxsolutions=0\r\n[Standard]\r\nXSolution=1024\r\nyresolution=1\r\nYSolution=600\r\nFullscreen=1\r\n"},
        // Truncated toward zero; keys the section lacks go before the next header.
        {-3.7f, 0.5f, false, "[Standard]\n\n[Other]\nXSolution=9\n",
         "[Standard]\r\n\r\nXSolution=-3\r\nYSolution=0\r\nFullscreen=0\r\n[Other]\r\nXSolution=9\r\n"},
        // No file: the section is made.
        {640, 480, false, nullptr, "[Standard]\r\nXSolution=640\r\nYSolution=480\r\nFullscreen=0\r\n"},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(TMyGraphics::sGraphicsIniPath);
        if (c.before) WriteText(TMyGraphics::sGraphicsIniPath, c.before);
        TMyGraphics::v2dSolution = TVector2D::Create(c.x, c.y);
        TMyGraphics::bFullscreen = c.full;
        TMyGraphics::SaveStandard();
        EXPECT_EQ(ReadText(TMyGraphics::sGraphicsIniPath), c.after) << c.x;
    }
}

// Without the force flag the rows are checked against the display. Xvfb's
// one mode is its desktop size; 1234x567 is no mode of it.
TEST_F(GraphicsSettingsTest, WithoutForceRowsTheDisplayLacksAreDroppedAndAnUnofferedChoiceFallsBackToRowZero) {
    const int w = fw::DesktopPixelWidth(), h = fw::DesktopPixelHeight();
    ASSERT_GT(w, 0);
    ASSERT_FALSE(fw::GraphicsModeExists(1234, 567));
    const std::string desktopW = std::to_string(w), desktopH = std::to_string(h);

    // A choice the display offers: rows checked, the file left alone.
    const std::string offered = Ini({{w, h}, {1234, 567}}, desktopW, desktopH, "0");
    WriteText(TMyGraphics::sGraphicsIniPath, offered);
    TMyGraphics::Init(false);
    EXPECT_EQ(TMyGraphics::iaXSolutions, (std::vector<int>{w, 0}));
    EXPECT_EQ(TMyGraphics::iaYSolutions, (std::vector<int>{h, 0}));
    EXPECT_EQ(ReadText(TMyGraphics::sGraphicsIniPath), offered);

    // A choice it does not offer: row 0, written back (CR LF after the
    // rewrite). The flag is written before it is read, so the file gets the
    // flag's value from before: 0, and the screen opens in a window.
    WriteText(TMyGraphics::sGraphicsIniPath, Ini({{w, h}, {1234, 567}}, "1234", "567", "1"));
    TMyGraphics::Init(false);
    EXPECT_EQ(TMyGraphics::v2dSolution->Get_X(), static_cast<float>(w));
    EXPECT_EQ(TMyGraphics::v2dSolution->Get_Y(), static_cast<float>(h));
    EXPECT_EQ(fw::GraphicsWidth(), w);
    EXPECT_EQ(ReadText(TMyGraphics::sGraphicsIniPath),
              "[Maininfos]\r\nMaxsolutions=2\r\n\r\n[Possible Solutions]\r\nX1=" + desktopW + "\r\nY1=" + desktopH +
                  "\r\nX2=1234\r\nY2=567\r\n\r\n[Standard]\r\nXSolution=" + desktopW + "\r\nYSolution=" + desktopH +
                  "\r\nFullscreen=0\r\n");
    EXPECT_FALSE(TMyGraphics::bFullscreen);
}

// The fallback takes row 0 even when it was dropped: 0x0 goes into the file
// and no screen of that size opens. The game itself never calls Init(false).
TEST_F(GraphicsSettingsTest, WithoutForceADroppedRowZeroWritesZeroByZero) {
    WriteText(TMyGraphics::sGraphicsIniPath, Ini({{1234, 567}}, "1234", "567", "0"));
    EXPECT_EXIT(TMyGraphics::Init(false), ::testing::ExitedWithCode(1), "^Unable to open a 0x0 screen: ");
    EXPECT_EQ(ReadText(TMyGraphics::sGraphicsIniPath),
              "[Maininfos]\r\nMaxsolutions=1\r\n\r\n[Possible Solutions]\r\nX1=1234\r\nY1=567\r\n\r\n"
              "[Standard]\r\nXSolution=0\r\nYSolution=0\r\nFullscreen=0\r\n");
}

TEST_F(GraphicsSettingsTest, ChangeSolutionMovesPastDroppedRowsWithoutReopening) {
    struct Case {
        std::vector<Row> rows;
        int current;
        int expected;
        Row solution;
    } cases[] = {
        {{{640, 480}, {0, 0}, {0, 0}, {1024, 768}}, 1, 3, {1024, 768}},
        {{{640, 480}, {0, 0}, {0, 0}, {1024, 768}}, 0, 0, {640, 480}},  // a row not dropped stays
        {{{640, 480}, {0, 0}, {0, 0}, {1024, 768}}, 3, 3, {1024, 768}},
        {{{0, 0}, {800, 600}, {0, 0}}, 2, 1, {800, 600}},  // wraps to row 0, which is dropped too
    };
    for (const Case& c : cases) {
        SetTable(c.rows);
        TMyGraphics::iCurrentSolution = c.current;
        TMyGraphics::v2dSolution = TVector2D::Create(1, 1);
        TMyGraphics::ChangeSolution();
        EXPECT_EQ(TMyGraphics::iCurrentSolution, c.expected) << "from row " << c.current;
        EXPECT_EQ(TMyGraphics::v2dSolution->Get_X(), static_cast<float>(c.solution.x)) << "from row " << c.current;
        EXPECT_EQ(TMyGraphics::v2dSolution->Get_Y(), static_cast<float>(c.solution.y)) << "from row " << c.current;
        EXPECT_EQ(TMyGraphics::v2dSolution->Get_Length(), TVector2D(c.solution.x, c.solution.y).Get_Length());
    }
    EXPECT_FALSE(fw::GraphicsOpen());
}

TEST_F(GraphicsSettingsTest, SearchCurrentSolutionnumberTakesTheLastEqualRow) {
    SetTable({{800, 600}, {1024, 768}, {800, 600}, {600, 800}});
    const struct {
        float x, y;
        int expected;
    } cases[] = {
        {800, 600, 2},  // rows 0 and 2 are equal: the walk goes on
        {1024, 768, 1},
        {600, 800, 3},
        {1024, 600, 9},     // no equal row: unchanged
        {1024.5f, 768, 9},  // compared exactly
    };
    for (const auto& c : cases) {
        TMyGraphics::iCurrentSolution = 9;
        TMyGraphics::v2dSolution = TVector2D::Create(c.x, c.y);
        TMyGraphics::SearchCurrentSolutionnumber();
        EXPECT_EQ(TMyGraphics::iCurrentSolution, c.expected) << c.x << "x" << c.y;
    }
}

TEST_F(GraphicsSettingsTest, SearchCurrentSolutionFindsTheFirstRowOfTheDesktopSize) {
    const int w = fw::DesktopPixelWidth(), h = fw::DesktopPixelHeight();
    ASSERT_GT(w, 0);
    const std::pair<std::vector<Row>, int> cases[] = {
        {{{640, 480}, {w, h + 1}, {w, h}, {w, h}}, 2},
        {{{w, h}}, 0},
        {{{640, 480}, {h, w}}, 0},  // none: 0
        {{}, 0},
    };
    for (const auto& [rows, expected] : cases) {
        SetTable(rows);
        EXPECT_EQ(TMyGraphics::SearchCurrentSolution(), expected) << rows.size() << " rows";
    }
}

}  // namespace
