// Layout, pass-through, depth, drag, gray, model-view and slider components.
#include <cmath>
#include <string>
#include <vector>

#include "framework/res/ShaderManager.h"
#include "platform/core/Application.h"
#include "platform/render/Renderer.h"
#include "uikit/UIDraggableLimit.h"
#include "uikit/UIGray.h"
#include "uikit/UILayout.h"
#include "uikit/UIMarkers.h"
#include "uikit/UIModelView.h"
#include "uikit/UISliderEx.h"
#include "uikit/UiFixture.h"

namespace {

using Engine::GameObject;
using Engine::Vector2;

// Widgets are placed on the fixture's canvas, driven by pointer input or plain frames of 0.125 s,
// and then checked for position, order, material or recorded callbacks. Time-based expectations
// are therefore products of a speed and a number of frames, while button clicks depend on the
// separate clock that tests set by hand. The slider hooks and the canvas lookup are static, so
// teardown clears them before the base fixture takes the scene down.
class ComponentsTest : public UiFixture {
protected:
    void TearDown() override {
        UiKit::UISliderEx::Hooks = {};
        UiKit::CanvasRoot::Reset();
        UiFixture::TearDown();
    }
};

// Three children spread 45 degrees apart about the 90 degree axis, which gives 45, 90 and 135.
// Each lies 165 from the centre: at 45 degrees, 165 x cos 45 = 116.67 on both axes. The child is
// also turned about z by its own angle.
TEST_F(ComponentsTest, CircleLayoutCentresTheFanOnTheStartAxis) {
    GameObject* fan = Widget("fan", 400, 400, 400, 400);
    auto* layout = fan->AddComponent<UiKit::UICircleLayoutGroup>();
    layout->childAlignment = Engine::TextAnchor::MiddleCenter;
    std::vector<Engine::RectTransform*> children;
    for (int i = 0; i < 3; ++i)
        children.push_back(Widget("c", 0, 0, 10, 10, fan)->GetComponent<Engine::RectTransform>());
    Frames(1);
    const Vector2 expected[] = {{116.67f, 116.67f}, {0, 165}, {-116.67f, 116.67f}};
    const float angles[] = {45, 90, 135};
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(children[i]->anchoredPosition().x, expected[i].x, 0.01f) << i;
        EXPECT_NEAR(children[i]->anchoredPosition().y, expected[i].y, 0.01f) << i;
        EXPECT_NEAR(children[i]->transform()->localEulerAngles().z, angles[i], 0.01f) << i;
        // Centre anchors make anchoredPosition an offset from the middle of the fan, which the
        // expected values rely on.
        EXPECT_EQ(children[i]->anchorMin(), Vector2(0.5f, 0.5f));
    }
}

TEST_F(ComponentsTest, DragButtonIgnoresClicksWhileDraggedAndDragMovesTheElement) {
    GameObject* handle = Widget("handle", 200, 200);
    auto* drag = handle->AddComponent<UiKit::UIDragButton>();
    drag->m_ContainerUI = canvas->GetComponent<Engine::RectTransform>();
    GameObject* element = Widget("element", 600, 600, 10, 10);
    // The element is moved over the handle during the drag, so it must not take the pointer hits
    // meant for the handle.
    element->GetComponent<Engine::Image>()->raycastTarget = false;
    drag->SetDragUI(element->GetComponent<Engine::RectTransform>());
    std::vector<std::string> calls;
    drag->OnClickCall = [&] { calls.push_back("click"); };
    drag->OnBeginDragCall = [&](float, float) { calls.push_back("begin"); };
    drag->OnEndDragCall = [&](float, float) { calls.push_back("end"); };
    MouseDown(200, 200);
    // 40 pixels is past the 10-pixel threshold, so this move begins the drag.
    MouseMove(240, 200);
    EXPECT_TRUE(drag->IsDragged());
    // The element was moved onto the handle, then follows the pointer by the offset.
    EXPECT_EQ(element->transform()->position(), Engine::Vector3(200, 200, 0));
    MouseMove(280, 210);
    // The pointer went from (240, 200) to (280, 210), a step of (40, 10), and the element makes
    // the same step from (200, 200).
    EXPECT_EQ(element->transform()->position(), Engine::Vector3(240, 210, 0));
    // A click delivered in the middle of a drag is dropped: calls holds no entry between begin and
    // end. The later click gets through because the end of the drag cleared the dragged state.
    drag->OnPointerClick({});
    MouseUp(280, 210);
    clock->Advance(1);
    Click(200, 200);
    EXPECT_EQ(calls, (std::vector<std::string>{"begin", "end", "click"}));
}

TEST_F(ComponentsTest, SliderStepsClampAndShowTheValueWithoutRaisingEvents) {
    // The component attaches its listeners through these static hooks, so they must be set before
    // Init. Here they simply add the callback to the control's own event.
    UiKit::UISliderEx::Hooks.AddButtonClick = [](Engine::Button* b, std::function<void()> call) {
        b->onClick.AddListener(std::move(call));
    };
    UiKit::UISliderEx::Hooks.AddSliderChanged = [](Engine::Slider* s, std::function<void(float)> call) {
        s->onValueChanged.AddListener(std::move(call));
    };
    UiKit::UISliderEx::Hooks.AddInputFieldChanged = [](Engine::InputField* f,
                                                       std::function<void(std::string)> call) {
        f->onValueChanged.AddListener(std::move(call));
    };
    GameObject* root = Widget("slider", 100, 100);
    auto* ex = root->AddComponent<UiKit::UISliderEx>();
    auto* slider = root->AddComponent<Engine::Slider>();
    auto* input = root->AddComponent<Engine::InputField>();
    auto* plus = Widget("plus", 300, 100)->AddComponent<UiKit::ZUIButton>();
    ex->m_Slider = slider;
    ex->m_Input = input;
    ex->m_AddButton = plus;
    ex->m_MinValue = 5;
    ex->m_MaxValue = 15;
    std::vector<float> changes;
    ex->OnValueChanged = [&](float v) { changes.push_back(v); };
    int sliderEvents = 0;
    // Counts the slider's own events, to show that moving it from code to match a new value raises
    // none.
    slider->onValueChanged.AddListener([&](float) { ++sliderEvents; });
    ex->Init();
    ex->OnSetComponentValue(10);
    // (10 - 5) / (15 - 5) = 0.5: the slider holds the place within the range, the input field the
    // value itself.
    EXPECT_EQ(slider->value(), 0.5f);
    EXPECT_EQ(input->text(), "10");
    struct Case {
        const char* typed;
        int32_t value;
    };
    // 99 and -3 are clamped to the limits 15 and 5. Text that is no number, or empty, keeps the
    // previous value, here 15, and adds nothing to changes.
    for (const Case& c : {Case{"12", 12}, Case{"99", 15}, Case{"abc", 15}, Case{"", 15}, Case{"-3", 5}}) {
        input->SetText(c.typed);
        EXPECT_EQ(ex->CurValue(), c.value) << c.typed;
    }
    ex->OnSetComponentValue(15);
    // The plus button drops clicks in the first 0.1 s of the clock, so time is moved on before the
    // click.
    clock->Set(1);
    Click(300, 100);
    EXPECT_EQ(ex->CurValue(), 15);
    slider->SetValue(0.25f);
    // 5 + 0.25 x 10 = 7.5, and the fraction is dropped.
    EXPECT_EQ(ex->CurValue(), 7);
    // The values set through OnSetComponentValue are shown silently: the first 10 has no entry.
    // The second 15 comes from the plus click, which reports the value even though it is already
    // at the maximum.
    EXPECT_EQ(changes, (std::vector<float>{12, 15, 5, 15, 7}));
    EXPECT_EQ(sliderEvents, 1) << "only the slider's own move";
    // With equal limits the range is 0, so the slider's share cannot be found by division; it is
    // shown as 0.
    ex->m_MaxValue = ex->m_MinValue;
    ex->OnSetComponentValue(5);
    EXPECT_EQ(slider->value(), 0.0f);
}

TEST_F(ComponentsTest, OverlappingPassThroughsHandAClickOnOnceToWhatLiesBelow) {
    // Creation order matters: later siblings lie on top, so passB is hit first, then passA, then
    // the button.
    auto* below = Widget("below", 500, 300)->AddComponent<UiKit::ZUIButton>();
    auto* passA = Widget("passA", 500, 300)->AddComponent<UiKit::UIClickPass>();
    auto* passB = Widget("passB", 500, 300)->AddComponent<UiKit::UIClickPass>();
    int belowClicks = 0, a = 0, b = 0;
    below->onClick.AddListener([&] { ++belowClicks; });
    passA->OnClickCall = [&] { ++a; };
    passB->OnClickCall = [&] { ++b; };
    // Time is moved past the button's cooldown, otherwise the click handed down to it would be
    // dropped.
    clock->Set(1);
    Click(500, 300);
    // B is on top and takes the click, hands it to A and the button; A does not hand it on again.
    EXPECT_EQ(b, 1);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(belowClicks, 1);
}

TEST_F(ComponentsTest, DepthSetsRenderersOrAnOverridingCanvas) {
    GameObject* ui = Widget("ui", 0, 0);
    auto* depth = ui->AddComponent<UiKit::UIDepth>();
    depth->RenderType = UiKit::UIRenderType::UI;
    depth->SetOrder(5);
    // The widget had no canvas of its own added here; SetOrder in UI mode supplies one, and
    // sorting must be overridden for its order to count.
    ASSERT_NE(ui->GetComponent<Engine::Canvas>(), nullptr);
    EXPECT_TRUE(ui->GetComponent<Engine::Canvas>()->overrideSorting);
    EXPECT_EQ(ui->GetComponent<Engine::Canvas>()->sortingOrder, 5);
    GameObject* effect = GameObject::Create("effect");
    GameObject* part = GameObject::Create("part");
    part->transform()->SetParent(effect->transform(), false);
    // The part is inactive on purpose: the order must reach renderers in inactive children too.
    part->SetActive(false);
    auto* renderer = part->AddComponent<Engine::MeshRenderer>();
    // RenderType is left at its default here, which sets the order on the renderers below the
    // object instead of adding a canvas.
    effect->AddComponent<UiKit::UIDepth>()->SetOrder(9);
    EXPECT_EQ(renderer->sortingOrder, 9);
}

TEST_F(ComponentsTest, GrayUsesTheRegisteredGrayShaderAndNeutralLookupsAreNull) {
    auto* image = Widget("icon", 0, 0)->GetComponent<Engine::Image>();
    auto* gray = image->gameObject()->AddComponent<UiKit::UIGray>();
    gray->m_Graphics = image;
    gray->SetGray(true);
    ASSERT_NE(image->material(), nullptr);
    EXPECT_EQ(image->material()->name(), "UIGrayMaterial");
    gray->SetGray(false);
    // The image had no material of its own, so turning gray off takes it back to null.
    EXPECT_EQ(image->material(), nullptr);
    EXPECT_EQ(UiKit::CanvasRoot::UICamera(), nullptr);
    auto* bridge = GameObject::Create("bridge")->AddComponent<UiKit::ComponentBridge>();
    bridge->m_ListComponent.emplace_back(image);
    EXPECT_EQ(bridge->GetControl(0), image);
    // The list has one entry, so 1 is just past its end and -1 before its start; both give null.
    EXPECT_EQ(bridge->GetControl(1), nullptr);
    EXPECT_EQ(bridge->GetControl(-1), nullptr);
    auto* follow = GameObject::Create("follow")->AddComponent<UiKit::UIPositionBy3D>();
    follow->m_FromTransform = GameObject::Create("model")->transform();
    follow->m_SetTransrom = image->transform();
    Frames(1);
    EXPECT_EQ(image->transform()->position(), Engine::Vector3(0, 0, 0)) << "no main camera: nothing";
}

TEST_F(ComponentsTest, RotateModelReturnsLinearlyOverReturnTimeOrAtOnce) {
    // Read from the mouse (not a phone platform); the view takes no ray casts, so no drag events either.
    GameObject* area = Widget("view", 640, 360, 400, 400);
    // With ray casts off, the rotation can come only from polling the mouse.
    area->GetComponent<Engine::Image>()->raycastTarget = false;
    auto* view = area->AddComponent<UiKit::UIRotateModel>();
    Engine::Transform* model = GameObject::Create("model")->transform();
    view->SetRotationObj(model, {0, 0, 0});
    view->speed = 80;
    MouseDown(600, 360);
    MouseMove(500, 360);
    MouseMove(400, 360);
    // 80 x 0.125 x 2 = 20 degrees; the 100 pixels moved in each frame do not enter into the
    // amount.
    const float turned = model->localEulerAngles().y;
    EXPECT_NEAR(turned, 20.0f, 0.01f) << "leftward: positive, 80 degrees/s for two frames of 0.125 s";
    MouseUp(400, 360);
    Frames(8);  // 1 s of the 2 s return
    // Half the return time gives half the angle, about 10 degrees. The release frame itself does
    // not count towards the return.
    EXPECT_NEAR(model->localEulerAngles().y, turned / 2, 0.05f);
    Frames(8);
    EXPECT_NEAR(model->localEulerAngles().y, 0.0f, 0.01f);
    // A return time of 0 must restore the start angle in the next frame, with no division by the
    // time.
    view->return_time = 0;
    MouseDown(600, 360);
    MouseMove(500, 360);
    MouseUp(500, 360);
    Frames(1);
    EXPECT_NEAR(model->localEulerAngles().y, 0.0f, 0.01f);
}

}  // namespace

namespace {

TEST_F(ComponentsTest, PanModelReadsTheFirstTouchOnPhonePlatforms) {
    // The platform is a global setting, so it is reset at the end of the test to keep later tests
    // reading the mouse.
    Engine::Application::SetPlatform(Engine::RuntimePlatform::Android);
    auto* view = GameObject::Create("view")->AddComponent<UiKit::UIPanModel>();
    Engine::Transform* model = GameObject::Create("model")->transform();
    view->SetPanObj(model, {0, 0, 0});
    view->pan_speed = 8;
    Frames(1);
    // One frame runs per phase, so the component sees Began, Moved and Ended in separate updates.
    auto touch = [&](Engine::TouchPhase phase, float x) {
        Engine::Input::SetTouches({Engine::Touch{0, {x, 100}, {}, phase}});
        Frames(1);
    };
    touch(Engine::TouchPhase::Began, 100);
    touch(Engine::TouchPhase::Moved, 150);  // rightward: down by 8 x 0.125
    EXPECT_NEAR(model->localPosition().y, -1.0f, 1e-4f);
    // The mouse is not read on a phone.
    Engine::Input::SetTouches({});
    Engine::Input::SetMousePosition({0, 0, 0});
    Engine::Input::SetMouseButton(0, true, true, false);
    Frames(1);
    Engine::Input::SetMousePosition({500, 0, 0});
    Frames(1);
    EXPECT_NEAR(model->localPosition().y, -1.0f, 1e-4f);
    Engine::Input::SetMouseButton(0, false, false, false);
    // The Ended phase is what starts the return.
    touch(Engine::TouchPhase::Ended, 150);
    Engine::Input::SetTouches({});
    // 16 x 0.125 s = 2 s, enough for the whole return from -1 to 0.
    Frames(16);
    EXPECT_NEAR(model->localPosition().y, 0.0f, 1e-4f) << "back to the default in 2 s";
    Engine::Application::Reset();
}

}  // namespace
