// A window template of the widget kit driven by injected pointer input and frames only, with the module's
// listeners in Lua: it reports a long press, a tab, slider steps and a link click, and nothing else.
#include <memory>
#include <string>

#include "../../uikit/UiFixture.h"
#include "app/bindings/FacadeBindings.h"
#include "app/facade/RenderAPI.h"
#include "app/script/LuaDomain.h"
#include "app/script/LuaEvaluate.h"
#include "platform/core/ObjectTemplate.h"
#include "uikit/UISliderEx.h"

namespace {

// Screen pixels on an overlay canvas at the origin: each widget's centre is its position.
constexpr const char* kWindow = R"({
  "name": "window",
  "components": [{"type": "RectTransform", "fields": {"sizeDelta": [1280, 720]}}],
  "children": [
    {"name": "press", "transform": {"position": [200, 600, 0]},
     "components": [{"type": "RectTransform", "fields": {"sizeDelta": [100, 40]}}, {"type": "Image"},
                    {"type": "UiKit.ZUIPressButton"}]},
    {"name": "tabs", "id": "tabs", "components": [{"type": "UiKit.ZUITable", "fields": {"m_Titles": [{"ref": "t0"}, {"ref": "t1"}]}}],
     "children": [
       {"name": "tab0", "id": "t0", "transform": {"position": [400, 600, 0]},
        "components": [{"type": "RectTransform", "fields": {"sizeDelta": [100, 40]}}, {"type": "Image"},
                       {"type": "UiKit.ZUIButton"},
                       {"type": "UiKit.ZUITableTitle", "fields": {"m_Button": {"ref": "t0"}, "m_Table": {"ref": "tabs"}}}]},
       {"name": "tab1", "id": "t1", "transform": {"position": [520, 600, 0]},
        "components": [{"type": "RectTransform", "fields": {"sizeDelta": [100, 40]}}, {"type": "Image"},
                       {"type": "UiKit.ZUIButton"},
                       {"type": "UiKit.ZUITableTitle", "fields": {"m_Button": {"ref": "t1"}, "m_Table": {"ref": "tabs"}}}]}]},
    {"name": "slider", "components": [{"type": "UiKit.UISliderEx", "fields": {
        "m_AddButton": {"ref": "plus"}, "m_SubButton": {"ref": "minus"}, "m_Input": {"ref": "field"},
        "m_Slider": {"ref": "bar"}, "m_MinValue": 0, "m_MaxValue": 10}}],
     "children": [
       {"name": "minus", "id": "minus", "transform": {"position": [200, 400, 0]},
        "components": [{"type": "RectTransform", "fields": {"sizeDelta": [40, 40]}}, {"type": "Image"}, {"type": "UiKit.ZUIButton"}]},
       {"name": "plus", "id": "plus", "transform": {"position": [400, 400, 0]},
        "components": [{"type": "RectTransform", "fields": {"sizeDelta": [40, 40]}}, {"type": "Image"}, {"type": "UiKit.ZUIButton"}]},
       {"name": "bar", "id": "bar", "components": [{"type": "Slider"}]},
       {"name": "field", "id": "field", "components": [{"type": "InputField"}]}]},
    {"name": "chat", "transform": {"position": [640, 200, 0]},
     "components": [{"type": "RectTransform", "fields": {"sizeDelta": [600, 100]}},
                    {"type": "HyperlinkText", "fields": {"font": "Fixed", "fontSize": 20, "text": "see [-42#Shop] now"}}]},
    {"name": "clock", "id": "clock", "transform": {"position": [1100, 650, 0]},
     "components": [{"type": "RectTransform", "fields": {"sizeDelta": [100, 40]}}, {"type": "Text", "fields": {"raycastTarget": false}},
                    {"type": "GameTimeCtrl", "fields": {"m_Text": {"ref": "clock"}, "m_TotalTime": 10000, "m_Countdown": true}}]}
  ]
})";

// Wires the module's listeners to the window, each adding a line to events. Objects are looked up
// by name, so the window must be instantiated first. The slider is set to 5 after its listener is
// attached, yet no line for 5 is expected: the set-up call does not report. math.floor makes the
// value print as 6 rather than 6.0, and the clock's getter always answers 2500.
constexpr const char* kListeners = R"(
events = {}
local function report(text) events[#events + 1] = text end
local function find(name, kind) return RenderAPI.GetComponent(Engine.GameObject.Find(name), kind, '') end
local press = find('press', 'UiKit.ZUIPressButton')
UiKit.ZUIPressButton.set_m_LongPressStartCall(press, function() report('long press') end)
UiKit.ZUITable.set_OnClickedTitleCall(find('tabs', 'UiKit.ZUITable'), function(title)
  report('tab ' .. UiKit.ZUITableTitle.get_m_Index(title))
end)
local slider = find('slider', 'UiKit.UISliderEx')
UiKit.UISliderEx.set_OnValueChanged(slider, function(value) report('slider ' .. math.floor(value)) end)
UiKit.UISliderEx.Init(slider)
UiKit.UISliderEx.OnSetComponentValue(slider, 5)
EmojiAndHyperlinkText.AddHrefClick(find('chat', 'HyperlinkText'), function(name, id) report('link ' .. name .. ' ' .. id) end)
GameTimeCtrl.set_m_TextGetter(find('clock', 'GameTimeCtrl'), function() return 2500 end)
)";

// Combines the UI fixture's canvas, clock and injected pointer with a Lua domain, so that a click
// travels through the real widgets to a Lua function.
class WidgetWindowTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        // Comes before any window is built, so the widgets find their hooks in place.
        RenderAPI::InstallWidgetHooks();
        FacadeBindings::Register(domain);
    }
    void TearDown() override {
        // The hooks are static and would otherwise carry over into later tests.
        UiKit::UISliderEx::Hooks = {};
        UiFixture::TearDown();
    }
    /// A click one real second after the last, past every cooldown and click series.
    void ClickLater(float x, float y) {
        // Time moves on before the click, not after it, so the first click is also separated from
        // the long press.
        AdvanceReal(1);
        Click(x, y);
    }
    Script::LuaDomain domain;
};

TEST_F(WidgetWindowTest, PointerInputReachesTheModulesListeners) {
    auto window = Engine::ObjectTemplate::Parse("window", kWindow);
    ASSERT_NE(window, nullptr);
    // The window is placed under the canvas, which makes the template's positions screen pixels
    // for the clicks below.
    ASSERT_NE(window->Instantiate(canvas->transform()), nullptr);
    Frames(1);
    // The chunk returns nothing, hence "nil". What it did is read from events at the end.
    ASSERT_EQ(TestSupport::EvaluateLua(domain, kListeners), "nil");
    Frames(1);

    // Held past 0.6 s of game time: a long press, whose release clicks nothing.
    MouseDown(200, 600);
    // The moves go to the same point, so their purpose is to let game time pass while the button
    // stays down.
    for (int i = 0; i < 7; ++i) MouseMove(200, 600);
    MouseUp(200, 600);
    // Positions come from the template: tab1 is centred at (520, 600) and 100 wide, so it spans
    // 470 to 570 and does not touch tab0, which ends at 450.
    ClickLater(520, 600);   // the second tab
    ClickLater(400, 400);   // plus: 6
    ClickLater(400, 400);   // plus: 7
    ClickLater(200, 400);   // minus: 6
    ClickLater(1000, 600);  // nothing there
    // The link's name "[Shop]" is laid out after "see " on the first line, 10 pixels a glyph, from x 340.
    ClickLater(340 + 4 * 10 + 25, 200 + 50 - 10);

    // Comparing the whole joined string checks order and absence together: an extra line from the
    // long press's release or from the click on empty space would break it. Tab indices count from
    // 0, so the second tab is 1. The link text [-42#Shop] arrives as name Shop and id 42.
    EXPECT_EQ(TestSupport::EvaluateLua(domain, "return table.concat(events, '|')"),
              "long press|tab 1|slider 6|slider 7|slider 6|link Shop 42");
    // The countdown shows what is left in whole seconds: 10000 - 2500 = 7500 milliseconds, cut to
    // 7.
    EXPECT_EQ(Engine::GameObject::Find("clock")->GetComponent<Engine::Text>()->text(), "7");
    // The input field follows the buttons: 5 + 1 + 1 - 1 = 6.
    EXPECT_EQ(Engine::GameObject::Find("field")->GetComponent<Engine::InputField>()->text(), "6");
}

}  // namespace
