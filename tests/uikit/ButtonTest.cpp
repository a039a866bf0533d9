// Buttons and toggles driven by injected pointer input through the frame loop.
#include <string>
#include <vector>

#include "uikit/UiFixture.h"
#include "uikit/ZUIButton.h"
#include "uikit/ZUIToggle.h"

namespace {

using Engine::GameObject;
using UiKit::ZUIButton;
using UiKit::ZUIPressButton;
using UiKit::ZUIToggle;

class ButtonTest : public UiFixture {};

TEST_F(ButtonTest, ClickCooldownRunsOnRealTimeWithGameTimeHeld) {
    Engine::Time::SetTimeScale(0.0f);
    auto* button = Widget("button", 200, 200)->AddComponent<ZUIButton>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    struct Step {
        double realTime;
        int clicksAfter;
    };
    // The last click time starts at 0: a click in the first 0.1 s is dropped.
    const Step steps[] = {{0.05, 0}, {0.2, 1}, {0.25, 1}, {0.3, 2}, {0.35, 2}, {1.0, 3}};
    for (const Step& step : steps) {
        clock->Set(step.realTime);
        Click(200, 200);
        EXPECT_EQ(clicks, step.clicksAfter) << "at real time " << step.realTime;
    }
    EXPECT_EQ(Engine::Time::time(), 0.0f);
}

TEST_F(ButtonTest, ReleaseOutsideTheButtonOrAfterADragRaisesNoClick) {
    clock->Set(10);
    auto* button = Widget("button", 200, 200)->AddComponent<ZUIButton>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    MouseDown(200, 200);
    MouseUp(600, 600);
    EXPECT_EQ(clicks, 0);
}

/// A press button held on game time; real time never moves, so every click passes no cooldown.
class PressButtonTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        button = Widget("press", 300, 300)->AddComponent<ZUIPressButton>();
        button->onClick.AddListener([this] { calls.push_back("click"); });
        button->m_LongPressStartCall = [this] { calls.push_back("start"); };
        button->m_LongPressCall = [this] { calls.push_back("repeat"); };
        button->m_LongPressUpCall = [this] { calls.push_back("up"); };
        button->m_DoubleClickCall = [this] { calls.push_back("double"); };
        Frames(2);
    }
    /// Holds the button for `frames` frames of 0.125 s after the press frame, then releases it in the next
    /// (its pointer up comes in the input step, before that frame's long-press check).
    void Hold(int frames) {
        MouseDown(300, 300);
        for (int i = 0; i < frames; ++i) MouseMove(300, 300);
        MouseUp(300, 300);
    }
    ZUIPressButton* button = nullptr;
    std::vector<std::string> calls;
};

TEST_F(PressButtonTest, ReleasedAtHalfASecondItClicks) {
    Hold(3);
    EXPECT_EQ(calls, (std::vector<std::string>{"click"}));
}

TEST_F(PressButtonTest, HeldOneSecondStartsOnceRepeatsEachLaterFrameAndRaisesNoClick) {
    // Down at game time t; frame k after the press sees t + 0.125 k: past t + 0.6 first at k = 5, repeats at
    // k = 6 and 7, released at k = 8 (1 s).
    Hold(7);
    const std::vector<std::string> expected{"start", "repeat", "repeat", "up"};
    EXPECT_EQ(calls, expected);
    EXPECT_FALSE(button->IsLongPress());
    // The next short press clicks again.
    calls.clear();
    AdvanceReal(1);
    Hold(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"click"}));
}

TEST_F(PressButtonTest, CancelledPressNeitherLongPressesNorClicks) {
    MouseDown(300, 300);
    button->SetCancelPress(true);
    for (int i = 0; i < 10; ++i) MouseMove(300, 300);
    MouseUp(300, 300);
    EXPECT_TRUE(calls.empty());
    // The swallowed click cleared the cancel.
    AdvanceReal(1);
    Hold(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"click"}));
}

TEST_F(PressButtonTest, PointerLeavingEndsALongPress) {
    MouseDown(300, 300);
    for (int i = 0; i < 5; ++i) MouseMove(300, 300);
    MouseMove(900, 600);
    MouseMove(900, 600);
    MouseUp(900, 600);
    EXPECT_EQ(calls, (std::vector<std::string>{"start", "up"}));
}

TEST_F(PressButtonTest, SecondClickWithinTheSeriesTimeIsADoubleClick) {
    Hold(0);
    clock->Advance(0.2);
    Hold(0);
    clock->Advance(0.5);
    Hold(0);
    EXPECT_EQ(calls, (std::vector<std::string>{"click", "double", "click"}));
}

class ToggleTest : public UiFixture {};

TEST_F(ToggleTest, ClickFlipsAfterTheCooldownAndSetIsOnChoosesTheEvent) {
    auto* toggle = Widget("toggle", 100, 100)->AddComponent<ZUIToggle>();
    std::vector<bool> changes;
    toggle->onValueChanged.AddListener([&](bool on) { changes.push_back(on); });
    clock->Set(0.05);
    Click(100, 100);
    EXPECT_FALSE(toggle->isOn());
    clock->Set(1.0);
    Click(100, 100);
    EXPECT_TRUE(toggle->isOn());
    ZUIToggle::SetIsOn(toggle, false, false);
    EXPECT_FALSE(toggle->isOn());
    ZUIToggle::SetIsOn(toggle, true, true);
    EXPECT_TRUE(toggle->isOn());
    ZUIToggle::SetIsOn(nullptr, true, true);
    EXPECT_EQ(changes, (std::vector<bool>{true, true}));
}

}  // namespace

namespace {

class PointerInputTest : public UiFixture {};

TEST_F(PointerInputTest, ClicksBubbleFromAChildAndSmallMovesStayClicks) {
    clock->Set(10);
    GameObject* host = Widget("host", 300, 300, 200, 100);
    host->GetComponent<Engine::Image>()->raycastTarget = false;
    auto* button = host->AddComponent<ZUIButton>();
    Widget("label", 300, 300, 50, 20, host);  // a child image over the button takes the hit
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    MouseDown(300, 300);
    MouseMove(305, 305);  // under the 10-pixel drag threshold
    MouseUp(305, 305);
    EXPECT_EQ(clicks, 1);
    // No event system: no pointer events.
    Engine::Object::DestroyImmediate(Engine::GameObject::Find("events"));
    clock->Advance(1);
    Click(300, 300);
    EXPECT_EQ(clicks, 1);
}

}  // namespace
