/*
 * Checks how language texts are loaded, looked up by id and replaced. The fixture writes a CN and
 * an EN table as built-in files; a test then calls LoadLanguage and reads texts back through
 * GetLanguageByKey, which answers the id plus a full stop when it finds no text. The current code
 * and its texts are static state of DataManager, so the base fixture resets them around each test.
 */
#include <gtest/gtest.h>

#include "ConfigFixture.h"

namespace {
using namespace ConfigTest;
using Engine::LogLevel;
using GameDll::DataManager;

class LanguageTexts : public ConfigFixture {
protected:
    void SetUp() override {
        ConfigFixture::SetUp();
        // The quoted row doubles its inner quotes, so its cell reads a,b"c"; k3 has a present but
        // empty text.
        WriteBuiltIn(
            "t_languageCNBean",
            "a\nb\nstring,string\nd\nhello,你好\nonly_cn,仅中文\nquoted,\"a,b\"\"c\"\"\"\nk3,\"\"\n");
        WriteBuiltIn("t_languageENBean", "a\nb\nstring,string\nd\nhello,Hello\n");
    }
};

TEST_F(LanguageTexts, UnloadedLanguageIsCnWithoutTexts) {
    EXPECT_EQ(DataManager::GetLanNameShort(), "CN");
    EXPECT_EQ(DataManager::GetLanguageByKey("hello"), "hello.");
}

TEST_F(LanguageTexts, LoadedTextsResolveAndMissingIdsGetAFullStop) {
    DataManager::LoadLanguage("CN");
    EXPECT_EQ(DataManager::GetLanguageByKey("hello"), "你好");
    EXPECT_EQ(DataManager::GetLanguageByKey("quoted"), "a,b\"c\"");
    // An empty text that is listed is returned as it is; the full stop marks missing ids.
    EXPECT_EQ(DataManager::GetLanguageByKey("k3"), "");
    EXPECT_EQ(DataManager::GetLanguageByKey("Hello"), "Hello.");
    EXPECT_EQ(DataManager::GetLanguageByKey(""), ".");
}

TEST_F(LanguageTexts, SwitchingReplacesEveryText) {
    DataManager::LoadLanguage("CN");
    DataManager::LoadLanguage("EN");
    EXPECT_EQ(DataManager::GetLanNameShort(), "EN");
    EXPECT_EQ(DataManager::GetLanguageByKey("hello"), "Hello");
    // This id exists in the CN table alone, so the fallback proves that no CN text survived the
    // switch.
    EXPECT_EQ(DataManager::GetLanguageByKey("only_cn"), "only_cn.");
}

TEST_F(LanguageTexts, PersistentLanguageFileWins) {
    WritePersistent("t_languageENBean", "a\nb\nstring,string\nd\nhello,Hi there\n");
    DataManager::LoadLanguage("EN");
    EXPECT_EQ(DataManager::GetLanguageByKey("hello"), "Hi there");
}

// The code changes to FR although its table is missing, and the CN texts are dropped rather than
// kept.
TEST_F(LanguageTexts, CodeWithoutTableLeavesNoTexts) {
    DataManager::LoadLanguage("CN");
    DataManager::LoadLanguage("FR");
    EXPECT_EQ(DataManager::GetLanNameShort(), "FR");
    EXPECT_EQ(DataManager::GetLanguageByKey("hello"), "hello.");
    EXPECT_TRUE(m_Log.Contains(LogLevel::Error, "t_languageFRBean.csv"));
}

TEST_F(LanguageTexts, UnsafeCodeIsRefusedAndChangesNothing) {
    DataManager::LoadLanguage("CN");
    m_BuiltIn.Write("t_language../x.csv", "a\nb\nstring,string\nd\nhello,leak\n");
    for (const char* code : {"../CN", "C/N", "", "CN.", "C N"}) {
        DataManager::LoadLanguage(code);
    }
    // One refusal for each of the five codes, the empty one included.
    EXPECT_EQ(m_Log.Count(LogLevel::Error, "language code refused"), 5);
    EXPECT_EQ(DataManager::GetLanNameShort(), "CN");
    EXPECT_EQ(DataManager::GetLanguageByKey("hello"), "你好");
}

}  // namespace
