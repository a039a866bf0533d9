// The platform bridge answers text, never fails, and warns when the platform side is missing.
#include <gtest/gtest.h>

#include "app/util/CallPlatform.h"
#include "platform/core/Application.h"
#include "platform/core/Debug.h"
#include "platform/sdk/android/AndroidBridge.h"

namespace {
using Engine::AndroidBridge;
using Engine::Application;
using Engine::LogLevel;

// Checks the text bridge on the desktop and on Android, from the answer handed to the caller down
// to the calls recorded on the Java side. The chosen platform, the attachment and the recorded
// calls are global state, so the fixture resets them before and after each test. A test picks the
// platform first, then calls callFunc, and then reads the recorded calls or the captured warnings.
class CallPlatformTest : public ::testing::Test {
protected:
    void SetUp() override {
        Application::Reset();
        AndroidBridge::Reset();
    }
    void TearDown() override {
        Application::Reset();
        AndroidBridge::Reset();
    }
};

struct DesktopCase {
    const char* method;
    // No value means a call without an argument, which is not the same as passing a text.
    std::optional<std::string> data;
    const char* answer;
};

TEST_F(CallPlatformTest, DesktopAnswers) {
    const DesktopCase cases[] = {
        {"DiskSize", std::nullopt, "524288000"},
        {"Push", std::string("hello"), ""},
        {"Unknown", std::nullopt, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ZEL::CallPlatform::callFunc(c.method, c.data), c.answer) << c.method;
    }
    // The desktop answers must come without a single call into the Android bridge.
    EXPECT_TRUE(AndroidBridge::Calls().empty());
    EXPECT_EQ(ZEL::ZIOSClass::CallPlatform("DiskSize", std::nullopt), "524288000");
    // This class reports an unanswered call as no value, where callFunc above turns it into an
    // empty text.
    EXPECT_EQ(ZEL::ZIOSClass::CallPlatform("Push", "hello"), std::nullopt);
}

TEST_F(CallPlatformTest, AndroidCallsTheAppClassWithOrWithoutArgument) {
    Application::SetPlatform(Engine::RuntimePlatform::Android);
    EXPECT_EQ(ZEL::CallPlatform::callFunc("DiskSize", std::nullopt), "524288000");
    EXPECT_EQ(ZEL::CallPlatform::callFunc("Push", "hello"), "");
    const auto calls = AndroidBridge::Calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].className, "com.ostrevan.tarnmoor.ZAndroidClass");
    // The missing data must reach Java as a call without an argument, not as an empty one.
    EXPECT_EQ(calls[0].argument, std::nullopt);
    EXPECT_EQ(calls[1].method, "Push");
    EXPECT_EQ(calls[1].argument, "hello");
}

TEST_F(CallPlatformTest, AndroidWithoutHandleWarns) {
    Application::SetPlatform(Engine::RuntimePlatform::Android);
    // Android is still the platform but its handle is gone, so the call must fall back to a
    // warning and an empty answer.
    AndroidBridge::SetAttached(false);
    Engine::LogCapture log;
    EXPECT_EQ(ZEL::CallPlatform::callFunc("DiskSize", std::nullopt), "");
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "没有找到平台代码"));
}

TEST_F(CallPlatformTest, AndroidMissingClassOrMethodWarnsWithTheTrace) {
    Application::SetPlatform(Engine::RuntimePlatform::Android);
    Engine::LogCapture log;
    EXPECT_EQ(ZEL::CallPlatform::callFunc("NoSuchMethod", "x"), "");
    // The class goes only after the first call, so that call fails at the method lookup and the
    // next one already at the class lookup. The two warnings below are in that order.
    AndroidBridge::RemoveClass(AndroidBridge::AppClassName);
    EXPECT_EQ(ZEL::CallPlatform::callFunc("DiskSize", std::nullopt), "");
    const auto warnings = log.Texts(LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 2u);
    // A backward search from position 0 can match only at the start, so this tests a prefix.
    EXPECT_EQ(warnings[0].rfind("没有找到com.ostrevan.test.ZAndroidClass，注意可能是android平台代码没有", 0),
              0u);
    EXPECT_NE(warnings[0].find("NoSuchMethodError"), std::string::npos);
    EXPECT_NE(warnings[1].find("ClassNotFoundException"), std::string::npos);
    EXPECT_NE(warnings[1].find("at java.lang.Class.forName"), std::string::npos);
}

}  // namespace
