// The player hero's outfit: parts loaded after the skeleton, merged onto it in order of arrival into one
// skinned mesh with one material and a packed atlas, the part loads let go once, and the hero's own
// destruction three seconds after the merge.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "PresentationFixture.h"
#include "app/timer/CounterManager.h"
#include "framework/res/Res.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Material.h"
#include "platform/render/MeshCombine.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"
#include "platform/render/TexturePacker.h"
#include "presentation/OutfitMerge.h"
#include "presentation/UPlayerActor.h"
#include "presentation/UResourceFactory.h"

using namespace GameDll;
using Engine::GameObject;
using Engine::SkinnedMeshRenderer;
using Slot = FashionMesh::FashionType;

namespace {

// The bundle path and the asset name come from the same word: "feet" gives bundle
// "fashion/feet.jpg" and asset "feet". Tests that need the two to differ build the FashionMesh by
// hand.
FashionMesh Part(Slot slot, const std::string& name) {
    return {slot, "fashion/" + name + ".jpg", name};
}

/// Feet, head, chest, hand: the order the parts are asked for and arrive in.
std::vector<FashionMesh> Outfit() {
    return {Part(Slot::Feet, "feet"), Part(Slot::Head, "head"), Part(Slot::Chest, "chest"),
            Part(Slot::Hand, "hand")};
}

class OutfitTest : public PresentationTest::PresentationFixture {
protected:
    // The sink copies each line into a string, because the view it receives need not outlive the
    // call. It captures this fixture, so it has to be removed before the fixture goes.
    void SetUp() override {
        PresentationFixture::SetUp();
        m_Sink = Engine::Debug::AddSink(
            [this](Engine::LogLevel, std::string_view text) { logs.emplace_back(text); });
    }
    // The sink goes first, so nothing logged during the rest of the teardown reaches the list.
    // Timers are destroyed before the base fixture is taken down.
    void TearDown() override {
        Engine::Debug::RemoveSink(m_Sink);
        CounterManager::GetInstance().Destroy();
        PresentationFixture::TearDown();
    }

    // The factory hands back a base pointer, so ownership moves by hand: the cast pointer is kept,
    // the first owner releases it and a typed owner takes it. Without the release, two owners
    // would delete the same hero. The object name set here returns in the atlas name,
    // "hero7_combine_tex".
    std::unique_ptr<UPlayerActor> MakeHero() {
        std::unique_ptr<UResource> made = UResourceFactory::New_EntityObject(2, 1);
        auto* hero = dynamic_cast<UPlayerActor*>(made.get());
        EXPECT_NE(hero, nullptr);
        made.release();
        std::unique_ptr<UPlayerActor> owned(hero);
        owned->SetResName("model/skeleton.jpg", "skeleton", false);
        owned->SetGameObjectName("hero7");
        return owned;
    }
    // Returns null both before the skeleton has arrived and when it carries no skin, so it can be
    // polled from the first frame on.
    static SkinnedMeshRenderer* Skin(UPlayerActor& hero) {
        GameObject* skeleton = hero.GetShowObj();
        return skeleton != nullptr ? skeleton->GetComponent<SkinnedMeshRenderer>() : nullptr;
    }
    // A skin or an empty mesh alone doesn't count as merged; vertices must be present.
    static bool Merged(UPlayerActor& hero) {
        SkinnedMeshRenderer* skin = Skin(hero);
        return skin != nullptr && skin->sharedMesh != nullptr && !skin->sharedMesh->vertices.empty();
    }
    /// One frame with the timers ticked, as the main loop runs them.
    void Frame() {
        runtime.Frame();
        CounterManager::GetInstance().Update();
    }
    // Counts lines containing the text, not occurrences, so a line holding it twice adds one.
    int Count(const std::string& text) const {
        int count = 0;
        for (const std::string& line : logs) count += line.find(text) != std::string::npos ? 1 : 0;
        return count;
    }
    // Looks at the path prefix alone, so the skeleton's bundle under "model/" may stay held
    // without affecting the answer.
    static bool HoldsFashionBundle() {
        for (const std::string& name : ZEL::Res::HeldBundles())
            if (name.starts_with("fashion/"))
                return true;
        return false;
    }

    std::vector<std::string> logs;

private:
    int m_Sink = 0;
};

// The outfit is requested before the skeleton exists, so the request must be remembered and no
// part load may be open yet.
TEST_F(OutfitTest, PartsMergeInArrivalOrderIntoOneSubMeshWithOneAtlasMaterialAndTheirLoadsGoOnce) {
    auto hero = MakeHero();
    hero->CreateObject();
    hero->CreateFashions(Outfit());  // before the skeleton is there: waits for it
    EXPECT_TRUE(hero->IsParts());
    EXPECT_FALSE(hero->GetCombine());
    EXPECT_TRUE(hero->GetClearCombineAB());
    EXPECT_TRUE(hero->GetFashionLoads().empty());
    Await([&] { return Merged(*hero); });

    SkinnedMeshRenderer* skin = Skin(*hero);
    EXPECT_EQ(hero->GetShowObj()->GetComponentsInChildren<SkinnedMeshRenderer>(true).size(), 1u);
    const Engine::Mesh& mesh = *skin->sharedMesh;
    ASSERT_EQ(mesh.vertices.size(), 12u);
    // Each part brings three vertices, so i / 3 is the part's place in the arrival order: vertex 4
    // belongs to part 1, the head, whose x is 0.
    const float arrival[4] = {3, 0, 1, 2};  // feet, head, chest, hand (each part's x is its slot)
    for (size_t i = 0; i < 12; ++i) EXPECT_EQ(mesh.vertices[i].x, arrival[i / 3]) << i;
    EXPECT_EQ(mesh.subMeshCount(), 1);
    // Each part's indices are shifted by the vertices already merged. The second part's 0, 1, 2
    // become 3, 4, 5, and all four parts share one submesh.
    EXPECT_EQ(mesh.GetTriangles(0), (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    ASSERT_EQ(skin->materials().size(), 1u);
    const auto atlas = std::dynamic_pointer_cast<Engine::Texture2D>(skin->material()->mainTexture());
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(atlas->name(), "hero7_combine_tex");
    EXPECT_EQ(atlas->width(), 512);
    // Tallest first: chest 128 at x 0, head 64 at 128, hand 32 at 192, feet 16 at 224. Feet's (1, 1):
    EXPECT_FLOAT_EQ(mesh.uv[1].x, 240.0f / 512.0f);
    // The feet start at x 224 and are 16 pixels wide, so their right edge lies at (224 + 16) / 512
    // and their top at 16 / 512.
    EXPECT_FLOAT_EQ(mesh.uv[1].y, 16.0f / 512.0f);
    // Bones by name from the skeleton, a bone without namesake ("tail") left out, the hidden hand kept.
    EXPECT_EQ(skin->boneNames, (std::vector<std::string>{"foot", "neck", "spine", "hand"}));
    // The merged skin must hold real transforms, one for each name, and not just the names.
    ASSERT_EQ(skin->bones.size(), 4u);
    EXPECT_EQ(skin->bones[3]->gameObject()->name(), "hand");

    // The loaded count stays at 4 although the handles are already gone, so the count and the map
    // answer different questions.
    EXPECT_EQ(hero->GetLoadedFashionCount(), 4);
    EXPECT_TRUE(hero->GetFashionLoads().empty());
    // The bundles are checked one frame after the merge, while the handles are already gone before
    // it.
    Frame();
    EXPECT_FALSE(HoldsFashionBundle());
    EXPECT_EQ(Count("释放错误"), 0);
    hero->Destroy();
    EXPECT_EQ(Count("释放错误"), 0);  // nothing is released a second time
}

TEST_F(OutfitTest, TheHeroDestroysItselfThreeSecondsOfMainLoopTimeAfterTheMerge) {
    auto hero = MakeHero();
    hero->CreateObject();
    hero->CreateFashions(Outfit());
    Await([&] { return Merged(*hero); });
    // The timers count whole milliseconds: 1/60 s frames count 16 ms each, so 3000 ms pass on frame 188.
    for (int frame = 0; frame < 187; ++frame) Frame();
    // 187 frames of 16 ms make 2992 ms, 8 ms short of the limit. The next frame brings 3008 ms and
    // sets the timer off, so the two checks pin the exact frame.
    EXPECT_FALSE(hero->IsDestroy());
    EXPECT_EQ(Count("删除换装模型"), 0);
    Frame();
    EXPECT_TRUE(hero->IsDestroy());
    EXPECT_EQ(hero->GetShowObj(), nullptr);
    EXPECT_EQ(Count("删除换装模型"), 1);
}

// With the skeleton in place, CreateFashions opens the loads within the call, so all four handles
// are visible before another frame runs.
TEST_F(OutfitTest, AnOutfitAskedForOnAPlacedSkeletonLoadsAtOnce) {
    auto hero = MakeHero();
    hero->CreateObject();
    Await([&] { return hero->IsObjectLoaded(); });
    hero->CreateFashions(Outfit());
    EXPECT_EQ(hero->GetLoadFashionCount(), 4);
    EXPECT_EQ(hero->GetFashionLoads().size(), 4u);
    Await([&] { return Merged(*hero); });
}

// An empty outfit must not count as complete with zero of zero parts loaded. The extra frames give
// a mistaken merge time to show.
TEST_F(OutfitTest, AnOutfitWithoutPartsAsksForNothingAndNeverMerges) {
    auto hero = MakeHero();
    hero->CreateObject();
    hero->CreateFashions({});
    Await([&] { return hero->IsObjectLoaded(); });
    for (int frame = 0; frame < 5; ++frame) Frame();
    EXPECT_EQ(hero->GetLoadFashionCount(), 0);
    EXPECT_FALSE(Merged(*hero));
}

TEST_F(OutfitTest, PartsStillLoadingWhenTheHeroIsDestroyedAreLetGoOnceAndNothingIsDressed) {
    auto hero = MakeHero();
    hero->CreateObject();
    Await([&] { return hero->IsObjectLoaded(); });
    hero->CreateFashions(Outfit());
    // The handles are copied first because Destroy empties the hero's map, and their state has to
    // be read afterwards.
    std::vector<ABRequestPtr> loads;
    for (const auto& [handle, slot] : hero->GetFashionLoads()) loads.push_back(handle);
    hero->Destroy();
    for (const ABRequestPtr& load : loads) EXPECT_EQ(load->state, ABRequest::State::Released);
    // Gives any load still on its way time to arrive, so a late part that was counted or dressed
    // would be noticed.
    for (int frame = 0; frame < 20; ++frame) Frame();
    EXPECT_EQ(hero->GetLoadedFashionCount(), 0);
    EXPECT_TRUE(hero->GetFashionLoads().empty());
    EXPECT_FALSE(HoldsFashionBundle());
    EXPECT_EQ(Count("释放错误"), 0);
}

TEST_F(OutfitTest, ALaterPartOfASlotReplacesTheEarlierOneWhichIsNeverLoaded) {
    auto hero = MakeHero();
    hero->CreateObject();
    Await([&] { return hero->IsObjectLoaded(); });
    // The third part takes the head slot with the hand's asset, which makes slot and asset tell
    // apart in the checks below.
    hero->CreateFashions(
        {Part(Slot::Head, "head"), Part(Slot::Chest, "chest"), {Slot::Head, "fashion/hand.jpg", "hand"}});
    ASSERT_EQ(hero->GetSubMeshes().size(), 2u);
    EXPECT_EQ(hero->GetSubMeshes()[0].m_AssetName, "hand");  // in the head's place
    EXPECT_EQ(hero->GetSubMeshes()[1].m_AssetName, "chest");
    EXPECT_EQ(Count("outfit slot 0 given twice: fashion/hand.jpg replaces fashion/head.jpg"), 1);
    EXPECT_EQ(hero->GetLoadFashionCount(), 2);
    EXPECT_EQ(hero->GetFashionLoads().size(), 2u);
    Await([&] { return Merged(*hero); });
    const Engine::Mesh& mesh = *Skin(*hero)->sharedMesh;
    ASSERT_EQ(mesh.vertices.size(), 6u);
    // The hand's vertices have x 2 and the chest's 1. An x of 0 would mean the replaced head was
    // merged after all.
    for (const auto& vertex : mesh.vertices) EXPECT_TRUE(vertex.x == 2 || vertex.x == 1) << vertex.x;
    EXPECT_EQ(mesh.subMeshCount(), 1);
    Frame();
    EXPECT_FALSE(HoldsFashionBundle());
    EXPECT_EQ(Count("释放错误"), 0);
}

TEST_F(OutfitTest, ASecondOutfitLetsTheOneStillLoadingGoAndOnlyItsOwnPartsAreMerged) {
    auto hero = MakeHero();
    hero->CreateObject();
    Await([&] { return hero->IsObjectLoaded(); });
    hero->CreateFashions(Outfit());
    std::vector<ABRequestPtr> first;
    for (const auto& [handle, slot] : hero->GetFashionLoads()) first.push_back(handle);
    ASSERT_EQ(first.size(), 4u);
    // Called while the first four loads are still open. They must be released within this call,
    // before the new outfit's single load finishes.
    hero->CreateFashions({Part(Slot::Head, "head")});
    for (const ABRequestPtr& load : first) EXPECT_EQ(load->state, ABRequest::State::Released);
    EXPECT_EQ(hero->GetLoadFashionCount(), 1);
    Await([&] { return Merged(*hero); });
    for (int frame = 0; frame < 5; ++frame) Frame();
    const Engine::Mesh& mesh = *Skin(*hero)->sharedMesh;
    ASSERT_EQ(mesh.vertices.size(), 3u);
    EXPECT_EQ(mesh.vertices[0].x, 0.0f);
    // The count starts over with the second outfit: 1, not 5. The three vertices at x 0 likewise
    // come from the head alone.
    EXPECT_EQ(hero->GetLoadedFashionCount(), 1);
    EXPECT_FALSE(HoldsFashionBundle());
    EXPECT_EQ(Count("释放错误"), 0);
}

TEST_F(OutfitTest, APartFailingToLoadIsLoggedAndTheOutfitIsNeverMerged) {
    auto hero = MakeHero();
    hero->CreateObject();
    // The second part names an existing bundle but an asset it doesn't contain, so the failure
    // lies in the asset and not in the bundle.
    hero->CreateFashions({Part(Slot::Head, "head"), {Slot::Feet, "fashion/head.jpg", "no_such_part"}});
    // Waits for both outcomes, since the good part and the failure may come in either order.
    Await([&] { return hero->GetLoadedFashionCount() == 1 && Count("资源加载失败") > 0; });
    for (int frame = 0; frame < 5; ++frame) Frame();
    // One of two parts has loaded, and a partial outfit must not be dressed.
    EXPECT_FALSE(Merged(*hero));
    EXPECT_EQ(hero->GetFashionLoads().size(), 2u);  // held until destruction
    hero->Destroy();
    EXPECT_TRUE(hero->GetFashionLoads().empty());
    EXPECT_EQ(Count("释放错误"), 0);
}

/// Counts every Destroy, the timer's included, into a count that outlives the hero.
class CountingHero : public UPlayerActor {
public:
    // The count is shared with the test, so it can still be read after the hero has been freed.
    explicit CountingHero(std::shared_ptr<int> destroys) : m_Destroys(std::move(destroys)) {}
    // A Destroy called from a base class destructor would not reach this override, as virtual
    // calls there stop at the class being destroyed. That is why freeing the hero is expected to
    // count 0.
    void Destroy() override {
        ++*m_Destroys;
        UPlayerActor::Destroy();
    }

private:
    std::shared_ptr<int> m_Destroys;
};

// Covers both ways a hero can end before its timer fires: an explicit Destroy that leaves the
// object alive, and deletion, after which a timer still running would call into freed memory.
TEST_F(OutfitTest, DestroyingOrFreeingTheHeroCancelsItsSelfDestroy) {
    for (const bool free : {false, true}) {
        auto destroys = std::make_shared<int>(0);
        auto hero = std::make_unique<CountingHero>(destroys);
        hero->SetResName("model/skeleton.jpg", "skeleton", false);
        hero->CreateObject();
        hero->CreateFashions(Outfit());
        Await([&] { return Merged(*hero); });
        if (free) {
            hero.reset();
        } else {
            hero->Destroy();
        }
        // 200 frames of 16 ms make 3200 ms, past the three seconds at which the timer would have
        // fired.
        for (int frame = 0; frame < 200; ++frame) Frame();
        EXPECT_EQ(*destroys, free ? 0 : 1) << free;  // the timer never runs Destroy
    }
}

// The merge on parts built in place, as the outfit preview hands them in.
struct BuiltPart {
    // Builds one triangle whose x tells the parts apart, a square texture of the given side and
    // one bone named "hip". The texture gets no pixel data; the checks look at names and
    // placement, not colours.
    BuiltPart(const std::string& name, float x, int textureSide, int subMeshes) {
        object = GameObject::Create(name);
        auto* skin = object->AddComponent<SkinnedMeshRenderer>();
        mesh = std::make_shared<Engine::Mesh>();
        mesh->vertices = {{x, 0, 0}, {x, 1, 0}, {x, 0, 1}};
        mesh->uv = {{0, 0}, {1, 1}, {0.5f, 0.25f}};
        mesh->triangles = {0, 1, 2};
        // Each submesh repeats the same triangle, so the number of submeshes can vary without
        // changing the vertices.
        for (int i = 0; i < subMeshes; ++i) mesh->subMeshes.push_back({0, 1, 2});
        skin->sharedMesh = mesh;
        auto material = std::make_shared<Engine::Material>(Engine::Shader::Find("Character/Skin"));
        material->SetMainTexture(std::make_shared<Engine::Texture2D>(name + "_tex", textureSide, textureSide,
                                                                     std::vector<uint8_t>{}));
        skin->SetMaterial(material);
        skin->boneNames = {"hip"};
    }
    GameObject* object;
    // Kept beside the object so a test can compare the part's own mesh after a merge.
    std::shared_ptr<Engine::Mesh> mesh;
};

// Both merges use the same skeleton and parts, so the first must leave the parts usable for the
// second. Atlas coordinates written back into a part's mesh would spoil the second result.
TEST_F(OutfitTest, TheMergeLeavesThePartsUVsAsTheyWereAndWithoutCombineKeepsSubMeshesAndMaterials) {
    GameObject* skeleton = GameObject::Create("skeleton");
    // The parts' bone name is looked up on the skeleton, so it needs a child called "hip".
    GameObject::Create("hip")->transform()->SetParent(skeleton->transform(), false);
    BuiltPart a("a", 1, 64, 1);
    BuiltPart b("b", 2, 64, 1);
    const auto shader = Engine::Shader::Find("Preview/Diffuse");

    CombineOutfit(skeleton, {a.object, b.object}, true, "preview_atlas", shader);
    EXPECT_EQ(a.mesh->uv, (std::vector<Engine::Vector2>{{0, 0}, {1, 1}, {0.5f, 0.25f}}));
    EXPECT_EQ(b.mesh->uv, a.mesh->uv);
    auto* skin = skeleton->GetComponent<SkinnedMeshRenderer>();
    EXPECT_EQ(skin->material()->shader(), shader);
    EXPECT_EQ(skin->material()->mainTexture()->name(), "preview_atlas");
    // Vertex 4 is b's second, with UV (1, 1). b's texture starts at pixel 64 and is 64 wide,
    // giving (64 + 64) / 512 = 0.25.
    EXPECT_FLOAT_EQ(skin->sharedMesh->uv[4].x, 128.0f / 512.0f);  // b's (1, 1) after a's 64 pixels

    CombineOutfit(skeleton, {a.object, b.object}, false, "unused", shader);
    EXPECT_EQ(skeleton->GetComponentsInChildren<SkinnedMeshRenderer>(true).size(), 1u);
    // Fetched again instead of reusing the earlier pointer, so the checks hold even if the merge
    // replaced the component.
    skin = skeleton->GetComponent<SkinnedMeshRenderer>();
    EXPECT_EQ(skin->sharedMesh->subMeshCount(), 2);
    // Submeshes stay separate here, yet their indices still move: b's triangle starts at vertex 3
    // because a's three vertices come first.
    EXPECT_EQ(skin->sharedMesh->GetTriangles(1), (std::vector<int32_t>{3, 4, 5}));
    ASSERT_EQ(skin->materials().size(), 2u);
    EXPECT_EQ(skin->materials()[1]->mainTexture()->name(), "b_tex");
    // Without an atlas each part keeps its own texture, so b's UV must stay at (1, 1).
    EXPECT_EQ(skin->sharedMesh->uv[4], (Engine::Vector2{1, 1}));
    // Bone names are appended for each part without removing repeats, so the shared "hip" appears
    // twice.
    EXPECT_EQ(skin->boneNames, (std::vector<std::string>{"hip", "hip"}));
}

// The 512 texture alone would fill the atlas, leaving no room for the 256 one. Halving both gives
// 256 and 128 pixels, or 0.5 and 0.25 of the side.
TEST(TexturePackerTest, TexturesTooLargeTogetherAreHalvedUntilTheyFitAndMissingOnesGetNoRoom) {
    auto big = std::make_shared<Engine::Texture2D>("big", 512, 512, std::vector<uint8_t>{});
    auto small = std::make_shared<Engine::Texture2D>("small", 256, 256, std::vector<uint8_t>{});
    const std::vector<Engine::Rect> rects = Engine::TexturePacker::Pack({small, nullptr, big}, 0, 512, 512);
    ASSERT_EQ(rects.size(), 3u);
    // The larger texture is placed first although it was passed last. The results still follow the
    // input order, and the null entry keeps its index with an empty rectangle, so callers can
    // match rectangles to textures by position.
    EXPECT_EQ(rects[2], (Engine::Rect{0, 0, 0.5f, 0.5f}));
    EXPECT_EQ(rects[0], (Engine::Rect{0.5f, 0, 0.25f, 0.25f}));
    EXPECT_EQ(rects[1], Engine::Rect{});
}

}  // namespace
