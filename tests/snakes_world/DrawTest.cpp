// Drawing snakes and corpses from the snake atlas on snakes' own screen
// (under Xvfb): the colour each drawing sets, the corpse's fading, the
// immunity flicker, and the pixels of a frame.
#include <GL/glew.h>

#include <cstdlib>

#include "WorldFixture.h"
#include "tests/snakes/GameScreen.h"
#include "framework/Graphics.h"
#include "framework/Pixmap.h"

namespace world_test {
namespace {

constexpr int kBackground[3] = {40, 48, 72};

class SnakeDrawing : public OwnedSnakes {
protected:
    void SetUp() override {
        OwnedSnakes::SetUp();
        OpenGameScreen();
        glClearColor(kBackground[0] / 255.0f, kBackground[1] / 255.0f, kBackground[2] / 255.0f, 1);
        ClearScreen();
        glBindTexture(GL_TEXTURE_2D, TexSchlange);
    }
    void TearDown() override {
        fw::EndGraphics();
        OwnedSnakes::TearDown();
    }

    // A snake with its body laid straight behind the head, heading 0.
    TSnakePtr Snake(float x, float y, const Color& colour, int look = 0) {
        auto s = TSnakeLiving::Create(5, x, y, owner_, 0, look, colour);
        LayStraight(*s);
        s->buff = Tbuff_nothing::Create(0, 0);
        return s;
    }

    static std::array<float, 4> CurrentColour() {
        std::array<float, 4> c{};
        glGetFloatv(GL_CURRENT_COLOR, c.data());
        return c;
    }
    static void ExpectColour(const std::array<float, 4>& want) {
        const auto c = CurrentColour();
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(c[i], want[i], 1e-5) << "channel " << i;
    }

    // The pixel of the frame being drawn at a field point.
    static std::array<int, 3> Pixel(float x, float y) {
        unsigned char p[4];
        glReadPixels(static_cast<int>(x) + 128, 767 - static_cast<int>(y), 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
        return {p[0], p[1], p[2]};
    }
    static bool IsBackground(const std::array<int, 3>& p) {
        for (int i = 0; i < 3; ++i)
            if (std::abs(p[i] - kBackground[i]) > 3) return false;
        return true;
    }
    // The channel `main` stands out above the other two.
    static bool Tinted(const std::array<int, 3>& p, int main) {
        for (int i = 0; i < 3; ++i)
            if (i != main && p[main] < p[i] + 40) return false;
        return true;
    }
};

TEST_F(SnakeDrawing, LivingSnakeColourHasFourEntries) {
    struct Case {
        Color colour;
        std::array<float, 4> drawn;
    } cases[] = {
        {{1, 0.2f, 0.3f}, {1, 0.2f, 0.3f, 1}},
        {{0.1f, 0.2f, 0.3f, 0.65f}, {0.1f, 0.2f, 0.3f, 0.65f}},
        {{0.5f, 0.5f}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const auto s = Snake(200, 200, {1, 1, 1});
        s->color = c.colour;
        EXPECT_EQ(s->Draw(), 1);
        ExpectColour(c.drawn);
    }
}

// While immune, (FrameTime AND 500) / 500 replaces the alpha; not on a dead snake.
TEST_F(SnakeDrawing, ImmuneSnakeFlickersWithTheClock) {
    const auto s = Snake(200, 200, {0.1f, 0.2f, 0.3f, 0.65f});
    s->buff = TBuff_Godmode::Create(1.0f, 1000000);
    struct Case {
        int32_t frameTime;
        float alpha;
    } cases[] = {{0, 0}, {500, 1}, {244, 0.488f}, {255, 0.488f}, {512, 0}, {1012, 1}, {4, 0.008f}};
    for (const Case& c : cases) {
        FrameTime = c.frameTime;
        s->Draw();
        ExpectColour({0.1f, 0.2f, 0.3f, c.alpha});
    }
    s->isKilled = 1;
    FrameTime = 512;
    s->Draw();
    ExpectColour({0.1f, 0.2f, 0.3f, 0.65f});
}

TEST_F(SnakeDrawing, CorpseFadesToHalfAndIsGoneAtThe601stDraw) {
    const auto corpse = TSnakeRotten::Create(*Snake(200, 200, {0.2f, 0.5f, 0.9995f}));
    struct Case {
        int time;
        float alpha;
    } cases[] = {{600, 1.0f}, {300, 0.75f}, {1, 0.500833f}};
    for (const Case& c : cases) {
        corpse->time = c.time;
        corpse->color = {0.2f, 0.5f, 0.9995f, 0};
        EXPECT_EQ(corpse->Draw(), 1);
        // Drawn in the colour before this frame's bleach.
        ExpectColour({0.2f, 0.5f, 0.9995f, c.alpha});
        EXPECT_EQ(corpse->time, c.time - 1);
        EXPECT_NEAR(corpse->color[0], 0.201f, 1e-6);
        EXPECT_NEAR(corpse->color[2], 1.0f, 1e-6);  // capped
        EXPECT_EQ(corpse->color[3], 0);
    }

    const auto fresh = TSnakeRotten::Create(*Snake(200, 200, {0.2f, 0.5f, 0.9f}));
    for (int i = 1; i <= 600; ++i) ASSERT_EQ(fresh->Draw(), 1) << i;
    glColor4f(0.25f, 0.25f, 0.25f, 0.25f);
    EXPECT_EQ(fresh->Draw(), 0);
    ExpectColour({0.25f, 0.25f, 0.25f, 0.25f});  // nothing drawn
    // 600 bleach steps of 0.001, capped at 1.
    EXPECT_NEAR(fresh->color[0], 0.8f, 1e-4);
    EXPECT_NEAR(fresh->color[2], 1.0f, 1e-6);

    // A three-entry colour becomes four, opaque.
    auto headless = std::make_shared<TSnakeRotten>();
    headless->color = {0.3f, 0.3f, 0.3f};
    headless->Draw();
    ExpectColour({0.3f, 0.3f, 0.3f, 1});
    EXPECT_EQ(headless->color.size(), 4u);
    EXPECT_EQ(headless->color[3], 1);
}

// One frame: a red snake, a green corpse, a blue immune snake at a visible
// moment, and an immune snake at an invisible moment.
TEST_F(SnakeDrawing, SnakesAndCorpsesShowInTheirColours) {
    Snake(200, 200, {1, 0.15f, 0.15f})->Draw();
    TSnakeRotten::Create(*Snake(200, 400, {0.15f, 1, 0.15f}))->Draw();
    const auto immune = Snake(200, 600, {0.15f, 0.15f, 1});
    immune->buff = TBuff_Godmode::Create(1.0f, 1000000);
    FrameTime = 500;
    immune->Draw();
    const auto hidden = Snake(500, 600, {1, 1, 1});
    hidden->buff = TBuff_Godmode::Create(1.0f, 1000000);
    FrameTime = 512;
    hidden->Draw();

    if (const char* png = std::getenv("SNAKES_WORLD_DRAW_PNG")) {
        auto shot = fw::TPixmap::Create(1024, 768);
        std::vector<unsigned char> rgba(1024 * 768 * 4);
        glReadPixels(0, 0, 1024, 768, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        for (int y = 0; y < 768; ++y)
            for (int x = 0; x < 1024; ++x) {
                const unsigned char* p = &rgba[((767 - y) * 1024 + x) * 4];
                shot->WritePixel(x, y, 0xFF000000u | p[0] << 16 | p[1] << 8 | p[2]);
            }
        fw::SavePixmapPNG(*shot, png);
    }

    // The head and every part along the body, centres worked out from the
    // follow distances 16, 15.04, 13.12, 11.2 and 9.28.
    const float along[] = {200, 184, 168.96f, 155.84f, 144.64f, 135.36f};
    for (float x : along) {
        EXPECT_TRUE(Tinted(Pixel(x, 200), 0)) << x;
        EXPECT_TRUE(Tinted(Pixel(x, 400), 1)) << x;
        EXPECT_TRUE(Tinted(Pixel(x, 600), 2)) << x;
        EXPECT_TRUE(IsBackground(Pixel(x + 300, 600))) << x;
    }
    // Beyond the snout and the tail end, and between the rows, the floor shows.
    for (float y : {200.0f, 400.0f, 600.0f}) {
        EXPECT_TRUE(IsBackground(Pixel(210, y))) << y;
        EXPECT_TRUE(IsBackground(Pixel(128, y))) << y;
        EXPECT_TRUE(IsBackground(Pixel(180, y - 15))) << y;
    }
}

}  // namespace
}  // namespace world_test
