/*
 * Drives the stick through Drag and PointerUp and checks both the axes it reports and the
 * listeners it calls. The key test works on static input state, so it resets that before and after
 * itself.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/input/VirtualJoystick.h"

namespace {

TEST(VirtualJoystickTest, DragsAreShortenedToTheBaseAndReleasesCentreTheKnob) {
    auto* stick = Engine::GameObject::Create("stick")->AddComponent<Engine::VirtualJoystick>();
    std::vector<float> drags;
    int releases = 0;
    stick->SetDragListener([&](float x, float y) { drags.insert(drags.end(), {x, y}); });
    stick->SetPointerUpListener([&] { ++releases; });
    stick->Drag(0.3f, -0.4f);
    EXPECT_FLOAT_EQ(stick->Horizontal(), 0.3f);
    // The drag has length 5, beyond the base's radius of 1, so it is divided by 5 to (0.6, 0.8):
    // the direction stays. The listener receives these shortened values too.
    stick->Drag(3.0f, 4.0f);
    EXPECT_FLOAT_EQ(stick->Horizontal(), 0.6f);
    EXPECT_FLOAT_EQ(stick->Vertical(), 0.8f);
    stick->SetDragListener([](float, float) {});  // replaces the first listener
    stick->Drag(0.1f, 0.0f);
    EXPECT_EQ(drags, (std::vector<float>{0.3f, -0.4f, 0.6f, 0.8f}));
    stick->PointerUp();
    EXPECT_EQ(stick->Horizontal(), 0.0f);
    EXPECT_EQ(stick->Vertical(), 0.0f);
    EXPECT_EQ(releases, 1);
}

TEST(VirtualJoystickTest, SkillKeysAreReadAsReleasedThisFrame) {
    Engine::Input::Reset();
    Engine::Input::SetKey(Engine::KeyCode::Semicolon, false, true);
    EXPECT_TRUE(Engine::Input::GetKeyUp(Engine::KeyCode::Semicolon));
    EXPECT_FALSE(Engine::Input::GetKeyUp(Engine::KeyCode::J));
    Engine::Input::Reset();
}

}  // namespace
