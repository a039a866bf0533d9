// The outfit preview on small built-in models: a skeleton dressed with four parts through the heroes' one
// merge, the weapon in its right hand, standing or attacking; parts and weapons changed; missing models
// skipped; and the test scenes' trailing camera and sliding box.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "framework/res/ShaderManager.h"
#include "platform/anim/Animator.h"
#include "platform/assets/Resources.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/core/Runtime.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"
#include "platform/time/Time.h"
#include "platform/ui/StandInComponents.h"
#include "support/TempDir.h"
#include "uikit/samples/ChangeClothMain.h"
#include "uikit/samples/TestScripts.h"
#include "uikit/samples/UCharacterMgr.h"

using namespace UiKit;
using Engine::GameObject;
using Engine::SkinnedMeshRenderer;

namespace {

/// A skeleton whose right hand is inactive, holding "weapon_hand_r", with a legacy animation player.
constexpr const char* kSkeleton = R"({"name": "skeleton", "components": [
    {"type": "Animation", "fields": {"states": ["breath", {"name": "attack1", "length": 0.25},
        {"name": "attack2", "length": 0.25}, {"name": "attack3", "length": 0.25},
        {"name": "attack4", "length": 0.25}]}}],
  "children": [{"name": "hip", "children": [{"name": "spine", "children": [{"name": "neck"}]},
    {"name": "hand", "active": false, "children": [{"name": "weapon_hand_r"}]}, {"name": "foot"}]}]})";

/// A part: one triangle whose vertices' x is `x`, on one bone, with a square texture of side `side`.
std::string PartModel(const std::string& name, int x, const std::string& bone, int side) {
    // The three vertices share one x, which makes it a tag: after a merge, the list of x values
    // tells which part each vertex came from and in which order.
    const std::string n = std::to_string(x);
    return R"({"name": ")" + name + R"(", "children": [{"name": "mesh", "components": [
        {"type": "SkinnedMeshRenderer", "fields": {
          "mesh": {"name": ")" +
           name + R"(", "vertices": [[)" + n + ", 0, 0], [" + n + ", 1, 0], [" + n +
           R"(, 0, 1]], "uv": [[0, 0], [1, 1], [0.5, 0.25]], "subMeshes": [[0, 1, 2]]},
          "bones": [")" +
           bone + R"("],
          "materials": [{"name": ")" +
           name + R"(", "shader": "Character/Skin",
            "mainTex": {"name": ")" +
           name + R"(_tex", "width": )" + std::to_string(side) + R"(, "height": )" + std::to_string(side) +
           "}}]}}]}]}";
}

// Writes its models as text into a temporary folder and points the resource root there, so the
// tests need no real assets. The character manager belongs to a global app object, which is why
// teardown resets it between tests.
class OutfitPreviewTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The component types are registered first because the model texts name them, and a model
        // can only be built from types that are known by then.
        Engine::StandInComponents::Register();
        Engine::RegisterRenderComponents();
        // The resource root is global, so the old one is kept and put back in TearDown.
        m_PreviousRoot = Engine::Resources::Root();
        Engine::Resources::SetRoot(m_Root.String());
        Model("skel.jpg", kSkeleton);
        // The tags are 0 for head, 1 for chest, 2 for hand, 3 for feet and 5 for the helmet. The
        // texture sides differ as well, so the combined atlas has to place images of unequal size.
        Model("head.jpg", PartModel("head", 0, "neck", 64));
        Model("chest.jpg", PartModel("chest", 1, "spine", 128));
        Model("hand.jpg", PartModel("hand", 2, "hand", 32));
        Model("feet.jpg", PartModel("feet", 3, "foot", 16));
        Model("helmet.jpg", PartModel("helmet", 5, "neck", 64));
        // A part that loads but carries no skinned mesh, unlike a part whose file does not exist.
        Model("bare.jpg", R"({"name": "bare", "children": [{"name": "mesh"}]})");
        Model("sword.jpg", R"({"name": "sword"})");
        Model("axe.jpg", R"({"name": "axe"})");
        // A skeleton with an animation player but no children, so there is no bone to hold a
        // weapon.
        Model("armless.jpg", R"({"name": "armless", "components": [{"type": "Animation"}]})");
    }
    // The app and the shader manager let go of their objects while the runtime is still up; the
    // runtime is shut down last.
    void TearDown() override {
        ChangeClothApp::Reset();
        ::ShaderManager::Reset();
        Engine::Resources::SetRoot(m_PreviousRoot);
        runtime.Shutdown();
    }
    // Adds the folder that the character code puts before a name, so the tests can pass bare file
    // names to both sides.
    void Model(const std::string& name, const std::string& text) {
        m_Root.Write(std::string(UCharacterController::kPrefabFolder) + name, text);
    }
    // Only the skeleton, the head and the combine mode vary between tests; the sword and the other
    // three parts are fixed. The result belongs to the manager and must not be deleted by the
    // caller.
    UCharacterController* Make(const std::string& skeleton, bool combine,
                               const std::string& head = "head.jpg") {
        return ChangeClothApp::Game().CharacterMgr().Generatecharacter(
            skeleton, "sword.jpg", head, "chest.jpg", "hand.jpg", "feet.jpg", combine);
    }
    // Looks on the body's root object, where the merged renderer is put. The character must have a
    // body, as a null instance is not handled here.
    static SkinnedMeshRenderer* Skin(const UCharacterController& character) {
        return character.Instance.Get()->GetComponent<SkinnedMeshRenderer>();
    }
    // Gives the part tags in merge order, three for each part. It needs a character that has been
    // dressed, since the renderer and its mesh are followed unchecked.
    static std::vector<float> VertexXs(const UCharacterController& character) {
        std::vector<float> xs;
        for (const auto& vertex : Skin(character)->sharedMesh->vertices) xs.push_back(vertex.x);
        return xs;
    }

    Engine::Runtime runtime{Engine::RuntimeOptions{true, 1.0 / 60.0}};
    Engine::LogCapture log;

private:
    TestSupport::TempDir m_Root;
    std::string m_PreviousRoot;
};

TEST_F(OutfitPreviewTest, ACharacterIsOneSkinnedMeshOnItsSkeletonsBonesHoldingItsWeaponAndBreathing) {
    for (const bool combine : {true, false}) {
        SCOPED_TRACE(combine);
        UCharacterController* character = Make("skel.jpg", combine);
        GameObject* body = character->Instance.Get();
        ASSERT_NE(body, nullptr);
        // The search includes inactive objects, so a part's own renderer left under the hidden
        // hand would be counted too.
        EXPECT_EQ(body->GetComponentsInChildren<SkinnedMeshRenderer>(true).size(), 1u);
        SkinnedMeshRenderer* skin = Skin(*character);
        ASSERT_NE(skin, nullptr);
        // Head, chest, hand, feet, each part's bone found by name on the skeleton, the hidden hand included.
        EXPECT_EQ(VertexXs(*character), (std::vector<float>{0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3}));
        // The bone list follows the merge order of the parts and not the order of the skeleton's
        // tree.
        EXPECT_EQ(skin->boneNames, (std::vector<std::string>{"neck", "spine", "hand", "foot"}));
        ASSERT_EQ(skin->bones.size(), 4u);
        EXPECT_EQ(skin->bones[2]->gameObject()->name(), "hand");
        // Combined, the parts share one submesh and one material over an atlas. Otherwise each
        // keeps its own submesh and material in merge order, so material 3 is that of the feet.
        if (combine) {
            EXPECT_EQ(skin->sharedMesh->subMeshCount(), 1);
            ASSERT_EQ(skin->materials().size(), 1u);
            EXPECT_EQ(skin->material()->shader()->name(), "Mobile/Diffuse");
            const auto atlas = std::dynamic_pointer_cast<Engine::Texture2D>(skin->material()->mainTexture());
            ASSERT_NE(atlas, nullptr);
            EXPECT_EQ(atlas->width(), UCombineSkinnedTool::COMBINE_TEXTURE_MAX);
        } else {
            EXPECT_EQ(skin->sharedMesh->subMeshCount(), 4);
            ASSERT_EQ(skin->materials().size(), 4u);
            EXPECT_EQ(skin->materials()[3]->name(), "feet");
        }
        // The weapon hangs from "weapon_hand_r" at its origin; the part instances are gone.
        GameObject* weapon = character->WeaponInstance.Get();
        ASSERT_NE(weapon, nullptr);
        EXPECT_EQ(weapon->transform()->parent()->gameObject()->name(), UCharacterController::kWeaponBone);
        EXPECT_EQ(weapon->transform()->localPosition(), Engine::Vector3{});
        // The loaded parts are only sources for the merge; an instance left in the scene would
        // show the same part a second time.
        EXPECT_EQ(GameObject::Find("head"), nullptr);
        EXPECT_EQ(GameObject::Find("feet"), nullptr);
        const auto* player = body->GetComponent<Engine::Animation>();
        EXPECT_EQ(player->currentState(), "breath");
        EXPECT_EQ(player->wrapMode, Engine::WrapMode::Loop);
        // State 0 is standing; PlayAttack sets it to 1.
        EXPECT_EQ(character->animationState, 0);
    }
    EXPECT_EQ(ChangeClothApp::Game().CharacterMgr().Characters().size(), 2u);
    // The characters are keyed by a running number from 0. After the two passes of the loop the
    // highest key is 1.
    EXPECT_EQ(ChangeClothApp::Game().CharacterMgr().Characters().rbegin()->first, 1);
}

TEST_F(OutfitPreviewTest, ChangingAPartMergesTheFourCurrentPartsAgainAndAWeaponTakesTheOldOnesPlace) {
    UCharacterController* character = Make("skel.jpg", true);
    // Only the head's tag changes, from 0 to 5; the other three parts are merged again from the
    // names the character remembers.
    character->ChangeHeadEquipment("helmet.jpg", true);
    EXPECT_EQ(character->equipment_head, "helmet.jpg");
    EXPECT_EQ(VertexXs(*character), (std::vector<float>{5, 5, 5, 1, 1, 1, 2, 2, 2, 3, 3, 3}));
    EXPECT_EQ(character->Instance.Get()->GetComponentsInChildren<SkinnedMeshRenderer>(true).size(), 1u);
    // Slot 3 is the feet. Putting the hand model there gives the tag 2 twice over, which shows
    // that the slot decides the place in the merge and the model decides the content.
    character->ChangeEquipment(3, "hand.jpg", false);
    EXPECT_EQ(VertexXs(*character), (std::vector<float>{5, 5, 5, 1, 1, 1, 2, 2, 2, 2, 2, 2}));
    EXPECT_EQ(Skin(*character)->sharedMesh->subMeshCount(), 4);
    // The slots run from 0 to 3. A number outside them is logged and leaves the remembered names
    // as they were.
    character->ChangeEquipment(4, "helmet.jpg", true);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "no equipment slot 4"));
    EXPECT_EQ(character->equipment_feet, "hand.jpg");

    // Kept only to compare addresses later; the object must not be used after the weapon is
    // changed.
    GameObject* sword = character->WeaponInstance.Get();
    character->ChangeWeapon("axe.jpg");
    runtime.Frame();
    EXPECT_EQ(character->WeaponInstance.Get()->name(), "axe");
    EXPECT_EQ(character->WeaponInstance.Get()->transform()->parent()->gameObject()->name(),
              UCharacterController::kWeaponBone);
    EXPECT_EQ(character->WeaponInstance.Get() == sword, false);
    EXPECT_EQ(GameObject::Find("sword"), nullptr);
}

TEST_F(OutfitPreviewTest, AttacksPlayOnceEachInTurnAndStartAgainUntilTheCharacterStands) {
    UCharacterController* character = Make("skel.jpg", true);
    const auto* player = character->Instance.Get()->GetComponent<Engine::Animation>();
    character->PlayAttack();
    EXPECT_EQ(character->animationState, 1);
    EXPECT_EQ(player->wrapMode, Engine::WrapMode::Once);
    EXPECT_EQ(player->currentState(), "attack1");
    // The first attack plays at once and the other three wait in the queue, so the player moves
    // through them without further calls.
    EXPECT_EQ(player->queued(), (std::vector<std::string>{"attack2", "attack3", "attack4"}));
    std::vector<std::string> played{player->currentState()};
    // A quarter of a second each: 15 frames of 1/60 s.
    for (int frame = 0; frame < 75; ++frame) {
        runtime.Frame();
        // No scene script exists in this test, so the game's update is called by hand after each
        // frame. It is what notices that the attacks have run out and starts them again.
        ChangeClothApp::Game().Update();
        // Only changes are recorded, so the list holds one entry for each clip and not one for
        // each frame.
        if (player->currentState() != played.back())
            played.push_back(player->currentState());
    }
    EXPECT_EQ(played, (std::vector<std::string>{"attack1", "attack2", "attack3", "attack4", "attack1"}));
    EXPECT_TRUE(player->isPlaying());
    character->PlayStand();
    // Two seconds is far longer than an attack, so an attack still waiting in the queue would show
    // up here.
    runtime.RunFrames(120);
    ChangeClothApp::Game().Update();
    EXPECT_EQ(player->currentState(), "breath");  // looping: it never ends
    EXPECT_TRUE(player->isPlaying());
    EXPECT_TRUE(player->queued().empty());
}

TEST_F(OutfitPreviewTest, MissingModelsPartsWithoutSkinAndASkeletonWithoutItsHandAreLoggedAndSkipped) {
    // A character is returned even when its skeleton is missing, with an empty instance. Later
    // calls on it must do nothing instead of failing.
    UCharacterController* nobody = Make("nobody.jpg", true);
    EXPECT_EQ(nobody->Instance.Get(), nullptr);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "no model Prefab/nobody.jpg"));
    nobody->ChangeHeadEquipment("helmet.jpg", true);  // nothing to dress
    nobody->Update();

    UCharacterController* bare = Make("skel.jpg", true, "bare.jpg");
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "the part bare.jpg has no skinned mesh"));
    // The missing head is left out of the merge without a gap: the nine remaining vertices begin
    // with the chest.
    EXPECT_EQ(VertexXs(*bare), (std::vector<float>{1, 1, 1, 2, 2, 2, 3, 3, 3}));
    // This head has no file at all, and the result is the same as for the head without a mesh:
    // three parts and nine vertices.
    UCharacterController* missingPart = Make("skel.jpg", true, "nothing.jpg");
    EXPECT_EQ(VertexXs(*missingPart).size(), 9u);

    // The body itself is still built, and only the weapon is given up.
    UCharacterController* armless = Make("armless.jpg", true);
    ASSERT_NE(armless->Instance.Get(), nullptr);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "the skeleton armless.jpg has no weapon_hand_r"));
    EXPECT_EQ(armless->WeaponInstance.Get(), nullptr);
    runtime.Frame();
    // The swords of the two characters dressed above hang under an inactive hand, where Find does
    // not see them. What this looks for is a sword left loose in the scene because it had no hand
    // to go to.
    EXPECT_EQ(GameObject::Find("sword"), nullptr);
    armless->ChangeWeapon("axe.jpg");
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "the character armless.jpg holds no weapon to change"));
}

TEST_F(OutfitPreviewTest, TheSceneScriptBuildsTheDefaultCharacterAndTurnsItWhileAsked) {
    // These names have to match the script's default choices, since the script builds its first
    // character from them without help from the test.
    for (const char* name : {"ch_pc_hou.jpg"}) Model(name, kSkeleton);
    Model("ch_we_one_hou_004.jpg", R"({"name": "blade"})");
    Model("ch_pc_hou_008_tou.jpg", PartModel("h", 0, "neck", 64));
    Model("ch_pc_hou_004_shen.jpg", PartModel("c", 1, "spine", 128));
    Model("ch_pc_hou_004_shou.jpg", PartModel("a", 2, "hand", 32));
    Model("ch_pc_hou_006_jiao.jpg", PartModel("f", 3, "foot", 16));
    auto* main = GameObject::Create("preview")->AddComponent<ChangeClothMain>();
    // The script creates its character during the first frame, so character() is read only after
    // it.
    runtime.Frame();
    UCharacterController* character = main->character();
    ASSERT_NE(character, nullptr);
    EXPECT_TRUE(main->head_list[ChangeClothMain::DEFAULT_HEAD]);
    EXPECT_TRUE(main->feet_list[ChangeClothMain::DEFAULT_FEET]);
    EXPECT_EQ(character->equipment_head, "ch_pc_hou_008_tou.jpg");
    EXPECT_EQ(character->WeaponInstance.Get()->name(), "blade");
    EXPECT_EQ(VertexXs(*character).size(), 12u);
    Engine::Transform* body = character->Instance.Get()->transform();
    EXPECT_EQ(body->position(), (Engine::Vector3{0, -1, -5}));
    EXPECT_NEAR(body->eulerAngles().y, 180.0f, 1e-3f);
    character->rotate = true;
    runtime.RunFrames(30);  // half a second
    // Half a second turns the body by 45 degrees, which is 90 degrees a second or 1.5 a frame. The
    // tolerance of 0.5 is below one frame's turn, so a single frame too many or too few would
    // fail.
    EXPECT_NEAR(body->eulerAngles().y, 180.0f + 45.0f, 0.5f);
    character->rotate = false;
    runtime.RunFrames(30);
    EXPECT_NEAR(body->eulerAngles().y, 225.0f, 0.5f);
}

TEST_F(OutfitPreviewTest, TheTestScenesCameraTrailsItsTargetAndTheBoxSlidesAndGoesBack) {
    GameObject* hero = GameObject::Create("hero");
    hero->transform()->SetPosition({4, 0, 2});
    auto* follow = GameObject::Create("camera")->AddComponent<FllowTarget>();
    follow->charactor = hero->transform();
    runtime.RunFrames(10);
    // The expected place is the target's position plus (0, 10, -10), that is (4, 0, 2) becoming
    // (4, 10, -8).
    EXPECT_LT(Engine::Vector3::Distance(follow->transform()->position(), Engine::Vector3{4, 10, -8}), 1e-3f);
    follow->charactor = nullptr;  // no target: stays
    // If the camera still followed the hero, this move would pull it towards (0, 10, -10).
    hero->transform()->SetPosition({0, 0, 0});
    runtime.RunFrames(3);
    EXPECT_LT(Engine::Vector3::Distance(follow->transform()->position(), Engine::Vector3{4, 10, -8}), 1e-3f);

    GameObject* box = GameObject::Create("box");
    box->transform()->SetPosition({1, 0, 0});
    auto* move = GameObject::Create("mover")->AddComponent<TestMove>();
    move->m_box = box->transform();
    move->m_Speed = 6.0f;
    // At speed 6, thirty frames of 1/60 s cover 3 units, from x = 1 to x = 4. The first frame only
    // records the start.
    runtime.RunFrames(31);  // the start, then half a second of frames
    EXPECT_EQ(move->m_StartPos, (Engine::Vector3{1, 0, 0}));
    EXPECT_EQ(move->m_EndPos, (Engine::Vector3{4, 0, 0}));
    // The tolerance is just over one frame's step of 0.1, so it does not matter whether the box
    // already moved in the starting frame.
    EXPECT_NEAR(box->transform()->position().x, 1.0f + 3.0f, 0.11f);
    // The flag works once: the next frame puts the box back at its start and clears the flag,
    // without a step forward in that same frame.
    move->m_Restart = true;
    runtime.Frame();
    EXPECT_EQ(box->transform()->position(), (Engine::Vector3{1, 0, 0}));
    EXPECT_FALSE(move->m_Restart);
}

TEST_F(OutfitPreviewTest, TheOrbitCameraTurnsWithTheRightButtonKeepsItsPitchAndZoomsWithinItsRange) {
    GameObject* hero = GameObject::Create("hero");
    hero->transform()->SetPosition({2, 0, 3});
    GameObject* eye = GameObject::Create("camera");
    eye->transform()->SetPosition({2, 10, -7});  // 45 degrees down, 14.14 away
    auto* orbit = eye->AddComponent<FollowPlayer>();
    orbit->player = hero->transform();
    const Engine::Vector3 pivot{2, 0, 3};
    const auto pitch = [&] { return eye->transform()->eulerAngles().x; };
    runtime.Frame();
    // The distance is not set by the test but taken from where the camera was placed: the offset
    // (0, 10, -10) has length sqrt(200), about 14.14.
    EXPECT_NEAR(orbit->distance, std::sqrt(200.0f), 1e-3f);
    EXPECT_NEAR(pitch(), 45.0f, 0.01f);

    // Without the right button the mouse does nothing.
    Engine::Input::SetAxis("Mouse X", 30.0f);
    runtime.Frame();
    EXPECT_LT(Engine::Vector3::Distance(eye->transform()->position(), {2, 10, -7}), 1e-3f);
    // Held: it orbits sideways at its distance, still looking at the player.
    Engine::Input::SetMouseButton(1, false, true, false);
    runtime.Frame();
    EXPECT_GT(Engine::Vector3::Distance(eye->transform()->position(), {2, 10, -7}), 1.0f);
    // The camera has moved by more than one unit, yet its distance to the player is the same, so
    // it went round the player and not past it.
    EXPECT_NEAR(Engine::Vector3::Distance(eye->transform()->position(), pivot), std::sqrt(200.0f), 1e-2f);
    const float before = pitch();
    EXPECT_GE(before, FollowPlayer::kMinPitch);
    EXPECT_LE(before, FollowPlayer::kMaxPitch);
    // A pitch pushed past 80 degrees is refused.
    Engine::Input::SetAxis("Mouse X", 0.0f);
    Engine::Input::SetAxis("Mouse Y", -30.0f);
    // The place before the push is kept because a refused pitch must leave the position unchanged
    // as well as the angle.
    const Engine::Vector3 held = eye->transform()->position();
    runtime.Frame();
    EXPECT_LT(Engine::Vector3::Distance(eye->transform()->position(), held), 1e-2f);
    EXPECT_NEAR(pitch(), before, 0.05f);
    // Within the range it tilts.
    Engine::Input::SetAxis("Mouse Y", 5.0f);
    runtime.Frame();
    EXPECT_GT(std::abs(pitch() - before), 1.0f);
    EXPECT_GE(pitch(), FollowPlayer::kMinPitch);
    EXPECT_LE(pitch(), FollowPlayer::kMaxPitch);

    // The wheel zooms along the offset within 5 to 18.
    Engine::Input::SetMouseButton(1, false, false, false);
    Engine::Input::SetAxis("Mouse Y", 0.0f);
    Engine::Input::SetAxis("Mouse ScrollWheel", 0.5f);
    runtime.Frame();
    // The wheel counts ten units of distance for each unit of its axis: 0.5 brings the camera from
    // 14.14 to 9.14.
    EXPECT_NEAR(orbit->distance, std::sqrt(200.0f) - 5.0f, 1e-2f);
    EXPECT_NEAR(Engine::Vector3::Distance(eye->transform()->position(), pivot), orbit->distance, 1e-2f);
    // Unclamped, this would take the distance to about 9.14 - 50, far behind the player, so the
    // lower limit has to hold.
    Engine::Input::SetAxis("Mouse ScrollWheel", 5.0f);
    runtime.Frame();
    EXPECT_FLOAT_EQ(orbit->distance, FollowPlayer::kMinDistance);
    // From the lower limit of 5 this would lead to 55, and the upper limit of 18 stops it.
    Engine::Input::SetAxis("Mouse ScrollWheel", -5.0f);
    runtime.Frame();
    EXPECT_FLOAT_EQ(orbit->distance, FollowPlayer::kMaxDistance);
    // The input state is shared by the tests, so held axes and buttons are cleared before the next
    // one runs.
    Engine::Input::Reset();
}

TEST_F(OutfitPreviewTest, TheMovementAxesTurnACharacterAtEachFixedStepWithoutMovingIt) {
    GameObject* hero = GameObject::Create("hero");
    hero->transform()->SetPosition({1, 0, 1});
    auto* control = hero->AddComponent<PlayerController>();
    runtime.RunFrames(3);  // no axes: nothing turns
    EXPECT_NEAR(hero->transform()->eulerAngles().y, 0.0f, 1e-3f);
    Engine::Input::SetAxis("Horizontal", 1.0f);
    runtime.Frame();
    // The first frame with the axis turns the character part of the way.
    const float first = hero->transform()->eulerAngles().y;
    // The turn is gradual: after one frame the hero has left 0 degrees but has not yet reached 90.
    EXPECT_GT(first, 0.0f);
    EXPECT_LT(first, 90.0f);
    runtime.RunFrames(120);
    EXPECT_NEAR(hero->transform()->eulerAngles().y, 90.0f, 0.5f);  // facing +x
    Engine::Input::SetAxis("Horizontal", 0.0f);
    Engine::Input::SetAxis("Vertical", -1.0f);
    runtime.RunFrames(120);
    // The vertical axis at -1 points to -z, which is a heading of 180 degrees.
    EXPECT_NEAR(hero->transform()->eulerAngles().y, 180.0f, 0.5f);
    // The axes only choose a heading; after more than four seconds of input the hero stands where
    // it was put.
    EXPECT_EQ(hero->transform()->position(), (Engine::Vector3{1, 0, 1}));
    control->turnspeed = 0.0f;
    Engine::Input::SetAxis("Vertical", 1.0f);
    runtime.RunFrames(10);
    // The axis now asks for a heading of 0, but with a turn speed of 0 the hero keeps the 180 it
    // had.
    EXPECT_NEAR(hero->transform()->eulerAngles().y, 180.0f, 0.5f);
    Engine::Input::Reset();
}

TEST_F(OutfitPreviewTest, TestScenesNameTheirScriptsAndTheScriptsReadTheirAuthoredFields) {
    // The scripts have to be registered before the scene is built, because the scene text refers
    // to them by name.
    RegisterSampleComponents();
    // An object with an "id" can be the target of a "ref" in another object's fields. The last
    // object gives its fields values of the wrong kind on purpose.
    const auto scene = Engine::ObjectTemplate::Parse("test_scene", R"({"name": "test_scene", "children": [
        {"name": "box", "id": "box", "transform": {"position": [2, 0, 0]}},
        {"name": "mover", "components": [{"type": "TestMove",
            "fields": {"m_box": {"ref": "box"}, "m_Fowrad": [0, 0, 2], "m_Speed": 3}}]},
        {"name": "hero", "id": "hero", "transform": {"position": [0, 0, 5]}},
        {"name": "trailer", "components": [{"type": "FllowTarget",
            "fields": {"charactor": {"ref": "hero"}, "smoothTime": 0.5}}]},
        {"name": "turner", "components": [{"type": "PlayerController", "fields": {"turnspeed": 4}}]},
        {"name": "bad", "components": [{"type": "TestMove", "fields": {"m_Fowrad": [1, "x", 0], "m_Speed": "fast"}}]}]})");
    ASSERT_NE(scene, nullptr);
    GameObject* root = scene->Instantiate();
    ASSERT_NE(root, nullptr);
    const auto* move = root->transform()->Find("mover")->gameObject()->GetComponent<TestMove>();
    ASSERT_NE(move, nullptr);
    // The reference must lead to the box of this very instance, so it is compared with the child
    // found under the same root.
    EXPECT_EQ(move->m_box.Get(), root->transform()->Find("box"));
    EXPECT_EQ(move->m_Fowrad, (Engine::Vector3{0, 0, 2}));
    EXPECT_FLOAT_EQ(move->m_Speed, 3.0f);
    const auto* trail = root->transform()->Find("trailer")->gameObject()->GetComponent<FllowTarget>();
    EXPECT_EQ(trail->charactor.Get(), root->transform()->Find("hero"));
    EXPECT_FLOAT_EQ(trail->smoothTime, 0.5f);
    EXPECT_FLOAT_EQ(
        root->transform()->Find("turner")->gameObject()->GetComponent<PlayerController>()->turnspeed, 4.0f);
    // Fields of the wrong kind keep their defaults.
    const auto* bad = root->transform()->Find("bad")->gameObject()->GetComponent<TestMove>();
    EXPECT_EQ(bad->m_Fowrad, (Engine::Vector3{1, 0, 0}));
    // The text "fast" is not a number, so the speed stays at its default of 0.1, and the missing
    // reference stays empty.
    EXPECT_FLOAT_EQ(bad->m_Speed, 0.1f);
    EXPECT_EQ(bad->m_box.Get(), nullptr);
    runtime.RunFrames(2);
    // The first frame starts the script and the second moves the box along the authored direction
    // (0, 0, 2), so its z rises from 0. This shows that the loaded fields are really used.
    EXPECT_GT(root->transform()->Find("box")->position().z, 0.0f);
}

}  // namespace
