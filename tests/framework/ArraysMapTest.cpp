/*
 * Checks the array helpers and the string map by their results. ArraySlice copies the range
 * begin..end, padding positions outside the source with empty values, and returns nothing when end
 * is not past begin. ArrayConcat keeps both inputs in order. The map lists keys in byte order,
 * replaces on a repeated insert and answers a missing key with an empty string.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/Arrays.h"
#include "framework/TMap.h"

namespace {

// Each case is a half-open range of rgb: -1..1 gives {0.0f, 0.1f}, and 3..1 gives nothing.
TEST(Arrays, SliceHasEndMinusBeginEntriesPaddedWithEmptyValues) {
    const std::vector<float> rgb = {0.1f, 0.2f, 0.3f};
    const struct {
        int begin, end;
        std::vector<float> slice;
    } cases[] = {
        {0, 4, {0.1f, 0.2f, 0.3f, 0.0f}},  // a four-entry copy of a colour without alpha
        {0, 3, {0.1f, 0.2f, 0.3f}},
        {1, 2, {0.2f}},
        {-1, 1, {0.0f, 0.1f}},
        {2, 2, {}},
        {3, 1, {}},
        {5, 7, {0.0f, 0.0f}},
    };
    for (const auto& c : cases) EXPECT_EQ(fw::ArraySlice(rgb, c.begin, c.end), c.slice) << c.begin << ".." << c.end;
    EXPECT_EQ(fw::ArraySlice(std::vector<std::string>{"a"}, 0, 2), (std::vector<std::string>{"a", ""}));
}

TEST(Arrays, ConcatKeepsBothInOrder) {
    EXPECT_EQ(fw::ArrayConcat(std::vector<int>{1, 2}, std::vector<int>{3}), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(fw::ArrayConcat(std::vector<int>{}, std::vector<int>{}), std::vector<int>{});
}

TEST(TMap, KeysInOrdinalOrderAndInsertReplaces) {
    fw::TMapPtr map = fw::CreateMap();
    // The expected list is in plain byte order, so the upper-case keys come before "a", and the
    // key with the high byte comes last.
    for (const char* key : {"Sound", "General", "Control_Player1", "Graphic", "Control_Player0", "a", "\xe4"})
        map->Insert(key, std::string("v") + key);
    map->Insert("Sound", "again");
    EXPECT_EQ(map->Keys(), (std::vector<std::string>{"Control_Player0", "Control_Player1", "General", "Graphic",
                                                     "Sound", "a", "\xe4"}));
    // Seven, not eight: the second insert of "Sound" replaced the first.
    EXPECT_EQ(map->Count(), 7u);
    EXPECT_EQ(map->ValueForKey("Sound"), "again");
    EXPECT_TRUE(map->Contains("General"));
    EXPECT_FALSE(map->Contains("general"));  // case-sensitive
    EXPECT_EQ(map->ValueForKey("missing"), "");
    EXPECT_TRUE(map->Remove("a"));
    EXPECT_FALSE(map->Remove("a"));
    map->Clear();
    EXPECT_EQ(map->Count(), 0u);
}

}  // namespace
