/*
 * Checks CoreTool's static helpers against Application settings, JSON input, the C time functions
 * and a small object tree. The path tests depend on two process-wide states: the Application
 * settings, and the folders CoreTool computes from them and keeps. They therefore clear the kept
 * folders before asking for a path, and reset both states when done. One parameterised body covers
 * the platforms from a table of expected values, and the plain tests after it each take one helper
 * or a small group.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "framework/res/CoreTool.h"
#include "platform/assets/Asset.h"
#include "platform/core/Application.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Runtime.h"
#include "platform/core/Transform.h"

using Engine::Application;
using Engine::RuntimePlatform;
using ZEL::CoreTool;

namespace {
// Expected answers for one platform. An empty optional means CoreTool gives no value, which the
// comparison keeps apart from an empty string: iOS has the data header "", the Windows player has
// none.
struct PlatformCase {
    RuntimePlatform platform;
    const char* name;
    std::optional<std::string> dataPath;
    std::string persistentPath;
    std::optional<std::string> dataHeader;
    std::optional<std::string> wwwHeader;
};

class CoreToolPaths : public ::testing::TestWithParam<PlatformCase> {
protected:
    void SetUp() override {
        Application::Reset();
        Application::SetDataPath("/app/data");
        Application::SetStreamingAssetsPath("/app/streaming");
        Application::SetPersistentDataPath("/user");
        Application::SetPlatform(GetParam().platform);
        // Cleared after the settings are in place, so the first path query of the test computes
        // from them and not from folders kept by an earlier test.
        CoreTool::ResetCachedPaths();
    }
    void TearDown() override {
        Application::Reset();
        CoreTool::ResetCachedPaths();
    }
};
}  // namespace

TEST_P(CoreToolPaths, FoldersAndPrefixesFollowThePlatform) {
    const auto& expected = GetParam();
    EXPECT_EQ(CoreTool::GetRuntimePlatformName(), expected.name);
    EXPECT_EQ(CoreTool::GetDataPath(), expected.dataPath);
    EXPECT_EQ(CoreTool::GetPersistentPath(), expected.persistentPath);
    EXPECT_EQ(CoreTool::GeDataPathHeader(), expected.dataHeader);
    EXPECT_EQ(CoreTool::GetWWWDataPathHeader(), expected.wwwHeader);
}

INSTANTIATE_TEST_SUITE_P(
    Platforms, CoreToolPaths,
    ::testing::Values(
        PlatformCase{RuntimePlatform::Android, "android", "/app/data!/assets/android/", "/user/android/",
                     "jar:file://", "jar:file://"},
        PlatformCase{RuntimePlatform::IPhonePlayer, "ios", "/app/streaming/ios/", "/user/ios/", "",
                     "file://"},
        PlatformCase{RuntimePlatform::WindowsEditor, "android",
                     "/app/data/../../../brannock_common/build/StreamingAssets/android/", "/user/android/",
                     "", "file://"},
        PlatformCase{RuntimePlatform::WindowsPlayer, "windows", "/app/data/StreamingAssets/windows/",
                     "/user/windows/", std::nullopt, "file://"},
        PlatformCase{RuntimePlatform::LinuxPlayer, "android", std::nullopt, "", std::nullopt, std::nullopt}),
    [](const ::testing::TestParamInfo<PlatformCase>& info) {
        // Instances are named by platform and not by the expected name, because "android" stands
        // in three rows and gtest needs unique test names.
        return Engine::RuntimePlatformName(info.param.platform);
    });

TEST(CoreTool, FoldersAreComputedOnceAndKept) {
    Application::Reset();
    CoreTool::ResetCachedPaths();
    Application::SetPersistentDataPath("/first");
    // This query fills the cache. The change to the second path must then stay without effect
    // until ResetCachedPaths.
    const std::string first = CoreTool::GetPersistentPath();
    Application::SetPersistentDataPath("/second");
    EXPECT_EQ(CoreTool::GetPersistentPath(), first);
    CoreTool::ResetCachedPaths();
    Application::Reset();
}

TEST(CoreTool, FixedNames) {
    EXPECT_EQ(CoreTool::GetAssetbundleSuffix(), ".jpg");
    EXPECT_EQ(CoreTool::GetBackDownloadFlag(), "zel_www_zel");
    EXPECT_EQ(CoreTool::GetBackDownloadFileName(), "downloadfilelist.json");
}

TEST(CoreTool, ConvertToJsonParsesTextAndRefusesTheRest) {
    EXPECT_EQ(CoreTool::ConvertToJson(std::string(R"({"a": [1, 2]})"))["a"][1], 2);
    Engine::LogCapture log;
    EXPECT_TRUE(CoreTool::ConvertToJson(std::string("{not json")).is_null());
    EXPECT_TRUE(CoreTool::ConvertToJson(static_cast<const Engine::TextAsset*>(nullptr)).is_null());
    // The two errors are those of the malformed text and the null asset. Both inputs give a null
    // JSON value instead of throwing.
    EXPECT_EQ(log.Texts(Engine::LogLevel::Error).size(), 2u);
    const Engine::TextAsset asset("cfg", R"({"v": "值"})");
    EXPECT_EQ(CoreTool::ConvertToJson(&asset)["v"], "值");
}

TEST(CoreTool, TimeStampsAndDatesRoundTrip) {
    // The value is copied because setenv may invalidate the pointer getenv returned. The null
    // check is kept for the end, where an unset variable has to be unset again and not set to "".
    const char* oldZone = std::getenv("TZ");
    const std::string saved = oldZone ? oldZone : "";
    setenv("TZ", "UTC", 1);
    tzset();
    EXPECT_NEAR(static_cast<double>(CoreTool::GetTimeStampSec()), static_cast<double>(std::time(nullptr)),
                2.0);
    // 1970 has 365 days, so 86400 * 365 seconds lead to the start of 1971, which tm_year counts
    // from 1900 as 71. The other 3661 seconds are 1 h, 1 min and 1 s. The hour holds only because
    // the zone was set to UTC above.
    const std::tm date = CoreTool::StampToDateTimeSec(86400 * 365 + 3661);
    EXPECT_EQ(date.tm_year, 71);
    EXPECT_EQ(date.tm_hour, 1);
    EXPECT_EQ(date.tm_min, 1);
    EXPECT_EQ(CoreTool::DateTimeToStampMS(date), (86400LL * 365 + 3661) * 1000);
    if (oldZone) {
        setenv("TZ", saved.c_str(), 1);
    } else {
        unsetenv("TZ");
    }
    tzset();
}

TEST(CoreTool, SetLayerReachesInactiveChildrenWhenAsked) {
    Engine::Runtime runtime{Engine::RuntimeOptions{true, 1.0 / 60.0}};
    auto* root = Engine::GameObject::Create("root");
    auto* child = Engine::GameObject::Create("child");
    child->transform()->SetParent(root->transform(), false);
    child->SetActive(false);
    const int ui = Engine::LayerMask::NameToLayer("UI");
    ASSERT_GE(ui, 0);
    // Without the recursive flag the child keeps layer 0. The second call must reach it although
    // it is inactive.
    CoreTool::SetLayer(root, false, "UI");
    EXPECT_EQ(root->layer(), ui);
    EXPECT_EQ(child->layer(), 0);
    CoreTool::SetLayer(root, true, "UI");
    EXPECT_EQ(child->layer(), ui);
    EXPECT_EQ(CoreTool::AddComponent(nullptr, "ZEL.PrefabHolder"), nullptr);
    runtime.Shutdown();
}
