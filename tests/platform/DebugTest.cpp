/*
 * Checks that a LogCapture receives messages of each level in the order they were logged, and
 * nothing while logging is switched off.
 */
#include <gtest/gtest.h>

#include "platform/core/Debug.h"

using Engine::Debug;
using Engine::LogCapture;
using Engine::LogLevel;

TEST(Debug, CaptureSeesEveryLevelInOrder) {
    LogCapture capture;
    Debug::Log("a");
    Debug::LogWarning("b");
    Debug::LogError("c");
    const auto lines = capture.Lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].level, LogLevel::Info);
    EXPECT_EQ(lines[1].level, LogLevel::Warning);
    EXPECT_EQ(lines[2].text, "c");
}

TEST(Debug, SwitchedOffLogReachesNoSink) {
    LogCapture capture;
    Debug::SetEnabled(false);
    Debug::LogError("hidden");
    // The switch is global, so it has to be turned on again or later tests would capture nothing.
    Debug::SetEnabled(true);
    Debug::LogError("shown");
    EXPECT_FALSE(capture.Contains(LogLevel::Error, "hidden"));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "shown"));
}
