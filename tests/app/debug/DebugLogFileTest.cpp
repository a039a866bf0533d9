/*
 * Checks that each debug log call appends one line to log.txt in the platform's folder under the
 * persistent folder, and that a failed call reports itself without spoiling later ones. The
 * fixture points the persistent folder at a temporary one and drops cached paths both before and
 * after, so no test inherits another's location.
 */
#include <gtest/gtest.h>

#include "app/debug/DebugLogFile.h"
#include "framework/res/CoreTool.h"
#include "platform/core/Application.h"
#include "platform/core/Debug.h"
#include "support/TempDir.h"

using Engine::Application;

namespace {

class DebugLogFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        Application::SetPlatform(Engine::RuntimePlatform::WindowsPlayer);
        Application::SetPersistentDataPath(m_Dir.String());
        ZEL::CoreTool::ResetCachedPaths();
    }
    void TearDown() override {
        Application::Reset();
        ZEL::CoreTool::ResetCachedPaths();
    }
    TestSupport::TempDir m_Dir;
};

TEST_F(DebugLogFileTest, EachCallAppendsOneLineInThePersistentFolder) {
    // The call does not create this folder itself, which is what the next test uses to make it
    // fail.
    std::filesystem::create_directories(m_Dir.Path() / "windows");
    EXPECT_TRUE(GameDll::AppendDebugLogLine("first"));
    EXPECT_TRUE(GameDll::AppendDebugLogLine("second"));
    EXPECT_EQ(GameDll::DebugLogFilePath(), m_Dir.String() + "/windows/log.txt");
    EXPECT_EQ(TestSupport::ReadFile(m_Dir.Path() / "windows" / "log.txt"), "first\nsecond\n");
}

TEST_F(DebugLogFileTest, UnwritableFolderLogsAndTheNextCallTriesAgain) {
    Engine::LogCapture capture;
    EXPECT_FALSE(GameDll::AppendDebugLogLine("lost"));
    EXPECT_TRUE(capture.Contains(Engine::LogLevel::Error, "无法创建日志文件"));
    std::filesystem::create_directories(m_Dir.Path() / "windows");
    EXPECT_TRUE(GameDll::AppendDebugLogLine("kept"));
    // The refused line is not kept for later, so the file holds just the second text.
    EXPECT_EQ(TestSupport::ReadFile(m_Dir.Path() / "windows" / "log.txt"), "kept\n");
}

}  // namespace
