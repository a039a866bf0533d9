/*
 * Checks a group of static debug helpers: a smoothed frame rate, failure logging, a text command
 * entry, an on-screen label and a stopwatch. Their state is shared by the whole process, so the
 * fixture resets it before and after each test and also shuts down the debug GUI and the clock.
 * The label test runs whole GUI frames and examines the vertices they produce.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "app/debug/DebugGui.h"
#include "app/debug/DebugHelper.h"
#include "platform/core/Debug.h"
#include "platform/time/Time.h"

using Engine::LogCapture;
using Engine::LogLevel;
using GameDll::DebugHelper;

namespace {

class DebugHelperTest : public ::testing::Test {
protected:
    void SetUp() override { DebugHelper::Reset(); }
    void TearDown() override {
        DebugHelper::Reset();
        GameDll::DebugGui::Shutdown();
        Engine::Time::Reset();
    }
};

TEST_F(DebugHelperTest, GetFpsSmoothsTheFrameDuration) {
    // The first duration becomes the average as it is, and 1000 / 20 gives 50. The results below
    // fit an average that keeps 0.99 of its old value per call: 10 + 10 * 0.99^100 is about 13.66,
    // and 1000 / 13.66 gives 73.
    EXPECT_EQ(DebugHelper::GetFps(20), 50);
    int fps = 0;
    for (int i = 0; i < 100; ++i) fps = DebugHelper::GetFps(10);
    EXPECT_NEAR(DebugHelper::avgDuration, 13.66f, 0.01f);
    EXPECT_EQ(fps, 73);
    EXPECT_EQ(DebugHelper::frameCount, 101);
}

TEST_F(DebugHelperTest, GetFpsOfZeroDurationIsZero) {
    EXPECT_EQ(DebugHelper::GetFps(0), 0);
}

TEST_F(DebugHelperTest, CheckTexts) {
    LogCapture capture;
    DebugHelper::Check(true, "x");
    DebugHelper::Check(false);
    DebugHelper::Check(false, "why");
    DebugHelper::Check(false, std::nullopt);
    // A check that holds logs nothing even with a text. Leaving the text out drops the colon,
    // while passing an absent one keeps it.
    EXPECT_EQ(capture.Texts(LogLevel::Error),
              (std::vector<std::string>{"Check error", "Check error:why", "Check error:"}));
}

TEST_F(DebugHelperTest, CommandEntryRejectsOnlyAnAbsentText) {
    LogCapture capture;
    EXPECT_NO_THROW(DebugHelper::Core2GameDllCmd(std::string("-cmd:reload-param:1")));
    EXPECT_NO_THROW(DebugHelper::Core2GameDllCmd(std::string("hello")));
    EXPECT_THROW(DebugHelper::Core2GameDllCmd(std::nullopt), std::invalid_argument);
    EXPECT_TRUE(capture.Lines().empty());
}

TEST_F(DebugHelperTest, FrameDrawsTheRedLabelOnlyWhenShown) {
    auto clock = std::make_shared<Engine::ManualClock>();
    Engine::Time::SetClock(clock);
    Engine::Time::BeginFrame(0.02);
    Engine::Time::BeginFrame(0.02);

    GameDll::DebugGui::BeginFrame(800, 600, 0.02f);
    DebugHelper::frame();
    ImDrawData* hidden = GameDll::DebugGui::EndFrame();
    // The count is copied now because ImGui's draw data is valid only until the next frame begins.
    int hiddenVertices = hidden->TotalVtxCount;
    EXPECT_TRUE(DebugHelper::m_Fps.empty());

    DebugHelper::show();
    GameDll::DebugGui::BeginFrame(800, 600, 0.02f);
    DebugHelper::frame();
    ImDrawData* shown = GameDll::DebugGui::EndFrame();
    // A frame of 0.02 seconds makes 1 / 0.02 = 50.
    EXPECT_EQ(DebugHelper::m_Fps, "<color=red>50 FPS</color>");
    EXPECT_GT(shown->TotalVtxCount, hiddenVertices);
    bool sawRed = false;
    for (int list = 0; list < shown->CmdListsCount; ++list) {
        for (const ImDrawVert& vertex : shown->CmdLists[list]->VtxBuffer) {
            if (vertex.col == IM_COL32(255, 0, 0, 255))
                sawRed = true;
        }
    }
    EXPECT_TRUE(sawRed);
}

TEST_F(DebugHelperTest, StopwatchReportsWholeMilliseconds) {
    DebugHelper::StartStopwatch();
    EXPECT_GE(DebugHelper::StopStopwatch(), 0);
}

}  // namespace
