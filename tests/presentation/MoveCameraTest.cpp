/*
 * Drives a MoveCamera frame by frame with made-up touches or mouse states and checks where its rig
 * goes, which ground clicks it raises, who listens and what it logs. A helper sets the input, runs
 * one runtime frame and then calls Update, so checks see the state after a finished step. Panning,
 * gliding and following move the foot, while zooming changes the eye's local position. The
 * platform decides whether touches or the mouse are read, and the fixture starts on Android.
 * Platform, input and the click callback are static state, which TearDown puts back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "PresentationFixture.h"
#include "SpaceFixture.h"
#include "UnitsFixture.h"
#include "app/tool/Tool.h"
#include "battle/units/EntityFactory.h"
#include "battle/units/MoveableCreature.h"
#include "platform/assets/Resources.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Application.h"
#include "platform/core/Debug.h"
#include "platform/core/FindObjects.h"
#include "platform/core/GameObject.h"
#include "platform/core/LayerMask.h"
#include "platform/core/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/render/Light.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "presentation/AudioManager.h"
#include "presentation/EffectComponents.h"
#include "presentation/MoveCamera.h"
#include "space/SpaceComponents.h"
#include "space/grid/BrushGrid.h"
#include "support/SourcePaths.h"

using BattleDll::MoveCamera;
using Engine::Touch;
using Engine::TouchPhase;
using Engine::Vector2;
using Engine::Vector3;

namespace {

/// A rig built in code (foot tagged "MainCamera", eye with camera and listener), a small battle with one
/// walking unit, the sound player started, and the ground clicks recorded.
class MoveCameraTest : public PresentationTest::PresentationFixture {
protected:
    // The order matters: the rig and the sound player have to exist before OnLoadMap, which looks
    // up the rig and moves listening to the eye.
    void SetUp() override {
        PresentationFixture::SetUp();
        Engine::Application::SetPlatform(Engine::RuntimePlatform::Android);  // the touch form
        battle = std::make_unique<SpaceTest::TestBattle>(40, 40);
        foot = Engine::GameObject::Create("CameraFoot");
        // The tag goes on the foot, not on the object that holds the camera component.
        foot->SetTag("MainCamera");
        Engine::GameObject* eyeObject = Engine::GameObject::Create("CameraEye");
        eyeObject->transform()->SetParent(foot->transform(), false);
        eyeObject->AddComponent<Engine::Camera>();
        eyeObject->AddComponent<Engine::AudioListener>();
        bool ready = false;
        GameDll::AudioManager::GetInstance()->Init([&ready] { ready = true; });
        // The callback writes to a local variable, so it must have run before this function ends.
        // The camera also needs the player's listener to hand listening back to.
        Await([&ready] { return ready; });
        // Drops the switches made while the sound player started, so the journal holds only those
        // that follow.
        Engine::AudioListener::ClearJournal();
        MoveCamera::SetGroundClick([this](Vector3 at) { clicks.push_back(at); });
        BattleDll::EntityFactory::Install();
        // Positions are in thousandths, so the unit stands at (20, 0, 10).
        unit = UnitsTest::Spawn<BattleDll::MoveableCreature>(*battle, BattleDll::em_EntityType_WildMonster,
                                                             VInt3(20000, 0, 10000));
        camera = std::make_unique<MoveCamera>();
        camera->OnLoadMap();
    }
    void TearDown() override {
        // The camera hands listening back to the sound player when it is destroyed, so it goes
        // while that player still exists.
        camera.reset();
        // The callback captures this fixture and is held statically, so it may not outlive it.
        MoveCamera::SetGroundClick(nullptr);
        MoveCamera::ShowGridClick = false;
        Engine::Input::Reset();
        Engine::Application::SetPlatform(Engine::RuntimePlatform::WindowsPlayer);
        GameDll::Tool::s_EventSystem = {};
        // The units leave the registry before the battle they belong to is destroyed.
        battle->registry.ClearAll();
        battle.reset();
        PresentationFixture::TearDown();
    }
    /// One frame with these touches, then the camera's update.
    void Frame(std::vector<Touch> touches) {
        // The touches are set before the frame and stay set until replaced, so a test that changes
        // to the mouse has to clear them itself.
        Engine::Input::SetTouches(std::move(touches));
        runtime.Frame();
        camera->Update();
    }
    static Touch At(TouchPhase phase, Vector2 position, Vector2 delta = {}) {
        Touch touch;
        touch.position = position;
        touch.deltaPosition = delta;
        touch.phase = phase;
        return touch;
    }
    /// A UI element covering the screen rectangle around `centre`.
    void AddButton(Vector2 centre, Vector2 size) {
        Engine::GameObject* root = Engine::GameObject::Create("GlobalUI");
        Engine::GameObject::Create("EventSystem")->transform()->SetParent(root->transform(), false);
        Engine::GameObject::Find("EventSystem")->AddComponent<Engine::EventSystem>();
        Engine::GameObject* canvas = Engine::GameObject::Create("GlobalCanvas");
        canvas->transform()->SetParent(root->transform(), false);
        canvas->AddComponent<Engine::Canvas>();
        canvas->AddComponent<Engine::GraphicRaycaster>();
        canvas->AddComponent<Engine::RectTransform>()->SetSizeDelta({800, 600});
        // Centred on (400, 300), a canvas of 800 x 600 has its lower left corner at the origin, so
        // world positions on it match screen pixels.
        canvas->transform()->SetPosition({400, 300, 0});
        Engine::GameObject* button = Engine::GameObject::Create("button");
        button->transform()->SetParent(canvas->transform(), false);
        button->AddComponent<Engine::RectTransform>()->SetSizeDelta(size);
        button->transform()->SetPosition({centre.x, centre.y, 0});
        // The raycaster finds graphics, so without an image the rectangle would not count as UI
        // under a finger.
        button->AddComponent<Engine::Image>();
    }
    Vector3 FootPosition() const { return camera->GetFoot()->position(); }
    /// One frame with the mouse at `at` (pixels), then the camera's update.
    void MouseFrame(Vector2 at, bool down, bool held, bool up, bool control = false, float wheel = 0.0f) {
        // All mouse inputs are written each time, so a control key or wheel step from an earlier
        // frame does not carry over unless it is passed again.
        Engine::Input::SetMousePosition({at.x, at.y, 0.0f});
        Engine::Input::SetMouseButton(0, down, held, up);
        Engine::Input::SetKey(Engine::KeyCode::LeftControl, control);
        Engine::Input::SetAxis("Mouse ScrollWheel", wheel);
        runtime.Frame();
        camera->Update();
    }

    std::unique_ptr<SpaceTest::TestBattle> battle;
    Engine::GameObject* foot = nullptr;
    BattleDll::MoveableCreature* unit = nullptr;
    std::unique_ptr<MoveCamera> camera;
    std::vector<Vector3> clicks;
};

TEST_F(MoveCameraTest, TheRigIsPlacedAndTheEyeListensUntilDestroyOrTheEnd) {
    ASSERT_NE(camera->GetCurrentCamera(), nullptr);
    EXPECT_FLOAT_EQ(camera->GetCurrentCamera()->fieldOfView, 45.0f);
    EXPECT_EQ(camera->GetEye()->localPosition(), Vector3(5.64f, 8.96f, -3.6f));
    // The height is the eye's y above the foot, 8.96 in the position checked above.
    EXPECT_NEAR(camera->GetHigh(), 8.96f, 1e-4);
    EXPECT_FLOAT_EQ(camera->GetYRot(), -54.1f);
    EXPECT_EQ(Engine::AudioListener::Current()->gameObject()->name(), "CameraEye");
    camera->Destroy();
    EXPECT_EQ(Engine::AudioListener::Current(), GameDll::AudioManager::GetInstance()->GetListener());
    EXPECT_FALSE(camera->GetCurrentCamera()->enabled());
    // The journal grows with each change of listener, so an unchanged size shows that the second
    // Destroy did not switch again.
    const size_t switches = Engine::AudioListener::Journal().size();
    camera->Destroy();  // a second Destroy changes nothing
    EXPECT_EQ(Engine::AudioListener::Journal().size(), switches);
    // Dropped without Destroy, a camera hands listening back too.
    auto other = std::make_unique<MoveCamera>();
    other->OnLoadMap();
    EXPECT_EQ(Engine::AudioListener::Current()->gameObject()->name(), "CameraEye");
    other.reset();
    EXPECT_EQ(Engine::AudioListener::Current(), GameDll::AudioManager::GetInstance()->GetListener());
}

TEST_F(MoveCameraTest, ASceneWithoutTheRigLeavesTheCameraInert) {
    // Removes the foot and its child eye at once, without waiting for a frame, so the lookup in
    // the next OnLoadMap finds nothing.
    Engine::Object::DestroyImmediate(foot);
    MoveCamera bare;
    bare.OnLoadMap();
    EXPECT_EQ(bare.GetCurrentCamera(), nullptr);
    // Must return quietly without a rig. The view position then falls back to zero.
    bare.Update();
    EXPECT_EQ(bare.GetViewPosition(), Vector3::zero());
}

TEST_F(MoveCameraTest, TheGlideTakesDistanceOverTenSecondsThenTheFootFollows) {
    camera->SetTarget(unit);  // 22.36 units away: 2.236 s
    int frames = 0;
    // The body runs once before IsTweening is asked, because the glide starts only in an update.
    // The limit of 1000 frames keeps a glide that never ends from hanging the test.
    do {
        Frame({});
        ++frames;
    } while (camera->IsTweening() && frames < 1000);
    // The distance is sqrt(500) = 22.36, so at 10 units a second it takes 2.236 s, or about 134
    // frames. Two frames of tolerance cover the start and the end.
    EXPECT_NEAR(frames / 60.0, std::sqrt(20.0 * 20.0 + 10.0 * 10.0) / 10.0, 2.0 / 60.0);
    EXPECT_LT(Vector3::Distance(FootPosition(), {20, 0, 10}), 0.2f);
    // Each follow step starts from rest, so it closes about 7 % of the gap per frame at 60 frames a second.
    unit->SetPosition(VInt3(22000, 0, 10000));
    Frame({});
    // The gap is 2 units and one frame leaves 93.4 % of it, about 1.87. After 90 more frames under
    // 0.01 is left.
    EXPECT_NEAR(Vector3::Distance(FootPosition(), {22, 0, 10}), 0.934f * 2.0f, 0.05f);
    for (int i = 0; i < 90; ++i) Frame({});
    EXPECT_LT(Vector3::Distance(FootPosition(), {22, 0, 10}), 0.05f);
}

TEST_F(MoveCameraTest, ATargetAtTheFootIsFollowedAtOnceAndADeadOneIsDropped) {
    // With the foot already on the unit there is no distance to glide, so following starts in the
    // first update.
    camera->SetViewPosition({20, 0, 10});
    camera->SetTarget(unit);
    Frame({});
    EXPECT_FALSE(camera->IsTweening());
    EXPECT_EQ(camera->GetFollowed(), unit);
    unit->SetHpRuntime(0);
    Frame({});
    EXPECT_EQ(camera->GetFollowed(), nullptr);
    // Coming back to life does not restore a dropped target. The unit moves 10 units away, and the
    // foot must not go after it.
    unit->SetHpRuntime(100);
    unit->SetPosition(VInt3(30000, 0, 10000));
    Frame({});
    EXPECT_EQ(FootPosition(), Vector3(20, 0, 10));  // stays where it was
}

TEST_F(MoveCameraTest, ADragPansOnlyWhileNothingIsFollowedAndRaisesNoGroundClick) {
    Frame({At(TouchPhase::Began, {300, 300})});
    Frame({At(TouchPhase::Moved, {320, 300}, {20, 0})});
    const Vector3 panned = FootPosition();
    EXPECT_GT(Vector3::Distance(panned, Vector3::zero()), 0.5f);
    // A drag of 20 pixels pans 20 * 0.05 * 0.6 = 0.6 units.
    EXPECT_NEAR(Vector3::Distance(panned, Vector3::zero()), 20 * 0.05f * 0.6f, 1e-4);
    Frame({At(TouchPhase::Ended, {320, 300})});
    EXPECT_TRUE(clicks.empty());

    camera->SetViewPosition({20, 0, 10});
    camera->SetTarget(unit);
    Frame({At(TouchPhase::Began, {300, 300})});
    // Without a target these 40 pixels would pan 1.2 units. While a unit is followed, the foot
    // stays on it.
    Frame({At(TouchPhase::Moved, {340, 300}, {40, 0})});
    EXPECT_LT(Vector3::Distance(FootPosition(), {20, 0, 10}), 1e-4);
}

TEST_F(MoveCameraTest, ATapIsAGroundClickUnlessItBeganOrEndedOverTheUI) {
    // The button covers pixels 75 to 125 on both axes, so (500, 400) is well outside it.
    AddButton({100, 100}, {50, 50});
    Frame({At(TouchPhase::Began, {500, 400})});
    Frame({At(TouchPhase::Ended, {500, 400})});
    ASSERT_EQ(clicks.size(), 1u);
    // The callback receives the screen position in pixels with z at zero, not a point on the
    // ground.
    EXPECT_EQ(clicks[0], Vector3(500, 400, 0));
    // Two mixed taps, one beginning and one ending on the button. Either alone is enough to
    // suppress the click, so the count stays at one.
    Frame({At(TouchPhase::Began, {100, 100})});  // on the button
    Frame({At(TouchPhase::Ended, {500, 400})});
    Frame({At(TouchPhase::Began, {500, 400})});
    Frame({At(TouchPhase::Ended, {100, 100})});  // over the button
    EXPECT_EQ(clicks.size(), 1u);
}

TEST_F(MoveCameraTest, PinchesZoomOnlyOnceEnabledAndAStepOutsideTheBandIsUndone) {
    const Vector3 start = camera->GetEye()->localPosition();
    // One finger rests while the other moves away from it, so a positive spread opens the pinch
    // and brings the eye nearer.
    auto pinch = [this](float spread) {
        Frame({At(TouchPhase::Stationary, {100, 100}), At(TouchPhase::Moved, {400, 400}, {spread, spread})});
    };
    pinch(50);
    EXPECT_EQ(camera->GetEye()->localPosition(), start);
    camera->SetEnableZoom(true);
    pinch(50);
    const float nearer = camera->GetEye()->localPosition().magnitude();
    EXPECT_LT(nearer, start.magnitude());
    EXPECT_GT(nearer, 3.0f);
    // A step that would bring the eye within 3 units is rejected whole.
    pinch(3000);
    // The distance is exactly the previous one. An eye clamped to the limit would stand at 3
    // instead.
    EXPECT_FLOAT_EQ(camera->GetEye()->localPosition().magnitude(), nearer);
}

TEST_F(MoveCameraTest, TheGridClickSwitchLogsTheCellsUnderTheCameraAndTheTap) {
    MoveCamera::ShowGridClick = true;
    camera->SetViewPosition({1.5f, 0, 2.5f});
    Engine::LogCapture capture;
    Frame({At(TouchPhase::Began, {500, 400})});
    Frame({At(TouchPhase::Ended, {500, 400})});
    // The two results differ even in their colon: the full-width one precedes cell numbers, the
    // plain one the out-of-bounds text. The strings therefore tell the cases apart.
    EXPECT_TRUE(capture.Contains(Engine::LogLevel::Info, "当前摄像机查看格子："));
    EXPECT_TRUE(capture.Contains(Engine::LogLevel::Info, "当前点击格子:超出边界"));  // no ground collider
    // Far outside the 40 x 40 grid, so the camera's own cell is now reported as out of bounds too.
    camera->SetViewPosition({-500, 0, -500});
    Frame({At(TouchPhase::Began, {500, 400})});
    Frame({At(TouchPhase::Ended, {500, 400})});
    EXPECT_TRUE(capture.Contains(Engine::LogLevel::Info, "当前摄像机查看格子:超出边界"));
}

TEST_F(MoveCameraTest, OffPhonesTheMouseDragsPansAndClicksAndTouchesAreNotRead) {
    Engine::Application::SetPlatform(Engine::RuntimePlatform::WindowsPlayer);
    Frame({At(TouchPhase::Began, {300, 300})});
    Frame({At(TouchPhase::Moved, {340, 300}, {40, 0})});
    Frame({At(TouchPhase::Ended, {340, 300})});
    EXPECT_EQ(FootPosition(), Vector3::zero());
    EXPECT_TRUE(clicks.empty());
    Engine::Input::SetTouches({});

    MouseFrame({300, 300}, true, true, false);
    // The mouse supplies only positions, so the 20 pixels come from the difference to the previous
    // frame. The pan is the same 0.6 units as for a finger.
    MouseFrame({320, 300}, false, true, false);
    EXPECT_NEAR(Vector3::Distance(FootPosition(), Vector3::zero()), 20 * 0.05f * 0.6f, 1e-4);
    // A still frame before the release must not make the press forget that it has dragged, or the
    // release would count as a click.
    MouseFrame({320, 300}, false, true, false);  // held still
    MouseFrame({320, 300}, false, false, true);
    EXPECT_TRUE(clicks.empty());  // the press dragged
    // A new press starts without the earlier drag, so this one is a click.
    MouseFrame({500, 400}, true, true, false);
    MouseFrame({500, 400}, false, false, true);
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0], Vector3(500, 400, 0));

    // On a phone the mouse is not read.
    Engine::Application::SetPlatform(Engine::RuntimePlatform::IPhonePlayer);
    const Vector3 before = FootPosition();
    MouseFrame({500, 400}, true, true, false);
    MouseFrame({560, 400}, false, true, false);
    MouseFrame({560, 400}, false, false, true);
    EXPECT_EQ(FootPosition(), before);
    EXPECT_EQ(clicks.size(), 1u);
}

TEST_F(MoveCameraTest, OffPhonesAControlDragAndTheWheelZoomOnceEnabled) {
    Engine::Application::SetPlatform(Engine::RuntimePlatform::OSXPlayer);
    const float start = camera->GetEye()->localPosition().magnitude();
    // Zoom is still disabled here, so neither the control drag nor the wheel may change the eye's
    // distance.
    MouseFrame({300, 300}, true, true, false, true);
    MouseFrame({330, 300}, false, true, false, true);
    MouseFrame({330, 300}, false, false, false, false, 1.0f);
    EXPECT_FLOAT_EQ(camera->GetEye()->localPosition().magnitude(), start);
    camera->SetEnableZoom(true);
    MouseFrame({300, 300}, true, true, false, true);
    MouseFrame({330, 300}, false, true, false, true);  // control held: zooms by the horizontal movement
    const float dragged = camera->GetEye()->localPosition().magnitude();
    EXPECT_LT(dragged, start);
    EXPECT_EQ(FootPosition(), Vector3::zero());  // and does not pan
    MouseFrame({330, 300}, false, false, true, true);
    EXPECT_TRUE(clicks.empty());
    MouseFrame({330, 300}, false, false, false, false, 1.0f);  // one wheel step: 200
    const float wheeled = camera->GetEye()->localPosition().magnitude();
    EXPECT_LT(wheeled, dragged);
    MouseFrame({330, 300}, false, false, false, false, -1.0f);
    // The step back returns to the earlier distance, so both directions move the eye by the same
    // amount.
    EXPECT_NEAR(camera->GetEye()->localPosition().magnitude(), dragged, 1e-3);
}

TEST_F(MoveCameraTest, TheGridClickLogNamesTheCellsOfALoadedBattleMap) {
    // The bundled main-match scene: its 48 x 48 grid of 2-unit cells, its own rig, and a floor on the
    // ground layer for the tap's ray.
    camera.reset();
    Engine::Object::DestroyImmediate(foot);
    // The component types are registered before loading, so that the scene's objects can be
    // created with them.
    BattleDll::RegisterSpaceComponents();
    Engine::RegisterRenderComponents();
    GameDll::RegisterBattleUiComponents();
    const std::string previousRoot = Engine::Resources::Root();
    Engine::Resources::SetRoot(TestSupport::ContentDir().string());
    ASSERT_TRUE(Engine::SceneManager::LoadScene("chess_battle"));
    // The content folder is needed only for loading the scene, so the root goes back to what it
    // was straight away.
    Engine::Resources::SetRoot(previousRoot);
    ASSERT_TRUE(battle->grid.OnLoadMap(Engine::FindObjectOfType<BrushGrid>()));
    Engine::GameObject* floor = Engine::GameObject::Create("Floor");
    floor->SetLayer(Engine::LayerMask::NameToLayer("Floor"));
    auto* ground = floor->AddComponent<Engine::BoxCollider>();
    // The box is 0.1 high with its centre at -0.05, so its top is at height 0. It spans 0 to 96 on
    // x and z, the same as 48 cells of 2 units.
    ground->center = {48, -0.05f, 48};
    ground->size = {96, 0.1f, 96};
    camera = std::make_unique<MoveCamera>();
    camera->OnLoadMap();
    ASSERT_NE(camera->GetCurrentCamera(), nullptr);
    MoveCamera::ShowGridClick = true;

    camera->SetViewPosition({21.0f, 0, 33.0f});
    // Taken after the camera has been moved, since the pixel depends on the view. The tap's ray
    // then meets the floor at (15, 37).
    const Vector3 tap = camera->GetCurrentCamera()->WorldToScreenPoint({15.0f, 0, 37.0f});
    Engine::LogCapture capture;
    Frame({At(TouchPhase::Began, {tap.x, tap.y})});
    Frame({At(TouchPhase::Ended, {tap.x, tap.y})});
    // Dividing by the cell size of 2 and dropping the fraction gives 21 and 33 as cell 10 16, and
    // 15 and 37 as cell 7 18. Comparing the whole list also shows that a tap logs one pair, the
    // camera's cell first.
    EXPECT_EQ(capture.Texts(Engine::LogLevel::Info),
              (std::vector<std::string>{"当前摄像机查看格子：10 16", "当前点击格子：7 18"}));
    ASSERT_EQ(clicks.size(), 1u);

    // Off the map: a tap beyond the floor, a foot outside the grid.
    camera->SetViewPosition({-3.0f, 0, 50.0f});
    // The floor begins at x = 0, so a ray aimed at x = -60 on the ground passes it and hits no
    // collider.
    const Vector3 sky = camera->GetCurrentCamera()->WorldToScreenPoint({-60.0f, 0, 90.0f});
    Frame({At(TouchPhase::Began, {sky.x, sky.y})});
    Frame({At(TouchPhase::Ended, {sky.x, sky.y})});
    EXPECT_TRUE(capture.Contains(Engine::LogLevel::Info, "当前摄像机查看格子:超出边界"));
    EXPECT_TRUE(capture.Contains(Engine::LogLevel::Info, "当前点击格子:超出边界"));
}

}  // namespace
