// The campaign camera, the module's follow camera and the map fly-over, on a rig built in code (foot tagged
// "MainCamera", eye with camera and listener), a small battle with one unit, and frames of chosen length.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <nlohmann/json.hpp>
#include <string_view>
#include <vector>

#include "PresentationFixture.h"
#include "SpaceFixture.h"
#include "UnitsFixture.h"
#include "app/hotfix/SlotRegistry.h"
#include "battle/units/EntityFactory.h"
#include "battle/units/MoveableCreature.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Application.h"
#include "platform/core/ColorUtility.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/time/Time.h"
#include "presentation/AudioManager.h"
#include "presentation/EffectComponents.h"
#include "presentation/FollowCamera.h"
#include "presentation/MoveCamera.h"
#include "presentation/PassCamera.h"
#include "presentation/UResourceFactory.h"
#include "presentation/WanderMap.h"
#include "space/map/PassSpawPoint.h"

using BattleDll::FollowCamera;
using BattleDll::PassCamera;
using Engine::Touch;
using Engine::TouchPhase;
using Engine::Vector2;
using Engine::Vector3;

namespace {

// Runs the cameras and the map fly-over frame by frame on a hand-built rig and compares positions
// with values worked out from the frame time. A camera moves the foot, and the eye with its Camera
// and AudioListener hangs below it. The cameras are not driven by the engine, so Frame sets the
// touches, advances time, steps the engine and only then calls Update; the fly-over is a component
// and moves within the engine step. Rig, battle, unit and collected clicks are shared by the
// aliased and derived suites and built anew for each test.
class CameraRigTest : public PresentationTest::PresentationFixture {
protected:
    // Android makes the cameras read touches; the mouse test switches the platform itself. The
    // audio manager reports the end of Init through a callback and has to be ready, because a
    // camera hands listening back to its listener. The unit's position is in thousandths: 20000,
    // 10000 is (20, 0, 10) in the scene.
    void SetUp() override {
        PresentationFixture::SetUp();
        Engine::Application::SetPlatform(Engine::RuntimePlatform::Android);
        battle = std::make_unique<SpaceTest::TestBattle>(40, 40);
        foot = Engine::GameObject::Create("CameraRig");
        foot->SetTag("MainCamera");
        Engine::GameObject* eyeObject = Engine::GameObject::Create("CameraEye");
        eyeObject->transform()->SetParent(foot->transform(), false);
        eyeObject->AddComponent<Engine::Camera>();
        eyeObject->AddComponent<Engine::AudioListener>();
        bool ready = false;
        GameDll::AudioManager::GetInstance()->Init([&ready] { ready = true; });
        Await([&ready] { return ready; });
        BattleDll::ICamera::SetGroundClick([this](Vector3 at) { clicks.push_back(at); });
        BattleDll::EntityFactory::Install();
        unit = UnitsTest::Spawn<BattleDll::MoveableCreature>(*battle, BattleDll::em_EntityType_WildMonster,
                                                             VInt3(20000, 0, 10000));
    }
    // The ground click lambda holds this fixture's pointer and must not outlive it, so it is
    // cleared first. Entities leave the registry before the battle that holds it goes, and the
    // base fixture comes down last.
    void TearDown() override {
        BattleDll::ICamera::SetGroundClick(nullptr);
        Engine::Input::Reset();
        Engine::Application::SetPlatform(Engine::RuntimePlatform::WindowsPlayer);
        battle->registry.ClearAll();
        battle.reset();
        PresentationFixture::TearDown();
    }
    /// One frame of `seconds` with these touches, then the camera's update.
    void Frame(BattleDll::ICamera& camera, double seconds = 1.0 / 60.0, std::vector<Touch> touches = {}) {
        // Touches have to be in place before the engine step, and the camera runs after it, so it
        // sees this frame's input and time.
        Engine::Input::SetTouches(std::move(touches));
        Advance(seconds);
        Engine::Time::BeginFrame(seconds);
        Engine::Runtime::StepFrame();
        camera.Update();
    }
    static Touch At(TouchPhase phase, Vector2 position, Vector2 delta = {}) {
        Touch touch;
        touch.position = position;
        touch.deltaPosition = delta;
        touch.phase = phase;
        return touch;
    }
    static void AddStartMarker(Vector3 at) {
        Engine::GameObject* marker = Engine::GameObject::Create("hero_anchor");
        marker->transform()->SetPosition(at);
        marker->AddComponent<ZEL::PassActorSpawPoint>();
    }
    Engine::AudioListener* Hearing() const { return Engine::AudioListener::Current(); }

    std::unique_ptr<SpaceTest::TestBattle> battle;
    Engine::GameObject* foot = nullptr;
    BattleDll::MoveableCreature* unit = nullptr;
    std::vector<Vector3> clicks;
};

using PassCameraTest = CameraRigTest;

// OnLoadMap moves the foot to the marker, clears its turn and sets the eye's offset, field of view
// and background. It also takes over listening, which goes back to the audio manager's listener by
// Destroy or, failing that, by the destructor.
TEST_F(PassCameraTest, StartsOverTheStartMarkerTintedAndHearsTheStageUntilDestroyOrTheEnd) {
    AddStartMarker({19, 0, 21});
    // Turned on purpose, so that the check for a yaw of 0 shows a reset and not a default.
    foot->transform()->SetEulerAngles({0, 30, 0});
    auto camera = std::make_unique<PassCamera>();
    camera->OnLoadMap();
    EXPECT_EQ(camera->GetViewPosition(), Vector3(19, 0, 21));
    EXPECT_LT(std::abs(foot->transform()->eulerAngles().y), 1e-3f);
    EXPECT_EQ(camera->GetEye()->localPosition(), Vector3(5.64f, 8.96f, -3.6f));
    EXPECT_NEAR(camera->GetHigh(), 8.96f, 1e-4);
    EXPECT_FLOAT_EQ(camera->GetYRot(), -54.1f);
    ASSERT_NE(camera->GetCurrentCamera(), nullptr);
    EXPECT_FLOAT_EQ(camera->GetCurrentCamera()->fieldOfView, 45.0f);
    Engine::Color tint;
    ASSERT_TRUE(Engine::ColorUtility::TryParseHtmlString("#007BBB", tint));
    EXPECT_EQ(camera->GetCurrentCamera()->backgroundColor, tint);
    EXPECT_EQ(Hearing()->gameObject()->name(), "CameraEye");

    camera->Destroy();
    EXPECT_EQ(Hearing(), GameDll::AudioManager::GetInstance()->GetListener());
    // The journal grows with a switch of listener, so an equal count after the second Destroy
    // shows that it did not switch again.
    const size_t switches = Engine::AudioListener::Journal().size();
    camera->Destroy();
    EXPECT_EQ(Engine::AudioListener::Journal().size(), switches);
    // Dropped without Destroy, it hands listening back too.
    camera = std::make_unique<PassCamera>();
    camera->OnLoadMap();
    EXPECT_EQ(Hearing()->gameObject()->name(), "CameraEye");
    camera.reset();
    EXPECT_EQ(Hearing(), GameDll::AudioManager::GetInstance()->GetListener());
}

// Without a marker the foot stays where it stands and an error is logged. Without a rig there is
// nothing to move, yet setting a target and updating must still work and give zero values.
TEST_F(PassCameraTest, AStageWithoutMarkerIsLoggedAndASceneWithoutRigLeavesTheCameraInert) {
    foot->transform()->SetPosition({3, 0, 4});
    Engine::LogCapture log;
    PassCamera camera;
    camera.OnLoadMap();
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "PassCamera: the stage has no hero start marker"));
    EXPECT_EQ(camera.GetViewPosition(), Vector3(3, 0, 4));
    camera.Destroy();

    // DestroyImmediate removes the rig at once; a deferred Destroy could leave it to be found by
    // the next OnLoadMap.
    Engine::Object::DestroyImmediate(foot);
    PassCamera bare;
    bare.OnLoadMap();
    EXPECT_EQ(bare.GetCurrentCamera(), nullptr);
    bare.SetTarget(unit);
    Frame(bare);
    EXPECT_EQ(bare.GetViewPosition(), Vector3::zero());
    EXPECT_FLOAT_EQ(bare.GetHigh(), 0.0f);
}

// In a frame the foot covers 2 * dt of the gap to the unit: at dt 0.1 a gap of 1 shrinks to 0.8,
// at 1/60 to about 0.967. The share depends on the frame time, so several lengths are tried.
TEST_F(PassCameraTest, TheFootClosesTwiceTheFrameTimeOfTheGapOnAMovingUnit) {
    AddStartMarker({0, 0, 0});
    PassCamera camera;
    camera.OnLoadMap();
    camera.SetTarget(unit);
    EXPECT_EQ(camera.GetTarget(), nullptr);  // the campaign camera does not report its target
    for (const double dt : {1.0 / 60.0, 1.0 / 45.0, 0.1, 1.0 / 60.0}) {
        for (int i = 0; i < 5; ++i) {
            unit->SetPosition(unit->GetPosition() + VInt3(300, 0, 100));  // constant speed
            const Vector3 target{unit->GetPosition().x / 1000.0f, 0.0f, unit->GetPosition().z / 1000.0f};
            // Measured after the unit has moved and before the camera runs, because the camera
            // closes the gap to the unit's new position.
            const float gap = Vector3::Distance(camera.GetViewPosition(), target);
            Frame(camera, dt);
            EXPECT_NEAR(Vector3::Distance(camera.GetViewPosition(), target), gap * (1.0f - 2.0f * dt), 1e-3)
                << "dt " << dt;
        }
    }
    // A frame of half a second or more closes all of it.
    unit->SetPosition(VInt3(30000, 0, 15000));
    Frame(camera, 0.5);
    EXPECT_LT(Vector3::Distance(camera.GetViewPosition(), {30, 0, 15}), 1e-4);
}

// The campaign camera keeps the unit's id and the last position it saw. Neither death nor removal
// from the battle ends the pull toward that position; SetTarget(nullptr) does, and a placed view
// then stays put.
TEST_F(PassCameraTest, AUnitThatDiesOrLeavesTheBattleIsFollowedToWhereItWasLastSeen) {
    AddStartMarker({0, 0, 0});
    PassCamera camera;
    camera.OnLoadMap();
    camera.SetTarget(unit);
    unit->SetHpRuntime(0);
    unit->SetPosition(VInt3(24000, 0, 10000));
    // A frame of 0.1 s leaves 0.8 of the gap, so after 100 frames about 2e-10 of it remains, far
    // below the tolerance.
    for (int i = 0; i < 100; ++i) Frame(camera, 0.1);
    EXPECT_LT(Vector3::Distance(camera.GetViewPosition(), {24, 0, 10}), 1e-3);
    EXPECT_EQ(camera.GetFollowedId(), unit->GetId());
    camera.SetViewPosition({0, 0, 0});
    battle->registry.ClearAll();  // the unit is gone; only its id was kept
    for (int i = 0; i < 100; ++i) Frame(camera, 0.1);
    EXPECT_LT(Vector3::Distance(camera.GetViewPosition(), {24, 0, 10}), 1e-3);
    camera.SetTarget(nullptr);
    camera.SetViewPosition({1, 0, 1});
    Frame(camera);
    EXPECT_EQ(camera.GetViewPosition(), Vector3(1, 0, 1));
}

// The glide is linear at 10 units a second: (0, 0, 0) to (6, 0, 8) is 10 units, so it takes ten
// frames of 0.1 s and stands at (3, 0, 4) after the fifth.
TEST_F(PassCameraTest, ATweenedPlacingGlidesAtTenUnitsASecondAndAPlainOneJumps) {
    AddStartMarker({0, 0, 0});
    PassCamera camera;
    camera.OnLoadMap();
    camera.SetViewPosition({6, 0, 8}, true);  // 10 units: 1 s
    int frames = 0;
    while (camera.IsTweening() && frames < 1000) {
        Frame(camera, 0.1);
        ++frames;
        if (frames == 5) {
            EXPECT_LT(Vector3::Distance(camera.GetViewPosition(), {3, 0, 4}), 1e-4);
        }
    }
    EXPECT_EQ(frames, 10);
    EXPECT_LT(Vector3::Distance(camera.GetViewPosition(), {6, 0, 8}), 1e-4);
    camera.SetViewPosition({20, 0, 0}, true);
    Frame(camera, 0.1);
    camera.SetViewPosition({-5, 0, 0}, false);  // ends the glide
    // A glide still running would pull the view toward (20, 0, 0) in this frame.
    Frame(camera, 0.1);
    EXPECT_FALSE(camera.IsTweening());
    EXPECT_EQ(camera.GetViewPosition(), Vector3(-5, 0, 0));
}

// A drag moves the view by its pixels times 0.05 times 0.6, so 20 pixels make 0.6 units. A touch
// that moved is no tap when it ends, and a tap passes its screen point, not a point on the ground,
// to the click callback.
TEST_F(PassCameraTest, ADragPansOnlyWhileNothingIsFollowedAndATapIsAGroundClick) {
    AddStartMarker({10, 0, 10});
    PassCamera camera;
    camera.OnLoadMap();
    Frame(camera, 1.0 / 60.0, {At(TouchPhase::Began, {300, 300})});
    Frame(camera, 1.0 / 60.0, {At(TouchPhase::Moved, {320, 300}, {20, 0})});
    EXPECT_NEAR(Vector3::Distance(camera.GetViewPosition(), {10, 0, 10}), 20 * 0.05f * 0.6f, 1e-4);
    Frame(camera, 1.0 / 60.0, {At(TouchPhase::Ended, {320, 300})});
    EXPECT_TRUE(clicks.empty());
    Frame(camera, 1.0 / 60.0, {At(TouchPhase::Began, {500, 400})});
    Frame(camera, 1.0 / 60.0, {At(TouchPhase::Ended, {500, 400})});
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0], Vector3(500, 400, 0));

    // While a unit is followed a drag changes nothing but still suppresses the click.
    camera.SetViewPosition({20, 0, 10});
    // The view already stands at the unit's (20, 0, 10), so following adds no movement and a pan
    // would show.
    camera.SetTarget(unit);
    Frame(camera, 1.0 / 60.0, {At(TouchPhase::Began, {300, 300})});
    Frame(camera, 1.0 / 60.0, {At(TouchPhase::Moved, {340, 300}, {40, 0})});
    Frame(camera, 1.0 / 60.0, {At(TouchPhase::Ended, {340, 300})});
    EXPECT_LT(Vector3::Distance(camera.GetViewPosition(), {20, 0, 10}), 1e-4);
    EXPECT_EQ(clicks.size(), 1u);
}

// The mouse follows the same rules through its button states: 30 pixels pan 0.9 units, and a press
// released without moving is a click, also while a unit is followed.
TEST_F(PassCameraTest, OffPhonesTheMousePansWhileNothingIsFollowedAndClicks) {
    Engine::Application::SetPlatform(Engine::RuntimePlatform::LinuxPlayer);
    AddStartMarker({10, 0, 10});
    PassCamera camera;
    camera.OnLoadMap();
    auto mouse = [&](Vector2 at, bool down, bool held, bool up) {
        Engine::Input::SetMousePosition({at.x, at.y, 0.0f});
        Engine::Input::SetMouseButton(0, down, held, up);
        Frame(camera);
    };
    mouse({300, 300}, true, true, false);
    mouse({300, 330}, false, true, false);
    mouse({300, 330}, false, false, true);
    EXPECT_NEAR(Vector3::Distance(camera.GetViewPosition(), {10, 0, 10}), 30 * 0.05f * 0.6f, 1e-4);
    EXPECT_TRUE(clicks.empty());
    camera.SetViewPosition({20, 0, 10});
    camera.SetTarget(unit);
    mouse({300, 300}, true, true, false);
    mouse({340, 300}, false, true, false);
    mouse({340, 300}, false, false, true);
    EXPECT_LT(Vector3::Distance(camera.GetViewPosition(), {20, 0, 10}), 1e-4);
    mouse({500, 400}, true, true, false);
    mouse({500, 400}, false, false, true);
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0], Vector3(500, 400, 0));
}

// The authored offset (5.64, 8.96, -3.6) is about 11.2 units long, outside the zoom band, so
// spreading and pinching alike leave the eye where it was.
TEST_F(PassCameraTest, AtItsAuthoredDistanceEveryZoomStepIsUndone) {
    AddStartMarker({0, 0, 0});
    PassCamera camera;
    camera.OnLoadMap();
    const Vector3 start = camera.GetEye()->localPosition();
    for (const float spread : {5.0f, 50.0f, -50.0f, 400.0f})
        Frame(camera, 1.0 / 60.0,
              {At(TouchPhase::Stationary, {100, 100}), At(TouchPhase::Moved, {400, 400}, {spread, spread})});
    EXPECT_EQ(camera.GetEye()->localPosition(), start);
    // Inside its band of 3 to 6 units a pinch zooms without being enabled.
    camera.GetEye()->SetLocalPosition(start.normalized() * 5.0f);
    Frame(camera, 1.0 / 60.0,
          {At(TouchPhase::Stationary, {100, 100}), At(TouchPhase::Moved, {400, 400}, {30, 30})});
    // Fingers moving apart bring the eye nearer, here by more than half a unit but not past the
    // lower limit of 3.
    const float nearer = camera.GetEye()->localPosition().magnitude();
    EXPECT_LT(nearer, 5.0f - 0.5f);
    EXPECT_GT(nearer, 3.0f);
}

// Type 0 gets the campaign camera, 1 and 2 a MoveCamera, and 3 gives null, so a caller has to
// check the result. The installed maker is static, hence the Set(nullptr) at the end.
TEST(CameraMakerTest, EveryBattleTypeGetsItsCamera) {
    BattleDll::ICamera::InstallMaker();
    EXPECT_NE(dynamic_cast<PassCamera*>(BattleDll::BattleCameraMaker::New(0).get()), nullptr);
    EXPECT_NE(dynamic_cast<BattleDll::MoveCamera*>(BattleDll::BattleCameraMaker::New(1).get()), nullptr);
    EXPECT_NE(dynamic_cast<BattleDll::MoveCamera*>(BattleDll::BattleCameraMaker::New(2).get()), nullptr);
    EXPECT_EQ(BattleDll::BattleCameraMaker::New(3), nullptr);
    BattleDll::BattleCameraMaker::Set(nullptr);
}

// A slot is found by a name made of class, method, argument types and return type. While a
// function is set there, the method runs it in place of its own body; Clear brings the body back.
TEST_F(PassCameraTest, ItsMethodsCarryHotPatchSlotsThatReplaceTheirBodies) {
    PassCamera camera;
    FollowCamera follow;
    auto* wander = Engine::GameObject::Create("WanderMap")->AddComponent<ZEL::WanderMap>();
    for (const std::string_view name :
         {"__BattleDll_PassCamera__Update_System_Void__Delegate",
          "__BattleDll_PassCamera__SetViewPosition_Engine_Vector3_System_Boolean_System_Void__Delegate",
          "__BattleDll_PassCamera__GetYRot_System_Single__Delegate",
          "__BattleDll_FollowCamera__SetTarget_BattleDll_Entity_System_Void__Delegate",
          "__BattleDll_FollowCamera__GetTarget_BattleDll_Entity__Delegate",
          "__ZEL_WanderMap__JumpWander_System_Void__Delegate",
          "__ZEL_WanderMap__Update_System_Void__Delegate"})
        EXPECT_NE(HotFix::SlotRegistry::Find(name), nullptr) << name;
    constexpr std::string_view yaw = "__BattleDll_PassCamera__GetYRot_System_Single__Delegate";
    ASSERT_TRUE(
        HotFix::SlotRegistry::Set(yaw, [](const Variant&, const VariantArray&) { return Variant(12.5); }));
    EXPECT_FLOAT_EQ(camera.GetYRot(), 12.5f);
    HotFix::SlotRegistry::Clear(yaw);
    EXPECT_FLOAT_EQ(camera.GetYRot(), -54.1f);
    constexpr std::string_view jump = "__ZEL_WanderMap__JumpWander_System_Void__Delegate";
    ASSERT_TRUE(
        HotFix::SlotRegistry::Set(jump, [](const Variant&, const VariantArray&) { return Variant(); }));
    int calls = 0;
    wander->StartWander([&calls] { ++calls; });
    wander->JumpWander();
    EXPECT_EQ(calls, 0);
    HotFix::SlotRegistry::Clear(jump);
    EXPECT_EQ(follow.GetTarget(), nullptr);
}

using FollowCameraTest = CameraRigTest;

// Where the campaign camera closes in gradually, this one puts the foot right on the target, first
// in SetTarget and then in Update, hence the exact comparisons.
TEST_F(FollowCameraTest, PinsTheViewToItsTargetEveryFrameWithoutSmoothing) {
    FollowCamera camera;
    camera.Init();
    EXPECT_EQ(camera.GetViewPosition(), Vector3::zero());
    EXPECT_EQ(camera.GetEye()->localPosition(), Vector3(5.64f, 8.96f, -3.6f));
    EXPECT_EQ(Hearing()->gameObject()->name(), "CameraEye");
    camera.SetTarget(unit);
    EXPECT_EQ(camera.GetViewPosition(), Vector3(20, 0, 10));  // at once
    EXPECT_EQ(camera.GetTarget(), unit);
    unit->SetPosition(VInt3(25000, 0, 12000));
    Frame(camera);
    EXPECT_EQ(camera.GetViewPosition(), Vector3(25, 0, 12));
    // Looking at the foot, the eye turns toward the target at its scaled offset.
    camera.SetEnableLookAt(true);
    camera.m_OffsetScale = 0.5f;
    Frame(camera);
    EXPECT_LT(Vector3::Distance(camera.GetEye()->localPosition(), Vector3(5.64f, 8.96f, -3.6f) * 0.5f), 1e-4);
    const Vector3 toFoot = (camera.GetViewPosition() - camera.GetEye()->position()).normalized();
    EXPECT_LT(Vector3::Distance(camera.GetEye()->forward(), toFoot), 1e-3);
    // Here the yaw is read from the eye, so it changes with the look-at turn.
    EXPECT_FLOAT_EQ(camera.GetYRot(), camera.GetEye()->localEulerAngles().y);
}

// Unlike the campaign camera, this one lets a dead or missing target go in the next update, and
// the view keeps the place it had. The unit's move to 30000 therefore does not show until
// SetTarget is called again.
TEST_F(FollowCameraTest, ADeadDestroyedOrVanishedTargetIsDroppedAndTheViewStays) {
    FollowCamera camera;
    camera.Init();
    camera.SetTarget(unit);
    unit->SetHpRuntime(0);
    unit->SetPosition(VInt3(30000, 0, 10000));
    Frame(camera);
    EXPECT_EQ(camera.GetTarget(), nullptr);
    EXPECT_EQ(camera.GetViewPosition(), Vector3(20, 0, 10));
    unit->SetHpRuntime(100);
    camera.SetTarget(unit);
    EXPECT_EQ(camera.GetViewPosition(), Vector3(30, 0, 10));
    // The camera keeps an id: once the battle no longer holds the unit, nothing is followed.
    battle->registry.ClearAll();
    Frame(camera);
    EXPECT_EQ(camera.GetTarget(), nullptr);
    EXPECT_EQ(camera.GetViewPosition(), Vector3(30, 0, 10));
    // And it outlives the battle.
    battle.reset();
    Frame(camera);
    EXPECT_EQ(camera.GetTarget(), nullptr);
    // TearDown uses battle->registry, so a battle has to exist again before the test ends.
    battle = std::make_unique<SpaceTest::TestBattle>(4, 4);
}

// A unit with a shown model has two positions. The camera takes the model's, so the view stays on
// what is shown while the model trails the unit.
TEST_F(FollowCameraTest, ATargetShowingAModelIsPinnedWhereItsModelIs) {
    std::unique_ptr<GameDll::UResource> render = GameDll::UResourceFactory::New_EntityObject(
        static_cast<std::int32_t>(GameDll::ResourceType::Entity), unit->GetObjectType());
    // The resource carries the unit's id and gets the model object before the unit takes ownership
    // of it; render is empty after the move.
    render->SetId(unit->GetId());
    Engine::GameObject* model = Engine::GameObject::Create("model");
    render->LoadShowObjFromMemory(model);
    unit->SetResource(std::move(render));
    model->transform()->SetPosition({7, 0, 8});  // the model has not caught up with the unit at (20, 0, 10)
    FollowCamera camera;
    camera.Init();
    camera.SetTarget(unit);
    EXPECT_EQ(camera.GetViewPosition(), Vector3(7, 0, 8));
    model->transform()->SetPosition({9, 0, 8});
    // Update is called without a frame, so no engine step can move the model between placing it
    // and reading the view.
    camera.Update();
    EXPECT_EQ(camera.GetViewPosition(), Vector3(9, 0, 8));
}

// Adds a path of points and a bare transform in place of a camera, so a flight can be checked
// apart from the battle cameras.
class WanderMapTest : public CameraRigTest {
protected:
    // Points are given as position and Euler angles, in flight order. flown is replaced on every
    // call and so refers to the newest fly-over, which matters in tests that build more than one.
    ZEL::WanderMap* Wander(const std::vector<std::pair<Vector3, Vector3>>& points, float speed) {
        Engine::GameObject* holder = Engine::GameObject::Create("WanderMap");
        auto* wander = holder->AddComponent<ZEL::WanderMap>();
        for (const auto& [position, euler] : points) {
            Engine::GameObject* point = Engine::GameObject::Create("point");
            point->transform()->SetPosition(position);
            point->transform()->SetEulerAngles(euler);
            wander->m_CameraPostions.emplace_back(point->transform());
        }
        wander->m_MoveSpeed = speed;
        flown = Engine::GameObject::Create("flown")->transform();
        wander->m_Camera = flown;
        return wander;
    }
    // Unlike Frame, this updates no battle camera: the fly-over moves within StepFrame.
    void Frames(int count, double seconds = 0.1) {
        for (int i = 0; i < count; ++i) {
            Advance(seconds);
            Engine::Time::BeginFrame(seconds);
            Engine::Runtime::StepFrame();
        }
    }

    Engine::Transform* flown = nullptr;
    int calls = 0;
};

// From (0, 10, 0) to (4, 10, 3) is 5 units, 1 s at speed 5, so five frames of 0.1 s reach the
// middle. StartWander places the camera on the first point before a frame runs.
TEST_F(WanderMapTest, TwoPointsFlyOneSegmentAndCallBackOnce) {
    ZEL::WanderMap* wander = Wander({{{0, 10, 0}, {30, 0, 0}}, {{4, 10, 3}, {30, 90, 0}}}, 5.0f);  // 1 s
    wander->StartWander([this] { ++calls; });
    EXPECT_EQ(flown->position(), Vector3(0, 10, 0));
    EXPECT_TRUE(wander->IsFlying());
    Frames(5);
    EXPECT_LT(Vector3::Distance(flown->position(), {2, 10, 1.5f}), 1e-3);
    EXPECT_EQ(calls, 0);
    Frames(5);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(wander->IsFlying());
    EXPECT_LT(Vector3::Distance(flown->position(), {4, 10, 3}), 1e-3);
    Frames(20);
    EXPECT_EQ(calls, 1);
}

// Segments of 1 and 2 units at speed 1 take 10 and 20 frames. The index is 1 after 10 frames,
// frame 20 is halfway through the second segment, and the callback waits for the end of the last
// one.
TEST_F(WanderMapTest, ThreePointsFlyTwoSegmentsInOrder) {
    ZEL::WanderMap* wander = Wander({{{0, 0, 0}, {}}, {{1, 0, 0}, {}}, {{1, 0, 2}, {}}}, 1.0f);
    wander->StartWander([this] { ++calls; });
    Frames(10);
    EXPECT_EQ(wander->GetSegment(), 1);
    EXPECT_EQ(calls, 0);
    Frames(10);
    EXPECT_EQ(wander->GetSegment(), 1);
    EXPECT_LT(Vector3::Distance(flown->position(), {1, 0, 1}), 1e-3);
    Frames(10);
    EXPECT_EQ(calls, 1);
}

// The whole flight would take 20 frames, so the 30 after the skip run past its end and show that
// the callback was used up and the movement stopped.
TEST_F(WanderMapTest, SkippingCallsBackAtOnceAndTheFlightsEndDoesNotCallAgain) {
    ZEL::WanderMap* wander = Wander({{{0, 0, 0}, {}}, {{10, 0, 0}, {}}}, 5.0f);
    wander->StartWander([this] { ++calls; });
    Frames(3);
    wander->JumpWander();
    EXPECT_EQ(calls, 1);
    const Vector3 where = flown->position();
    Frames(30);
    wander->JumpWander();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(flown->position(), where);  // left wherever it was
}

// The yaw is 10 + 0.8 * (350 - 10) = 282 from the first frame on: it takes the long way round and
// does not grow with the flight. Wrapped, the turn would be -20 degrees and give 354. The flight
// lasts 20 frames, so 19 stay inside it.
TEST_F(WanderMapTest, TheTurnIsHeldAtTheFixedBlendWithoutWrapping) {
    ZEL::WanderMap* wander = Wander({{{0, 0, 0}, {0, 10, 0}}, {{10, 0, 0}, {0, 350, 0}}}, 5.0f);
    wander->StartWander([this] { ++calls; });
    for (int i = 0; i < 19; ++i) {
        Frames(1);
        EXPECT_NEAR(flown->eulerAngles().y, 282.0f, 1e-2) << "frame " << i;
    }
}

// A flight needs more than one point and a camera to move. Missing either, StartWander logs one
// error and starts nothing, so the callback does not come.
TEST_F(WanderMapTest, BadDataIsLoggedAndNeverCallsBack) {
    Engine::LogCapture log;
    ZEL::WanderMap* one = Wander({{{0, 0, 0}, {}}}, 5.0f);
    one->StartWander([this] { ++calls; });
    ZEL::WanderMap* blind = Wander({{{0, 0, 0}, {}}, {{1, 0, 0}, {}}}, 5.0f);
    blind->m_Camera = {};
    blind->StartWander([this] { ++calls; });
    EXPECT_EQ(log.Texts(Engine::LogLevel::Error), (std::vector<std::string>{"数据异常", "数据异常"}));
    EXPECT_FALSE(one->IsFlying());
    EXPECT_FALSE(blind->IsFlying());
    Frames(10);
    EXPECT_EQ(calls, 0);
}

// Length over speed would be 0, infinite or negative in these cases. The segment counts as
// finished instead: one frame puts the camera on the end point and calls back.
TEST_F(WanderMapTest, ASegmentWithoutLengthOrAStandingSpeedEndsAtOnce) {
    for (const float speed : {5.0f, 0.0f, -1.0f}) {
        const Vector3 far = speed > 0.0f ? Vector3(0, 0, 0) : Vector3(10, 0, 0);
        ZEL::WanderMap* wander = Wander({{{0, 0, 0}, {}}, {far, {}}}, speed);
        calls = 0;
        wander->StartWander([this] { ++calls; });
        Frames(1);
        EXPECT_EQ(calls, 1) << "speed " << speed;
        EXPECT_EQ(flown->position(), far);
        // Removed at once, so the next round's frame does not run this fly-over as well.
        Engine::Object::DestroyImmediate(wander->gameObject());
    }
}

// Scenes store the component as "ZEL.WanderMap" and its values under the field names as spelled in
// the class. A key that is left out, like the list of points here, leaves the field as it was.
TEST_F(WanderMapTest, ScenesNameItAndItsFields) {
    GameDll::RegisterBattleUiComponents();
    EXPECT_TRUE(Engine::ComponentRegistry::IsRegistered("ZEL.WanderMap"));
    auto* wander = Engine::GameObject::Create("WanderMap")->AddComponent<ZEL::WanderMap>();
    wander->Deserialize({{"m_MoveSpeed", 7.5}, {"m_AngleSpeed", 0.3}});
    EXPECT_FLOAT_EQ(wander->m_MoveSpeed, 7.5f);
    EXPECT_FLOAT_EQ(wander->m_AngleSpeed, 0.3f);
    EXPECT_TRUE(wander->m_CameraPostions.empty());
}

}  // namespace
