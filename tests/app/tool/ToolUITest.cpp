/*
 * Tests how Tool finds the UI elements under a screen point and how it caches the event system and
 * canvas scaler. The fixture builds a GlobalUI tree with an event system and an 800 by 600 canvas
 * holding two overlapping images. Hit tests choose points inside one image, both or neither. The
 * caches and the mouse position are static, so each test has to leave them cleared.
 */
#include <gtest/gtest.h>

#include "app/tool/SceneFixture.h"
#include "app/tool/Tool.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

using Engine::GameObject;
using GameDll::Tool;

namespace {

class ToolUI : public AppTest::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        GameObject* root = Make("GlobalUI");
        Make("EventSystem", root)->AddComponent<Engine::EventSystem>();
        canvas = Make("GlobalCanvas", root);
        canvas->AddComponent<Engine::Canvas>();
        canvas->AddComponent<Engine::CanvasScaler>();
        canvas->AddComponent<Engine::GraphicRaycaster>();
        canvas->AddComponent<Engine::RectTransform>()->SetSizeDelta({800, 600});
        // Centred at (400, 300), the canvas covers the screen from (0, 0) to (800, 600), so
        // positions given to Image are screen pixels.
        canvas->transform()->SetPosition({400, 300, 0});
        button = Image("button", {100, 100}, {50, 40});
        // Cover spans x 100 to 120 and y 90 to 110, wholly inside the button's 75 to 125 and 80 to
        // 120. It is created later, so it lies on top.
        cover = Image("cover", {110, 100}, {20, 20});
    }
    void TearDown() override {
        Engine::Input::Reset();
        // The caches are static and would otherwise outlive the scene objects they refer to, so
        // the next test would start with them filled.
        Tool::s_EventSystem = {};
        Tool::s_CanvasScaler = {};
        SceneFixture::TearDown();
    }

    GameObject* Image(const char* name, Engine::Vector2 screen, Engine::Vector2 size) {
        GameObject* object = Make(name, canvas);
        auto* rect = object->AddComponent<Engine::RectTransform>();
        rect->SetSizeDelta(size);
        object->transform()->SetPosition({screen.x, screen.y, 0});
        object->AddComponent<Engine::Image>();
        return object;
    }

    GameObject* canvas = nullptr;
    GameObject* button = nullptr;
    GameObject* cover = nullptr;
};

TEST_F(ToolUI, HitsListTopMostFirst) {
    const auto results = Tool::GetPointerOverUIGameObjects({110, 100});
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[0].gameObject, cover);
    EXPECT_EQ(results[1].gameObject, button);
    // x = 90 is on the button but left of the cover, so only the button is reported.
    EXPECT_TRUE(Tool::IsPointerOverGameObject(90, 100, button));
    EXPECT_FALSE(Tool::IsPointerOverGameObject(90, 100, cover));
    EXPECT_FALSE(Tool::IsPointerOverGameObject(Engine::Vector2{500, 500}));
}

TEST_F(ToolUI, IsHitUIIgnoresTheMask) {
    // A mask of 0 still hits and -1 does not turn a miss into a hit, so only the position decides.
    // The z of 7 has no effect either.
    for (int mask : {0, 32, -1, 1 << 9}) {
        EXPECT_TRUE(Tool::IsHitUI({100, 100, 7}, mask));
        EXPECT_FALSE(Tool::IsHitUI({700, 500, 0}, mask));
    }
}

TEST_F(ToolUI, MousePositionFormAndTheCanvasOnlyForm) {
    Engine::Input::SetMousePosition({100, 100, 0});
    EXPECT_TRUE(Tool::IsPointerOverGameObject());
    Engine::Input::SetMousePosition({700, 500, 0});
    EXPECT_FALSE(Tool::IsPointerOverGameObject());
    // This overload is a member function and needs an object, unlike the static forms. A null
    // canvas gives false.
    const Tool tool;
    EXPECT_TRUE(tool.IsPointerOverGameObject(canvas->GetComponent<Engine::Canvas>(), {100, 100}));
    EXPECT_FALSE(tool.IsPointerOverGameObject(nullptr, {100, 100}));
}

TEST_F(ToolUI, NonTargetsAndInactiveObjectsAreNotHit) {
    // The point lies on both images, and each is ruled out by a different rule: one is no ray cast
    // target, the other is inactive.
    cover->GetComponent<Engine::Image>()->raycastTarget = false;
    button->SetActive(false);
    EXPECT_TRUE(Tool::GetPointerOverUIGameObjects({110, 100}).empty());
}

TEST_F(ToolUI, CachesAreFoundAgainAfterTheirObjectIsDestroyed) {
    Engine::EventSystem* first = Tool::GetEventSystem();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Tool::GetEventSystem(), first);
    EXPECT_NE(Tool::GetCanvasScaler(), nullptr);
    // Immediate destruction matters, since the next line expects the cached entry to be gone
    // already.
    Engine::Object::DestroyImmediate(first->gameObject());
    EXPECT_EQ(Tool::GetEventSystem(), nullptr);
    // The button is still at this point, but without an event system nothing can be hit.
    EXPECT_FALSE(Tool::IsHitUI({100, 100, 0}));
    auto* second =
        Make("EventSystem", Tool::GetGameObject(nullptr, "GlobalUI"))->AddComponent<Engine::EventSystem>();
    // The earlier null result was not remembered, so the replacement is found without clearing the
    // cache by hand.
    EXPECT_EQ(Tool::GetEventSystem(), second);
}

}  // namespace
