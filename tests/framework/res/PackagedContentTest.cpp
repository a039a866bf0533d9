/*
 * Reads the content packaged by the build itself, through the Res and UIRes facades and directly
 * through AssetbundleLoader. SetUp points the Application at the build's data folder and at an
 * empty temporary persistent folder before the cached paths are cleared. Facades, loaded bundles,
 * bundle cache and preferences outlive a test, so TearDown resets each of them.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "framework/res/AssetbundleLoader.h"
#include "framework/res/CoreTool.h"
#include "framework/res/Res.h"
#include "platform/assets/AssetBundle.h"
#include "platform/assets/BundleCache.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/prefs/PlayerPrefs.h"
#include "support/SourcePaths.h"
#include "support/TempDir.h"

namespace {

/// The build's own packaged folder, read through both trees' loaders.
class PackagedContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Application::Reset();
        Engine::Application::SetPlatform(Engine::RuntimePlatform::WindowsPlayer);
        Engine::Application::SetDataPath((TestSupport::BinaryDir() / "src/main/tarnmoor_Data").string());
        Engine::Application::SetPersistentDataPath(user.String());
        ZEL::CoreTool::ResetCachedPaths();
        Engine::PlayerPrefs::Reset();
        // Initialising a facade needs an object of this name; without one the callback does not
        // come.
        Engine::Object::DontDestroyOnLoad(Engine::GameObject::Create("GameMain"));
        // UIRes does its work only while this answers true, so the UI tree could not be
        // initialised without it.
        ZEL::UIRes::BundleModeSource = [] { return true; };
    }
    void TearDown() override {
        runtime.Shutdown();
        Engine::AssetBundle::UnloadAllAssetBundles(true);
        Engine::BundleCache::ClearCache();
        ZEL::Res::Reset();
        ZEL::UIRes::Reset();
        Engine::PlayerPrefs::Reset();
        Engine::Application::Reset();
        ZEL::CoreTool::ResetCachedPaths();
    }
    // Steps frames until the callback has answered, at most 60. An empty result means that no
    // answer came, while false means that initialising reported failure.
    template <class Facade>
    std::optional<bool> Initialise() {
        std::optional<bool> result;
        Facade::Initialize([&](bool ok) { result = ok; });
        for (int i = 0; i < 60 && !result; ++i) {
            runtime.Frame();
        }
        return result;
    }

    TestSupport::TempDir user;
    Engine::Runtime runtime{Engine::RuntimeOptions{true, 1.0 / 60.0}};
};

TEST_F(PackagedContentTest, TablesAndModulePiecesAreReadThroughTheUiTree) {
    ASSERT_EQ(Initialise<ZEL::UIRes>(), true);
    const std::string path = ZEL::UIRes::makeFullPath("config/t_heroBean.jpg");
    ASSERT_FALSE(path.empty());
    // Opened as binary so that no line ends are translated: the bundle has to return the source
    // table byte for byte.
    std::ifstream csv(TestSupport::ContentDir() / "config/t_heroBean.csv", std::ios::binary);
    const std::string expected((std::istreambuf_iterator<char>(csv)), std::istreambuf_iterator<char>());
    EXPECT_EQ(ZEL::UIRes::LoadBytes(path), expected);
    const auto piece = ZEL::UIRes::LoadBytes(ZEL::UIRes::makeFullPath("ui/animations/item_icon12.jpg"));
    ASSERT_TRUE(piece.has_value());
    EXPECT_FALSE(piece->empty());
}

TEST_F(PackagedContentTest, TablesCanBeReadBeforeTheFacadesAreInitialised) {
    // No facade is initialised here. The loader finds and reads the file by tree name alone, and
    // the last check shows that no bundle stays loaded afterwards.
    const auto path = AssetbundleLoader::TreeFullPath("codeconfig", "config/t_tableBean.jpg");
    ASSERT_TRUE(path.has_value());
    const auto bytes = AssetbundleLoader::TreeBytes("codeconfig", *path);
    ASSERT_TRUE(bytes.has_value());
    EXPECT_NE(bytes->find("t_heroBean"), std::string::npos);
    EXPECT_TRUE(Engine::AssetBundle::GetAllLoadedAssetBundles().empty());
}

TEST_F(PackagedContentTest, TheMainTreeManifestLoads) {
    EXPECT_EQ(Initialise<ZEL::Res>(), true);
}

}  // namespace
