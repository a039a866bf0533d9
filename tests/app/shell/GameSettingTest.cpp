// Display settings at start-up.
#include <gtest/gtest.h>

#include "app/shell/GameSetting.h"
#include "platform/core/Application.h"
#include "platform/core/Debug.h"

namespace {
using Engine::Application;
using Engine::RuntimePlatform;

// Runs GameSetting::Init against chosen displays and checks the render size, full screen, sleep
// timeout and quality level it leaves in Application. The platform and the current resolution must
// be set before Init, because the results depend on them. Application is global, so each test
// resets it at both ends to keep one display from leaking into the next.
struct ResolutionCase {
    RuntimePlatform platform;
    int width;
    int height;
    // This is 1280 * height / width with the fraction dropped: 2340 x 1080 gives 590.77 and so
    // 590, while 1920 x 1080 gives exactly 720.
    int expectedHeight;
    // Among the platforms tested, only WindowsPlayer stays windowed.
    bool fullScreen;
};

class GameSettingTest : public ::testing::TestWithParam<ResolutionCase> {
protected:
    void TearDown() override { Application::Reset(); }
};

TEST_P(GameSettingTest, RenderResolutionIs1280WideAtTheDisplayAspect) {
    const ResolutionCase& c = GetParam();
    Application::Reset();
    Application::SetPlatform(c.platform);
    Application::SetCurrentResolution({c.width, c.height});
    Engine::LogCapture log;
    GameDll::GameSetting::Init();
    EXPECT_EQ(Application::RenderResolution().width, 1280);
    EXPECT_EQ(Application::RenderResolution().height, c.expectedHeight);
    EXPECT_EQ(Application::FullScreen(), c.fullScreen);
    EXPECT_EQ(Application::SleepTimeout(), Application::NeverSleep);
    EXPECT_EQ(Application::QualityLevel(), 4);
    // The expected text takes its name from entry 4, so the list of quality names must hold at
    // least five.
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Info, "当前quality:" + Application::QualityNames()[4]));
}

INSTANTIATE_TEST_SUITE_P(
    Displays, GameSettingTest,
    ::testing::Values(ResolutionCase{RuntimePlatform::Android, 2340, 1080, 590, true},
                      ResolutionCase{RuntimePlatform::WindowsPlayer, 2340, 1080, 590, false},
                      ResolutionCase{RuntimePlatform::IPhonePlayer, 1920, 1080, 720, true},
                      ResolutionCase{RuntimePlatform::Android, 1280, 720, 720, true}));

TEST(GameSettingUnknownDisplay, KeepsTheResolutionAndLogs) {
    Application::Reset();
    // A width of 0 cannot serve as the divisor of the aspect, so Init must log an error and keep
    // the render size it found.
    Application::SetCurrentResolution({0, 0});
    const auto before = Application::RenderResolution();
    Engine::LogCapture log;
    GameDll::GameSetting::Init();
    EXPECT_EQ(Application::RenderResolution().width, before.width);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "display resolution unknown"));
    // No fixture cleans up after this test, so it resets the global state by hand.
    Application::Reset();
}

}  // namespace
