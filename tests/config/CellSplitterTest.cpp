/*
 * Tests how a table line is cut into cells and how a cell is cut into list items. Line splitting
 * is checked twice: against written cases, and against TableRule, a slow but simple second
 * implementation, over every short line of three telling characters. Lines that TableRule can't
 * finish are left to the written cases.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/CellParsing.h"
#include "config/DataManager.h"

namespace {
using GameDll::DataManager;
using Cells = std::vector<std::string>;

struct SplitCase {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    std::string line;
    Cells cells;
};

class CellSplitter : public ::testing::TestWithParam<SplitCase> {};

TEST_P(CellSplitter, SplitsLikeTheTableFormat) {
    EXPECT_EQ(DataManager::GetStrings(GetParam().line), GetParam().cells);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CellSplitter,
    ::testing::Values(
        SplitCase{"Plain", "1,abc,-7", {"1", "abc", "-7"}},
        SplitCase{"TrailingComma", "1,a,", {"1", "a", ""}}, SplitCase{"OnlyCommas", ",,", {"", "", ""}},
        SplitCase{"EmptyLine", "", {""}}, SplitCase{"QuotedComma", "1,\"a,b,c\",z", {"1", "a,b,c", "z"}},
        SplitCase{"QuotedKey", "\"12\",x", {"12", "x"}},
        SplitCase{"DoubledQuotesInsideQuotedCell", "1,\"say \"\"hi\"\"\",z", {"1", "say \"hi\"", "z"}},
        SplitCase{"QuoteInsideUnquotedCellStays", "a,b\"c\"d,e", {"a", "b\"c\"d", "e"}},
        SplitCase{"QuoteOnlyAtOneEndStays", "a,\"b\"c,d", {"a", "\"b\"c", "d"}},
        SplitCase{"EscapedQuoteInQuotedCell", "1,\"a\"\"b\",c", {"1", "a\"b", "c"}},
        SplitCase{"EmptyQuotedCell", "2,\"\",z", {"2", "", "z"}},
        SplitCase{"EmptyQuotedLastCell", "k3,\"\"", {"k3", ""}},
        SplitCase{"QuotedCellsOfAnExporter", "\"7\",\"x,\"\"y\"\"\",\"\"", {"7", "x,\"y\"", ""}},
        SplitCase{"OpenQuoteAtLineEndClosesThere", "1,\"abc", {"1", "abc"}},
        SplitCase{"LoneQuoteInUnquotedCellIsPlain", "1,a\"b,c,d", {"1", "a\"b", "c", "d"}},
        SplitCase{"TextAfterClosingQuoteKept", "1,\"a\"\"b\"c,d", {"1", "a\"bc", "d"}},
        SplitCase{"SpacesAreKept", " 1 , a ", {" 1 ", " a "}},
        SplitCase{"Utf8Text", "t1,红色,\"蓝,绿\"", {"t1", "红色", "蓝,绿"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The tables' own rule, step by step: doubled quotes collapsed, pieces at commas joined while the joined text
// holds an odd number of quotes, surrounding quotes removed; nothing when the line ends inside a quote.
std::optional<Cells> TableRule(const std::string& line) {
    std::string collapsed;
    for (std::size_t i = 0; i < line.size(); ++i) {
        collapsed.push_back(line[i]);
        // Skipping the second quote of a pair makes two quotes one and three quotes two.
        if (line[i] == '"' && i + 1 < line.size() && line[i + 1] == '"') {
            ++i;
        }
    }
    // Starting with one empty piece makes an empty line give one empty cell, and "a," give two
    // cells.
    Cells pieces{""};
    for (const char c : collapsed) {
        if (c == ',') {
            pieces.emplace_back();
        } else {
            pieces.back().push_back(c);
        }
    }
    Cells cells;
    std::string open;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        open += pieces[i];
        // For 1,"a,b",z the piece "a has one quote, so the comma is put back and b" is joined to
        // it. Now there are two quotes, and the cell ends as a,b without them.
        if (std::count(open.begin(), open.end(), '"') % 2 == 1) {
            if (i + 1 < pieces.size()) {
                open += ',';
            }
            continue;
        }
        if (open.size() >= 2 && open.front() == '"' && open.back() == '"') {
            open = open.substr(1, open.size() - 2);
        }
        cells.push_back(open);
        open.clear();
    }
    // Text is left over only when the quotes stayed odd to the end. That also happens for 2,"",z:
    // the empty quoted cell collapses to a single quote that never closes, so the written cases
    // have to cover it.
    if (!open.empty()) {
        return std::nullopt;
    }
    return cells;
}

TEST(CellSplitterRule, EveryLineTheTableRuleReadsWholeReadsTheSame) {
    // Every line of up to eight characters from a letter, a comma and a quote.
    int whole = 0;
    std::string line;
    for (std::size_t length = 0; length <= 8; ++length) {
        std::size_t combinations = 1;
        for (std::size_t i = 0; i < length; ++i) {
            combinations *= 3;
        }
        for (std::size_t n = 0; n < combinations; ++n) {
            line.clear();
            for (std::size_t i = 0, rest = n; i < length; ++i, rest /= 3) {
                // The digits of n in base 3, lowest first, pick the characters, so each n gives a
                // different line. With length 2, n = 5 has the digits 2 and 1 and gives a quote
                // and then a comma.
                line.push_back("a,\""[rest % 3]);
            }
            if (const auto expected = TableRule(line)) {
                ++whole;
                ASSERT_EQ(DataManager::GetStrings(line), *expected) << line;
            }
        }
    }
    // Guards against an empty comparison: of the 9841 lines tried, more than 3000 must have been
    // read whole by TableRule.
    EXPECT_GT(whole, 3000);
}

// The list split shared by the action lists, the skill ids of a row and the toolkit's number lists.
TEST(SplitCellText, KeepsEveryPieceBetweenSeparatorsInOrder) {
    struct Case {
        const char* text;
        std::vector<std::string_view> pieces;
    };
    // Empty pieces are kept, so n separators always give n + 1 pieces and even an empty text gives
    // one. Only the given separator splits: '|' stays inside a piece when splitting at '+'.
    for (const Case& c : std::vector<Case>{{"", {""}},
                                           {"a", {"a"}},
                                           {"a+b+c", {"a", "b", "c"}},
                                           {"a++b", {"a", "", "b"}},
                                           {"+a+", {"", "a", ""}},
                                           {"a|b+c", {"a|b", "c"}}}) {
        EXPECT_EQ(GameDll::SplitCellText(c.text, '+'), c.pieces) << c.text;
    }
}

}  // namespace
