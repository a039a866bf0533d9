#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ConfigFixture.h"
#include "config/MaskWord.h"

namespace {
using namespace ConfigTest;
using GameDll::DataManager;
using GameDll::MaskWord;

struct FilterCase {
    const char* name;
    std::vector<std::string> words;
    std::string text;
    bool found;
    std::string masked;
};

class WordFilter : public ::testing::TestWithParam<FilterCase> {};

TEST_P(WordFilter, ChecksAndMasks) {
    const auto& c = GetParam();
    MaskWord::MaskWordParam param;
    param.s_filters = &c.words;
    param.content = c.text;
    param.filter_deep = 3;
    param.check_only = true;
    EXPECT_EQ(MaskWord::filter(param), c.found);
    EXPECT_EQ(param.result_str, c.text);

    param.check_only = false;
    EXPECT_EQ(MaskWord::filter(param), c.found);
    EXPECT_EQ(param.result_str, c.masked);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WordFilter,
    ::testing::Values(FilterCase{"Adjacent", {"ab"}, "ab", true, "**"},
                      FilterCase{"OneBetween", {"ab"}, "a-b", true, "***"},
                      FilterCase{"ThreeBetween", {"ab"}, "a123b", true, "*****"},
                      FilterCase{"FourBetween", {"ab"}, "a1234b", false, "a1234b"},
                      FilterCase{"CaseIgnored", {"AbC"}, "xaBcx", true, "x***x"},
                      FilterCase{"OnlyFirstLetterOccurrenceStarts", {"ab"}, "a12345 ab", false, "a12345 ab"},
                      FilterCase{"RepeatedOccurrences", {"ab"}, "ab ab", true, "** **"},
                      FilterCase{"StarsRemovedFromWord", {"a*b"}, "ab", true, "**"},
                      FilterCase{"WordOfStarsSkipped", {"**"}, "a**b", false, "a**b"},
                      FilterCase{"WordsInTableOrder", {"bc", "ab"}, "abc", true, "a**"},
                      FilterCase{"ChineseWord", {"坏蛋"}, "你是坏x蛋吗", true, "你是***吗"},
                      FilterCase{"SurrogatePairs", {"😀"}, "a😀b", true, "a**b"},
                      FilterCase{"NoWords", {}, "anything", false, "anything"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WordFilterParams, EmptyMaskOrNoListAnswersFalseAndLeavesTheText) {
    const std::vector<std::string> words{"ab"};
    MaskWord::MaskWordParam param;
    param.s_filters = &words;
    param.content = "ab";
    param.replace_str = "";
    EXPECT_FALSE(MaskWord::filter(param));
    EXPECT_EQ(param.result_str, "ab");
    param.replace_str = "*";
    param.s_filters = nullptr;
    param.content = "  ab ";
    param.bTrim = true;
    EXPECT_FALSE(MaskWord::filter(param));
    EXPECT_EQ(param.result_str, "ab");
}

TEST(WordFilterParams, MaskHoldingTheWordStillEnds) {
    const std::vector<std::string> words{"a"};
    MaskWord::MaskWordParam param;
    param.s_filters = &words;
    param.content = "xax";
    param.replace_str = "ab";
    EXPECT_TRUE(MaskWord::filter(param));
    EXPECT_EQ(param.result_str.find("x"), 0u);
}

class MaskWordTable : public ConfigFixture {
protected:
    void SetUp() override {
        ConfigFixture::SetUp();
        MaskWord::Reset();
    }
    void TearDown() override {
        MaskWord::Reset();
        ConfigFixture::TearDown();
    }
};

TEST_F(MaskWordTable, WordsComeFromTheTableInKeyOrder) {
    EXPECT_FALSE(MaskWord::HasMaskWord("bad"));  // no table yet: no words, tried again later
    WriteTableOfTables({"t_maskWordBean"});
    WriteBuiltIn("t_maskWordBean", "a\nb\nint32,string\nd\n2,bad\n1,evil\n");
    DataManager::Init();
    EXPECT_EQ(MaskWord::GetMaskWords(), (std::vector<std::string>{"bad", "evil"}));
    EXPECT_TRUE(MaskWord::HasMaskWord("so B-A-D"));
    EXPECT_FALSE(MaskWord::HasMaskWord(""));
    EXPECT_FALSE(MaskWord::HasMaskWord("good"));
    EXPECT_EQ(MaskWord::ReplaceMaskWord("bad and evil"), "*** and ****");
    EXPECT_EQ(MaskWord::ReplaceMaskWord(""), "");
}

}  // namespace
