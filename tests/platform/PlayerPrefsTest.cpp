/*
 * Checks that preferences keep their values through a save and a fresh load, and what a failed
 * write, an unreadable file or a malformed value does to them. Each fixture case points the
 * persistent data path at its own temporary folder, and a reset drops the values in memory so that
 * the next access loads the file there. Log captures are opened before the step that should
 * complain. The last case checks the debug log file and uses no preferences.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/core/Application.h"
#include "platform/core/Debug.h"
#include "platform/prefs/PlayerPrefs.h"
#include "support/TempDir.h"

namespace EngineTest {
namespace {

using Engine::PlayerPrefs;

class PlayerPrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Application::SetPersistentDataPath(folder.String());
        PlayerPrefs::Reset();
    }
    void TearDown() override {
        PlayerPrefs::Reset();
        Engine::Application::Reset();
    }
    TestSupport::TempDir folder;
};

TEST_F(PlayerPrefsTest, ValuesSurviveASaveAndAFreshRead) {
    PlayerPrefs::SetInt("__bkm_manifest_version__", 3);
    PlayerPrefs::SetFloat("InitAudioVolume", 0.75f);
    PlayerPrefs::SetString("LanVer", "中文");
    PlayerPrefs::SetString("gone", "x");
    PlayerPrefs::DeleteKey("gone");
    ASSERT_TRUE(PlayerPrefs::Save());

    // Without the reset the reads below could be answered from memory and would prove nothing
    // about the file.
    PlayerPrefs::Reset();
    EXPECT_EQ(PlayerPrefs::GetInt("__bkm_manifest_version__"), 3);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("InitAudioVolume"), 0.75f);
    EXPECT_EQ(PlayerPrefs::GetString("LanVer"), "中文");
    EXPECT_FALSE(PlayerPrefs::HasKey("gone"));
    // A key read as another type, or an absent key, gives the fallback.
    EXPECT_EQ(PlayerPrefs::GetInt("LanVer", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetString("absent", "none"), "none");
    EXPECT_TRUE(std::filesystem::exists(folder.Path() / "playerprefs.json"));
}

TEST_F(PlayerPrefsTest, AFailedWriteLeavesTheOldFile) {
    PlayerPrefs::SetInt("kept", 1);
    ASSERT_TRUE(PlayerPrefs::Save());
    const std::string before = TestSupport::ReadFile(folder.Path() / "playerprefs.json");

    // The temporary file's place is taken by a folder, so the new file cannot be written.
    std::filesystem::create_directories(folder.Path() / "playerprefs.json.tmp" / "blocker");
    PlayerPrefs::SetInt("kept", 2);
    Engine::LogCapture log;
    EXPECT_FALSE(PlayerPrefs::Save());
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Preferences could not be written"));
    EXPECT_EQ(TestSupport::ReadFile(folder.Path() / "playerprefs.json"), before);

    // The failed save left 2 in memory only; dropping it brings back the 1 on disk.
    PlayerPrefs::Reset();
    EXPECT_EQ(PlayerPrefs::GetInt("kept"), 1);
}

TEST_F(PlayerPrefsTest, AnUnreadableFileStartsEmptyWithAnError) {
    folder.Write("playerprefs.json", "{not json");
    Engine::LogCapture log;
    // The first access loads the file, so the error is logged here and not in the set-up.
    EXPECT_FALSE(PlayerPrefs::HasKey("anything"));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "is unreadable"));
}

TEST_F(PlayerPrefsTest, MalformedValuesAreSkippedWithAWarningAndTheRestKept) {
    // 4294967296 is 2^32 and would wrap to 0 in 32 bits; -2147483649 is one below the lowest int.
    // The int given as a string is refused too, while 2147483647, the highest int, is kept.
    folder.Write("playerprefs.json", R"({"big": {"int": 4294967296}, "low": {"int": -2147483649},
        "odd": {"int": "3"}, "max": {"int": 2147483647}, "name": {"string": "x"}})");
    Engine::LogCapture log;
    EXPECT_EQ(PlayerPrefs::GetInt("big", -1), -1);
    EXPECT_FALSE(PlayerPrefs::HasKey("low"));
    EXPECT_FALSE(PlayerPrefs::HasKey("odd"));
    EXPECT_EQ(PlayerPrefs::GetInt("max"), 2147483647);
    EXPECT_EQ(PlayerPrefs::GetString("name"), "x");
    // One warning each for big, low and odd.
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "has a malformed value"), 3);
}

TEST(DebugLogFileTest, LinesReachTheFileUntilClosed) {
    TestSupport::TempDir folder;
    const auto path = folder.Path() / "log.txt";
    ASSERT_TRUE(Engine::Debug::OpenLogFile(path.string()));
    Engine::Debug::Log("main start time:0.5");
    Engine::Debug::LogError("script dll load err");
    Engine::Debug::CloseLogFile();
    Engine::Debug::Log("after close");
    EXPECT_EQ(TestSupport::ReadFile(path), "[Info] main start time:0.5\n[Error] script dll load err\n");

    Engine::LogCapture log;
    // The parent folder does not exist, and opening the log does not create it.
    EXPECT_FALSE(Engine::Debug::OpenLogFile((folder.Path() / "missing" / "log.txt").string()));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "could not be opened"));
}

}  // namespace
}  // namespace EngineTest
