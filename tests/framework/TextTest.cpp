/*
 * Checks the text helpers of fw: integer parsing with a sign and with % or $ prefixes that wraps
 * modulo 2^32, float parsing and printing that keep a decimal point under any locale, 1-based
 * Instr, Left, Right and Mid, 0-based StringFind and StringSlice, ASCII-only trimming and case
 * change, and splitting, joining and ordinal comparison.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "framework/Text.h"

namespace {

TEST(Text, StringToInt) {
    // Leading blanks and tabs and a single sign are skipped, % reads binary and $ hex, and reading
    // stops at the first digit that does not fit; values wrap, so 99999999999 - 23*4294967296 =
    // 1215752191 and "$FFFFFFFF" is -1.
    const struct {
        const char* text;
        int32_t value;
    } cases[] = {
        {"42", 42},
        {"  -12abc", -12},
        {"\t+7", 7},
        {"%101", 5},
        {"-%11", -3},
        {"%102", 2},       // stops at the first non-binary digit
        {"$fF", 255},
        {"$7fffffff", INT32_MAX},
        {"$FFFFFFFF", -1},
        {"$g", 0},
        {"+", 0},
        {"-", 0},
        {"", 0},
        {"abc", 0},
        {"1 2", 1},
        {"+-1", 0},        // one sign only
        {"2147483647", INT32_MAX},
        {"2147483648", INT32_MIN},
        {"-2147483648", INT32_MIN},
        {"99999999999", 1215752191},  // 99999999999 mod 2^32
        {"-99999999999", -1215752191},
        {"4294967296", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(fw::StringToInt(c.text), c.value) << '"' << c.text << '"';
}

TEST(Text, StringToDoubleAndFloat) {
    // The number at the start of the text is read as far as it goes: an exponent with no digits is
    // left off, so "1e+" gives 1, a comma ends the number, and "0x10" stops after the 0.
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"1024.7", 1024.7}, {"  -3.5e2x", -350.0}, {"+.5", 0.5}, {"7.", 7.0},   {"1e", 1.0},
        {"1e+", 1.0},       {"2E-1", 0.2},         {"", 0.0},    {".", 0.0},    {"-", 0.0},
        {"abc", 0.0},       {"1,5", 1.0},          {"0x10", 0.0}, {"12abc", 12.0},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(fw::StringToDouble(c.text), c.value) << '"' << c.text << '"';
        // The float reading is checked on every case too, so both readers must agree.
        EXPECT_FLOAT_EQ(fw::StringToFloat(c.text), static_cast<float>(c.value)) << '"' << c.text << '"';
    }
    EXPECT_EQ(fw::StringToFloat("1024.7"), 1024.7f);
}

TEST(Text, StringFromFloat) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {1024.0f, "1024.00000"}, {768.0f, "768.000000"}, {1024.7f, "1024.69995"}, {0.0f, "0.00000000"},
        {3.0f, "3.00000000"},    {5.0f, "5.00000000"},   {-0.5f, "-0.500000000"}, {1e10f, "1.00000000e+10"},
    };
    for (const auto& c : cases) EXPECT_EQ(fw::StringFromFloat(c.value), c.text);
}

// A locale with a decimal comma must not change how numbers read or print.
// The German locale is made for the test in a temporary folder from the
// sources of the `locales` package; localedef needs no root for that.
TEST(Text, NumberTextsIgnoreTheProcessLocale) {
    namespace fs = std::filesystem;
    std::string dir = (fs::temp_directory_path() / "locale_XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place, which is why the buffer of dir is passed.
    ASSERT_NE(mkdtemp(dir.data()), nullptr);
    const std::string make = "localedef -i de_DE -f UTF-8 '" + dir + "/de_DE.UTF-8' >/dev/null 2>&1";
    ASSERT_EQ(std::system(make.c_str()), 0) << "localedef could not make de_DE.UTF-8 (package locales)";
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    // The result of setlocale is copied, since a later setlocale call may overwrite the string it
    // points to.
    const std::string saved = previous ? previous : "C";
    // LOCPATH makes the C library look for locales in dir, where localedef put de_DE.UTF-8.
    setenv("LOCPATH", dir.c_str(), 1);
    ASSERT_NE(std::setlocale(LC_NUMERIC, "de_DE.UTF-8"), nullptr);
    EXPECT_STREQ(std::localeconv()->decimal_point, ",") << "the locale in force writes a decimal comma";

    EXPECT_EQ(fw::StringFromFloat(1024.7f), "1024.69995");
    EXPECT_DOUBLE_EQ(fw::StringToDouble("2.5"), 2.5);
    // Under the comma locale, "768,5" still stops at the comma.
    EXPECT_EQ(fw::StringToFloat("768,5"), 768.0f);

    std::setlocale(LC_NUMERIC, saved.c_str());
    unsetenv("LOCPATH");
    fs::remove_all(dir);
}

TEST(Text, InstrLeftRightMid) {
    // Instr counts from 1, the optional start is also 1-based, and 0 means not found; here the
    // second "=" is at position 10.
    EXPECT_EQ(fw::Instr("key=value=x", "="), 4);
    EXPECT_EQ(fw::Instr("key=value=x", "=", 5), 10);
    EXPECT_EQ(fw::Instr("abc", "x"), 0);
    EXPECT_EQ(fw::Instr("abc", "c", 0), 3);     // start below 1 counts from 1
    EXPECT_EQ(fw::Instr("abc", "a", 99), 0);
    EXPECT_EQ(fw::Instr("", "a"), 0);

    EXPECT_EQ(fw::Left("abc", 2), "ab");
    EXPECT_EQ(fw::Left("abc", 9), "abc");
    EXPECT_EQ(fw::Left("abc", -1), "");
    EXPECT_EQ(fw::Right("map.mmp", 3), "mmp");
    EXPECT_EQ(fw::Right("ab", 3), "ab");
    EXPECT_EQ(fw::Right("ab", 0), "");
    EXPECT_EQ(fw::Mid("abcdef", 2, 3), "bcd");
    EXPECT_EQ(fw::Mid("abcdef", 4), "def");
    // Mid counts from 1; a start of 0 with length 2 covers position 0, before the text, and
    // position 1, so only "a" remains.
    EXPECT_EQ(fw::Mid("abcdef", 0, 2), "a");    // the part before the text is cut off
    EXPECT_EQ(fw::Mid("abcdef", 6, 9), "f");
    EXPECT_EQ(fw::Mid("abcdef", 9, 1), "");
    EXPECT_EQ(fw::Mid("abcdef", 2, INT32_MAX), "bcdef");  // no overflow at the end
}

TEST(Text, TrimAndCase) {
    // Control bytes such as 0x01 are trimmed along with blanks, tabs and line ends.
    EXPECT_EQ(fw::Trim(" \t\r\n x y \x01"), "x y");
    EXPECT_EQ(fw::Trim("   "), "");
    EXPECT_EQ(fw::Trim(""), "");
    EXPECT_EQ(fw::Trim("\xa0z\xff"), "\xa0z\xff");  // bytes above 127 are not white space
    // Only ASCII letters change case; bytes above 127 pass through unchanged.
    EXPECT_EQ(fw::Lower("AbC-\xc4\xd6"), "abc-\xc4\xd6");
    EXPECT_EQ(fw::Upper("aBc_\xe4\xf6"), "ABC_\xe4\xf6");
}

TEST(Text, FindSliceSplitJoin) {
    // StringFind counts from 0 and gives -1 when nothing is found; a negative start counts from 0.
    EXPECT_EQ(fw::StringFind("a=b=c", "="), 1);
    EXPECT_EQ(fw::StringFind("a=b=c", "=", 2), 3);
    EXPECT_EQ(fw::StringFind("abc", "x"), -1);
    EXPECT_EQ(fw::StringFind("abc", "a", -5), 0);
    EXPECT_EQ(fw::StringFind("abc", "a", 10), -1);

    // StringSlice takes a 0-based begin and an exclusive end, both clamped to the text, and is
    // empty when end comes before begin.
    EXPECT_EQ(fw::StringSlice("[Sound]", 1, 6), "Sound");
    EXPECT_EQ(fw::StringSlice("[", 1, 0), "");
    EXPECT_EQ(fw::StringSlice("abc", -3, 99), "abc");
    EXPECT_EQ(fw::StringSlice("abc", 2, 1), "");

    const struct {
        const char* text;
        std::vector<std::string> parts;
    } splits[] = {
        {"", {""}},
        {"a|b", {"a", "b"}},
        {"a|", {"a", ""}},
        {"|a", {"", "a"}},
        {"a||b", {"a", "", "b"}},
        {"ab", {"ab"}},
    };
    for (const auto& c : splits) {
        EXPECT_EQ(fw::StringSplit(c.text, "|"), c.parts) << '"' << c.text << '"';
        // Join undoes Split for each case, so empty parts at either end or in the middle must
        // survive the split.
        EXPECT_EQ(fw::StringJoin(c.parts, "|"), c.text);
    }
    EXPECT_EQ(fw::StringSplit("a<>b<>", "<>"), (std::vector<std::string>{"a", "b", ""}));
}

TEST(Text, StringCompareIsOrdinal) {
    EXPECT_LT(fw::StringCompare("10.mmp", "2.mmp"), 0);
    EXPECT_LT(fw::StringCompare("B", "a"), 0);
    EXPECT_LT(fw::StringCompare("ab", "abc"), 0);
    EXPECT_EQ(fw::StringCompare("x", "x"), 0);
    EXPECT_GT(fw::StringCompare("\xe4", "z"), 0);  // bytes compare unsigned
}

}  // namespace
