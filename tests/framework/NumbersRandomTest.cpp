/*
 * Checks the fw numeric helpers and the seeded random generator against fixed tables of inputs and
 * expected results. The Numbers tests pin down conversion that truncates toward zero, the mapping
 * of out-of-range values to fw::kIntIndefinite, integer division that tolerates a zero divisor, a
 * float modulo that keeps the dividend's sign, and trigonometry in degrees. The Random tests treat
 * the generator as global state, so each test reseeds with SeedRnd before it draws.
 * ForceRandomSeed alters that state for the whole process, so it runs only inside a death-test
 * child.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <set>
#include <vector>

#include "framework/Numbers.h"
#include "framework/Random.h"

namespace {

// Truncation means -0.5 gives 0 and 2147483647.9 still fits in int32. Anything past the int32
// range, both infinities and NaN all give fw::kIntIndefinite.
TEST(Numbers, FloatToInt) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double value;
        int32_t result;
    } cases[] = {
        {2.9, 2},
        {-2.9, -2},
        {-0.5, 0},
        {2147483647.9, INT32_MAX},
        {-2147483648.9, INT32_MIN},
        {2147483648.0, fw::kIntIndefinite},
        {-2147483649.0, fw::kIntIndefinite},
        {1e300, fw::kIntIndefinite},
        {inf, fw::kIntIndefinite},
        {-inf, fw::kIntIndefinite},
        {nan, fw::kIntIndefinite},
    };
    for (const auto& c : cases) EXPECT_EQ(fw::FloatToInt(c.value), c.result) << c.value;
}

// The quotient truncates toward zero and the remainder takes the dividend's sign, so -7 mod 2 is
// -1. Dividing by zero, and INT32_MIN / -1 (which would overflow), both yield 0 for quotient and
// remainder alike.
TEST(Numbers, IntDivAndMod) {
    const struct {
        int32_t a, b, quotient, remainder;
    } cases[] = {
        {7, 2, 3, 1},
        {-7, 2, -3, -1},
        {7, -2, -3, 1},
        {-7, -2, 3, -1},
        {5, 0, 0, 0},
        {INT32_MIN, -1, 0, 0},
        {INT32_MIN, 1, INT32_MIN, 0},
        {29, 30, 0, 29},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fw::IntDiv(c.a, c.b), c.quotient) << c.a << " / " << c.b;
        EXPECT_EQ(fw::Mod(c.a, c.b), c.remainder) << c.a << " mod " << c.b;
    }
}

TEST(Numbers, FloatModAndSgn) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        double a, b, mod;
    } mods[] = {
        {370, 360, 10}, {-10, 360, -10}, {-370, 360, -10}, {10, -360, 10}, {359.5, 360, 359.5}, {720, 360, 0},
    };
    // The result keeps the dividend's sign and ignores the divisor's sign, so -370 mod 360 is -10,
    // not 350.
    for (const auto& c : mods) EXPECT_DOUBLE_EQ(fw::FloatMod(c.a, c.b), c.mod) << c.a << " mod " << c.b;
    // Both signed zeros and NaN map to 0.
    const std::pair<double, double> signs[] = {{-35, -1}, {-0.001, -1}, {0, 0}, {-0.0, 0}, {0.5, 1}, {1e9, 1}, {nan, 0}};
    for (auto [value, sign] : signs) EXPECT_EQ(fw::FloatSgn(value), sign) << value;
}

TEST(Numbers, DegreeTrigonometry) {
    EXPECT_NEAR(fw::SinDegrees(90), 1.0, 1e-12);
    EXPECT_NEAR(fw::CosDegrees(180), -1.0, 1e-12);
    EXPECT_NEAR(fw::SinDegrees(-30), -0.5, 1e-12);
    EXPECT_NEAR(fw::ACosDegrees(0.5), 60.0, 1e-9);
    EXPECT_DOUBLE_EQ(fw::ACosDegrees(-1.0), 180.0);
    // An input just above 1 is not clamped, so it yields NaN.
    EXPECT_TRUE(std::isnan(fw::ACosDegrees(1.0000001)));
    // y first, then x; the result runs from -180 to 180.
    EXPECT_NEAR(fw::ATan2Degrees(1, 0), 90.0, 1e-12);
    EXPECT_NEAR(fw::ATan2Degrees(-1, -1), -135.0, 1e-12);
    EXPECT_DOUBLE_EQ(fw::ATan2Degrees(0, -1), 180.0);
    EXPECT_DOUBLE_EQ(fw::FloatFloor(-0.5), -1.0);
    EXPECT_DOUBLE_EQ(fw::SquareRoot(2.25), 1.5);
}

// Reseeding on every call makes two calls with the same seed return equal vectors. It also leaves
// the global generator in that seeded state afterwards.
std::vector<int32_t> Draws(int32_t seed, int count) {
    fw::SeedRnd(seed);
    std::vector<int32_t> out;
    for (int i = 0; i < count; ++i) out.push_back(fw::Rand(0, 1000000));
    return out;
}

TEST(Random, SameSeedSameSequence) {
    EXPECT_EQ(Draws(1234, 50), Draws(1234, 50));
    EXPECT_NE(Draws(1234, 50), Draws(1235, 50));
    fw::SeedRnd(7);
    const double a = fw::Rnd();
    fw::SeedRnd(7);
    EXPECT_EQ(fw::Rnd(), a);
}

// Both bounds are inclusive, and the lower bound may come second.
TEST(Random, RandBoundsInEitherOrder) {
    fw::SeedRnd(99);
    const struct {
        int32_t a, b, lo, hi;
    } cases[] = {
        {0, 3, 0, 3}, {3, 0, 0, 3}, {-2, 2, -2, 2}, {5, 5, 5, 5}, {64, 704, 64, 704},
    };
    for (const auto& c : cases) {
        std::set<int32_t> seen;
        for (int i = 0; i < 4000; ++i) {
            const int32_t r = fw::Rand(c.a, c.b);
            ASSERT_GE(r, c.lo);
            ASSERT_LE(r, c.hi);
            seen.insert(r);
        }
        // For ranges of at most 10 values, 4000 draws should hit every value. Wider ranges are
        // checked against their bounds only.
        if (c.hi - c.lo < 10) {
            EXPECT_EQ(seen.size(), static_cast<size_t>(c.hi - c.lo + 1)) << c.a << ".." << c.b;
        }
    }
    // Rand(a) is Rand(1, a).
    std::set<int32_t> seen;
    for (int i = 0; i < 1000; ++i) seen.insert(fw::Rand(3));
    EXPECT_EQ(seen, (std::set<int32_t>{1, 2, 3}));
    // The widest range neither overflows nor traps.
    for (int i = 0; i < 100; ++i) fw::Rand(INT32_MIN, INT32_MAX);
}

TEST(Random, RndStaysInHalfOpenRange) {
    fw::SeedRnd(5);
    double lowest = 2.0, highest = 0.0;
    for (int i = 0; i < 20000; ++i) {
        const double u = fw::Rnd();
        ASSERT_GE(u, 0.0);
        ASSERT_LT(u, 1.0);
        const double r = fw::Rnd(0.7, 1.3);
        ASSERT_GE(r, 0.7);
        ASSERT_LT(r, 1.3);
        lowest = std::min(lowest, r);
        highest = std::max(highest, r);
    }
    // Confirms the draws actually come near both ends of the range, not just that they stay inside
    // it.
    EXPECT_LT(lowest, 0.71);
    EXPECT_GT(highest, 1.29);
}

// Each Draws call reseeds with a different seed, yet all three sequences must match. The child's
// failures are passed to the parent through its exit code.
TEST(Random, ForcedSeedOverridesEverySeed) {
    // The forced seed stays for the rest of the process, so it is tried in a child.
    EXPECT_EXIT(
        {
            fw::ForceRandomSeed(42);
            const std::vector<int32_t> first = Draws(1, 20);
            EXPECT_EQ(Draws(2, 20), first);
            EXPECT_EQ(Draws(42, 20), first);
            std::_Exit(::testing::Test::HasFailure() ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
