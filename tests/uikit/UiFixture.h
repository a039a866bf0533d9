#pragma once
// A headless window for widget tests: an overlay canvas with a ray caster and an event system, widgets
// placed in screen pixels, and pointer input fed to the frame loop's input step. Real time comes from the
// fixture's own clock, which only the test moves; frame time moves a fixed step per frame times the time
// scale. So a test holds real time still by not advancing the clock, and game time by a time scale of 0.
#include <gtest/gtest.h>

#include <memory>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/time/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/StandInComponents.h"
#include "uikit/UiKitComponents.h"

class UiFixture : public ::testing::Test {
protected:
    static constexpr double kFrame = 0.125;

    void SetUp() override {
        Engine::StandInComponents::Register();
        UiKit::UiKitComponents::Register();
        Engine::Time::SetClock(clock);
        Engine::Input::Reset();
        canvas = Engine::GameObject::Create("canvas");
        canvas->AddComponent<Engine::RectTransform>()->SetSizeDelta({1280, 720});
        canvas->AddComponent<Engine::Canvas>();
        canvas->AddComponent<Engine::GraphicRaycaster>();
        Engine::GameObject::Create("events")->AddComponent<Engine::EventSystem>();
    }
    void TearDown() override {
        Engine::Input::Reset();
        runtime.Shutdown();
    }

    /// An object under `parent` (the canvas by default) centred on (x, y) with a w x h hit image.
    Engine::GameObject* Widget(const char* name, float x, float y, float w = 100, float h = 40,
                               Engine::GameObject* parent = nullptr) {
        Engine::GameObject* object = Engine::GameObject::Create(name);
        object->transform()->SetParent((parent != nullptr ? parent : canvas)->transform(), false);
        auto* rect = object->AddComponent<Engine::RectTransform>();
        rect->SetSizeDelta({w, h});
        object->transform()->SetPosition({x, y, 0});
        object->AddComponent<Engine::Image>();
        return object;
    }

    void Frames(int count) { runtime.RunFrames(count); }
    void AdvanceReal(double seconds) { clock->Advance(seconds); }

    /// One frame with the left button going down at (x, y).
    void MouseDown(float x, float y) {
        Engine::Input::SetMousePosition({x, y, 0});
        Engine::Input::SetMouseButton(0, true, true, false);
        Frames(1);
        Engine::Input::SetMouseButton(0, false, true, false);
    }
    /// One frame with the button held at (x, y).
    void MouseMove(float x, float y) {
        Engine::Input::SetMousePosition({x, y, 0});
        Frames(1);
    }
    /// One frame with the button released at (x, y).
    void MouseUp(float x, float y) {
        Engine::Input::SetMousePosition({x, y, 0});
        Engine::Input::SetMouseButton(0, false, false, true);
        Frames(1);
        Engine::Input::SetMouseButton(0, false, false, false);
    }
    void Click(float x, float y) {
        MouseDown(x, y);
        MouseUp(x, y);
    }

    Engine::Runtime runtime{Engine::RuntimeOptions{true, kFrame}};
    std::shared_ptr<Engine::ManualClock> clock = std::make_shared<Engine::ManualClock>();
    Engine::GameObject* canvas = nullptr;
};
