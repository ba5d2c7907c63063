#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "framework/Clock.h"

namespace {

TEST(Clock, ComparisonsAcrossTheWrap) {
    const struct {
        int32_t a, b;
        bool before;
    } cases[] = {
        {0, 1, true},
        {1, 0, false},
        {5, 5, false},
        {INT32_MAX, INT32_MIN, true},   // MAX + 1 wraps to MIN
        {INT32_MIN, INT32_MAX, false},
        {INT32_MAX - 10, INT32_MIN + 10, true},
        {-1, 0, true},
        {INT32_MIN + 5, INT32_MAX - 5, false},
    };
    for (const auto& c : cases) EXPECT_EQ(fw::ClockBefore(c.a, c.b), c.before) << c.a << " before " << c.b;

    // An end time equal to now is still running; one millisecond later it is over.
    const int32_t end = INT32_MAX;
    EXPECT_FALSE(fw::ClockPassed(end, INT32_MAX));
    EXPECT_TRUE(fw::ClockPassed(end, INT32_MIN));
    EXPECT_FALSE(fw::ClockPassed(end, INT32_MAX - 1));
}

TEST(Clock, TimerPeriodIsTruncated) {
    EXPECT_EQ(fw::TTimer::Create(60)->PeriodMillis(), 16);
    EXPECT_EQ(fw::TTimer::Create(30)->PeriodMillis(), 33);
    EXPECT_EQ(fw::TTimer::Create(1)->PeriodMillis(), 1000);
    EXPECT_EQ(fw::TTimer::Create(0), nullptr);
    EXPECT_EQ(fw::WaitTimer(nullptr), 0);
}

int idleCalls = 0;
void CountIdle() { ++idleCalls; }

TEST(Clock, TimerWaitsForTheNextTickWithoutMakingUpMissedOnes) {
    ASSERT_FALSE(fw::VirtualClockActive());
    fw::SetIdleHook(CountIdle);
    const int32_t created = fw::MillisecondClock();
    auto timer = fw::TTimer::Create(60);

    EXPECT_EQ(timer->Wait(), 1);
    EXPECT_GE(fw::MillisecondClock() - created, 15);
    EXPECT_GT(idleCalls, 0);  // window events are handled while waiting

    // Late by several ticks: returns at once and reports them, but does not
    // make them up with extra quick returns afterwards.
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    EXPECT_GE(timer->Wait(), 3);
    EXPECT_EQ(timer->Wait(), 1);
    const int32_t onTick = fw::MillisecondClock();
    EXPECT_EQ(timer->Wait(), 1);
    EXPECT_GE(fw::MillisecondClock() - onTick, 10);
    fw::SetIdleHook(nullptr);
}

TEST(Clock, SleepMillisWaitsInRealTimeHandlingEvents) {
    ASSERT_FALSE(fw::VirtualClockActive());
    idleCalls = 0;
    fw::SetIdleHook(CountIdle);
    const int32_t start = fw::MillisecondClock();
    fw::SleepMillis(30);
    EXPECT_GE(fw::MillisecondClock() - start, 30);
    EXPECT_GT(idleCalls, 1);
    fw::SleepMillis(0);
    fw::SleepMillis(-5);
    EXPECT_LT(fw::MillisecondClock() - start, 200);
    fw::SetIdleHook(nullptr);
}

TEST(Clock, VirtualClockOnlyMovesWhenAdvanced) {
    // The virtual clock cannot be switched off again, so it is tried in a child.
    EXPECT_EXIT(
        {
            fw::UseVirtualClock(INT32_MAX - 5);
            EXPECT_TRUE(fw::VirtualClockActive());
            EXPECT_EQ(fw::MillisecondClock(), INT32_MAX - 5);
            fw::AdvanceVirtualClock(16);
            EXPECT_EQ(fw::MillisecondClock(), INT32_MIN + 10);  // wrapped
            fw::SleepMillis(3000);
            EXPECT_EQ(fw::MillisecondClock(), INT32_MIN + 3010);

            // The frame timer never waits in real time on the virtual clock.
            auto timer = fw::TTimer::Create(60);
            EXPECT_EQ(timer->PeriodMillis(), 16);
            const auto start = std::chrono::steady_clock::now();
            for (int i = 0; i < 100; ++i) EXPECT_EQ(fw::WaitTimer(timer), 1);
            EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
            EXPECT_EQ(fw::MillisecondClock(), INT32_MIN + 3010);
            std::_Exit(::testing::Test::HasFailure() ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
