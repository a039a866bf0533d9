/*
 * Drives picture loading from asset bundles through real frames, from the request to the release.
 * SetImageSprite gives back an id at once, the picture arrives some frames later and is reported
 * through the callback, and ReturnImageSprite with that id gives it up again. The fixture builds a
 * small bundle tree and a built-in placeholder, then waits for the resource system before a test
 * starts. Further tests cover atlases, a component that delays its request, and pictures read
 * straight from files. The manager's state is static, so it is reset after each test.
 */
#include <gtest/gtest.h>
#include <stb_image_write.h>

#include "BundleTreeFixture.h"
#include "framework/res/Res.h"
#include "framework/res/ResComponents.h"
#include "framework/res/TextureDelayLoader.h"
#include "framework/res/TextureManager.h"
#include "framework/res/UIAtals.h"
#include "platform/assets/AssetBundle.h"
#include "platform/assets/Resources.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/ui/StandInComponents.h"

namespace ResTest {
namespace {

using Engine::LogLevel;
using ZEL::SetImageSpriteParam;
using ZEL::TextureManager;

/// A PNG of width x height pixels.
std::string Png(int width, int height) {
    // Four bytes per pixel, all of them 200; the contents do not matter, as the tests tell
    // pictures apart by size and name.
    std::vector<uint8_t> pixels(static_cast<size_t>(width * height * 4), 200);
    std::string out;
    // The encoder may hand over its output in several pieces, so the callback appends to the
    // string. The last argument is the length of a row in bytes, which is width * 4 because the
    // rows are packed without padding.
    stbi_write_png_to_func(
        [](void* context, void* data, int size) {
            static_cast<std::string*>(context)->append(static_cast<char*>(data), size);
        },
        &out, width, height, 4, pixels.data(), width * 4);
    return out;
}

Engine::BundleInput Image(std::string name, int width, int height) {
    return {Engine::BundleEntryKind::Bytes, std::move(name), Png(width, height)};
}

class TextureManagerTest : public BundleTreeFixture {
protected:
    void SetUp() override {
        BundleTreeFixture::SetUp();
        ZEL::ResComponents::Register();
        Engine::StandInComponents::Register();
        // The placeholder comes from the built-in resources folder, not from a bundle. The tests
        // recognize it by its name, "blank".
        builtIn.Write("blank.png", Png(1, 1));
        Engine::Resources::SetRoot(builtIn.String());
        inner = "codeconfig";
        AddBundle("ui/icons/hero.jpg", {Image("hero", 4, 2)});
        // An atlas is a picture together with a text that names it and cuts it up. Here the 8 x 8
        // picture holds "coin" in the 4 x 4 corner at (0, 0) and "gem" in the one at (4, 4).
        AddBundle(
            "ui/atlas/common.jpg",
            {Image("common_png", 8, 8),
             Text("common", R"({"texture": "common_png", "sprites": [{"name": "coin", "rect": [0, 0, 4, 4]},
                                    {"name": "gem", "rect": [4, 4, 4, 4], "pivot": [0, 0]}]})")});
        WriteManifest();
        auto* gameMain = Engine::GameObject::Create("GameMain");
        Engine::Object::DontDestroyOnLoad(gameMain);
        ZEL::UIRes::BundleModeSource = [] { return true; };
        // The optional keeps "not answered yet" apart from "answered with false", so a failed
        // start shows up at the second assertion instead of as a timeout.
        std::optional<bool> ready;
        ZEL::UIRes::Initialize([&](bool ok) { ready = ok; });
        ASSERT_TRUE(RunUntil([&] { return ready.has_value(); }));
        ASSERT_EQ(ready, true);
        image = Engine::GameObject::Create("Icon")->AddComponent<Engine::Image>();
        raw = Engine::GameObject::Create("Photo")->AddComponent<Engine::RawImage>();
    }
    void TearDown() override {
        // The manager lets go of its pictures while the bundle tree of the base fixture still
        // exists.
        TextureManager::Reset();
        Engine::Resources::SetRoot("");
        BundleTreeFixture::TearDown();
    }

    // Builds a request whose callback writes the asset name into calls, with ":none" added when it
    // is handed no picture. A load that failed but was reported therefore differs from one that
    // was not reported at all.
    SetImageSpriteParam Param(const std::string& bundle, const std::string& asset, Engine::Graphic* target) {
        SetImageSpriteParam param;
        param.abName = bundle;
        param.assetName = asset;
        param.img = target;
        param.call = [this](const SetImageSpriteParam& p, const std::shared_ptr<Engine::Asset>& picture) {
            calls.push_back(p.assetName + (picture ? "" : ":none"));
        };
        return param;
    }

    TestSupport::TempDir builtIn;
    Engine::Image* image = nullptr;
    Engine::RawImage* raw = nullptr;
    std::vector<std::string> calls;
};

TEST_F(TextureManagerTest, ASpriteReplacesThePlaceholderAndIsReleasedById) {
    const int64_t id = TextureManager::SetImageSprite(Param("ui/icons/hero.jpg", "hero", image), true);
    EXPECT_GT(id, 0);
    // With true as the second argument the placeholder is in place as soon as the call returns,
    // before a frame has run.
    ASSERT_NE(image->sprite, nullptr);
    EXPECT_EQ(image->sprite->name(), "blank");
    ASSERT_TRUE(RunUntil([&] { return !calls.empty(); }));
    EXPECT_EQ(calls, std::vector<std::string>{"hero"});
    // The width of 4 belongs to the hero picture; the placeholder is one pixel wide.
    EXPECT_EQ(image->sprite->texture()->width(), 4);
    EXPECT_EQ(image->sprite->pivot().x, 0.5f);
    EXPECT_EQ(LoadedBundles().size(), 1u);
    // This id was the only user of the picture, so returning it must unload the bundle and empty
    // the texture table.
    TextureManager::ReturnImageSprite(id);
    EXPECT_TRUE(LoadedBundles().empty());
    EXPECT_TRUE(TextureManager::m_Textures.empty());
}

TEST_F(TextureManagerTest, ARawImageGetsATexture) {
    TextureManager::SetImageSprite(Param("ui/icons/hero.jpg", "hero", raw), false);
    // With false as the second argument nothing is shown while the picture loads.
    EXPECT_EQ(raw->texture, nullptr);
    ASSERT_TRUE(RunUntil([&] { return !calls.empty(); }));
    ASSERT_NE(raw->texture, nullptr);
    EXPECT_EQ(raw->texture->height(), 2);
}

TEST_F(TextureManagerTest, ReturningBeforeThePictureArrivedCancelsIt) {
    const int64_t id = TextureManager::SetImageSprite(Param("ui/icons/hero.jpg", "hero", image), true);
    TextureManager::ReturnImageSprite(id);
    // No frame has run between the request and its return. These five give a request that was not
    // cancelled the time to show itself through a callback, a changed sprite or a download.
    runtime.RunFrames(5);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(image->sprite->name(), "blank");
    EXPECT_TRUE(transport.uris.empty() || transport.Count("hero.jpg") == 0);
    EXPECT_TRUE(LoadedBundles().empty());
}

TEST_F(TextureManagerTest, EmptyNamesAndUnknownIdsAreNoLoads) {
    Engine::LogCapture log;
    // An empty asset name is refused before anything is touched: the id is 0 and even the
    // requested placeholder is not set.
    EXPECT_EQ(TextureManager::SetImageSprite(Param("ui/icons/hero.jpg", "", image), true), 0);
    EXPECT_EQ(image->sprite, nullptr);
    // Id 0 is accepted in silence, so a caller can return whatever SetImageSprite gave it, a
    // refused request included. An id that was not handed out, such as 5, is logged.
    TextureManager::ReturnImageSprite(0);
    EXPECT_TRUE(log.Lines().empty());
    TextureManager::ReturnImageSprite(5);
    EXPECT_EQ(log.Texts(LogLevel::Error), std::vector<std::string>{"需要释放的图片资源id不存在5"});
}

TEST_F(TextureManagerTest, AMissingPictureLeavesThePlaceholder) {
    TextureManager::SetImageSprite(Param("ui/icons/none.jpg", "none", image), true);
    // Two ways to miss: the first request names a bundle that does not exist, this one an asset
    // that its existing bundle lacks.
    TextureManager::SetImageSprite(Param("ui/icons/hero.jpg", "nothing", raw), true);
    ASSERT_TRUE(RunUntil([&] { return !calls.empty(); }));
    // The wait above ends at the first callback, so a few more frames give the second request its
    // chance to report.
    runtime.RunFrames(3);
    EXPECT_EQ(calls, std::vector<std::string>{"none:none"});  // the raw image's missing texture calls nothing
    EXPECT_EQ(image->sprite->name(), "blank");
    // A raw image shows a texture and not a sprite, so its placeholder is the texture inside the
    // blank sprite.
    EXPECT_EQ(raw->texture, TextureManager::m_BlankSprite->texture());
}

TEST_F(TextureManagerTest, AtlasModeCutsTheNamedSprite) {
    TextureManager::m_LoadSpritesFromAtlas = true;
    // The atlas is the bundle's main asset; the param names the sprite in it.
    TextureManager::SetImageSprite(Param("ui/atlas/common.jpg", "gem", image), false);
    ASSERT_TRUE(RunUntil([&] { return !calls.empty(); }));
    ASSERT_NE(image->sprite, nullptr);
    EXPECT_EQ(image->sprite->name(), "gem");
    EXPECT_EQ(image->sprite->rect(), Engine::Rect(4, 4, 4, 4));
    // The sprite keeps the whole 8-pixel picture as its texture; only its rect narrows it to the
    // gem.
    EXPECT_EQ(image->sprite->texture()->width(), 8);
}

TEST_F(TextureManagerTest, AtlasLookupsAndFaultyAtlases) {
    std::optional<ZEL::ResData> loaded;
    ZEL::UIRes::LoadPrefab(ZEL::AssetType::Atlas, "ui/atlas/common.jpg", "common",
                           [&](const ZEL::ResData& data) { loaded = data; });
    ASSERT_TRUE(RunUntil([&] { return loaded.has_value(); }));
    const auto atlas = std::dynamic_pointer_cast<ZEL::UIAtals>(loaded->m_Obj);
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(atlas->GetSprite("coin")->rect().width, 4);
    // The capture opens after the successful lookup, so it holds only what the faulty ones below
    // log.
    Engine::LogCapture log;
    EXPECT_EQ(atlas->GetSprite(""), nullptr);
    EXPECT_EQ(atlas->GetSprite("star"), nullptr);
    atlas->SetSprite(image, "coin");
    // An atlas writes to overrideSprite, while SetImageSprite fills sprite.
    EXPECT_EQ(image->overrideSprite->name(), "coin");
    atlas->SetSprite(image, "star");
    atlas->SetSprite(nullptr, "coin");
    // Three errors from four faulty calls: the empty name, "star" asked for directly, and "star"
    // again through SetSprite. The call with a null image adds none.
    EXPECT_EQ(log.Texts(LogLevel::Error),
              (std::vector<std::string>{"GetSprite spritename IsNullOrEmpty", "GetSprite spritename not find",
                                        "GetSprite spritename not find"}));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "图集没有对应的图片:star"));

    const auto bundle =
        Engine::AssetBundle::LoadFromMemory(Engine::WriteBundle("x.jpg", {Image("img", 2, 2)}), "x.jpg");
    // The four faults in turn: the text is no object, the named texture is not in the bundle, the
    // rect runs from 1 to 3 in a picture only 2 pixels wide, and a sprite has no name. One bad
    // sprite is enough to refuse the whole atlas.
    for (const char* text : {"[]", R"({"texture": "none", "sprites": []})",
                             R"({"texture": "img", "sprites": [{"name": "a", "rect": [1, 1, 2, 2]}]})",
                             R"({"texture": "img", "sprites": [{"rect": [0, 0, 1, 1]}]})"}) {
        Engine::LogCapture faults;
        EXPECT_EQ(ZEL::UIAtals::Parse("a", text, *bundle), nullptr) << text;
        EXPECT_TRUE(faults.Contains(LogLevel::Error, "atlas \"a\" refused")) << text;
    }
}

TEST_F(TextureManagerTest, TheDelayLoaderStartsWhenItsDelayHasPassedAndReturnsOnDestroy) {
    // Both loaders aim at the same image with the same delay of half a second, so that one can be
    // destroyed while waiting and the other after its load.
    auto window = Engine::ObjectTemplate::Parse("w", R"({"name": "Window", "children": [
        {"name": "Pic", "id": "pic", "components": [{"type": "Image"}]},
        {"name": "Loader", "components": [{"type": "ZEL.TextureDelayLoader", "fields":
          {"m_Image": {"ref": "pic"}, "m_ABName": "ui/icons/hero.jpg", "m_AssetName": "hero", "m_DelayTime": 0.5}}]},
        {"name": "Early", "components": [{"type": "ZEL.TextureDelayLoader", "fields":
          {"m_Image": {"ref": "pic"}, "m_ABName": "ui/icons/hero.jpg", "m_AssetName": "hero", "m_DelayTime": 0.5}}]}]})");
    ASSERT_NE(window, nullptr);
    window->Instantiate();
    auto* loader = Engine::GameObject::Find("Window/Loader")->GetComponent<ZEL::TextureDelayLoader>();
    auto* early = Engine::GameObject::Find("Window/Early")->GetComponent<ZEL::TextureDelayLoader>();
    runtime.RunFrames(20);
    Engine::Object::Destroy(early->gameObject());  // destroyed before its delay: nothing to return
    // This makes 29 frames in all, about 0.483 s at 60 frames a second, which is still short of
    // the delay.
    runtime.RunFrames(9);
    EXPECT_FALSE(loader->m_bStartLoad);
    Engine::LogCapture log;
    ASSERT_TRUE(RunUntil([&] { return loader->m_bStartLoad; }, 2));  // frame 30 sums 0.5 s (31 with rounding)
    // The bound lies a little under 0.5 because the time is a sum of rounded float steps.
    EXPECT_GE(loader->m_fPastTime, 0.49f);
    EXPECT_GT(loader->m_id, 0);
    auto* picture = Engine::GameObject::Find("Window/Pic")->GetComponent<Engine::Image>();
    ASSERT_TRUE(RunUntil([&] { return picture->sprite && picture->sprite->name() == "hero"; }));
    // Destroying the loader has to return the id it holds. The checks follow one frame later and
    // see both the request table and the loaded bundles empty.
    Engine::Object::Destroy(loader->gameObject());
    runtime.Frame();
    EXPECT_TRUE(TextureManager::m_IdRequests.empty());
    EXPECT_TRUE(LoadedBundles().empty());
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
}

TEST_F(TextureManagerTest, PicturesFromFilesAreReadInsideTheDataFoldersOnly) {
    // The file lies under the user folder of the test's root, which is one of the places pictures
    // may be read from.
    const auto inside = root.Write("user/windows/shots/a.png", Png(3, 5));
    const auto sprite = TextureManager::LoadSprite(inside.string());
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->rect().height, 5);
    EXPECT_EQ(sprite->pivot().y, 0.5f);
    Engine::LogCapture log;
    // A good picture outside those folders, a file that is no image and a missing file each give
    // null, with three errors in all.
    EXPECT_EQ(TextureManager::LoadTexture(builtIn.Write("outside.png", Png(1, 1)).string()), nullptr);
    EXPECT_EQ(TextureManager::LoadTexture(root.Write("user/windows/bad.png", "not an image").string()),
              nullptr);
    EXPECT_EQ(TextureManager::LoadTexture((root.Path() / "user/windows/none.png").string()), nullptr);
    EXPECT_EQ(log.Texts(LogLevel::Error).size(), 3u);
}

}  // namespace
}  // namespace ResTest
