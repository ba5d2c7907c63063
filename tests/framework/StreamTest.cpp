/*
 * Checks fw::TRamStream, a stream over bytes in memory: how ReadLine splits text, how integers and
 * bytes are written and read back, what reading past the end throws, and when a write to borrowed
 * bytes fails.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/Fatal.h"
#include "framework/Stream.h"

namespace {

std::vector<unsigned char> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

// Reads lines until Eof, so a last line without a newline still counts and empty content gives no
// lines at all.
std::vector<std::string> AllLines(const std::string& content) {
    fw::TRamStream stream(Bytes(content));
    std::vector<std::string> lines;
    while (!stream.Eof()) lines.push_back(stream.ReadLine());
    return lines;
}

TEST(Stream, ReadLine) {
    using std::string_literals::operator""s;
    const struct {
        std::string content;
        std::vector<std::string> lines;
    } cases[] = {
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb\n", {"a", "b"}},
        {"a\nb", {"a", "b"}},                 // no final newline
        {"a\r\rb\r\n", {"ab"}},               // every CR is dropped
        {"a\0b\n"s, {"a", "b"}},              // NUL ends a line
        {"\n\n", {"", ""}},
        {"", {}},
        {"\xe4\xf6\xfc\n", {"\xe4\xf6\xfc"}}, // one byte per character
    };
    for (const auto& c : cases) EXPECT_EQ(AllLines(c.content), c.lines);
}

TEST(Stream, IntegersAreLittleEndianSigned) {
    fw::TRamStream out(std::vector<unsigned char>{});
    out.WriteInt(1);
    out.WriteInt(-2);
    out.WriteInt(INT32_MIN);
    out.WriteByte(0xAB);
    // -2 is 0xFFFFFFFE and INT32_MIN is 0x80000000, each stored low byte first; the single byte
    // makes 13 in all.
    const std::vector<unsigned char> expected = {1, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0x80, 0xAB};
    ASSERT_EQ(out.Size(), static_cast<int64_t>(expected.size()));
    EXPECT_EQ(std::vector<unsigned char>(out.Data(), out.Data() + out.Size()), expected);

    fw::TRamStream in(expected.data(), static_cast<int64_t>(expected.size()));
    EXPECT_EQ(in.ReadInt(), 1);
    EXPECT_EQ(in.ReadInt(), -2);
    EXPECT_EQ(in.ReadInt(), INT32_MIN);
    EXPECT_EQ(in.ReadByte(), 0xAB);
    EXPECT_TRUE(in.Eof());
}

TEST(Stream, ReadingPastTheEndThrows) {
    const unsigned char three[] = {1, 2, 3};
    fw::TRamStream stream(three, 3);
    // Three bytes cannot hold a four-byte integer.
    EXPECT_THROW(stream.ReadInt(), fw::StreamReadError);
    fw::TRamStream empty(three, 0);
    EXPECT_THROW(empty.ReadByte(), fw::StreamReadError);
    try {
        empty.ReadByte();
    } catch (const fw::StreamReadError& e) {
        EXPECT_STREQ(e.what(), "Error reading from stream");
    }
    // A line read at the end is just empty.
    EXPECT_EQ(empty.ReadLine(), "");
}

TEST(Stream, WriteLineEndsInCrLf) {
    fw::TRamStream out(std::vector<unsigned char>{});
    out.WriteLine("[Sound]");
    out.WriteLine("");
    out.WriteLine("\xdf");
    EXPECT_EQ(std::string(out.Data(), out.Data() + out.Size()), "[Sound]\r\n\r\n\xdf\r\n");
    EXPECT_FALSE(out.WriteFailed());
}

TEST(Stream, BorrowedBytesAreReadOnly) {
    unsigned char data[] = {1, 2, 3};
    // The pointer constructor without a third argument only reads the given bytes: a write sets
    // WriteFailed and leaves the array as it was.
    fw::TRamStream stream(data, 3);
    stream.WriteByte(9);
    EXPECT_TRUE(stream.WriteFailed());
    EXPECT_EQ(data[0], 1);
    fw::TRamStream nothing(nullptr, 0);  // an empty embedded file
    nothing.WriteByte(9);
    EXPECT_TRUE(nothing.WriteFailed());
    EXPECT_EQ(nothing.Size(), 0);

    // With false as the third argument the stream writes to its own copy, so the write lands at
    // Data()[0].
    fw::TRamStream copy(data, 3, false);
    copy.WriteByte(9);
    EXPECT_FALSE(copy.WriteFailed());
    EXPECT_EQ(copy.Data()[0], 9);
    // Seeking to 3, the end of the data, succeeds; 4 lies past it, fails and leaves the position
    // at 3.
    EXPECT_TRUE(copy.Seek(3));
    EXPECT_FALSE(copy.Seek(4));
    EXPECT_EQ(copy.Pos(), 3);
}

}  // namespace
