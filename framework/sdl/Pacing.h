// When Flip presents: Flip(1) waits for the display's next refresh, which
// drivers such as Xvfb's never do themselves; Flip(0), and every Flip of the
// scripted mode, presents at once.
#pragma once
#include <chrono>

namespace fw::pacing {

using TimePoint = std::chrono::steady_clock::time_point;

struct Present {
    TimePoint waitUntil;  // sleep until then before going on (now: no wait)
    TimePoint presented;  // the present's time, from which the next is paced
};

// A waiting present comes at most once per refresh period after the last
// present, without making up for presents that were late.
inline Present Schedule(bool waitForRefresh, TimePoint lastPresent, TimePoint now, int refreshHz) {
    if (!waitForRefresh || refreshHz <= 0) return {now, now};
    const auto period = std::chrono::duration_cast<TimePoint::duration>(std::chrono::duration<double>(1.0 / refreshHz));
    const TimePoint target = lastPresent + period;
    if (now < target) return {target, target};
    return {now, now};
}

}  // namespace fw::pacing
