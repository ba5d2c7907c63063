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

// Tick counts of a real-time timer are judged against clock readings taken
// just before and just after each wait, never against how long a wait took:
// a busy machine may delay any step, but it cannot make a correct timer count
// a tick that has not come, nor miss one that had come before the call.
class TimerWatch {
public:
    TimerWatch() : createdBefore_(fw::MillisecondClock()), timer_(fw::TTimer::Create(60)),
                   createdAfter_(fw::MillisecondClock()) {}

    // Waits once; returns the ticks the wait reported.
    int Wait() {
        const int32_t calledAt = fw::MillisecondClock();
        const int ticks = timer_->Wait();
        const int32_t returnedAt = fw::MillisecondClock();
        EXPECT_GE(ticks, 1) << "a wait returns on a tick";
        total_ += ticks;
        // Every tick that came before the call is counted by the time it returns ...
        EXPECT_GE(total_, (calledAt - createdAfter_) / kPeriod) << "after " << total_ << " ticks";
        // ... and no tick is counted before it came, so missed ticks are not made up.
        EXPECT_LE(total_, (returnedAt - createdBefore_) / kPeriod) << "after " << total_ << " ticks";
        return ticks;
    }

private:
    static constexpr int32_t kPeriod = 16;
    int32_t createdBefore_;
    fw::TTimerPtr timer_;
    int32_t createdAfter_;
    int64_t total_ = 0;
};

TEST(Clock, TimerWaitsForTheNextTickWithoutMakingUpMissedOnes) {
    ASSERT_FALSE(fw::VirtualClockActive());
    idleCalls = 0;
    fw::SetIdleHook(CountIdle);
    TimerWatch watch;
    watch.Wait();
    EXPECT_GT(idleCalls, 0);  // window events are handled while waiting

    // Late by 60 ms: at least three ticks (of 16 ms) came meanwhile; one wait
    // reports them all, and the waits after it wait for ticks of their own.
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    EXPECT_GE(watch.Wait(), 3);
    for (int i = 0; i < 5; ++i) watch.Wait();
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
    // No time or less returns at once, without a wait of even one slice.
    idleCalls = 0;
    fw::SleepMillis(0);
    fw::SleepMillis(-5);
    EXPECT_EQ(idleCalls, 0);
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
            // No wait on the virtual clock takes real time: none of them
            // hands control to the window's event handling.
            idleCalls = 0;
            fw::SetIdleHook(CountIdle);
            fw::SleepMillis(3000);
            EXPECT_EQ(fw::MillisecondClock(), INT32_MIN + 3010);

            // The frame timer reports a tick at once and leaves the clock alone.
            auto timer = fw::TTimer::Create(60);
            EXPECT_EQ(timer->PeriodMillis(), 16);
            for (int i = 0; i < 100; ++i) EXPECT_EQ(fw::WaitTimer(timer), 1);
            EXPECT_EQ(fw::MillisecondClock(), INT32_MIN + 3010);
            EXPECT_EQ(idleCalls, 0);
            std::_Exit(::testing::Test::HasFailure() ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
