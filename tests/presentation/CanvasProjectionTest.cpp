// World points onto a canvas layer through the world and UI cameras: the kept reading agrees with the
// toolbox's conversions, is read again after any change that moves its answer, and gives way to a
// conversion the module has replaced, for head bars and floating numbers alike.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string_view>
#include <vector>

#include "app/hotfix/HotFixSlot.h"
#include "app/tool/Tool.h"
#include "app/tool/TransformTool.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraViewport.h"
#include "platform/time/Time.h"
#include "platform/ui/RectTransform.h"
#include "presentation/CanvasProjection.h"
#include "presentation/HudComponents.h"

using Engine::GameObject;
using Engine::Vector2;
using Engine::Vector3;
using GameDll::CanvasProjection;
using GameDll::Tool;

namespace {

/// In view of the world camera, off to its sides, and behind it.
const Vector3 kPoints[] = {{0, 0, 0}, {5, 1, 8}, {-4, 2, 20}, {-60, 0, 3}, {3, 12, -30}};

bool Close(float a, float b) {
    return std::fabs(a - b) <= 1e-4f * std::max(1.0f, std::fabs(b));
}

// Builds the scene anew for each test: a world camera hanging from a rig, a separate UI camera,
// and a layer inside a scaled, turned canvas. The nesting lets a test move the camera or the layer
// through its parent while the child's local values stay untouched, a change that a kept reading
// could miss.
class CanvasProjectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Application::Reset();
        // The tests run no further frames themselves, so each change they make falls inside this
        // one frame, and a reading renewed merely once per frame would be caught stale.
        runtime.Frame();
        rig = GameObject::Create("rig")->transform();
        rig->SetPosition({3, 12, -9});
        rig->SetLocalEulerAngles({40, 15, 0});
        eye = GameObject::Create("eye")->transform();
        eye->SetParent(rig, false);
        eye->SetLocalPosition({0, 1, -2});
        world = eye->gameObject()->AddComponent<Engine::Camera>();
        ui = GameObject::Create("ui camera")->AddComponent<Engine::Camera>();
        ui->transform()->SetPosition({1, -2, -50});
        canvas = GameObject::Create("canvas")->transform();
        canvas->gameObject()->AddComponent<Engine::RectTransform>();
        // At this scale one world unit spans 100 canvas units, so the layer's local offset of (20,
        // -10) below amounts to (0.2, -0.1) world units before the canvas's turn.
        canvas->SetLocalScale({0.01f, 0.01f, 0.01f});
        canvas->SetLocalEulerAngles({0, 0, 5});
        GameObject* layerObject = GameObject::Create("layer");
        layerObject->transform()->SetParent(canvas, false);
        layer = layerObject->AddComponent<Engine::RectTransform>();
        layer->transform()->SetLocalPosition({20, -10, 0});
    }
    void TearDown() override {
        runtime.Shutdown();
        Engine::Application::Reset();
    }

    /// The projection agrees with the toolbox at every point: screen, viewport and canvas.
    void ExpectAgrees(const CanvasProjection& projection, const Engine::Camera* uiCamera) const {
        // uiCamera has to be the one the projection was last aimed with, null included: the
        // toolbox is asked with it, while the projection uses what Aim was given. A mismatch does
        // not stop the loop, so the remaining points are still reported.
        for (const Vector3 point : kPoints) {
            const Vector3 screen = world->WorldToScreenPoint(point);
            const Vector3 projected = projection.WorldToScreen(point);
            EXPECT_TRUE(Close(projected.x, screen.x) && Close(projected.y, screen.y) &&
                        Close(projected.z, screen.z))
                << point.x << "," << point.y << "," << point.z;
            const Vector3 viewport = Engine::WorldToViewportPoint(*world, point);
            EXPECT_TRUE(Close(projection.WorldToViewport(point).x, viewport.x) &&
                        Close(projection.WorldToViewport(point).y, viewport.y));
            const Vector2 expected = Tool::WorldToCanvasPoint(layer, point, world, uiCamera);
            const Vector2 onCanvas = projection.ScreenToCanvas({projected.x, projected.y});
            EXPECT_TRUE(Close(onCanvas.x, expected.x) && Close(onCanvas.y, expected.y))
                << point.x << "," << point.y << "," << point.z << ": " << onCanvas.x << "," << onCanvas.y
                << " for " << expected.x << "," << expected.y;
        }
    }
    // Asks afresh on each call and through the UI camera. Two results differ as soon as one of the
    // points moves, which is how the test of changes proves that a case has any effect.
    std::vector<Vector2> Toolbox() const {
        std::vector<Vector2> answers;
        for (const Vector3 point : kPoints)
            answers.push_back(Tool::WorldToCanvasPoint(layer, point, world, ui));
        return answers;
    }

    Engine::Runtime runtime{Engine::RuntimeOptions{true, 0.05}};
    Engine::Transform* rig = nullptr;
    Engine::Transform* eye = nullptr;
    Engine::Camera* world = nullptr;
    Engine::Camera* ui = nullptr;
    Engine::Transform* canvas = nullptr;
    Engine::RectTransform* layer = nullptr;
};

// A new projection per case holds nothing from the case before, so this tests the conversion and
// not the keeping. The camera's settings do add up: the orthographic case still carries the turn
// of (4, -6, 2) from the perspective case before it.
TEST_F(CanvasProjectionTest, AgreesWithTheToolboxThroughEveryKindOfUICamera) {
    struct Case {
        const char* name;
        std::function<void(Engine::Camera&)> set;
        bool withUICamera;
    };
    const Case cases[] = {
        {"perspective", [](Engine::Camera&) {}, true},
        {"perspective, turned and narrow",
         [](Engine::Camera& camera) {
             camera.transform()->SetLocalEulerAngles({4, -6, 2});
             camera.fieldOfView = 30.0f;
         },
         true},
        {"orthographic",
         [](Engine::Camera& camera) {
             camera.orthographic = true;
             camera.orthographicSize = 7.0f;
         },
         true},
        {"none", [](Engine::Camera&) {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.set(*ui);
        CanvasProjection projection;
        projection.Aim(*world, c.withUICamera ? ui : nullptr, *layer);
        ExpectAgrees(projection, c.withUICamera ? ui : nullptr);
    }
}

// One projection lives through all the cases, so each Aim after a change starts from a reading
// that was right a moment ago. Changes are not undone and their order matters: the orthographic
// size grows after the switch to orthographic, the mode it belongs to, and the layer leaves its
// canvas last, after the cases that scale and turn that canvas.
TEST_F(CanvasProjectionTest, ReadsAgainAfterAnyChangeThatMovesItsAnswer) {
    // Has neither the scale nor the turn of the first canvas, so the layer's place in the world
    // changes on reparenting although its local position is kept.
    GameObject* otherCanvas = GameObject::Create("other canvas");
    otherCanvas->transform()->SetPosition({0, 0, 4});
    struct Case {
        const char* name;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"the rig moves",
         [&] {
             rig->SetPosition({4, 12, -9});
         }},
        {"the eye turns",
         [&] {
             eye->SetLocalEulerAngles({0, 3, 0});
         }},
        {"the world camera narrows", [&] { world->fieldOfView = 40.0f; }},
        {"the world screen shrinks", [&] { world->SetPixelSize(800, 600); }},
        {"the display's resolution changes",
         [&] {
             Engine::Application::SetCurrentResolution({1280, 1024});
         }},
        {"the UI camera moves",
         [&] {
             ui->transform()->SetPosition({1, 2, -40});
         }},
        {"the UI camera turns orthographic", [&] { ui->orthographic = true; }},
        {"the UI camera's view grows", [&] { ui->orthographicSize = 9.0f; }},
        {"the canvas scales",
         [&] {
             canvas->SetLocalScale({0.02f, 0.02f, 0.02f});
         }},
        {"the canvas turns",
         [&] {
             canvas->SetLocalEulerAngles({0, 10, 5});
         }},
        {"the layer moves",
         [&] {
             layer->transform()->SetLocalPosition({0, 5, 0});
         }},
        {"the layer changes parent", [&] { layer->transform()->SetParent(otherCanvas->transform(), false); }},
    };
    CanvasProjection projection;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts a current reading in place before the change. Without it the second Aim could be
        // right merely because there was nothing old to hold on to.
        projection.Aim(*world, ui, *layer);
        const std::vector<Vector2> before = Toolbox();
        c.change();
        ASSERT_NE(Toolbox(), before) << "a change the answer does not see tests nothing";
        projection.Aim(*world, ui, *layer);
        ExpectAgrees(projection, ui);
    }
    // The UI camera gone and back.
    projection.Aim(*world, nullptr, *layer);
    // By now the UI camera is orthographic and the layer hangs under the other canvas, so losing
    // and regaining the camera is checked on that state.
    ExpectAgrees(projection, nullptr);
    projection.Aim(*world, ui, *layer);
    ExpectAgrees(projection, ui);
}

// Two bars share a target, a layer and both cameras, and each shows its point in its own
// anchoredPosition. Follow is called by hand, so the test decides when a bar looks at the scene.
TEST_F(CanvasProjectionTest, ABarStandingStillKeepsItsPointUntilAnythingItStandsOnMoves) {
    const auto makeBar = [&](const char* name, Engine::Transform* target) {
        GameObject* object = GameObject::Create(name);
        object->transform()->SetParent(layer->transform(), false);
        auto* rect = object->AddComponent<Engine::RectTransform>();
        auto* bar = object->AddComponent<ZEL::HpBar>();
        bar->target = target;
        bar->m_WorldCamera = world;
        bar->m_UICamera = ui;
        bar->offsetPos = {0, 1, 0};
        return std::pair{bar, rect};
    };
    Engine::Transform* unit = GameObject::Create("unit")->transform();
    unit->SetPosition({1, 0, 2});
    // Named apart rather than bound in one declaration: the lambdas below capture them.
    const auto first = makeBar("bar", unit);
    ZEL::HpBar* const bar = first.first;
    const Engine::RectTransform* const rect = first.second;
    const auto other = makeBar("second bar", unit);
    ZEL::HpBar* const second = other.first;
    const Engine::RectTransform* const secondRect = other.second;
    // Reads the first bar's offset yet also serves as reference for the second, which holds while
    // both offsets are equal; the offset case below therefore writes both. At the start the unit
    // at (1, 0, 2) plus (0, 1, 0) gives the point (1, 1, 2).
    const auto toolbox = [&] {
        return Tool::WorldToCanvasPoint(layer, unit->position() + bar->offsetPos, world, ui);
    };
    const auto expectAgrees = [&](const Engine::RectTransform* shown) {
        const Vector2 expected = toolbox();
        const Vector2 point = shown->anchoredPosition();
        EXPECT_TRUE(Close(point.x, expected.x) && Close(point.y, expected.y))
            << point.x << "," << point.y << " for " << expected.x << "," << expected.y;
    };
    struct Case {
        const char* name;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"the unit moves",
         [&] {
             unit->SetPosition({2, 0, 3});
         }},
        {"the offset grows",
         [&] {
             bar->offsetPos = second->offsetPos = {0, 2, 0};
         }},
        {"the rig turns",
         [&] {
             rig->SetLocalEulerAngles({38, 15, 0});
         }},
        {"the world camera narrows", [&] { world->fieldOfView = 45.0f; }},
        {"the UI camera moves",
         [&] {
             ui->transform()->SetPosition({1, 0, -45});
         }},
        {"the layer moves",
         [&] {
             layer->transform()->SetLocalPosition({30, -10, 0});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first call catches up with the scene and the second finds nothing changed; the check
        // after them shows that a repeated call leaves the right point in place.
        bar->Follow();
        bar->Follow();  // standing still
        expectAgrees(rect);
        const Vector2 before = toolbox();
        c.change();
        ASSERT_NE(toolbox(), before) << "a change the answer does not see tests nothing";
        bar->Follow();
        expectAgrees(rect);
    }
    // A camera moved between two bars of one frame is seen by the second, and by the first next time.
    bar->Follow();
    // Both bars are up to date before the eye moves. No frame passes after that, so the second bar
    // has to notice the camera within the same frame, and the first catches up on its own next
    // Follow.
    second->Follow();
    eye->SetLocalPosition({0, 2, -3});
    second->Follow();
    expectAgrees(secondRect);
    bar->Follow();
    expectAgrees(rect);
}

// While a replacement sits in a toolbox slot, bars and numbers must give up the projection for it,
// and return once it is cleared. The slots are filled one at a time, so each is shown to be enough
// by itself.
TEST_F(CanvasProjectionTest, BarsAndNumbersGoThroughAConversionTheModuleReplaced) {
    // The order counts: the direct checks at the end take entry 2, ScreenPointToCanvas, for the
    // bar and entry 0, WorldToCanvasPoint, for the number.
    const std::string_view slots[] = {
        HotFix::SlotOf<Tool, decltype(&Tool::WorldToCanvasPoint), "WorldToCanvasPoint">().Name(),
        HotFix::SlotOf<Tool, decltype(&Tool::WorldToScreenPoint), "WorldToScreenPoint">().Name(),
        HotFix::SlotOf<Tool, decltype(&Tool::ScreenPointToCanvas), "ScreenPointToCanvas">().Name(),
        HotFix::SlotOf<ZEL::TransformTool, decltype(&ZEL::TransformTool::WorldToScreenPoint),
                       "WorldToScreenPoint">()
            .Name(),
    };
    GameObject* barObject = GameObject::Create("bar");
    barObject->transform()->SetParent(layer->transform(), false);
    auto* barRect = barObject->AddComponent<Engine::RectTransform>();
    auto* bar = barObject->AddComponent<ZEL::HpBar>();
    bar->target = GameObject::Create("unit")->transform();
    bar->m_WorldCamera = world;
    bar->m_UICamera = ui;
    bar->offsetPos = {0, 1, 0};
    GameObject* numberObject = GameObject::Create("number");
    numberObject->transform()->SetParent(layer->transform(), false);
    auto* numberRect = numberObject->AddComponent<Engine::RectTransform>();
    auto* number = numberObject->AddComponent<ZEL::HpText>();
    number->m_Trans = numberRect;
    number->m_Parent = layer;
    number->m_WorldCamera = world;
    number->m_UICamera = ui;
    number->m_State = ZEL::HpText::State::Playing;
    // Started at the present moment with a total of 10, the tween is still at its beginning
    // whenever show() steps it. No frame runs between the calls, so their positions can be
    // compared with each other.
    number->m_StartTime = Engine::Time::realtimeSinceStartup();
    number->m_TweenTimeTotal = 10.0f;
    const auto show = [&] {
        bar->Follow();
        number->Step();
        return std::vector<Vector2>{barRect->anchoredPosition(), numberRect->anchoredPosition()};
    };
    const std::vector<Vector2> projected = show();
    EXPECT_TRUE(Close(projected[0].x, Tool::WorldToCanvasPoint(layer, {0, 1, 0}, world, ui).x));
    EXPECT_TRUE(Close(projected[1].y, Tool::WorldToCanvasPoint(layer, {}, world, ui).y));
    EXPECT_FALSE(CanvasProjection::ToolboxPatched());
    // Each replacement answers with nothing, which reads as the zero point.
    const auto nothing = [](const Variant&, const VariantArray&) { return Variant(); };
    for (const std::string_view slot : slots) {
        SCOPED_TRACE(slot);
        ASSERT_TRUE(HotFix::SlotRegistry::Set(slot, nothing));
        EXPECT_TRUE(CanvasProjection::ToolboxPatched());
        const std::vector<Vector2> patched = show();
        // Both points are compared as one list, so a slot that moves just the bar or just the
        // number still counts as noticed.
        EXPECT_NE(patched, projected);
        HotFix::SlotRegistry::Clear(slot);
        // The points on show still come from the replacement here, so both components have to
        // compute theirs again to match.
        EXPECT_EQ(show(), projected);
    }
    // The one the bars call directly, and the one the numbers call, give exactly their answer.
    ASSERT_TRUE(HotFix::SlotRegistry::Set(slots[2], nothing));
    // Zero means the replacement's answer reaches anchoredPosition as it is, with nothing added
    // after the conversion.
    EXPECT_EQ(show()[0], Vector2::zero());
    HotFix::SlotRegistry::Clear(slots[2]);
    ASSERT_TRUE(HotFix::SlotRegistry::Set(slots[0], nothing));
    EXPECT_EQ(show()[1], Vector2::zero());
    // TearDown makes no call to the registry, so the test empties the slot it filled.
    HotFix::SlotRegistry::Clear(slots[0]);
}

}  // namespace
