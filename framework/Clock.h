// Time: the millisecond clock, waits and the frame timer.
#pragma once
#include <cstdint>
#include <memory>

namespace fw {

// Milliseconds since program start as a signed 32-bit count (wraps after
// about 24 days; compare clock values only with ClockBefore/ClockPassed).
int32_t MillisecondClock();
void SleepMillis(int32_t ms);

// Wrap-safe comparisons of two clock values.
// ClockBefore(a, b): a lies before b.
inline bool ClockBefore(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b)) < 0;
}
// The end time `end` is over at `now` when it lies strictly before now.
inline bool ClockPassed(int32_t end, int32_t now) { return ClockBefore(end, now); }

// A periodic timer: Create(60) ticks every 1000/60 = 16 ms (truncated).
class TTimer {
public:
    static std::shared_ptr<TTimer> Create(double ticksPerSecond);
    // Blocks until the timer has ticked since the previous wait; ticks that
    // came meanwhile are not made up. Returns the number of ticks that passed.
    int Wait();
    int32_t PeriodMillis() const { return period_; }

private:
    int32_t period_ = 16;
    int32_t start_ = 0;
    int64_t lastTick_ = 0;
};
using TTimerPtr = std::shared_ptr<TTimer>;
int WaitTimer(const TTimerPtr& timer);

// Virtual clock for the scripted mode: the clock starts at `start` and only
// moves when AdvanceVirtualClock is called (each Flip) or on SleepMillis.
void UseVirtualClock(int32_t start);
bool VirtualClockActive();
void AdvanceVirtualClock(int32_t ms);

// Called repeatedly while a wait blocks (the platform pumps window events).
void SetIdleHook(void (*hook)());

}  // namespace fw
