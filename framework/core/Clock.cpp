#include "framework/Clock.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>

namespace fw {

namespace {

using SteadyClock = std::chrono::steady_clock;
const SteadyClock::time_point programStart = SteadyClock::now();

// The audio thread may read the clock, so the virtual clock is atomic.
std::atomic<bool> virtualActive{false};
std::atomic<int32_t> virtualNow{0};
void (*idleHook)() = nullptr;

// Longest real sleep between two calls of the idle hook, so window events are
// handled while a wait blocks.
constexpr int32_t kIdleSliceMillis = 4;

int32_t WrapAdd(int32_t a, int64_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

void RealSleep(int32_t ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

}  // namespace

int32_t MillisecondClock() {
    if (virtualActive.load()) return virtualNow.load();
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(SteadyClock::now() - programStart).count();
    return static_cast<int32_t>(static_cast<uint32_t>(ms));
}

void SleepMillis(int32_t ms) {
    if (ms <= 0) return;
    if (virtualActive.load()) {
        AdvanceVirtualClock(ms);
        return;
    }
    const int32_t end = WrapAdd(MillisecondClock(), ms);
    for (;;) {
        if (idleHook) idleHook();
        const int32_t now = MillisecondClock();
        if (!ClockBefore(now, end)) return;
        const int32_t left = static_cast<int32_t>(static_cast<uint32_t>(end) - static_cast<uint32_t>(now));
        RealSleep(left < kIdleSliceMillis ? left : kIdleSliceMillis);
    }
}

std::shared_ptr<TTimer> TTimer::Create(double ticksPerSecond) {
    if (!(ticksPerSecond > 0.0) || !std::isfinite(ticksPerSecond)) return nullptr;
    auto timer = std::make_shared<TTimer>();
    const double period = std::floor(1000.0 / ticksPerSecond);
    // More than 1000 ticks a second cannot be told apart on a millisecond clock.
    timer->period_ = period < 1.0 ? 1 : (period > 1e9 ? 1000000000 : static_cast<int32_t>(period));
    timer->start_ = MillisecondClock();
    timer->lastTick_ = 0;
    return timer;
}

int TTimer::Wait() {
    if (virtualActive.load()) return 1;
    for (;;) {
        // start_ is moved up to the last counted tick after every wait, so the
        // elapsed time stays small and never wraps.
        const uint32_t elapsed = static_cast<uint32_t>(MillisecondClock()) - static_cast<uint32_t>(start_);
        const uint32_t ticks = elapsed / static_cast<uint32_t>(period_);
        if (ticks > 0 && elapsed < 0x80000000u) {
            start_ = WrapAdd(start_, static_cast<int64_t>(ticks) * period_);
            lastTick_ += ticks;
            return static_cast<int>(ticks);
        }
        if (elapsed >= 0x80000000u) {
            // The clock stands before the start (the virtual clock was left
            // behind); begin counting anew from now.
            start_ = MillisecondClock();
            continue;
        }
        if (idleHook) idleHook();
        const int32_t left = period_ - static_cast<int32_t>(elapsed);
        RealSleep(left < kIdleSliceMillis ? left : kIdleSliceMillis);
    }
}

int WaitTimer(const TTimerPtr& timer) { return timer ? timer->Wait() : 0; }

void UseVirtualClock(int32_t start) {
    virtualNow.store(start);
    virtualActive.store(true);
}

bool VirtualClockActive() { return virtualActive.load(); }

void AdvanceVirtualClock(int32_t ms) {
    int32_t now = virtualNow.load();
    while (!virtualNow.compare_exchange_weak(now, WrapAdd(now, ms))) {
    }
}

void SetIdleHook(void (*hook)()) { idleHook = hook; }

}  // namespace fw
