/*
 * Feeds scripted touches and mouse states to the input controller and compares the callbacks it
 * raises, written as short texts, with the expected sequence. A touch test calls Frame once per
 * frame, which sets the touches and then updates the controller; the mouse test calls DesktopInput
 * directly. Where a press begins decides what follows, so x positions below and above 200 are
 * chosen to start or end a touch on the panel or on empty screen.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/tool/InputController.h"
#include "app/tool/SceneFixture.h"
#include "app/tool/Tool.h"
#include "platform/input/ApplicationFocus.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

using Engine::Input;
using Engine::Touch;
using Engine::TouchPhase;
using Engine::Vector2;

namespace {

/// UI covers the screen left of x = 200.
class InputControllerTest : public AppTest::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        Engine::GameObject* root = Make("GlobalUI");
        Make("EventSystem", root)->AddComponent<Engine::EventSystem>();
        Engine::GameObject* canvas = Make("GlobalCanvas", root);
        canvas->AddComponent<Engine::Canvas>();
        canvas->AddComponent<Engine::GraphicRaycaster>();
        Engine::GameObject* panel = Make("panel", canvas);
        // 200 wide and centred on x = 100, the panel spans 0 to 200.
        panel->AddComponent<Engine::RectTransform>()->SetSizeDelta({200, 2000});
        panel->transform()->SetPosition({100, 0, 0});
        // The raycaster needs a graphic to hit; a bare rectangle would not count as UI.
        panel->AddComponent<Engine::Image>();

        // Each callback becomes one text in the shared list, so a single comparison checks kind,
        // value and order together.
        controller.InputNoneCall.Add([this] { events.push_back("none"); });
        controller.InputMouseDownCall.Add([this](Vector2 p) { events.push_back("down " + Text(p)); });
        controller.InputStatinaryCall.Add([this](Vector2 p) { events.push_back("still " + Text(p)); });
        controller.InputMoveCall.Add([this](Vector2 p) { events.push_back("pan " + Text(p)); });
        controller.InputMouseUpCall.Add([this](Vector2 p) { events.push_back("up " + Text(p)); });
        controller.InputZoomCall.Add([this](float step) { events.push_back("zoom " + Number(step)); });
        controller.Init();
    }
    void TearDown() override {
        controller.Destroy();
        Input::Reset();
        // This static outlives the scene, so it is emptied before the scene's objects are
        // destroyed.
        GameDll::Tool::s_EventSystem = {};
        SceneFixture::TearDown();
    }

    // std::to_string writes six decimals, so trailing zeros are cut and then a bare point:
    // 0.500000 becomes 0.5, and 400.000000 becomes 400. and then 400.
    static std::string Number(float value) {
        std::string text = std::to_string(value);
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.')
            text.pop_back();
        return text;
    }
    static std::string Text(Vector2 p) { return Number(p.x) + "," + Number(p.y); }

    void Frame(std::vector<Touch> touches) {
        Input::SetTouches(std::move(touches));
        controller.Update();
    }

    GameDll::InputController controller;
    std::vector<std::string> events;
};

using Events = std::vector<std::string>;

TEST_F(InputControllerTest, NoTouchRaisesTheNoneCallback) {
    Frame({});
    EXPECT_EQ(events, Events{"none"});
    EXPECT_TRUE(Input::multiTouchEnabled);
}

// The press itself is still reported. Having begun on the panel, it mutes pan and still for the
// whole touch, and a release at x = 60 is over the panel too, so no up follows.
TEST_F(InputControllerTest, PressOnUiSuppressesPanAndAReleaseOverUi) {
    Frame({{0, {50, 50}, {}, TouchPhase::Began}});
    Frame({{0, {60, 50}, {10, 0}, TouchPhase::Moved}});
    Frame({{0, {60, 50}, {}, TouchPhase::Stationary}});
    Frame({{0, {60, 50}, {}, TouchPhase::Ended}});
    EXPECT_EQ(events, Events{"down 50,50"});
}

// The finger has left the panel by the second frame, but no pan is raised because the press began
// on it. The release at x = 400 is off the panel and does raise up.
TEST_F(InputControllerTest, PressOnUiReleasedElsewhereRaisesUp) {
    Frame({{0, {150, 50}, {}, TouchPhase::Began}});
    Frame({{0, {400, 50}, {250, 0}, TouchPhase::Moved}});
    Frame({{0, {400, 50}, {}, TouchPhase::Ended}});
    EXPECT_EQ(events, (Events{"down 150,50", "up 400,50"}));
}

TEST_F(InputControllerTest, DragFromEmptyScreenReleasedOverUiRaisesUp) {
    Frame({{0, {400, 50}, {}, TouchPhase::Began}});
    Frame({{0, {410, 50}, {10, 0}, TouchPhase::Moved}});
    Frame({{0, {410, 50}, {}, TouchPhase::Stationary}});
    Frame({{0, {100, 50}, {}, TouchPhase::Ended}});
    // The touch delta of 10 arrives as a pan of 0.5, one twentieth. The release at x = 100 is over
    // the panel but still raises up, since the press began on empty screen.
    EXPECT_EQ(events, (Events{"down 400,50", "pan 0.5,0", "still 410,50", "up 100,50"}));
}

// The cancelled frame adds no event and does not end the press, so the Ended frame after it still
// raises up.
TEST_F(InputControllerTest, TapOnEmptyScreenRaisesUpAndCancelDoesNot) {
    Frame({{0, {400, 50}, {}, TouchPhase::Began}});
    Frame({{0, {400, 50}, {}, TouchPhase::Canceled}});
    Frame({{0, {400, 50}, {}, TouchPhase::Ended}});
    EXPECT_EQ(events, (Events{"down 400,50", "up 400,50"}));
}

// The touch with the larger x sets the zoom by the sum of its delta: 6 + 0 = 6, then 3 + 2 = 5.
// The left touch's -4 plays no part.
TEST_F(InputControllerTest, TwoTouchesZoomByTheRightHandTouch) {
    Frame({{0, {300, 100}, {}, TouchPhase::Began}});
    events.clear();
    Frame({{0, {100, 100}, {-4, 0}, TouchPhase::Moved}, {1, {300, 100}, {6, 0}, TouchPhase::Moved}});
    Frame({{0, {100, 100}, {}, TouchPhase::Stationary}, {1, {300, 120}, {3, 2}, TouchPhase::Moved}});
    EXPECT_EQ(events, (Events{"zoom 6", "zoom 5"}));
}

// With two touches present and one of them ended, neither a zoom nor an up is raised, even though
// the other touch moved.
TEST_F(InputControllerTest, AnEndedTouchStopsTheTwoTouchReading) {
    Frame({{0, {300, 100}, {}, TouchPhase::Ended}, {1, {400, 100}, {6, 0}, TouchPhase::Moved}});
    EXPECT_TRUE(events.empty());
}

TEST_F(InputControllerTest, LosingFocusMidDragRaisesUpAtTheMouse) {
    Frame({{0, {400, 50}, {}, TouchPhase::Began}});
    Frame({{0, {420, 50}, {20, 0}, TouchPhase::Moved}});
    // The mouse is placed apart from the last touch at 420,50, which shows that the up event takes
    // its position from the mouse. Gaining focus again raises nothing.
    Input::SetMousePosition({420, 60, 0});
    Engine::ApplicationFocus::Raise(false);
    EXPECT_EQ(events.back(), "up 420,60");
    events.clear();
    Engine::ApplicationFocus::Raise(true);
    EXPECT_TRUE(events.empty());
}

TEST_F(InputControllerTest, MouseReader) {
    Input::SetMousePosition({400, 50, 0});
    // The three flags are pressed this frame, held and released this frame.
    Input::SetMouseButton(0, true, true, false);
    controller.DesktopInput();
    Input::SetMouseButton(0, false, true, false);
    Input::SetAxis("Mouse X", 2);
    controller.DesktopInput();
    // With control held, the same axis value of 2 turns from a pan into a zoom.
    Input::SetKey(Engine::KeyCode::LeftControl, true);
    controller.DesktopInput();
    Input::SetKey(Engine::KeyCode::LeftControl, false);
    Input::SetAxis("Mouse X", 0);
    controller.DesktopInput();
    Input::SetMouseButton(0, false, false, true);
    // Release and wheel fall into one frame and both are reported, up first. The wheel value is
    // scaled by 200, so 0.1 gives a zoom of 20.
    Input::SetAxis("Mouse ScrollWheel", 0.1f);
    controller.DesktopInput();
    EXPECT_EQ(events, (Events{"down 400,50", "pan 2,0", "zoom 2", "still 400,50", "up 400,50", "zoom 20"}));
}

}  // namespace
