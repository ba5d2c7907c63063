// Particles: what each maker lists, lifetimes and fading (also across the
// clock's wrap), motion, directions and colours. Drawing itself is checked
// on the screen (FxCheckTest.cpp); here a frame is Advance, Draw without the
// drawing.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "Game.h"
#include "Particles.h"
#include "tests/snakes/FreshWorld.h"

namespace {

// Every test starts from a reset world with FrameTime at 5000 and a fixed seed, so expected end
// times are 5000 plus the life. TearDown remakes the world lists so the particles left behind do
// not reach the next test.
class ParticlesTest : public ::testing::Test {
protected:
    void SetUp() override { snakes_test::ResetWorld({.frameTime = 5000, .seed = 20261214}); }
    void TearDown() override { CreateWorldLists(); }

    static std::vector<TPartikelPtr> Listed() { return ParticleList->ToArray(); }
    template <typename T>
    static std::shared_ptr<T> As(const TPartikelPtr& p) {
        // A particle of another type records a failure here and comes back as null.
        auto d = std::dynamic_pointer_cast<T>(p);
        EXPECT_NE(d, nullptr);
        return d;
    }
};

using Maker = std::function<void()>;

// What one maker is expected to list: the number of particles, each particle's life in ms, ssize,
// atlas cell and flight speed.
struct KindCase {
    const char* name;
    Maker make;
    std::size_t count;
    int life;
    float ssize;
    int index;   // -1: a random column 0..7
    float speed; // -1: random 0.5..4.5; 0: not a flying kind
};

// A default Color passed as "no colour". The makers turn it into white, except the text, which
// gets a random red.
const Color kNone;

std::vector<KindCase> Kinds() {
    return {
        {"ring", [] { TPartikel_Spawn::Create(100, 200, 3, -1000, kNone); }, 15, 250, 6, 1, 2},
        {"trail", [] { TPartikel_Spawn_location::Create(100, 200, 4, -1000, kNone); }, 1, 150, 8, 1, 2},
        {"meat", [] { TPartikel_Fleisch_stuecke::Create(100, 200, 3, 90, kNone); }, 5, 500, 6, 0, -1},
        {"text", [] { TPartikel_Text::Create2("R.I.P", 100, 200, 12, -1000, kNone); }, 1, 500, 12, 0, 0},
        {"blood", [] { TPartikel_Blut::Create(100, 200, 5, -1000, kNone); }, 1, 10000, 5, -1, 0},
    };
}

TEST_F(ParticlesTest, EachMakerListsItsParticlesWithTheirLifeSizeAndCell) {
    for (const KindCase& k : Kinds()) {
        SCOPED_TRACE(k.name);
        ParticleList->Clear();
        k.make();
        const auto listed = Listed();
        ASSERT_EQ(listed.size(), k.count);
        for (const TPartikelPtr& p : listed) {
            // lifeTime is the absolute end time, FrameTime plus the life, e.g. 5000 + 250 = 5250
            // for a ring particle.
            EXPECT_EQ(p->lifeTime, 5000 + k.life);
            EXPECT_EQ(p->Life(), k.life);
            EXPECT_EQ(p->posX, 100);
            EXPECT_EQ(p->posY, 200);
            EXPECT_EQ(p->ssize, k.ssize);
            if (k.index >= 0) EXPECT_EQ(p->index, k.index);
            else EXPECT_TRUE(p->index >= 0 && p->index <= 7) << p->index;
            if (k.speed != 0) {
                auto f = As<TPartikel_Flug>(p);
                // A flying particle starts with its spin angle equal to its flight direction.
                EXPECT_EQ(f->angle, f->flug_angle);
                if (k.speed > 0) EXPECT_EQ(f->speed, k.speed);
                else EXPECT_TRUE(f->speed >= 0.5f && f->speed < 4.5f) << f->speed;
            }
        }
    }
}

TEST_F(ParticlesTest, OnlyTheBloodMakerGivesItsParticleBackAndTheTextsCreateMakesNothing) {
    EXPECT_EQ(TPartikel_Spawn::Create(1, 2, 3, -1000, kNone), nullptr);
    EXPECT_EQ(TPartikel_Spawn_location::Create(1, 2, 4, -1000, kNone), nullptr);
    EXPECT_EQ(TPartikel_Fleisch_stuecke::Create(1, 2, 3, 0, kNone), nullptr);
    EXPECT_EQ(TPartikel_Text::Create2("R.I.P", 1, 2, 12, -1000, kNone), nullptr);
    const std::size_t before = ParticleList->Count();
    // Create, unlike Create2, adds no particle, so the count is unchanged.
    EXPECT_EQ(TPartikel_Text::Create(1, 2, 12, -1000, kNone), nullptr);
    EXPECT_EQ(ParticleList->Count(), before);
    const TPartikelPtr blood = TPartikel_Blut::Create(1, 2, 5, -1000, kNone);
    ASSERT_NE(blood, nullptr);
    EXPECT_EQ(ParticleList->Last(), blood);
    EXPECT_EQ(ParticleList->Count(), before + 1);
}

// Alpha is the share of the life left; a particle whose end time equals
// FrameTime is still drawn, at alpha 0, and is done one millisecond later.
TEST_F(ParticlesTest, FadesLinearlyAndEndsTheFrameAfterItsEndTime) {
    // 5000 is an ordinary start, INT32_MAX - 100 wraps past the largest value during the life, and
    // -1 crosses zero.
    for (const int32_t start : {5000, INT32_MAX - 100, -1}) {
        for (const KindCase& k : Kinds()) {
            SCOPED_TRACE(std::string(k.name) + " from " + std::to_string(start));
            ParticleList->Clear();
            FrameTime = start;
            k.make();
            const TPartikelPtr p = ParticleList->First();
            const auto at = [&](int ms) {
                // Adding as unsigned wraps the clock without signed overflow: start INT32_MAX -
                // 100 plus 250 ms gives INT32_MIN + 149.
                FrameTime = static_cast<int32_t>(static_cast<uint32_t>(start) + static_cast<uint32_t>(ms));
            };
            float alpha = -1;
            for (const auto& [ms, expected] :
                 std::vector<std::pair<int, float>>{{0, 1.0f}, {k.life / 5, 0.8f}, {k.life / 2, 0.5f}, {k.life, 0.0f}}) {
                at(ms);
                ASSERT_TRUE(p->Advance(alpha)) << ms;
                EXPECT_FLOAT_EQ(alpha, expected) << ms;
            }
            at(k.life + 1);
            // One millisecond past the end time the particle is done. Draw then returns -1, and it
            // still does 100 s later.
            EXPECT_FALSE(p->Advance(alpha));
            EXPECT_EQ(p->Draw(), -1);
            at(k.life + 100000);
            EXPECT_EQ(p->Draw(), -1);
        }
    }
}

TEST_F(ParticlesTest, EndTimeWrapsWithTheClock) {
    FrameTime = INT32_MAX - 100;
    TPartikel_Fleisch_stuecke::Create(0, 0, 3, 0, kNone);
    // 500 ms of meat life from INT32_MAX - 100 wraps to INT32_MAX + 400, that is INT32_MIN + 399.
    EXPECT_EQ(ParticleList->First()->lifeTime, INT32_MIN + 399);
}

// Ring and trail drift half their speed (1 pixel) along the flight direction
// while circling in steps of 2 pixels that turn by 8 degrees: after 45 frames
// the circle is closed and only the drift of 45 pixels is left.
TEST_F(ParticlesTest, RingsAndTrailsSpiralAlongTheirFlightDirection) {
    TPartikel_Spawn::Create(300, 300, 2, -1000, kNone);
    TPartikel_Spawn_location::Create(300, 300, 4, -1000, kNone);
    struct Case {
        float direction, endX, endY;
    };
    // First is a ring particle and Last is the trail particle. Both are reused for all three
    // directions.
    for (const TPartikelPtr& p : {ParticleList->First(), ParticleList->Last()})
        for (const Case& c : {Case{0, 345, 300}, {90, 300, 345}, {180, 255, 300}}) {
            SCOPED_TRACE(c.direction);
            auto f = As<TPartikel_Flug>(p);
            // The position and both angles are reset so that each direction starts from the same
            // state.
            f->posX = f->posY = 300;
            f->angle = f->flug_angle = c.direction;
            float alpha;
            p->Advance(alpha);
            // First frame: 1 pixel of drift and 2 of circling, both along the direction.
            EXPECT_NEAR(f->posX, 300 + 3 * std::cos(c.direction * M_PI / 180), 1e-4);
            EXPECT_NEAR(f->posY, 300 + 3 * std::sin(c.direction * M_PI / 180), 1e-4);
            EXPECT_EQ(f->angle, c.direction + 8);
            p->Advance(alpha);
            // Second: cos 8 = 0.990268, sin 8 = 0.139173.
            if (c.direction == 0) {
                // After the first frame x is 303. The second frame adds 1 of drift along 0 degrees
                // and 2 of circling along the turned angle of 8 degrees.
                EXPECT_NEAR(f->posX, 300 + 3 + 1 + 2 * 0.990268, 1e-4);
                EXPECT_NEAR(f->posY, 300 + 2 * 0.139173, 1e-4);
            }
            // 45 turns of 8 degrees make 360, so the circling adds up to nothing. Only 45 × 1
            // pixel of drift is left, e.g. 300 + 45 = 345 along direction 0.
            for (int i = 2; i < 45; ++i) p->Advance(alpha);
            EXPECT_NEAR(f->posX, c.endX, 0.01);
            EXPECT_NEAR(f->posY, c.endY, 0.01);
            EXPECT_EQ(f->flug_angle, c.direction);
            // The spin angle keeps adding and is not wrapped back into 0..360.
            EXPECT_EQ(f->angle, c.direction + 360);
        }
}

TEST_F(ParticlesTest, MeatChunksFlyStraightAndOnlySpin) {
    TPartikel_Fleisch_stuecke::Create(50, 60, 3, 90, kNone);
    auto f = As<TPartikel_Flug>(ParticleList->First());
    f->angle = f->flug_angle = 90;
    // The random speed is replaced so that each frame moves exactly 3 pixels.
    f->speed = 3;
    float alpha;
    for (int frame = 1; frame <= 10; ++frame) {
        f->Advance(alpha);
        EXPECT_NEAR(f->posX, 50, 1e-4);
        // Direction 90 adds its whole speed to y, since sin 90 is 1 and cos 90 is 0.
        EXPECT_NEAR(f->posY, 60 + 3 * frame, 1e-4);
        EXPECT_EQ(f->angle, 90 + 8 * frame);
        EXPECT_EQ(f->flug_angle, 90);
    }
}

TEST_F(ParticlesTest, TextAndBloodStandStill) {
    TPartikel_Text::Create2("R.I.P", 70, 80, 12, -1000, kNone);
    TPartikel_Blut::Create(70, 80, 5, -1000, kNone);
    float alpha;
    for (int frame = 0; frame < 20; ++frame)
        for (const TPartikelPtr& p : Listed()) {
            // FrameTime never moves, so neither the text (500 ms) nor the blood (10000 ms) runs
            // out during the 20 frames.
            ASSERT_TRUE(p->Advance(alpha));
            EXPECT_EQ(p->posX, 70);
            EXPECT_EQ(p->posY, 80);
        }
}

// Each ring starts at 0 or 24 degrees; either way its 15 particles point in
// the same 15 directions, 24 degrees apart (0 + 360 = 24 + 336).
TEST_F(ParticlesTest, RingsCoverTheSameFifteenDirectionsFromEitherStart) {
    std::set<float> starts;
    // With the fixed seed, 40 rings are enough for both start angles to appear.
    for (int ring = 0; ring < 40; ++ring) {
        ParticleList->Clear();
        TPartikel_Spawn::Create(0, 0, 2, -1000, kNone);
        const auto listed = Listed();
        ASSERT_EQ(listed.size(), 15u);
        const float start = As<TPartikel_Flug>(listed[0])->angle;
        starts.insert(start);
        std::set<int> directions;
        for (std::size_t i = 0; i < listed.size(); ++i) {
            const float angle = As<TPartikel_Flug>(listed[i])->angle;
            EXPECT_EQ(angle, start + 24 * static_cast<float>(i));
            // Taking the angle modulo 360 maps 24 + 336 = 360 to 0, so a ring starting at 24 gives
            // the same set as one starting at 0.
            directions.insert(static_cast<int>(angle) % 360);
        }
        std::set<int> expected;
        for (int d = 0; d < 360; d += 24) expected.insert(d);
        EXPECT_EQ(directions, expected);
    }
    EXPECT_EQ(starts, (std::set<float>{0, 24}));
}

// A chunk's direction is a whole degree from Rand between the truncated
// bounds; without a direction, any of 0..360.
TEST_F(ParticlesTest, MeatChunksFlyInWholeDegreesAroundTheirDirection) {
    struct Case {
        float dir;
        int low, high;
    };
    // Bounds are the direction ±45, each truncated toward zero: -30.5 gives -75.5 → -75 and 14.5 →
    // 14, and 0.9 gives -44.1 → -44 and 45.9 → 45. -1000 asks for no direction.
    for (const Case& c : {Case{90, 45, 135}, {-30.5f, -75, 14}, {0.9f, -44, 45}, {-1000, 0, 360}}) {
        SCOPED_TRACE(c.dir);
        ParticleList->Clear();
        // 1000 bursts of 5 chunks each give enough draws to reach both ends of the range.
        for (int burst = 0; burst < 1000; ++burst) TPartikel_Fleisch_stuecke::Create(0, 0, 3, c.dir, kNone);
        float low = 1e9f, high = -1e9f;
        for (const TPartikelPtr& p : Listed()) {
            auto f = As<TPartikel_Flug>(p);
            EXPECT_EQ(f->flug_angle, std::trunc(f->flug_angle));
            low = std::min(low, f->flug_angle);
            high = std::max(high, f->flug_angle);
        }
        EXPECT_EQ(low, c.low);
        EXPECT_EQ(high, c.high);
    }
}

TEST_F(ParticlesTest, ColoursDefaultToWhiteAndTheTextToARandomRed) {
    const Color given{0.2f, 0.4f, 0.6f, 0.8f};
    struct Case {
        const char* name;
        std::function<void(const Color&)> make;
    };
    const std::vector<Case> cases = {
        {"ring", [](const Color& c) { TPartikel_Spawn::Create(0, 0, 2, -1000, c); }},
        {"trail", [](const Color& c) { TPartikel_Spawn_location::Create(0, 0, 4, -1000, c); }},
        {"meat", [](const Color& c) { TPartikel_Fleisch_stuecke::Create(0, 0, 3, 0, c); }},
        {"blood", [](const Color& c) { TPartikel_Blut::Create(0, 0, 5, -1000, c); }},
        {"text", [](const Color& c) { TPartikel_Text::Create2("R.I.P", 0, 0, 12, -1000, c); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ParticleList->Clear();
        c.make(given);
        for (const TPartikelPtr& p : Listed()) EXPECT_EQ(p->col, given);
        // The text is not checked with kNone here; its random red is checked below.
        if (std::string(c.name) == "text") continue;
        ParticleList->Clear();
        c.make(kNone);
        for (const TPartikelPtr& p : Listed()) EXPECT_EQ(p->col, (Color{1, 1, 1}));
    }

    ParticleList->Clear();
    for (int i = 0; i < 50; ++i) TPartikel_Text::Create2("R.I.P", 0, 0, 12, -1000, kNone);
    std::set<float> reds;
    for (const TPartikelPtr& p : Listed()) {
        ASSERT_EQ(p->col.size(), 4u);
        EXPECT_TRUE(p->col[0] >= 0.5f && p->col[0] < 1.0f) << p->col[0];
        EXPECT_EQ(p->col[1], 0);
        EXPECT_EQ(p->col[2], 0);
        EXPECT_EQ(p->col[3], 1);
        EXPECT_EQ(As<TPartikel_Text>(p)->str, "R.I.P");
        reds.insert(p->col[0]);
    }
    // Over 50 texts, more than 40 distinct reds show that the red is drawn afresh for each text.
    EXPECT_GT(reds.size(), 40u);
}

}  // namespace
