/*
 * Checks the embedded-file registry and the key name table. EmbeddedFileAdd registers a name with
 * a data pointer and a length, and EmbeddedFileData returns that same pointer. Lookup takes the
 * name exactly: case, slash direction and a trailing space all count. ReadFile opens registered
 * data through the "incbin::" prefix like a file. KeyCodeFromName also matches exact names only
 * and gives 0 for any other.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "framework/Embedded.h"
#include "framework/KeyCodes.h"
#include "framework/Stream.h"

namespace {

TEST(Embedded, LookupIsByExactName) {
    // Static, so the data outlives the test: the registry hands back this address rather than a
    // copy.
    static const unsigned char land[] = {'L', 'A', 'N', 'D'};
    static const unsigned char ouch[] = {'o', 'u', 'c', 'h', '\n', 'x'};
    fw::EmbeddedFileAdd("gfx\\land.png", land, sizeof land);
    fw::EmbeddedFileAdd("Sounds\\Ouch.ogg", land, sizeof land);
    // The later registration wins; the stream below has the six bytes of ouch.
    fw::EmbeddedFileAdd("Sounds\\Ouch.ogg", ouch, sizeof ouch);  // a later add replaces

    const unsigned char* data = nullptr;
    std::size_t length = 0;
    ASSERT_TRUE(fw::EmbeddedFileData("gfx\\land.png", data, length));
    // The same address that was added, so no copy was made.
    EXPECT_EQ(data, land);
    EXPECT_EQ(length, sizeof land);
    for (const char* other : {"gfx/land.png", "GFX\\land.png", "gfx\\land.png ", "land.png", ""})
        EXPECT_FALSE(fw::EmbeddedFileData(other, data, length)) << other;

    // ReadLine stops at '\n' and drops it, so the next byte is 'x' and the stream then ends.
    auto stream = fw::ReadFile("incbin::Sounds\\Ouch.ogg");
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(stream->Size(), 6);
    EXPECT_EQ(stream->ReadLine(), "ouch");
    EXPECT_EQ(stream->ReadByte(), 'x');
    EXPECT_TRUE(stream->Eof());
    // The prefix does not relax the exact match on case.
    EXPECT_EQ(fw::ReadFile("incbin::sounds\\ouch.ogg"), nullptr);
}

TEST(Embedded, BuiltinFontIsRegistered) {
    fw::RegisterBuiltinFiles();
    const unsigned char* data = nullptr;
    std::size_t length = 0;
    ASSERT_TRUE(fw::EmbeddedFileData("gldrawtextfont.bin", data, length));
    EXPECT_EQ(length, 1536u);
    EXPECT_EQ(data, fw::BuiltinFont8x16());
    std::vector<unsigned char> bytes;
    ASSERT_TRUE(fw::LoadBytes("incbin::gldrawtextfont.bin", bytes));
    EXPECT_EQ(std::memcmp(bytes.data(), fw::BuiltinFont8x16(), 1536), 0);
}

TEST(KeyCodes, NameTable) {
    const auto& table = fw::KeyNameTable();
    // The size and the first and last names pin down the table's order.
    ASSERT_EQ(table.size(), 103u);
    EXPECT_STREQ(table.front().name, "KEY_BACKSPACE");
    EXPECT_STREQ(table.back().name, "KEY_RSYS");
    // KEY_ENTER shares code 13 with KEY_RETURN in the cases below.
    EXPECT_STREQ(table[4].name, "KEY_ENTER");

    const struct {
        const char* name;
        int code;
    } cases[] = {
        {"KEY_LEFT", 37}, {"KEY_RETURN", 13}, {"KEY_ENTER", 13}, {"KEY_0", 48}, {"KEY_9", 57},
        {"KEY_A", 65},    {"KEY_Z", 90},      {"KEY_NUM9", 105}, {"KEY_NUMSUBTRACT", 109},
        {"KEY_F12", 123}, {"KEY_BACKSLASH", 226}, {"KEY_TILDE", 192}, {"KEY_RCONTROL", 163},
        {"KEY_LSYS", 91},
        {"key_left", 0},  {"KEY_LEFT ", 0},   {"", 0},           {"KEY_F13", 0},  {"LEFT", 0},
    };
    // Lower case, a trailing space, an empty name, an unlisted key and a name without its prefix
    // all give 0.
    for (const auto& c : cases) EXPECT_EQ(fw::KeyCodeFromName(c.name), c.code) << c.name;

    // Every name is unique, so lookup finds each row itself.
    for (const auto& entry : table) EXPECT_EQ(fw::KeyCodeFromName(entry.name), entry.code) << entry.name;
}

}  // namespace
