// Windows made from loaded templates under the global canvas and known by id: a window is made, found and
// closed by its id; a missing template, a bad name, no global canvas and an id of no open window are logged
// errors that change nothing.
#include <gtest/gtest.h>

#include <memory>
#include <string_view>

#include "app/hotfix/SlotRegistry.h"
#include "app/hotfix/VariantConvert.h"
#include "platform/assets/Asset.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/core/Runtime.h"
#include "platform/core/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/StandInComponents.h"
#include "uikit/CanvasWindows.h"
#include "uikit/UIMarkers.h"

namespace {

using Engine::GameObject;
using Engine::LogLevel;
using UiKit::CanvasWindows;

// Each test builds a small scene with GlobalUI/GlobalCanvas and a parsed two-child template, then
// opens windows from it and compares the returned ids, the scene tree and the captured log. Window
// records, canvas lookup and slots are static state shared between tests, so they are cleared
// around each one; that is why ids can be expected to start at 1. The slot named here spells out
// the signature of Open (asset, string, 32-bit integer), and setting it diverts the call before
// any window is made.
constexpr std::string_view kOpenSlot =
    "__UiKit_CanvasWindows__Open_Engine_Asset_System_String_System_Int32__Delegate";

class CanvasWindowsTest : public ::testing::Test {
protected:
    // The resets come before the scene is built, so no id or canvas left by an earlier test is
    // seen here.
    void SetUp() override {
        Engine::StandInComponents::Register();
        UiKit::CanvasRoot::Reset();
        CanvasWindows::Reset();
        root = GameObject::Create("GlobalUI");
        canvas = GameObject::Create("GlobalCanvas");
        // The parent gives the canvas the path GlobalUI/GlobalCanvas, which is the one named in
        // the error when no canvas is found.
        canvas->transform()->SetParent(root->transform(), false);
        canvas->AddComponent<Engine::Canvas>();
        windowTemplate = Engine::ObjectTemplate::Parse(
            "battle_wnd", R"({"name": "battle_wnd", "children": [{"name": "MiniMap"}, {"name": "Money"}]})");
        ASSERT_NE(windowTemplate, nullptr);
    }
    // Slots are cleared here as well, so a test that stops early cannot leave its replacement for
    // Open to the next one.
    void TearDown() override {
        HotFix::SlotRegistry::ClearAll();
        CanvasWindows::Reset();
        UiKit::CanvasRoot::Reset();
        runtime.Shutdown();
    }
    int Children() const { return canvas->transform()->childCount(); }

    Engine::Runtime runtime{Engine::RuntimeOptions{true, 1.0 / 60.0}};
    GameObject* root = nullptr;
    GameObject* canvas = nullptr;
    std::shared_ptr<Engine::ObjectTemplate> windowTemplate;
};

TEST_F(CanvasWindowsTest, AWindowIsMadeUnderTheGlobalCanvasFoundByItsIdAndClosedOnce) {
    const int32_t first = CanvasWindows::Open(windowTemplate, "battle_wnd");
    const int32_t second = CanvasWindows::Open(windowTemplate, "battle_wnd_again");
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
    GameObject* window = CanvasWindows::Find(first);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->name(), "battle_wnd");
    EXPECT_EQ(window->transform()->parent(), canvas->transform());
    EXPECT_EQ(GameObject::Find("GlobalUI/GlobalCanvas/battle_wnd/Money"),
              window->transform()->Find("Money")->gameObject());
    EXPECT_EQ(CanvasWindows::OpenCount(), 2);

    // Close drops the id at once, but the object leaves the scene at the end of a frame, so the
    // lookup by path comes after Frame.
    EXPECT_TRUE(CanvasWindows::Close(first));
    EXPECT_EQ(CanvasWindows::Find(first), nullptr);
    runtime.Frame();
    EXPECT_EQ(GameObject::Find("GlobalUI/GlobalCanvas/battle_wnd"), nullptr);
    EXPECT_EQ(CanvasWindows::OpenCount(), 1);
    // The id of a closed window, of one destroyed by other hands and of none at all reach nothing.
    Engine::Object::Destroy(CanvasWindows::Find(second));
    runtime.Frame();
    for (const int32_t id : {first, second, 0, 99}) {
        // A fresh capture for each id keeps one id's error from satisfying the check of the next.
        Engine::LogCapture log;
        EXPECT_FALSE(CanvasWindows::Close(id)) << id;
        EXPECT_TRUE(
            log.Contains(LogLevel::Error, "window id " + std::to_string(id) + ": no such open window"))
            << id;
    }
    // Closing first left one window; the other was destroyed directly, and the count no longer
    // includes it.
    EXPECT_EQ(CanvasWindows::OpenCount(), 0);
    // Ids are never given twice.
    EXPECT_EQ(CanvasWindows::Open(windowTemplate, "battle_wnd"), 3);
}

TEST_F(CanvasWindowsTest, AMissingTemplateABadNameOrNoGlobalCanvasIsALoggedErrorAndMakesNothing) {
    // An asset of the wrong type that bears the right name: the type decides, not the name.
    const auto text = std::make_shared<Engine::TextAsset>("battle_wnd", "{}");
    struct Case {
        std::shared_ptr<Engine::Asset> asset;
        const char* name;
        const char* error;
    };
    const Case cases[] = {
        {nullptr, "battle_wnd", "window battle_wnd: no window template (the asset is missing)"},
        {text, "battle_wnd", "window battle_wnd: no window template (the asset is not an object template)"},
        {windowTemplate, "", "window \"\": a window name must be non-empty and without '/'"},
        {windowTemplate, "HUD/battle_wnd", "window \"HUD/battle_wnd\": a window name must be non-empty"},
    };
    for (const Case& c : cases) {
        Engine::LogCapture log;
        // 0 is the failure result; real ids start at 1.
        EXPECT_EQ(CanvasWindows::Open(c.asset, c.name), 0) << c.error;
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.error)) << c.error;
    }
    EXPECT_EQ(Children(), 0);
    EXPECT_EQ(CanvasWindows::OpenCount(), 0);

    // Destroying the root takes the canvas with it, so the canvas pointer and Children() must not
    // be used after this.
    Engine::Object::DestroyImmediate(root);
    Engine::LogCapture log;
    EXPECT_EQ(CanvasWindows::Open(windowTemplate, "battle_wnd"), 0);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "window battle_wnd: no global canvas (GlobalUI/GlobalCanvas)"));
    // A window made without a parent would be found at the top level under this name.
    EXPECT_EQ(GameObject::Find("battle_wnd"), nullptr);
}

TEST_F(CanvasWindowsTest, ASetSlotReplacesTheOpeningAndClearingItRestoresIt) {
    // The arguments arrive in signature order, so index 1 is the name. The 64-bit result is
    // converted back to the 32-bit id that Open returns.
    ASSERT_TRUE(HotFix::SlotRegistry::Set(kOpenSlot, [](const Variant&, const VariantArray& arguments) {
        EXPECT_EQ(HotFix::FromVariant<std::string>(arguments.at(1)), "battle_wnd");
        return Variant(int64_t{42});
    }));
    EXPECT_EQ(CanvasWindows::Open(windowTemplate, "battle_wnd"), 42);
    EXPECT_EQ(Children(), 0);
    HotFix::SlotRegistry::Clear(kOpenSlot);
    // The id is 1, not 2: the replaced call used up no id.
    EXPECT_EQ(CanvasWindows::Open(windowTemplate, "battle_wnd"), 1);
    EXPECT_EQ(Children(), 1);
}

}  // namespace
