// The line walk of the patcher's text formats.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/patch/LinesUntilEmpty.h"

namespace {

struct LinesCase {
    const char* text;
    std::vector<std::string> lines;
};

class LinesUntilEmptyTest : public ::testing::TestWithParam<LinesCase> {};

TEST_P(LinesUntilEmptyTest, GivesTheLinesBeforeTheFirstEmptyOne) {
    // Next is called until it gives nothing, so the loop collects exactly the lines the walk hands
    // out.
    PatchCommon::LinesUntilEmpty walk(GetParam().text);
    std::vector<std::string> lines;
    while (const auto line = walk.Next()) {
        lines.emplace_back(*line);
    }
    EXPECT_EQ(lines, GetParam().lines);
    // The end must hold: one more call still gives nothing, even where text follows the empty
    // line, as in "a\n\nb\n".
    EXPECT_FALSE(walk.Next().has_value());
}

// A line ends at "\n" and loses a "\r" just before it, so "a\r\n\r\nb" stops after "a". A "\r"
// elsewhere stays in the line, and a line of one blank counts as content.
const LinesCase kCases[] = {
    {"a\r\nb\n", {"a", "b"}}, {"a\nb", {"a", "b"}}, {"a\n\nb\n", {"a"}},
    {"a\r\n\r\nb", {"a"}},    {"\nb\n", {}},        {"", {}},
    {" \n,\n", {" ", ","}},   {"a\rb\n", {"a\rb"}},
};
INSTANTIATE_TEST_SUITE_P(Texts, LinesUntilEmptyTest, ::testing::ValuesIn(kCases));

}  // namespace
