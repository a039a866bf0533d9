#include <gtest/gtest.h>

#include "framework/res/CoreTool.h"
#include "platform/core/Application.h"

using Engine::Application;
using Engine::RuntimePlatform;
using ZEL::CoreTool;

namespace {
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
        return Engine::RuntimePlatformName(info.param.platform);
    });

TEST(CoreTool, FoldersAreComputedOnceAndKept) {
    Application::Reset();
    CoreTool::ResetCachedPaths();
    Application::SetPersistentDataPath("/first");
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
