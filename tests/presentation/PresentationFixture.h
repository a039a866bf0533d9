#pragma once
/// A headless runtime on a manual clock with small effect and sound tables whose templates are bundles of
/// the main tree (started through ZEL::Res), and a running battle whose camera controller the test places.
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>

#include "framework/res/BundleTreeFixture.h"
#include "platform/render/Camera.h"
#include "platform/time/Time.h"
#include "presentation/ICamera.h"
#include "space/entity/IBattle.h"
#include "space/registry/ObjectManager.h"
#include "support/TempDir.h"

namespace PresentationTest {

/// A camera controller with set answers.
class FakeCamera : public BattleDll::ICamera {
public:
    Engine::Camera* GetCurrentCamera() override { return camera; }
    Engine::Vector3 GetViewPosition() override { return viewPosition; }
    float GetHigh() override { return high; }

    Engine::Camera* camera = nullptr;
    Engine::Vector3 viewPosition;
    float high = 0.0f;
};

/// A battle with a registry and a camera controller; installs itself and a fresh event hub while it lives.
class FakeBattle : public BattleDll::IBattle {
public:
    FakeBattle();
    ~FakeBattle() override;
    BattleDll::GridManager* GetGridManager() override { return nullptr; }
    BattleDll::ObjectManager* GetObjectManager() override { return &registry; }
    std::int32_t GetBattleTime() const override { return 0; }
    BattleDll::ICamera* GetCameraManager() override { return &cameraManager; }

    BattleDll::ObjectManager registry;
    FakeCamera cameraManager;
};

/// Effect templates: "effect/hit_slash.jpg" (a bare object), "effect/spark.jpg" (one child) and
/// "effect/flash.jpg"; row 16 "effect/seat_well.jpg" (a child "chain" with a line renderer and a chain
/// lightning); sound templates "sound/click.jpg", "sound/theme_a.jpg" and "sound/theme_b.jpg", each
/// an object with an audio source without clip length (rows 1 to 4), "sound/blip.jpg" with a 0.5 s clip (row
/// 5), the web sound template and the mixer "audio_mixer/main_mixer.jpg" (music -20 dB, interface -10 dB,
/// world sounds 0 dB); the model "model/hero.jpg" with an agent; "model/knight.jpg" with an
/// agent, a collider and a fire slot one unit up; the particle effects "effect/fizz.jpg" (system on a child)
/// and "effect/burst.jpg" (with a rotation reset hook on its child "spin"); the bullet "effect/bolt.jpg" with
/// a projectile mover and its hit and flash effects. "GameMain" exists (as the main game object), holds the
/// main tree's loader and the effect root "GameMain/RenderEff".
class PresentationFixture : public ResTest::BundleTreeFixture {
protected:
    void SetUp() override;
    void TearDown() override;
    /// Moves real time on.
    void Advance(double seconds) { clock->Advance(seconds); }
    /// Runs frames until the condition holds; fails the test when it never does.
    void Await(const std::function<bool()>& condition) { ASSERT_TRUE(RunUntil(condition, 60)); }

    /// Gives each sound one loaded, stopped source, so later plays start at once; then forgets what played.
    void WarmSounds(std::initializer_list<int32_t> ids);

    std::shared_ptr<Engine::ManualClock> clock = std::make_shared<Engine::ManualClock>();
    TestSupport::TempDir builtIn;
    Engine::GameObject* gameMain = nullptr;
    /// "GameMain/RenderEff"; the effect pool takes it as its root once a test calls its Init.
    Engine::GameObject* effectRoot = nullptr;

private:
    /// The outfit bundles: "model/skeleton.jpg" and "fashion/head.jpg", "chest", "hand", "feet".
    void AddOutfitBundles();
    std::string m_PreviousRoot;
};

}  // namespace PresentationTest
