/*
 * Checks the patcher's text table and the encoding of its file names. The table cases feed CSV
 * text to AddRows and ask for texts by key and language column, 0 for ch and 1 for en. A key that
 * is not found comes back as the text itself.
 */
#include <gtest/gtest.h>

#include "framework/patch/PatchFileName.h"
#include "framework/patch/UpdateLanguage.h"

namespace {
constexpr std::string_view Table =
    "key,ch,en\nstring,string,string\nkey,,\nnote,,\n"
    "检查版本信息...,检查版本信息...,Checking version...\n"
    "quoted,\"一,二\",\"say \"\"hi\"\"\"\n"
    "更新中...{0},更新中...{0},Updating...{0}\n"
    "\n"
    "multi,\"line one\nline two\",two lines\n";
}  // namespace

TEST(UpdateLanguage, ReadsQuotedCellsAndFallsBackToTheKey) {
    ZEL::UpdateLanguage language;
    language.AddRows(Table);
    EXPECT_EQ(language.get_text("检查版本信息...", 1), "Checking version...");
    EXPECT_EQ(language.get_text("quoted", 0), "一,二");
    EXPECT_EQ(language.get_text("quoted", 1), "say \"hi\"");
    EXPECT_EQ(language.get_text("multi", 0), "line one\nline two");
    EXPECT_EQ(language.get_text("unknown {0}", 0), "unknown {0}");
    EXPECT_EQ(language.get_text("unknown", 1), "unknown");
    // The first argument takes the place of {0}.
    EXPECT_EQ(language.get_text("更新中...{0}", 1, std::vector<std::string>{"1/3"}), "Updating...1/3");
}

TEST(UpdateLanguage, EarlierRowsKeepTheirTexts) {
    ZEL::UpdateLanguage language;
    language.AddRows(Table);
    // Four lines stand before the row, as in Table. The second "quoted" must not replace the
    // first.
    language.AddRows("a\nb\nc\nd\nquoted,other,other\n");
    EXPECT_EQ(language.get_text("quoted", 0), "一,二");
}

TEST(PatchFileName, EncodesReservedBytesInUrls) {
    EXPECT_EQ(PatchCommon::PercentEncodePath("ui/a b#?%.jpg"), "ui/a%20b%23%3F%25.jpg");
    // The character is three bytes in UTF-8, and each is written as its own escape.
    EXPECT_EQ(PatchCommon::PercentEncodePath("图"), "%E5%9B%BE");
}
