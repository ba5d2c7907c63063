// The title menu's controls panel: where each player's block stands.
#include <gtest/gtest.h>

#include <cstddef>

#include "Controls.h"
#include "Menu.h"

namespace {

// With today's five controls the headings stand where they always have;
// with any number, a player's last key line (16 pixels high; the lines come
// 20 apart from 20 below the heading) ends above the next player's heading.
TEST(ControlsPanel, KeyLinesNeverReachTheNextHeading) {
    ASSERT_EQ(kControls.size(), 5u);
    EXPECT_EQ(ControlsHeadingY(0, kControls.size()), -230);
    EXPECT_EQ(ControlsHeadingY(1, kControls.size()), -100);
    for (std::size_t controls = 1; controls <= 12; ++controls) {
        const float lastLine = ControlsHeadingY(0, controls) + 20 + 20 * static_cast<float>(controls - 1);
        EXPECT_LT(lastLine + 16, ControlsHeadingY(1, controls)) << controls << " controls";
    }
}

}  // namespace
