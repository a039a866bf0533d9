#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/DataManager.h"

namespace {
using GameDll::DataManager;
using Cells = std::vector<std::string>;

struct SplitCase {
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
        SplitCase{"OpenQuoteAtLineEndYieldsNoCell", "1,\"abc", {"1"}},
        SplitCase{"OpenQuoteSwallowsTheRest", "1,a\"b,c,d", {"1"}},
        SplitCase{"EmptyQuotedCellOpensAQuote", "a,\"\",b", {"a"}},
        SplitCase{"SpacesAreKept", " 1 , a ", {" 1 ", " a "}},
        SplitCase{"Utf8Text", "t1,红色,\"蓝,绿\"", {"t1", "红色", "蓝,绿"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
