// The module's window operations: a loaded template made into a window under the global canvas, found and
// closed by its id; what is not a template, and an id of no open window, are logged and change nothing.
#include <gtest/gtest.h>
#include <lua.h>

#include <memory>

#include "app/bindings/WindowBindings.h"
#include "app/hotfix/VariantConvert.h"
#include "app/script/LuaBinding.h"
#include "app/script/LuaDomain.h"
#include "app/script/LuaEvaluate.h"
#include "app/tool/SceneFixture.h"
#include "platform/assets/Asset.h"
#include "platform/core/Debug.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/ui/Canvas.h"
#include "uikit/CanvasWindows.h"
#include "uikit/UIMarkers.h"

namespace {

using Engine::LogLevel;

// Each test starts with the window operations registered in its own Lua domain, an empty global
// canvas and two Lua globals to pass to Open. Scripts run through Lua(), which hands back the
// result as text, so numbers, booleans and nil are compared as strings.
class WindowBindingsTest : public AppTest::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        // The canvas root and the window table are reset through static calls, so their state
        // would otherwise pass from test to test; the first Open is expected to give id 1.
        UiKit::CanvasRoot::Reset();
        UiKit::CanvasWindows::Reset();
        WindowBindings::Register(domain);
        canvas = Make("GlobalCanvas", Make("GlobalUI"));
        canvas->AddComponent<Engine::Canvas>();
        // Both globals carry the name battle_wnd but are different kinds of asset, so when text is
        // refused the cause is its type and not its name.
        Global("tpl", std::shared_ptr<Engine::Asset>(Engine::ObjectTemplate::Parse(
                          "battle_wnd", R"({"name": "battle_wnd", "children": [{"name": "Money"}]})")));
        Global("text",
               std::shared_ptr<Engine::Asset>(std::make_shared<Engine::TextAsset>("battle_wnd", "{}")));
    }
    void TearDown() override {
        UiKit::CanvasWindows::Reset();
        UiKit::CanvasRoot::Reset();
        SceneFixture::TearDown();
    }
    void Global(const char* name, const std::shared_ptr<Engine::Asset>& value) {
        Script::PushVariant(domain.State(), HotFix::ToVariant(value));
        lua_setglobal(domain.State(), name);
    }
    std::string Lua(const char* code) { return TestSupport::EvaluateLua(domain, code); }

    Script::LuaDomain domain;
    Engine::GameObject* canvas = nullptr;
};

TEST_F(WindowBindingsTest, TheModuleOpensFindsAndClosesAWindowByItsId) {
    // id is assigned without local, which makes it a Lua global that the later, separately
    // evaluated chunks can still read.
    EXPECT_EQ(Lua("id = UiKit.CanvasWindows.Open(tpl, 'battle_wnd') return id"), "1");
    EXPECT_EQ(Lua("return UiKit.CanvasWindows.GetOpenCount()"), "1");
    ASSERT_EQ(canvas->transform()->childCount(), 1);
    EXPECT_EQ(canvas->transform()->GetChild(0)->gameObject(), UiKit::CanvasWindows::Find(1));
    EXPECT_EQ(Lua("return UiKit.CanvasWindows.Find(id) ~= nil"), "true");
    EXPECT_EQ(Lua("return UiKit.CanvasWindows.Close(id)"), "true");
    EXPECT_EQ(Lua("return UiKit.CanvasWindows.Find(id)"), "nil");
    // Capturing starts only after the successful Close, so the error must come from closing the
    // same id a second time.
    Engine::LogCapture log;
    EXPECT_EQ(Lua("return UiKit.CanvasWindows.Close(id)"), "false");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "window id 1: no such open window"));
}

TEST_F(WindowBindingsTest, WhatIsNoTemplateOrNoWindowNameIsRefusedAndMakesNothing) {
    Engine::LogCapture log;
    EXPECT_EQ(Lua("return UiKit.CanvasWindows.Open(text, 'battle_wnd')"), "0");
    EXPECT_EQ(Lua("return UiKit.CanvasWindows.Open(nil, 'battle_wnd')"), "0");
    EXPECT_EQ(Lua("return UiKit.CanvasWindows.Open(tpl, 'a/b')"), "0");
    // Not an asset at all: the binding refuses the argument before the operation runs.
    EXPECT_EQ(Lua("return UiKit.CanvasWindows.Open('battle_wnd', 'battle_wnd')"), "0");
    // The text asset and nil account for the two lines; the name with a slash is refused with its
    // own message.
    EXPECT_EQ(log.Count(LogLevel::Error, "no window template"), 2);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "a window name must be non-empty and without '/'"));
    EXPECT_EQ(canvas->transform()->childCount(), 0);
    EXPECT_EQ(Lua("return UiKit.CanvasWindows.GetOpenCount()"), "0");
}

}  // namespace
