/*
 * Drives the Res and UIRes facades, and the shader and JSON helpers on top of them, against a
 * bundle tree written by each test. A test adds its bundles, writes the manifest, which lists only
 * those added so far, initialises a facade, and then runs frames until the callbacks have come.
 * Loads hand out request handles that keep bundles loaded until they are given back, so the list
 * of loaded bundles is the main evidence that nothing is held too long or dropped too early.
 */
#include <gtest/gtest.h>

#include "BundleTreeFixture.h"
#include "framework/res/AssetbundleLoader.h"
#include "framework/res/CoreTool.h"
#include "framework/res/Res.h"
#include "framework/res/ResComponents.h"
#include "framework/res/ShaderManager.h"
#include "framework/res/TestAssetbundleLoader.h"
#include "platform/assets/Asset.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"

namespace ResTest {
namespace {

using Engine::LogLevel;
using ZEL::AssetType;
using ZEL::ResData;

class ResFacadeTest : public BundleTreeFixture {
protected:
    void SetUp() override {
        BundleTreeFixture::SetUp();
        ZEL::ResComponents::Register();
        gameMain = Engine::GameObject::Create("GameMain");
        // Keeps the object alive through the scene test, whose Single mode load would otherwise
        // take it away.
        Engine::Object::DontDestroyOnLoad(gameMain);
    }

    /// Initialises a facade and waits for its result.
    template <class Facade>
    std::optional<bool> Initialise(int frames = 60) {
        // Stays empty when no answer came within the frames, which the tests tell apart from an
        // answer of false.
        std::optional<bool> result;
        Facade::Initialize([&](bool ok) { result = ok; });
        RunUntil([&] { return result.has_value(); }, frames);
        return result;
    }

    Engine::GameObject* gameMain = nullptr;
};

TEST_F(ResFacadeTest, TheMainTreeLoadsThroughALoaderOnGameMain) {
    AddBundle("effect/fire.jpg", {Template("fire", R"({"name": "Fire"})")});
    WriteManifest();
    EXPECT_EQ(Initialise<ZEL::Res>(), true);
    ASSERT_NE(ZEL::Res::Loader(), nullptr);
    EXPECT_EQ(ZEL::Res::Loader()->gameObject(), gameMain);
    EXPECT_EQ(ZEL::Res::GetDataPath(), PackagedFolder());
    std::vector<std::string> got;
    auto handle = ZEL::Res::LoadPrefabAsync(
        AssetType::ObjectTemplate, "effect/fire.jpg", "fire",
        [&](const ResData& data, const Variant& user) {
            // The object carries the entry name "fire", not the "Fire" inside the template, and
            // the Variant given with the request comes back as the second argument.
            got.push_back(data.m_Obj->name() + "/" + user.AsString());
        },
        Variant("user"));
    ASSERT_TRUE(RunUntil([&] { return !got.empty(); }));
    EXPECT_EQ(got, std::vector<std::string>{"fire/user"});
    // Giving back the only handle unloads the bundle within this call; no frame is run before the
    // check.
    ZEL::Res::UnloadPrefab(handle);
    EXPECT_TRUE(LoadedBundles().empty());
}

TEST_F(ResFacadeTest, WithoutGameMainNothingIsSetUpAndLoadsFail) {
    // Destroyed immediately, since the facade looks for the object before another frame could
    // remove it.
    Engine::Object::DestroyImmediate(gameMain);
    Engine::LogCapture log;
    EXPECT_EQ(Initialise<ZEL::Res>(5), std::nullopt);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "GameMain not find"));
    std::optional<ResData> result;
    ZEL::Res::LoadPrefab(AssetType::Any, "effect/fire.jpg", "fire",
                         [&](const ResData& data) { result = data; });
    // The failed load has already answered when the call returns, with m_Failed set. The
    // asynchronous form returns a null handle instead.
    ASSERT_TRUE(result.has_value());
    EXPECT_TRUE(result->m_Failed);
    EXPECT_EQ(ZEL::Res::LoadPrefabAsync(AssetType::Any, "effect/fire.jpg", "fire", nullptr), nullptr);
}

TEST_F(ResFacadeTest, TheUiFacadeWorksOnlyInBundleMode) {
    // From here on AddBundle and WriteManifest work on the UI tree.
    inner = "codeconfig";
    AddBundle("ui/login_wnd.jpg", {Template("login_wnd", R"({"name": "Login"})")});
    WriteManifest();
    EXPECT_EQ(Initialise<ZEL::UIRes>(5), std::nullopt);  // no bundle mode: no callback
    EXPECT_FALSE(ZEL::UIRes::UseAB());
    EXPECT_EQ(ZEL::UIRes::LoadPrefabAsync(AssetType::Any, "ui/login_wnd.jpg", "login_wnd", nullptr), nullptr);
    bool called = false;
    ZEL::UIRes::LoadPrefab(AssetType::Any, "ui/login_wnd.jpg", "login_wnd",
                           [&](const ResData&) { called = true; });
    // Outside bundle mode the request is dropped without a failure result, unlike Res without
    // GameMain, which answers with m_Failed.
    EXPECT_FALSE(called);
    EXPECT_EQ(ZEL::UIRes::makeFullPath("ui/login_wnd.jpg"), "");
    Engine::LogCapture log;
    EXPECT_EQ(ZEL::UIRes::GetDataPath(), std::nullopt);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "非AB模式没有该方法"));

    // The mode is asked through this function, so the same test can turn it on after the refused
    // calls above.
    ZEL::UIRes::BundleModeSource = [] { return true; };
    EXPECT_EQ(Initialise<ZEL::UIRes>(), true);
    EXPECT_EQ(ZEL::UIRes::makeFullPath("ui/login_wnd.jpg"), PackagedFolder() + "ui/login_wnd.jpg");
    ZEL::UIRes::LoadPrefab(AssetType::ObjectTemplate, "ui/login_wnd.jpg", "login_wnd",
                           [&](const ResData& data) { called = data.m_Obj != nullptr; });
    ASSERT_TRUE(RunUntil([&] { return called; }));
    // The loaded name has the tree's folder in front, which keeps it apart from a main tree bundle
    // with the same path.
    EXPECT_EQ(LoadedBundles(), std::vector<std::string>{"codeconfig/ui/login_wnd.jpg"});
}

TEST_F(ResFacadeTest, ResourceIdsAreKeptPerOwner) {
    std::vector<int64_t> returned;
    const auto record = [&](int64_t id) { returned.push_back(id); };
    // 7 is collected twice and both are kept. Returning one 7 takes out the first and leaves 3, 7,
    // so returning the rest makes the whole record 7, 3, 7.
    for (int64_t id : {7, 3, 7}) {
        ZEL::Res::ResouceIdCollect(11, id);
    }
    ZEL::Res::ResouceIdReturn(11, 7, record);
    EXPECT_EQ(returned, std::vector<int64_t>{7});
    ZEL::Res::ResouceIdReturn(11, 42, record);  // not collected: nothing happens
    EXPECT_EQ(returned.size(), 1u);
    ZEL::Res::ResouceIdReturn(11, record);
    EXPECT_EQ(returned, (std::vector<int64_t>{7, 3, 7}));
    ZEL::Res::ResouceIdReturn(11, record);  // emptied, still known
    EXPECT_EQ(returned.size(), 3u);
    // Each facade keeps its own lists.
    ZEL::UIRes::ResouceIdCollect(11, 5);
    // Owner 11 now has an id in the UIRes lists, but the Res list for the same owner is still
    // empty, so nothing is recorded.
    ZEL::Res::ResouceIdReturn(11, record);
    EXPECT_EQ(returned.size(), 3u);
    Engine::LogCapture log;
    // Both facades refuse the empty owner with an error, whether collecting or returning, which
    // makes two.
    ZEL::UIRes::ResouceIdCollect(ZEL::UIRes::IdNone, 5);
    ZEL::Res::ResouceIdReturn(0, record);
    EXPECT_EQ(log.Count(LogLevel::Error, "wnd is null"), 2);
}

TEST_F(ResFacadeTest, CacheShaderRegistersTheListOnceItArrives) {
    // "UI/Gray" is listed twice, so the three names register two shaders, the number in the log
    // line below.
    AddBundle("shader/shaderslist.jpg", {Template("shaderslist", R"({"name": "ShadersList", "components": [
                  {"type": "ZEL.ShadersList", "fields": {"list": ["UI/Gray", "UI/Gray", "Fx/Add"]}}]})")});
    WriteManifest();
    ASSERT_EQ(Initialise<ZEL::Res>(), true);
    Engine::LogCapture log;
    ShaderManager::CacheShader();
    // True as soon as CacheShader has been called, while the list is still on its way. Whether a
    // shader is there is told by GetShaderAllowNull, which gives null until then.
    EXPECT_TRUE(ShaderManager::IsLoadedShader());
    EXPECT_EQ(ShaderManager::GetShaderAllowNull("UI/Gray"), nullptr);
    ASSERT_TRUE(RunUntil([&] { return ShaderManager::GetShaderAllowNull("Fx/Add") != nullptr; }));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "加载shaderslist成功，加载2个shader"));
    EXPECT_NE(Engine::GameObject::Find("ShadersList"), nullptr);
    // The list's bundle stays loaded for the rest of the run.
    EXPECT_EQ(LoadedBundles(), std::vector<std::string>{"shader/shaderslist.jpg"});
}

TEST_F(ResFacadeTest, AMissingShaderListLeavesTheFallbackShader) {
    WriteManifest();
    ASSERT_EQ(Initialise<ZEL::Res>(), true);
    ShaderManager::m_FallbackShaderName = "Project/Fallback";
    ShaderManager::CacheShader();
    // Gives the load of the absent list time to fail. The log capture starts only afterwards, so
    // the error found below comes from GetShader.
    runtime.RunFrames(5);
    Engine::LogCapture log;
    EXPECT_EQ(ShaderManager::GetShader("UI/Gray")->name(), "Project/Fallback");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "shader没有找到：UI/Gray"));
}

// Three bundles share common.jpg, which may go only when the last of them has gone. The scene,
// three requests for the same hero, and an effect hold them in different ways, and a further
// effect request is released at once.
TEST_F(ResFacadeTest, NoBundleStaysLoadedOnceEveryUserHasLetGo) {
    AddBundle("common.jpg", {Text("c", "C")});
    AddBundle("scene/map1.jpg",
              {{Engine::BundleEntryKind::Scene, "map1", R"({"objects": [{"name": "Ground"}]})"}},
              {"common.jpg"});
    AddBundle("char/hero.jpg", {Template("hero", R"({"name": "Hero"})")}, {"common.jpg"});
    AddBundle("effect/fire.jpg", {Template("fire", R"({"name": "Fire"})")}, {"common.jpg"});
    WriteManifest();
    ASSERT_EQ(Initialise<ZEL::Res>(), true);
    std::optional<bool> scene;
    ZEL::Res::LoadLevel("scene/map1.jpg", "map1", Engine::LoadSceneMode::Single,
                        [&](bool ok) { scene = ok; });
    std::vector<ABRequestPtr> handles;
    int delivered = 0;
    for (int i = 0; i < 3; ++i) {
        handles.push_back(ZEL::Res::LoadPrefabAsync(AssetType::ObjectTemplate, "char/hero.jpg", "hero",
                                                    [&](const ResData&, const Variant&) { ++delivered; }));
    }
    // Here the caller makes the request and passes it in, so this callback form can be released
    // like the handles the other calls return.
    auto effect = std::make_shared<ABRequest>();
    ZEL::Res::LoadPrefab(
        AssetType::ObjectTemplate, "effect/fire.jpg", "fire", [&](const ResData&) { ++delivered; }, effect);
    handles.push_back(effect);
    // One more released before it ever arrives.
    ZEL::Res::UnloadPrefab(
        ZEL::Res::LoadPrefabAsync(AssetType::ObjectTemplate, "effect/fire.jpg", "fire", nullptr));
    // Three heroes and one effect make 4 deliveries; the request released early has no callback
    // and is not counted. The bundles are the scene, the hero, the effect and the common one.
    ASSERT_TRUE(RunUntil([&] { return scene.has_value() && delivered == 4; }));
    EXPECT_EQ(LoadedBundles().size(), 4u);
    for (const auto& handle : handles) {
        ZEL::Res::UnloadPrefab(handle);
    }
    // A scene has no handle and is released by its bundle path. It is the last user of common.jpg
    // here.
    ZEL::Res::UnloadLevel("scene/map1.jpg");
    EXPECT_TRUE(LoadedBundles().empty());
}

TEST_F(ResFacadeTest, LoadJsonReadsABundleFileThroughTheMainTree) {
    AddBundle("config/server.jpg", {Text("server", R"({"ip": "127.0.0.1", "port": 9000})")});
    WriteManifest();
    ASSERT_EQ(Initialise<ZEL::Res>(), true);
    const auto json = ZEL::CoreTool::LoadJson(*ZEL::Res::makeFullPath("config/server.jpg"));
    EXPECT_EQ(json["port"], 9000);
    Engine::LogCapture log;
    // A path outside the bundle tree gives a null JSON value and does not throw.
    EXPECT_TRUE(ZEL::CoreTool::LoadJson("/etc/hostname").is_null());
}

TEST_F(ResFacadeTest, TheBatchTestComponentCancelsInTheFirstWaitAndReleasesAtTheEnd) {
    AddBundle("char/avelyn.jpg", {Template("avelyn", R"({"name": "Avelyn"})")});
    WriteManifest();
    ASSERT_EQ(Initialise<ZEL::Res>(), true);
    auto* test = Engine::GameObject::Create("Test")->AddComponent<TestAssetbundleLoader>();
    test->Test0();
    ASSERT_TRUE(RunUntil([&] { return test->m_Actor1.Get() != nullptr; }));
    EXPECT_EQ(test->m_Actor0.Get(), nullptr);  // cancelled before its bundle was asked for
    EXPECT_EQ(test->m_Actor1->name(), "load1");
    // Gives back what the first batch still holds; the bundle is gone without a further frame.
    test->Del();
    EXPECT_TRUE(LoadedBundles().empty());

    AssetbundleLoader::ResetShared();
    test->m_Toggle = true;  // Test1 in the next frame
    ASSERT_TRUE(RunUntil([&] { return test->m_Actor0.Get() != nullptr && test->m_Actor1.Get() != nullptr; }));
    // The batch needs this frame to get from its last load to the step that gives the handles
    // back. The actors remain although their bundle is unloaded.
    runtime.Frame();
    EXPECT_EQ(test->m_Actor0->name(), "load0");
    EXPECT_TRUE(LoadedBundles().empty());  // both handles went back when the batch finished
}

}  // namespace
}  // namespace ResTest
