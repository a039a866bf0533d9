/*
 * Reads files back from disk to pin how their content is split into lines and what the caller gets
 * when there is nothing to read. Each table row is written to a temporary folder and read through
 * the same call the program uses. Two further tests check that a missing path and a folder both
 * give no value and log exactly one error.
 */
#include <gtest/gtest.h>

#include "app/facade/TextFileReader.h"
#include "platform/core/Debug.h"
#include "support/TempDir.h"

using GameDll::ReadTextFileLines;
using Lines = std::vector<std::optional<std::string>>;

namespace {

struct LineCase {
    const char* name;
    std::string content;
    // An element may be null: an empty file gives one null line, while a file holding only a break
    // gives one empty string.
    Lines lines;
};

class ReadTxtFileTable : public ::testing::TestWithParam<LineCase> {};

TEST_P(ReadTxtFileTable, SplitsOnEveryLineBreakKind) {
    TestSupport::TempDir dir;
    const auto path = dir.Write("text.txt", GetParam().content);
    const auto lines = ReadTextFileLines(path.string());
    ASSERT_TRUE(lines.has_value());
    EXPECT_EQ(*lines, GetParam().lines);
}

// A break ends a line instead of opening another, so "a\nb" and "a\nb\n" both give two lines, and
// "\r\n" counts as one break.
INSTANTIATE_TEST_SUITE_P(Table, ReadTxtFileTable,
                         ::testing::Values(LineCase{"Empty", "", Lines{std::nullopt}},
                                           LineCase{"NoFinalBreak", "a\nb", Lines{"a", "b"}},
                                           LineCase{"FinalBreak", "a\nb\n", Lines{"a", "b"}},
                                           LineCase{"CarriageReturns", "a\r\nb\rc\r\n", Lines{"a", "b", "c"}},
                                           LineCase{"EmptyMiddle", "a\n\nb", Lines{"a", "", "b"}},
                                           LineCase{"EmptyLast", "a\n\n", Lines{"a", ""}},
                                           LineCase{"OnlyBreak", "\n", Lines{""}},
                                           LineCase{"ByteOrderMark", "\xEF\xBB\xBFx\n", Lines{"x"}},
                                           LineCase{"Utf8", "语言\n", Lines{"语言"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ReadTxtFile, MissingFileGivesNoneAfterOneErrorLine) {
    TestSupport::TempDir dir;
    Engine::LogCapture capture;
    EXPECT_FALSE(ReadTextFileLines((dir.Path() / "missing.txt").string()).has_value());
    EXPECT_EQ(capture.Texts(Engine::LogLevel::Error).size(), 1u);
}

TEST(ReadTxtFile, FolderGivesNoneAfterOneErrorLine) {
    TestSupport::TempDir dir;
    Engine::LogCapture capture;
    EXPECT_FALSE(ReadTextFileLines(dir.Path().string()).has_value());
    EXPECT_EQ(capture.Texts(Engine::LogLevel::Error).size(), 1u);
    // The message text tells this case apart from a missing file.
    EXPECT_TRUE(capture.Contains(Engine::LogLevel::Error, "it is a folder"));
}

}  // namespace
