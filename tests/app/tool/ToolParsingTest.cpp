/*
 * Fixes how the Tool list parsers treat separators, bad items and empty text. The rules differ
 * between them: integer and float parsing stop at the first bad item, string parsing accepts empty
 * items, and splitStringToIntArray puts a zero in place of a bad item and goes on. LogCapture
 * objects are opened before the calls whose messages are counted.
 */
#include <gtest/gtest.h>

#include "app/tool/Tool.h"
#include "platform/core/Debug.h"

using Engine::LogCapture;
using Engine::LogLevel;
using GameDll::Tool;

namespace {

struct IntListCase {
    const char* text;
    char separator;
    std::vector<int32_t> expected;
    int errors;
};

class ParseIntsTable : public ::testing::TestWithParam<IntListCase> {};

TEST_P(ParseIntsTable, KeepsTheValidPrefix) {
    const auto& c = GetParam();
    LogCapture capture;
    // The 99 must be gone afterwards, which shows that parsing replaces the old content and does
    // not append to it.
    std::vector<int32_t> list{99};
    // A bad item still gives true; the caller learns of the cut only from the shorter list and the
    // log.
    EXPECT_TRUE(Tool::ParseInts(list, c.text, c.separator));
    EXPECT_EQ(list, c.expected);
    // Counted before the second form parses the same text, so that any message from that call
    // stays out of the number.
    EXPECT_EQ(capture.Count(LogLevel::Error, "ParseInts error,datas[i] is not a number"), c.errors);
    const auto created = Tool::ParseInts(c.text, c.separator);
    ASSERT_TRUE(created.has_value());
    EXPECT_EQ(*created, c.expected);
}

// "1+2+x+4" keeps 1 and 2, logs once at x and never reaches 4. An empty item is bad too, so "4;"
// keeps 4 and logs one error. Spaces and a plus sign are accepted, and 2147483648 is refused
// because it is one above the 32-bit maximum.
INSTANTIATE_TEST_SUITE_P(Table, ParseIntsTable,
                         ::testing::Values(IntListCase{"1+2+x+4", '+', {1, 2}, 1},
                                           IntListCase{"3;;4", ';', {3}, 1},
                                           IntListCase{" -5 ; +6;7", ';', {-5, 6, 7}, 0},
                                           IntListCase{"2147483647;2147483648", ';', {2147483647}, 1},
                                           IntListCase{"-2147483648", ';', {-2147483648}, 0},
                                           IntListCase{"1.5", ';', {}, 1}, IntListCase{"4;", ';', {4}, 1}));

// Empty text is a failure and not an empty list: the old items stay, and each of the two forms
// logs once.
TEST(ParseInts, EmptyTextLeavesTheListAndFails) {
    LogCapture capture;
    std::vector<int32_t> list{1, 2};
    EXPECT_FALSE(Tool::ParseInts(list, ""));
    EXPECT_EQ(list, (std::vector<int32_t>{1, 2}));
    EXPECT_FALSE(Tool::ParseInts("").has_value());
    EXPECT_EQ(capture.Count(LogLevel::Error, "ParseInts str is null or empty"), 2);
}

TEST(ParseLongs, ReadsSixtyFourBitItemsWithTheSameMessages) {
    LogCapture capture;
    std::vector<int64_t> list;
    EXPECT_TRUE(Tool::ParseLongs(list, "9223372036854775807;-9223372036854775808;z"));
    EXPECT_EQ(list, (std::vector<int64_t>{INT64_MAX, INT64_MIN}));
    EXPECT_EQ(capture.Count(LogLevel::Error, "ParseInts error,datas[i] is not a number"), 1);
    EXPECT_FALSE(Tool::ParseLongs("").has_value());
}

// Unlike the number parsers, this one reports empty text through its return value alone and logs
// nothing.
TEST(ParseStrings, KeepsEmptyItems) {
    std::vector<std::string> list{"old"};
    EXPECT_TRUE(Tool::ParseStrings(list, "a;;b"));
    EXPECT_EQ(list, (std::vector<std::string>{"a", "", "b"}));
    LogCapture capture;
    EXPECT_FALSE(Tool::ParseStrings(list, ""));
    EXPECT_EQ(list.size(), 3u);
    EXPECT_TRUE(capture.Lines().empty());
}

TEST(ParseFloats, StopsAtTheFirstBadItem) {
    LogCapture capture;
    EXPECT_EQ(Tool::ParseFloats("1.5;-2;x;4"), (std::vector<float>{1.5f, -2.0f}));
    EXPECT_TRUE(Tool::ParseFloats("").empty());
    // One error comes from x and the other from the empty text, which counts here as a single bad
    // item.
    EXPECT_EQ(capture.Count(LogLevel::Error, "ParseFloats error,datas[i] is not a float number"), 2);
}

TEST(SplitStringToIntArray, BadItemsBecomeZero) {
    LogCapture capture;
    // The default separator is a plus sign here, not the semicolon used by the other parsers.
    EXPECT_EQ(Tool::splitStringToIntArray("1+x+3"), (std::vector<int32_t>{1, 0, 3}));
    EXPECT_EQ(capture.Count(LogLevel::Error, "字符串转int出错！"), 1);
    EXPECT_FALSE(Tool::splitStringToIntArray("").has_value());
}

}  // namespace
