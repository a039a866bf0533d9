/*
 * Pins down the number and text helpers of Tool: tolerant comparison, unit conversion, float
 * formatting, curve evaluation, asset names and the Check log. The helpers are called as static
 * functions and most tests compare one return value. Only the Check test goes through the log,
 * where LogCapture gathers the lines it compares.
 */
#include <gtest/gtest.h>

#include "app/tool/Tool.h"
#include "platform/core/Debug.h"

using Engine::LogCapture;
using Engine::LogLevel;
using GameDll::Tool;

namespace {

TEST(ToolCompare, ToleranceIsInclusive) {
    EXPECT_TRUE(Tool::IsEqual(1.0f, 1.001f));
    EXPECT_FALSE(Tool::IsEqual(1.0f, 1.0011f));
    EXPECT_TRUE(Tool::IsEqualZero(-0.001f));
    EXPECT_FALSE(Tool::IsEqualZero(0.0011f));
}

// Scaling happens before the cut: 1.9999 * 1000 is 1999.9 and becomes 1999, and -1.5 becomes -1,
// where rounding down would give -2. Left out, the scale is 1000.
TEST(ToolConvert, TruncatesTowardZero) {
    EXPECT_EQ(Tool::Convert2Int(1.9999f, 1000), 1999);
    EXPECT_EQ(Tool::Convert2Int(-0.0015f, 1000), -1);
    EXPECT_EQ(Tool::Convert2Int(2.5f), 2500);
    EXPECT_FLOAT_EQ(Tool::Convert2Float(1500), 1.5f);
    EXPECT_FLOAT_EQ(Tool::ConvertCM2M(250), 2.5f);
    EXPECT_FLOAT_EQ(Tool::ConvertMM2Second(1500), 1.5f);
}

struct FloatStringCase {
    float value;
    int32_t points;
    const char* text;
};

class ConvertFloatStringTable : public ::testing::TestWithParam<FloatStringCase> {};

TEST_P(ConvertFloatStringTable, RoundsHalvesToEven) {
    EXPECT_EQ(Tool::ConvertFloatString(GetParam().value, GetParam().points), GetParam().text);
}

// 1.25, 2.5 and 0.125 are exact in binary, so they are true ties and go to the even digit.
// Trailing zeros are dropped, as 2.0 with two places gives "2". A count of -1 does not round 12 to
// tens.
INSTANTIATE_TEST_SUITE_P(Table, ConvertFloatStringTable,
                         ::testing::Values(FloatStringCase{1.25f, 1, "1.2"}, FloatStringCase{2.5f, 0, "2"},
                                           FloatStringCase{3.5f, 0, "4"},
                                           FloatStringCase{1.0f / 3.0f, 2, "0.33"},
                                           FloatStringCase{2.0f, 2, "2"}, FloatStringCase{-1.75f, 1, "-1.8"},
                                           FloatStringCase{0.125f, 2, "0.12"},
                                           FloatStringCase{12.0f, -1, "12"}));

TEST(ToolGeometry, BezierEndsAtItsControlValues) {
    EXPECT_FLOAT_EQ(Tool::bezierat({1, 2, 3, 4, 0}), 1.0f);
    EXPECT_FLOAT_EQ(Tool::bezierat({1, 2, 3, 4, 1}), 4.0f);
    EXPECT_FLOAT_EQ(Tool::bezierat({0, 0, 1, 1, 0.5f}), 0.5f);
}

struct AssetNameCase {
    const char* path;
    const char* name;
};

class GetAssetNameTable : public ::testing::TestWithParam<AssetNameCase> {};

TEST_P(GetAssetNameTable, DropsFolderAndLastExtension) {
    EXPECT_EQ(Tool::GetAssetName(GetParam().path), GetParam().name);
}

// Only a dot after the last slash starts an extension, so "dir.x/file" gives "file".
INSTANTIATE_TEST_SUITE_P(Table, GetAssetNameTable,
                         ::testing::Values(AssetNameCase{"ui/hero_01.jpg", "hero_01"},
                                           AssetNameCase{"a/b.c.d", "b.c"}, AssetNameCase{"plain", "plain"},
                                           AssetNameCase{"dir.x/file", "file"}, AssetNameCase{"", ""}));

TEST(ToolCheck, LogsOnlyWhenTheFlagIsFalse) {
    LogCapture capture;
    Tool::Check(true, "never");
    Tool::Check(false);
    Tool::Check(false, "boom");
    // An explicit nullopt differs from leaving the message out: the colon is still written, with
    // nothing after it.
    Tool::Check(false, std::nullopt);
    EXPECT_EQ(capture.Texts(LogLevel::Error),
              (std::vector<std::string>{"Check Error", "Check Error:boom", "Check Error:"}));
    Tool::AIDebug("hello");
    EXPECT_TRUE(capture.Contains(LogLevel::Info, "hello"));
}

}  // namespace
