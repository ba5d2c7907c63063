// Buffs: immunity runs while its end time is not before FrameTime, also
// across the wrap of the millisecond clock; "nothing" never ends.
#include <gtest/gtest.h>

#include <climits>

#include "Buffs.h"
#include "Game.h"

namespace {

// The three starts are an ordinary time, 1000 ms before INT32_MAX so that start + ms wraps past
// it, and a negative time, so the end-time comparison is checked on both sides of the clock's wrap
// and below zero.
TEST(BuffsTest, TimedBuffsEndAfterTheirEndTime) {
    struct Case {
        int32_t start;
        int ms;
    } cases[] = {{100000, 3000}, {INT32_MAX - 1000, 3000}, {-10, 10000}};
    for (const Case& c : cases) {
        FrameTime = c.start;
        const TBuffPtr god = TBuff_Godmode::Create(1.0f, c.ms);
        const TBuffPtr speed = TBuff_SpeedUp::Create(1.0f, c.ms);
        const TBuffPtr none = Tbuff_nothing::Create(0, c.ms);
        EXPECT_EQ(god->Flag(), 10);
        EXPECT_EQ(speed->Flag(), 1);
        EXPECT_EQ(none->Flag(), 0);
        EXPECT_EQ(god->wert, 1.0f);
        // Nothing's end time is its start, yet after ms + 1 it still updates to 1, so it never
        // expires.
        EXPECT_EQ(none->endTime, c.start);  // ms ignored
        for (int32_t step : {0, c.ms / 2, c.ms}) {
            // The sum is taken in uint32_t so it wraps modulo 2^32 without signed overflow:
            // INT32_MAX - 1000 + 3000 becomes INT32_MIN + 1999.
            FrameTime = static_cast<int32_t>(static_cast<uint32_t>(c.start) + static_cast<uint32_t>(step));
            EXPECT_EQ(god->Update(), 1) << c.start << "+" << step;
            EXPECT_EQ(speed->Update(), 1) << c.start << "+" << step;
        }
        // One millisecond past the end time, where a timed buff's Update gives -1.
        FrameTime = static_cast<int32_t>(static_cast<uint32_t>(c.start) + static_cast<uint32_t>(c.ms) + 1u);
        EXPECT_EQ(god->Update(), -1) << c.start;
        EXPECT_EQ(speed->Update(), -1) << c.start;
        EXPECT_EQ(none->Update(), 1) << c.start;
    }
}

}  // namespace
