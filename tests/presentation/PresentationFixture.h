#pragma once
/// A headless runtime on a manual clock with small effect and sound tables, and a running battle whose
/// camera controller the test places.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/core/Runtime.h"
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

class PresentationFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    /// Moves real time on.
    void Advance(double seconds) { clock->Advance(seconds); }

    std::shared_ptr<Engine::ManualClock> clock = std::make_shared<Engine::ManualClock>();
    TestSupport::TempDir builtIn;
    TestSupport::TempDir persistent;
    std::unique_ptr<Engine::Runtime> runtime;

private:
    std::string m_PreviousRoot;
};

}  // namespace PresentationTest
