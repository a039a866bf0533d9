/*
 * Supplies the runtime, an object factory and a vector comparison for tests that need a live
 * scene. The runtime is a member and so exists before SetUp, which lets derived fixtures build
 * objects right after calling the base version.
 */
#pragma once
/// A headless runtime around each test; every object is destroyed afterwards.
#include <gtest/gtest.h>

#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Transform.h"

namespace AppTest {

class SceneFixture : public ::testing::Test {
protected:
    void SetUp() override { Engine::Application::Reset(); }
    void TearDown() override {
        // Objects are destroyed while the application settings still stand; only then are those
        // reset.
        runtime.Shutdown();
        Engine::Application::Reset();
    }

    /// A new object, under parent when given.
    static Engine::GameObject* Make(const char* name, Engine::GameObject* parent = nullptr) {
        Engine::GameObject* object = Engine::GameObject::Create(name);
        if (parent != nullptr)
            object->transform()->SetParent(parent->transform(), false);
        return object;
    }

    Engine::Runtime runtime{Engine::RuntimeOptions{true, 1.0 / 60.0}};
};

// Compares each axis separately, so a failure shows which one is off.
inline void ExpectNear(Engine::Vector3 actual, Engine::Vector3 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

}  // namespace AppTest
