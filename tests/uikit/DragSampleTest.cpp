// The test scenes' drag-and-drop script: the dragged copy of a button lands on a "drop" object under the
// pointer, or is destroyed when it is dropped elsewhere.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/render/Texture.h"
#include "platform/ui/Canvas.h"
#include "uikit/UIDraggableLimit.h"
#include "uikit/UiFixture.h"
#include "uikit/ZUIToggle.h"
#include "uikit/samples/TestScripts.h"

namespace {

// Places a draggable "handle" at (200, 200), the valid target "drop" at (600, 300) and a second
// widget at (900, 600) whose name is not "drop", so both outcomes of a release can be tried with
// one layout.
class DragSampleTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        // The presentation's hit test reads the global UI's event system.
        Engine::GameObject* events = Engine::GameObject::Find("events");
        events->SetName("EventSystem");
        events->transform()->SetParent(Engine::GameObject::Create("GlobalUI")->transform(), false);
        Engine::GameObject* handle = Widget("handle", 200, 200);
        sprite = Engine::Sprite::Whole(
            "handle", std::make_shared<Engine::Texture2D>("handle", 8, 8, std::vector<uint8_t>{}));
        handle->GetComponent<Engine::Image>()->sprite = sprite;
        button = handle->AddComponent<UiKit::UIDragButton>();
        button->m_ContainerUI = canvas->GetComponent<Engine::RectTransform>();
        // The button's own end callback is recorded so the tests can tell that the script works
        // beside it and does not replace it.
        button->OnEndDragCall = [this](float, float) { calls.push_back("own end"); };
        drop = Widget("drop", 600, 300);
        Widget("elsewhere", 900, 600);
        script = Engine::GameObject::Create("script")->AddComponent<UiKit::TestDrag>();
        script->m_Button = button;
        // One frame runs before the first press, so that the script is already attached to the
        // button when a drag begins.
        Frames(1);
    }
    // Presses on the handle, makes a short move of (40, 10) to get the drag going, then jumps to
    // the target. The mouse button stays down, so the caller must finish with MouseUp at the same
    // point.
    void Drag(float toX, float toY) {
        MouseDown(200, 200);
        MouseMove(240, 210);
        MouseMove(toX, toY);
    }

    UiKit::UIDragButton* button = nullptr;
    UiKit::TestDrag* script = nullptr;
    Engine::GameObject* drop = nullptr;
    std::shared_ptr<Engine::Sprite> sprite;
    std::vector<std::string> calls;
};

TEST_F(DragSampleTest, TheDraggedCopyLandsOnTheDropUnderThePointer) {
    Drag(600, 300);
    // The copy is read while the button is still held, because it exists from the drag and not
    // from the drop.
    Engine::GameObject* item = script->m_UI.Get();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->name(), "item");
    EXPECT_EQ(item->layer(), UiKit::TestDrag::kItemLayer);
    EXPECT_EQ(item->GetComponent<UiKit::ZUIImage>()->sprite, sprite);
    const auto* own = item->GetComponent<Engine::Canvas>();
    EXPECT_TRUE(own->overrideSorting);
    EXPECT_EQ(own->sortingOrder, UiKit::TestDrag::kItemOrder);
    EXPECT_EQ(item->transform()->parent(), canvas->transform());
    MouseUp(600, 300);
    Frames(1);
    // The same object must survive the drop: it is moved under the target, not created again
    // there.
    ASSERT_EQ(script->m_UI.Get(), item);
    EXPECT_EQ(calls, (std::vector<std::string>{"own end"}));
    EXPECT_EQ(item->transform()->parent(), drop->transform());
    EXPECT_EQ(item->transform()->localPosition(), Engine::Vector3{});
}

TEST_F(DragSampleTest, ACopyDroppedElsewhereIsDestroyed) {
    Drag(900, 600);
    Engine::GameObject* item = script->m_UI.Get();
    ASSERT_NE(item, nullptr);
    MouseUp(900, 600);
    Frames(1);
    // The script's reference reads null once its object is destroyed, so no stale pointer is left
    // behind.
    EXPECT_EQ(script->m_UI.Get(), nullptr);
    // Without the script the button drags as before.
    Engine::Object::Destroy(script->gameObject());
    Frames(1);
    Drag(600, 300);
    MouseUp(600, 300);
    // One entry comes from the first drop and one from this drag, which ran with the script gone.
    EXPECT_EQ(calls, (std::vector<std::string>{"own end", "own end"}));
}

}  // namespace
