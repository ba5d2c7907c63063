// Buffs: immunity (the only one the game makes), speed-up and none.
#include "Buffs.h"

#include <memory>

#include "Game.h"

namespace {

// Builds a buff of type B with an absolute end time already turned from milliseconds into a
// FrameTime value by the caller.
template <typename B>
TBuffPtr MakeBuff(float wert, int32_t endTime) {
    auto buff = std::make_shared<B>();
    buff->endTime = endTime;
    buff->wert = wert;
    return buff;
}

// Reports expiry once endTime lies before the current FrameTime, so a buff is still running in the
// frame its end time is reached.
int TimedUpdate(int32_t endTime) { return fw::ClockBefore(endTime, FrameTime) ? -1 : 1; }

}  // namespace

int TBuff_Godmode::Update() { return TimedUpdate(endTime); }
TBuffPtr TBuff_Godmode::Create(float wert, int ms) { return MakeBuff<TBuff_Godmode>(wert, FrameTimeAfter(ms)); }

int TBuff_SpeedUp::Update() { return TimedUpdate(endTime); }
TBuffPtr TBuff_SpeedUp::Create(float wert, int ms) { return MakeBuff<TBuff_SpeedUp>(wert, FrameTimeAfter(ms)); }

// The end time is the current frame, but this buff's Update always reports running, so it never
// expires.
TBuffPtr Tbuff_nothing::Create(float wert, int) { return MakeBuff<Tbuff_nothing>(wert, FrameTime); }
