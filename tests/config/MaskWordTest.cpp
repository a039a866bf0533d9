/*
 * Checks the word filter: which stretches of a text match a listed word and what the mask leaves
 * behind. Most tests fill a MaskWordParam by hand, call MaskWord::filter and compare its answer
 * and result_str, first with fixed cases, then with random input held against a plain second
 * implementation of the rule. The last fixture goes through the t_maskWordBean table instead, so
 * it also resets the static word list of MaskWord around each test.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ConfigFixture.h"
#include "config/MaskWord.h"
#include "config/Utf16Text.h"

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

// Runs each case twice on the same param. With check_only set the answer is the same, but
// result_str holds the unmasked text; the second call then has to mask from content again.
TEST_P(WordFilter, ChecksAndMasks) {
    const auto& c = GetParam();
    MaskWord::MaskWordParam param;
    param.s_filters = &c.words;
    param.content = c.text;
    // Up to three foreign characters may stand between two neighbouring letters of a word.
    param.filter_deep = 3;
    param.check_only = true;
    EXPECT_EQ(MaskWord::filter(param), c.found);
    EXPECT_EQ(param.result_str, c.text);

    param.check_only = false;
    EXPECT_EQ(MaskWord::filter(param), c.found);
    EXPECT_EQ(param.result_str, c.masked);
}

// Letters in between are masked too: a123b has three and becomes five stars, a1234b has four and
// does not match. In "a12345 ab" the first a at index 0 is the start and the next b is at 8, seven
// letters away, so the word fails although a later a would fit. In abc the word bc comes first and
// gives a**, which leaves ab without its b. The emoji is two UTF-16 code units and so gets two
// stars.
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

struct CasePair {
    const char* script;
    std::string lower;
    std::string upper;
};

class CaseAcrossScripts : public ::testing::TestWithParam<CasePair> {};

TEST_P(CaseAcrossScripts, EitherCaseOfTheWordMatchesEitherCaseOfTheText) {
    const auto& c = GetParam();
    // Both directions are needed, since folding just the text or just the word would pass one of
    // them and fail the other.
    for (const auto& [word, text] : {std::pair{c.lower, c.upper}, std::pair{c.upper, c.lower}}) {
        const std::vector<std::string> words{word};
        MaskWord::MaskWordParam param;
        param.s_filters = &words;
        // The angle brackets must survive, which shows that the mask covers the matched character
        // and nothing beside it.
        param.content = "<" + text + ">";
        param.filter_deep = 3;
        EXPECT_TRUE(MaskWord::filter(param)) << word << " in " << text;
        // One mask per UTF-16 code unit: a character outside the basic plane takes two.
        EXPECT_EQ(param.result_str, "<" + std::string(GameDll::ToUtf16(text).size(), '*') + ">")
            << word << " in " << text;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, CaseAcrossScripts,
    ::testing::Values(CasePair{"LatinExtendedA", "ĺ", "Ĺ"}, CasePair{"LatinExtendedB", "ǆ", "Ǆ"},
                      CasePair{"LatinTitleCase", "ǅ", "Ǆ"}, CasePair{"LatinExtendedAdditional", "ạ", "Ạ"},
                      CasePair{"GreekTonos", "ά", "Ά"}, CasePair{"CyrillicExtended", "ӑ", "Ӑ"},
                      CasePair{"Armenian", "ա", "Ա"}, CasePair{"Cherokee", "ꭰ", "Ꭰ"},
                      CasePair{"Glagolitic", "ⰰ", "Ⰰ"}, CasePair{"Coptic", "ⲁ", "Ⲁ"},
                      CasePair{"FullwidthLatin", "ａ", "Ａ"}, CasePair{"DeseretSurrogatePair", "𐐨", "𐐀"},
                      CasePair{"AdlamSurrogatePair", "𞤢", "𞤀"}),
    [](const auto& info) { return std::string(info.param.script); });

// An empty mask makes filter answer false even though the word is in the text. Without a word list
// it answers false as well, but the trimming still happens, so "  ab " comes back as "ab".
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

struct MaskCase {
    const char* name;
    std::vector<std::string> words;
    std::string text;
    std::string mask;
    std::string masked;
};

class MultiCharacterMask : public ::testing::TestWithParam<MaskCase> {};

// Masks longer than one letter can bring letters of the words into the text, so a filter that
// searched its own output could match again and again. The cases hold that inserted masks are
// passed over.
TEST_P(MultiCharacterMask, NoLetterIsMatchedInsideAMaskOfTheSameCall) {
    const auto& c = GetParam();
    MaskWord::MaskWordParam param;
    param.s_filters = &c.words;
    param.content = c.text;
    param.filter_deep = 3;
    param.replace_str = c.mask;
    // In these cases a match always changes the text, so the expected answer follows from
    // comparing the two strings.
    EXPECT_EQ(MaskWord::filter(param), c.masked != c.text);
    EXPECT_EQ(param.result_str, c.masked);
}

std::string Repeat(std::string_view part, std::size_t times) {
    std::string out;
    for (std::size_t i = 0; i < times; ++i) {
        out += part;
    }
    return out;
}

// In sensible the word ens covers indexes 1 to 3, so three masks stand between s and ible. With e
// masked first, ce finds its c but no e, because the one in [censored] does not count. Of 201
// signs the word ## takes 100 pairs, giving 200 masks and one sign left over, too few for ###. In
// axb the x becomes #!, and ab then spans a#!b, four characters and therefore four masks.
INSTANTIATE_TEST_SUITE_P(
    Cases, MultiCharacterMask,
    ::testing::Values(
        MaskCase{"SharesNoLetter", {"ab"}, "ab xab", "#!", "#!#! x#!#!"},
        MaskCase{"MaskHoldsTheWord", {"a"}, "xax", "ab", "xabx"},
        MaskCase{"MaskHoldsLettersOfTheWord",
                 {"ens"},
                 "sensible",
                 "[censored]",
                 "s" + Repeat("[censored]", 3) + "ible"},
        MaskCase{"LaterWordsSkipEarlierMasks", {"e", "ce"}, "ce", "[censored]", "c[censored]"},
        MaskCase{"TextOfTheMaskLetter", {"##", "###"}, std::string(201, '#'), "#!", Repeat("#!", 200) + "#"},
        MaskCase{"ChainMayCrossAnEarlierMask", {"x", "ab"}, "axb", "#!", Repeat("#!", 4)},
        MaskCase{"WordAndMaskOfOtherScripts", {"坏蛋"}, "坏蛋坏蛋", "【屏蔽】", Repeat("【屏蔽】", 4)}),
    [](const auto& info) { return std::string(info.param.name); });

// The matching rule step by step, restarting from the start of the text after each mask; it ends only when
// the mask shares no letter with the words. The letters of the inputs below are ASCII.
bool ReferenceFilter(const std::vector<std::string>& words, std::string& text, int deep,
                     const std::string& mask) {
    // The cast to unsigned char is required because toupper is undefined for negative char values.
    auto upper = [](std::string s) {
        for (auto& c : s) {
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
        return s;
    };
    bool replaced = false;
    for (const auto& listed : words) {
        std::string word;
        for (std::size_t i = 0; i < listed.size();) {
            // Removes each occurrence of the mask from the listed word, as filter does: with the
            // mask * the word a*b becomes ab.
            if (listed.compare(i, mask.size(), mask) == 0) {
                i += mask.size();
            } else {
                word += listed[i++];
            }
        }
        const std::string upperWord = upper(word);
        // A word that was nothing but masks is now empty and is skipped; it would count as matched
        // with first still at -1, which is no position to replace.
        while (!upperWord.empty()) {
            const std::string upperText = upper(text);
            long first = -1;
            long last = -1;
            bool matched = true;
            for (const char c : upperWord) {
                // The search goes on right behind the previous letter, so letters are taken in
                // order and none is used twice.
                const auto p = upperText.find(c, static_cast<std::size_t>(last + 1));
                // The distance is limited only once a first letter is found. In a1234b last is 0
                // and p is 5, so 5 - 0 - 1 = 4 letters lie between, too many for a depth of 3.
                if (static_cast<std::size_t>(last + 1) >= upperText.size() || p == std::string::npos ||
                    (first != -1 && static_cast<long>(p) - last - 1 > deep)) {
                    matched = false;
                    break;
                }
                first = first == -1 ? static_cast<long>(p) : first;
                last = static_cast<long>(p);
            }
            // One failed attempt ends this word, because the search starts at the first occurrence
            // of its first letter and tries no later one.
            if (!matched) {
                break;
            }
            // Each covered character becomes one whole mask: a span of 3 with the mask #! turns
            // into 6 characters.
            text.replace(first, last - first + 1, Repeat(mask, last - first + 1));
            replaced = true;
        }
    }
    return replaced;
}

TEST(WordFilterRule, MasksSharingNoLetterWithTheWordsGiveTheRuleResult) {
    // The fixed seed repeats the same inputs from run to run with the same standard library, so a
    // failing text can be reproduced.
    std::mt19937 random(4242u);
    auto pickFrom = [&](std::string_view letters, std::size_t length) {
        std::string out;
        for (std::size_t i = 0; i < length; ++i) {
            out += letters[std::uniform_int_distribution<std::size_t>(0, letters.size() - 1)(random)];
        }
        return out;
    };
    // None of these masks holds a letter of abcAB, the alphabet of the words, which
    // ReferenceFilter needs in order to end.
    const std::string masks[] = {"#", "#!", "!#!", "--"};
    for (int round = 0; round < 3000; ++round) {
        std::vector<std::string> words;
        for (int w = std::uniform_int_distribution<int>(1, 3)(random); w > 0; --w) {
            words.push_back(pickFrom("abcAB", std::uniform_int_distribution<std::size_t>(1, 3)(random)));
        }
        // The text also draws mask characters and blanks, so masks can already stand in the input,
        // and the length may be 0.
        const std::string text =
            pickFrom("abcAB-#! ", std::uniform_int_distribution<std::size_t>(0, 24)(random));
        const int deep = std::uniform_int_distribution<int>(0, 3)(random);
        const std::string& mask = masks[round % std::size(masks)];
        // ReferenceFilter masks in place, so it works on a copy and text stays available as the
        // input of the real filter.
        std::string expected = text;
        const bool expectedFound = ReferenceFilter(words, expected, deep, mask);

        MaskWord::MaskWordParam param;
        param.s_filters = &words;
        param.content = text;
        param.filter_deep = deep;
        param.replace_str = mask;
        // ASSERT stops at the first differing round and prints its input, instead of reporting up
        // to 3000 failures.
        ASSERT_EQ(MaskWord::filter(param), expectedFound) << text;
        ASSERT_EQ(param.result_str, expected) << text;
    }
}

// Adds the reset of MaskWord to the table fixture. Its words outlive a test just as the tables do,
// and without the reset the list of one test would answer in the next.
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
    // Key 2 stands before key 1 on purpose: the words come in the order of the rows, bad before
    // evil, and not sorted by number.
    WriteBuiltIn("t_maskWordBean", "a\nb\nint32,string\nd\n2,bad\n1,evil\n");
    DataManager::Init();
    EXPECT_EQ(MaskWord::GetMaskWords(), (std::vector<std::string>{"bad", "evil"}));
    // One dash between the letters is within the allowed distance and the case is ignored.
    EXPECT_TRUE(MaskWord::HasMaskWord("so B-A-D"));
    EXPECT_FALSE(MaskWord::HasMaskWord(""));
    EXPECT_FALSE(MaskWord::HasMaskWord("good"));
    EXPECT_EQ(MaskWord::ReplaceMaskWord("bad and evil"), "*** and ****");
    EXPECT_EQ(MaskWord::ReplaceMaskWord(""), "");
}

}  // namespace
