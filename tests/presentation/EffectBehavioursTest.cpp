/*
 * Exercises small presentation behaviours (billboards, timed hiding, shaking, breakable props,
 * detached trails, ghosts, movers) on a real engine runtime. A test builds its objects by hand,
 * sets the behaviour's public fields, then steps frames and reads back transforms, materials,
 * flags and weak references. The fixture owns the runtime and its fixed step, so elapsed time is a
 * whole number of 0.05 s frames and a deadline can be checked just before and just after it.
 * Fields that Start or the first update reads therefore have to be set before the next frame is
 * run.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Application.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Runtime.h"
#include "platform/core/Transform.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/Terrain.h"
#include "presentation/AfterImageEffects.h"
#include "presentation/Billboard.h"
#include "presentation/DetachGo.h"
#include "presentation/EffectMotion.h"
#include "presentation/ShakeableCtrl.h"

using Engine::GameObject;
using Engine::Vector3;

namespace {

/// 20 frames a second on a manual clock, a seeded random source.
class EffectBehavioursTest : public ::testing::Test {
protected:
    // One frame has already run when a test body begins, so a test that depends on absolute time
    // compares with the engine clock instead of counting from zero. The fixed seed makes the
    // shaking, scattering and wandering repeat from run to run.
    void SetUp() override {
        Engine::Application::Reset();
        Engine::Random::InitState(38);
        runtime.Frame();
    }
    void TearDown() override {
        runtime.Shutdown();
        Engine::Application::Reset();
    }
    /// Runs frames for about `seconds`.
    void Run(double seconds) { runtime.RunFrames(static_cast<int64_t>(std::lround(seconds / kStep))); }
    static GameObject* At(const char* name, Vector3 position) {
        GameObject* object = GameObject::Create(name);
        object->transform()->SetPosition(position);
        return object;
    }

    // Run divides by this step and rounds. Run(0.45) is 9 frames, and rounding keeps a quotient
    // that lands just below 9 from losing a frame.
    static constexpr double kStep = 0.05;
    Engine::Runtime runtime{Engine::RuntimeOptions{true, kStep}};
};

// Compares component by component, so a failure names the axis that is off. Checks on angles in
// degrees pass a wider tolerance than the default.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The tag sits on the parent and the camera on the child, so the lookup has to search below the
// tagged object.
TEST_F(EffectBehavioursTest, MainCameraIsTheFirstEnabledCameraOnOrBelowATaggedObject) {
    GameObject* foot = GameObject::Create("CameraRig");
    foot->SetTag("MainCamera");
    GameObject* eye = GameObject::Create("CameraEye");
    eye->transform()->SetParent(foot->transform(), false);
    auto* camera = eye->AddComponent<Engine::Camera>();
    EXPECT_EQ(Engine::Camera::main(), camera);

    // Disabling the one candidate must give null, not a disabled camera.
    camera->SetEnabled(false);
    EXPECT_EQ(Engine::Camera::main(), nullptr);
    auto* own = foot->AddComponent<Engine::Camera>();
    EXPECT_EQ(Engine::Camera::main(), own);  // the foot's own camera comes before those below it
    // The child camera is enabled again before the rig is switched off, so inactivity is the one
    // reason left for finding no camera.
    own->SetEnabled(false);
    camera->SetEnabled(true);
    foot->SetActive(false);
    EXPECT_EQ(Engine::Camera::main(), nullptr);  // an inactive rig has no main camera
}

TEST_F(EffectBehavioursTest, BillboardRaisesVisibilityOnceEachWayAndStopsTurningBeyondItsFarDistance) {
    auto* camera = At("eye", {0, 0, 0})->AddComponent<Engine::Camera>();
    camera->SetPixelSize(200, 100);
    camera->transform()->SetEulerAngles({0, 30, 0});
    GameObject* object = At("badge", {0, 0, 10});
    // LookAt settles the camera's final rotation: from the origin it faces straight along z
    // towards the badge.
    camera->transform()->LookAt({0, 0, 10});
    auto* billboard = object->AddComponent<ZEL::Billboard>();
    billboard->SetLookAtCamera(camera);
    std::vector<bool> raised;
    billboard->SetVisiableChangedCall([&raised](bool visible) { raised.push_back(visible); });

    runtime.Frame();
    // The badge starts on screen and nothing is raised, because the callback reports changes and
    // not the initial state.
    EXPECT_TRUE(raised.empty());
    ExpectNear(object->transform()->forward(), camera->transform()->forward());

    // At x 100 and depth 10 the badge is about 84 degrees off the view axis, far outside the
    // picture. Its rotation is set by hand so that any turning by the billboard would show.
    object->transform()->SetPosition({100, 0, 10});
    object->transform()->SetEulerAngles({0, 90, 0});
    runtime.RunFrames(3);
    // Three frames off screen give a single false: the change is reported once, not once per
    // frame.
    EXPECT_EQ(raised, std::vector<bool>{false});
    ExpectNear(object->transform()->eulerAngles(), {0, 90, 0}, 1e-3f);  // not turned while off the screen

    object->transform()->SetPosition({0, 0, 10});
    runtime.RunFrames(3);
    EXPECT_EQ(raised, (std::vector<bool>{false, true}));

    // The badge is 10 units away, so a limit of 5 puts it out of range although it is still on
    // screen.
    billboard->SetFarDist(5.0f);
    object->transform()->SetEulerAngles({0, 90, 0});
    runtime.Frame();
    ExpectNear(object->transform()->eulerAngles(), {0, 90, 0}, 1e-3f);  // too far: keeps its rotation

    billboard->SetFarDist(100.0f);
    // In this mode the badge faces along the line from the camera to itself instead of copying the
    // camera's forward. With the camera at the origin that line is simply the badge's position,
    // (1, 0, 10), normalized.
    billboard->SetUsePosition(true);
    object->transform()->SetPosition({1, 0, 10});
    runtime.Frame();
    ExpectNear(object->transform()->forward(), Vector3{1, 0, 10}.normalized());
}

TEST_F(EffectBehavioursTest, DelayHideShowsAtOnceAndHidesAfterItsFrameTime) {
    GameObject* carrier = GameObject::Create("carrier");
    GameObject* shown = GameObject::Create("shown");
    shown->SetActive(false);
    auto* hide = carrier->AddComponent<ZEL::DelayHide>();
    hide->HideObj = shown;
    hide->Play(0.5f, true);
    EXPECT_TRUE(shown->activeSelf());
    // Nine frames reach 0.45 s, still short of the 0.5 s delay; the single frame after it reaches
    // the limit and hides the object.
    Run(0.45);
    EXPECT_TRUE(shown->activeSelf());
    Run(0.05);
    EXPECT_FALSE(shown->activeSelf());
    EXPECT_FALSE(hide->_IsStart);

    // The 0.5 s passed to the earlier call does not carry over to a call that gives no time.
    hide->Play(false);  // its own 1 s, without showing
    EXPECT_FALSE(shown->activeSelf());
    EXPECT_FLOAT_EQ(hide->_DelayTime, 1.0f);
}

TEST_F(EffectBehavioursTest, ShakeJoltsWithinItsRateAndEndsExactlyOnItsStart) {
    GameObject* prop = At("prop", {3, 1, 2});
    auto* shake = prop->AddComponent<ZEL::ShakeableCtrl>();
    shake->shakeDertaTime = 0.05f;
    shake->shakeTime = 0.25f;
    shake->Shake();
    bool moved = false;
    // The offset is read before each frame, so the samples lie at 0, 0.05, 0.10 and 0.15 s, inside
    // the 0.25 s shake. The first one shows the state straight after Shake.
    for (int frame = 0; frame < 4; ++frame) {
        const Vector3 offset = prop->transform()->position() - Vector3{3, 1, 2};
        EXPECT_LE(std::fabs(offset.x), 0.1f + 1e-5f);
        EXPECT_LE(std::fabs(offset.y), 0.1f + 1e-5f);
        EXPECT_LE(std::fabs(offset.z), 0.1f + 1e-5f);
        // Without this flag a prop that never moved would pass the range checks above.
        moved = moved || offset.sqrMagnitude() > 0.0f;
        runtime.Frame();
    }
    EXPECT_TRUE(moved);
    // Four frames have passed in the loop and four more follow, which makes 0.4 s and takes the
    // prop past the end of its shake.
    Run(0.2);
    EXPECT_EQ(prop->transform()->position(), (Vector3{3, 1, 2}));
}

TEST_F(EffectBehavioursTest, ASecondBreakRestoresThePiecesFirstAndIdleStillsThem) {
    GameObject* prop = GameObject::Create("crate");
    GameObject* root = GameObject::Create("pieces");
    root->transform()->SetParent(prop->transform(), false);
    root->SetActive(false);
    std::vector<Engine::Rigidbody*> pieces;
    for (int i = 0; i < 3; ++i) {
        GameObject* piece = GameObject::Create("piece");
        piece->transform()->SetParent(root->transform(), false);
        // Each piece gets its own x, 0, 1 or 2, so a restored position also shows that it went
        // back to the right piece.
        piece->transform()->SetLocalPosition({static_cast<float>(i), 0, 0});
        pieces.push_back(piece->AddComponent<Engine::Rigidbody>());
    }
    GameObject* whole = GameObject::Create("whole");
    auto* ctrl = prop->AddComponent<ZEL::DestroyableCtrl>();
    ctrl->m_DestroyPieceRoot = root;
    ctrl->m_NormalObject = whole;
    runtime.Frame();  // Start: idle

    ctrl->PlayOpen();
    EXPECT_TRUE(root->activeSelf());
    EXPECT_FALSE(whole->activeSelf());
    // One stored position per piece; the indexing by piece further down relies on three of them.
    ASSERT_EQ(ctrl->m_PiecesOldPosition.size(), 3u);
    const Engine::Quaternion firstSpin = pieces[1]->transform()->localRotation();

    // The pieces are moved and the root is hidden by hand, without PlayIdle, so the restoring can
    // come from nothing but the second PlayOpen.
    for (auto* piece : pieces) piece->transform()->SetLocalPosition({9, 9, 9});  // thrown about
    root->SetActive(false);
    ctrl->PlayOpen();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(pieces[static_cast<size_t>(i)]->transform()->localPosition(),
                  (Vector3{static_cast<float>(i), 0, 0}));
    EXPECT_NE(pieces[1]->transform()->localRotation(), firstSpin);  // scattered again

    // A velocity and a displaced position are given first, so both zeros below have to be the work
    // of PlayIdle.
    pieces[0]->velocity = {1, 2, 3};
    pieces[0]->transform()->SetLocalPosition({7, 7, 7});
    ctrl->PlayIdle();
    EXPECT_FALSE(root->activeSelf());
    EXPECT_TRUE(whole->activeSelf());
    EXPECT_EQ(pieces[0]->transform()->localPosition(), Vector3::zero());
    EXPECT_EQ(pieces[0]->velocity, Vector3::zero());
}

TEST_F(EffectBehavioursTest, ADetachedChildMovesWithItsParentWhateverItsRotationAndDiesAfterIt) {
    GameObject* parentObject = At("caster", {5, 0, 0});
    // The parent is turned a quarter about y. While attached, that rotation would swing the
    // child's x offset onto the z axis, which makes the unrotated offset after Detach easy to tell
    // apart.
    parentObject->transform()->SetEulerAngles({0, 90, 0});
    GameObject* childObject = GameObject::Create("trail");
    childObject->transform()->SetParent(parentObject->transform(), false);
    childObject->transform()->SetLocalPosition({1, 0, 0});
    auto* child = childObject->AddComponent<ZEL::DetachGoChild>();
    auto* parent = parentObject->AddComponent<ZEL::DetachGoParent>();
    // The link is set in both directions: the child reads the parent's position, and the parent's
    // end has to reach the child.
    child->m_DetachGoParent = parent;
    child->m_DelayTime = 0.2f;
    parent->m_DetachGoChild = child;

    child->Detach();
    EXPECT_EQ(childObject->transform()->parent(), nullptr);
    // The stored local offset is added to the parent's position as it stands: 5 + 1 = 6 on x.
    ExpectNear(childObject->transform()->position(), {6, 0, 0});  // the offset is not turned
    parentObject->transform()->SetPosition({6, 0, 0});
    runtime.Frame();
    ExpectNear(childObject->transform()->position(), {7, 0, 0});

    // Attaching puts the child back under its parent with its old local position, whatever world
    // position it had while following.
    child->Attach();
    EXPECT_EQ(childObject->transform()->parent(), parentObject->transform());
    EXPECT_EQ(childObject->transform()->localPosition(), (Vector3{1, 0, 0}));
    // Detached again, because a child still in the hierarchy would be destroyed together with its
    // parent.
    child->Detach();

    // The weak reference turns null once the object is destroyed, so the test can ask about it
    // without touching a dead pointer.
    const Engine::WeakRef<GameObject> trail = childObject;
    Engine::Object::Destroy(parentObject);
    runtime.Frame();
    EXPECT_TRUE(child->m_InDestroyProgress);
    // Two frames stay below the 0.2 s delay and the child survives; the three after that bring the
    // total to 0.25 s and it is gone.
    Run(0.1);
    EXPECT_NE(trail.Get(), nullptr);
    Run(0.15);
    EXPECT_EQ(trail.Get(), nullptr);

    Engine::LogCapture capture;
    auto* orphan = GameObject::Create("orphan")->AddComponent<ZEL::DetachGoChild>();
    // A child without a parent logs an error and returns, so the call is harmless to the caller.
    orphan->Attach();
    EXPECT_TRUE(capture.Contains(Engine::LogLevel::Error, "attach parent is null"));
}

TEST_F(EffectBehavioursTest, GhostsComeEveryIntervalFadeAndNoneOutlivesItsSurvivalTime) {
    GameObject* model = GameObject::Create("model");
    auto* skin = model->AddComponent<Engine::SkinnedMeshRenderer>();
    skin->sharedMesh = std::make_shared<Engine::Mesh>();
    skin->sharedMesh->vertices = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}};
    auto shader = Engine::Shader::Find("Character/Skin");
    shader->DeclareProperty("_Color");
    skin->SetMaterial(std::make_shared<Engine::Material>(shader));
    auto* trail = model->AddComponent<ZEL::AfterImageEffects>();
    trail->_OpenAfterImage = true;
    // The bake counter is static and shared by all skinned renderers, so the test measures a
    // difference and not an absolute value.
    const int64_t bakesBefore = Engine::SkinnedMeshRenderer::BakeCount();

    Run(0.6);
    EXPECT_EQ(Engine::SkinnedMeshRenderer::BakeCount() - bakesBefore, 3);  // at 0.2, 0.4 and 0.6 s
    ASSERT_FALSE(trail->_AfterImageList.empty());
    // This reference points into the list, so it is used only before the next frame can add or
    // remove ghosts.
    const ZEL::AfterImage& first = trail->_AfterImageList.front();
    EXPECT_EQ(first._Material->renderQueue, 3000);
    EXPECT_TRUE(first._Material->IsKeywordEnabled("_ALPHABLEND_ON"));
    EXPECT_FALSE(first._Material->IsKeywordEnabled("_ALPHATEST_ON"));
    EXPECT_LT(first._Alpha, 1.0f);
    EXPECT_EQ(first._Material->GetColor("_Color").r, 0.0f);  // black ghosts
    EXPECT_EQ(skin->material()->renderQueue, -1);            // the model's own material is untouched

    // Forty frames are 2 s, twice the survival time, so ghosts expire and new ones appear while
    // the limit is checked on each frame.
    for (int frame = 0; frame < 40; ++frame) {
        runtime.Frame();
        const float now = Engine::Time::realtimeSinceStartup();
        for (const ZEL::AfterImage& ghost : trail->_AfterImageList)
            EXPECT_LE(now - ghost._StartTime, 1.0f + 1e-4f);
    }
    // Switching the effect off stops new ghosts, but those already made still live out their time;
    // 1.1 s is enough for the youngest.
    trail->_OpenAfterImage = false;
    Run(1.1);
    EXPECT_TRUE(trail->_AfterImageList.empty());

    GameObject* bare = GameObject::Create("bare");
    auto* none = bare->AddComponent<ZEL::AfterImageEffects>();
    none->_OpenAfterImage = true;
    runtime.Frame();
    EXPECT_FALSE(none->_OpenAfterImage);  // nothing skinned to copy
}

TEST_F(EffectBehavioursTest, ScrollersRotatorsAndSelfDestruction) {
    GameObject* water = GameObject::Create("water");
    auto* renderer = water->AddComponent<Engine::MeshRenderer>();
    renderer->SetMaterial(std::make_shared<Engine::Material>(Engine::Shader::Find("Water")));
    water->AddComponent<WaterFlow>();
    Run(1.0);
    const Engine::Vector2 offset = renderer->material()->mainTextureOffset();
    // The offset follows total engine time, including the frame run in SetUp, so the expectation
    // uses the clock and not the 1.0 s just run.
    EXPECT_NEAR(offset.x, 0.1f * Engine::Time::time(), 1e-5f);
    EXPECT_NEAR(offset.y, -0.1f * Engine::Time::time(), 1e-5f);

    auto* rotator = GameObject::Create("fan")->AddComponent<Rotator>();
    rotator->y = 2.0f;
    // Toggling the component makes it take a step with the new speed: 2 degrees at once, then
    // three frames of 2 degrees each for a total of 8.
    rotator->SetEnabled(false);
    rotator->SetEnabled(true);  // first step at once
    EXPECT_NEAR(rotator->transform()->localEulerAngles().y, 2.0f, 1e-3f);
    runtime.RunFrames(3);
    EXPECT_NEAR(rotator->transform()->localEulerAngles().y, 8.0f, 1e-3f);  // one step per frame at 20 fps
    rotator->SetEnabled(false);
    runtime.RunFrames(3);
    EXPECT_NEAR(rotator->transform()->localEulerAngles().y, 8.0f, 1e-3f);

    const Engine::WeakRef<GameObject> spark = GameObject::Create("spark");
    spark->AddComponent<SelfDestroy>()->timeToDestroy = 0.5f;
    // Eight frames stop at 0.4 s, before the 0.5 s limit; four more reach 0.6 s.
    Run(0.4);
    EXPECT_NE(spark.Get(), nullptr);
    Run(0.2);
    EXPECT_EQ(spark.Get(), nullptr);
}

TEST_F(EffectBehavioursTest, BobbingStaysWithinItsSpreadAndWanderingFollowsTheTerrain) {
    auto* bob = GameObject::Create("leaf")->AddComponent<FloatObject>();
    // The start position is set before the first frame, as the bobbing is measured around it. The
    // checks cover x and y.
    bob->m_StartPosition = {1, 2, 3};
    for (int frame = 0; frame < 100; ++frame) {
        runtime.Frame();
        const Vector3 offset = bob->transform()->localPosition() - Vector3{1, 2, 3};
        EXPECT_LE(std::fabs(offset.x), 0.25f + 1e-5f);
        EXPECT_LE(std::fabs(offset.y), 0.25f + 1e-5f);
    }

    GameObject* ground = GameObject::Create("ground");
    auto* terrain = ground->AddComponent<Engine::Terrain>();
    terrain->size = {10, 4, 10};
    // The height samples are fractions of the terrain's height of 4. The ground climbs from 0 at x
    // 0 to 4 at x 10, a slope of 0.4, so the sheep at x 5 belongs at y 2. It starts at y 0, and
    // the first frame must already lift it.
    terrain->SetHeights(2, 2, {0.0f, 1.0f, 0.0f, 1.0f});  // rises along x to 4
    auto* wanderer = At("sheep", {5, 0, 5})->AddComponent<RandomMoveOnTerrain>();
    wanderer->m_Terrain = terrain;
    for (int frame = 0; frame < 100; ++frame) {
        runtime.Frame();
        const Vector3 at = wanderer->transform()->position();
        EXPECT_GE(at.x, 0.0f);
        EXPECT_LE(at.x, 10.0f);
        EXPECT_NEAR(at.y, at.x * 0.4f, 1e-3f);
    }
}

TEST_F(EffectBehavioursTest, FollowerTracksTheDrawnCentreOrThePositionOfATargetWithoutRenderers) {
    GameObject* target = At("hero", {0, 0, 0});
    GameObject* body = GameObject::Create("body");
    body->transform()->SetParent(target->transform(), false);
    // The bounds are centred at (2, 1, 0), away from the target's own origin, so following the
    // drawn centre and following the position give different results.
    body->AddComponent<Engine::MeshRenderer>()->localBounds = Engine::Bounds({2, 1, 0}, {1, 2, 1});
    GameObject* bare = GameObject::Create("socket");  // no renderer: skipped
    bare->transform()->SetParent(target->transform(), false);
    bare->transform()->SetLocalPosition({50, 0, 0});
    auto* follower = At("ring", {0, 7, 0})->AddComponent<FollowObject>();
    follower->m_Target = target;
    // The first frame measures the offset from the target to the drawn centre; later frames reuse
    // it as the target moves.
    runtime.Frame();
    ExpectNear(follower->m_DifCenter, {2, 1, 0});
    target->transform()->SetPosition({10, 0, 4});
    runtime.Frame();
    // 10 + 2 = 12 on x and 4 + 0 = 4 on z, while y keeps the follower's own 7.
    ExpectNear(follower->transform()->position(), {12, 7, 4});  // y is not followed

    GameObject* plain = At("flag", {3, 0, 3});
    auto* second = At("marker", {0, 0, 0})->AddComponent<FollowObject>();
    // With nothing drawn below the target there is no centre to measure, so the follower goes to
    // the target's position itself.
    second->m_Target = plain;
    runtime.Frame();
    ExpectNear(second->transform()->position(), {3, 0, 3});
}

}  // namespace
