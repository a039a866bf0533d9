/*
 * Runs a component that calls native code for one frame and checks the log lines this leaves.
 */
#include <gtest/gtest.h>

#include "app/debug/TestCDll.h"
#include "app/tool/SceneFixture.h"
#include "platform/core/Debug.h"

namespace {

class TestCDllTest : public AppTest::SceneFixture {};

TEST_F(TestCDllTest, NativeCallsAndCallbacksLogInOrder) {
    Engine::LogCapture capture;
    Make("Check")->AddComponent<Assets::Scripts::GameDll::Test::TestCDllCom>();
    runtime.RunFrames(1);
    // The whole list is compared, so a missing, extra or reordered line fails, including the one
    // logged from the native side between start and end.
    EXPECT_EQ(capture.Texts(Engine::LogLevel::Info),
              (std::vector<std::string>{"test_call_c_func start", "test_call_c_func a = 1, b = 0",
                                        "test_call_c_func end", "test_log start", "test_log from test_c_dll",
                                        "test_log end"}));
    EXPECT_TRUE(capture.Texts(Engine::LogLevel::Error).empty());
}

}  // namespace
