/*
 * Checks that a dragged element follows the pointer, reports its drag through callbacks and is
 * held inside a container. The fixture builds the element and the container under one parent, and
 * the tests call the pointer handlers directly, without an event system. Clamping is done by the
 * frame loop, so a test that sets a position must run a frame before it reads the result. Wrong
 * set-ups are recognised by the errors they log.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Transform.h"
#include "platform/ui/RectTransform.h"
#include "uikit/UIDraggableLimit.h"

using Engine::GameObject;
using Engine::RectTransform;
using Engine::Vector2;
using UiKit::UIDraggableLimit;

namespace {

/// A 400 x 300 container and a 100 x 50 element side by side under one overlay parent at the screen origin.
class UIDraggableLimitTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameObject* parent = GameObject::Create("parent");
        parent->AddComponent<RectTransform>()->SetSizeDelta({1000, 1000});
        // The container is a sibling of the element, not its parent. Both anchored positions are
        // then measured in the same space, which the limit calculation needs.
        container = Child(parent, "container", {400, 300});
        GameObject* element = GameObject::Create("element");
        element->transform()->SetParent(parent->transform(), false);
        element->AddComponent<RectTransform>()->SetSizeDelta({100, 50});
        drag = element->AddComponent<UIDraggableLimit>();
        drag->m_ContainerUI = container;
    }
    void TearDown() override { runtime.Shutdown(); }

    static RectTransform* Child(GameObject* parent, const char* name, Vector2 size) {
        GameObject* object = GameObject::Create(name);
        object->transform()->SetParent(parent->transform(), false);
        auto* rect = object->AddComponent<RectTransform>();
        rect->SetSizeDelta(size);
        return rect;
    }
    // The press position equals the current one, so the event itself carries no movement. A drag
    // distance has to come from comparing two events.
    static Engine::PointerEventData At(float x, float y) {
        Engine::PointerEventData data;
        data.position = {x, y};
        data.pressPosition = data.position;
        return data;
    }

    Engine::Runtime runtime{Engine::RuntimeOptions{true, 1.0 / 60.0}};
    RectTransform* container = nullptr;
    UIDraggableLimit* drag = nullptr;
};

TEST_F(UIDraggableLimitTest, DragMovesByThePointerAndCallbacksGetScreenPositions) {
    std::vector<std::string> calls;
    drag->OnBeforeBeginDragCall = [&] { calls.push_back("before"); };
    drag->OnBeginDragCall = [&](float x, float y) {
        calls.push_back("begin " + std::to_string(int(x)) + "," + std::to_string(int(y)));
    };
    drag->OnDraggingCall = [&](float x, float y) {
        calls.push_back("drag " + std::to_string(int(x)) + "," + std::to_string(int(y)));
    };
    drag->OnEndDragCall = [&](float x, float y) {
        calls.push_back("end " + std::to_string(int(x)) + "," + std::to_string(int(y)));
    };
    // One frame runs before the pointer events, so the component has been through the loop once.
    runtime.Frame();
    drag->OnBeginDrag(At(10, 10));
    drag->OnDrag(At(40, 30));
    // The pointer went from (10, 10) to (40, 30), and the element moves by that difference, not to
    // the pointer.
    EXPECT_EQ(drag->DragUI()->anchoredPosition(), (Vector2{30, 20}));
    drag->OnEndDrag(At(40, 30));
    // The call without arguments comes before the begin call, and each position is the pointer's,
    // not the element's.
    EXPECT_EQ(calls, (std::vector<std::string>{"before", "begin 10,10", "drag 40,30", "end 40,30"}));
}

TEST_F(UIDraggableLimitTest, EveryFrameKeepsTheElementInsideTheContainer) {
    runtime.Frame();
    drag->DragUI()->SetAnchoredPosition({500, -10});
    runtime.Frame();
    // Half the difference in size is the furthest the centre may go: (400 - 100) / 2 = 150 across
    // and (300 - 50) / 2 = 125 up or down. Each axis is limited by itself, so y = -10 stays.
    EXPECT_EQ(drag->DragUI()->anchoredPosition(), (Vector2{150, -10}));
    drag->DragUI()->SetAnchoredPosition({-300, -300});
    runtime.Frame();
    EXPECT_EQ(drag->DragUI()->anchoredPosition(), (Vector2{-150, -125}));
}

TEST_F(UIDraggableLimitTest, UnsetCallbacksAreSkipped) {
    runtime.Frame();
    drag->OnBeginDrag(At(1, 1));
    drag->OnDrag(At(2, 2));
    drag->OnEndDrag(At(2, 2));
    EXPECT_EQ(drag->DragUI()->anchoredPosition(), (Vector2{1, 1}));
}

TEST_F(UIDraggableLimitTest, ContainerErrors) {
    // Created before the two faulty objects, so an error is caught whether it is logged on adding
    // the component or in the frame.
    Engine::LogCapture capture;
    GameObject* lone = GameObject::Create("lone");
    lone->AddComponent<RectTransform>();
    lone->AddComponent<UIDraggableLimit>();
    GameObject* other = GameObject::Create("other");
    other->AddComponent<RectTransform>();
    // This element has no parent while the container has one, which is the second error; "lone"
    // has no container at all, which is the first.
    other->AddComponent<UIDraggableLimit>()->m_ContainerUI = container;
    runtime.Frame();
    EXPECT_TRUE(capture.Contains(Engine::LogLevel::Error, "必须要有容器m_ContainerUI"));
    EXPECT_TRUE(capture.Contains(Engine::LogLevel::Error,
                                 "拖动对象和容器对象的父节点必须相同,否则计算结果有可能不准确"));
}

}  // namespace
