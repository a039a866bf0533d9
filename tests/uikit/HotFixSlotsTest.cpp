// The patchable methods of the widgets carry their slots; a set slot replaces a text change.
#include <gtest/gtest.h>

#include <string_view>

#include "app/hotfix/SlotRegistry.h"
#include "app/hotfix/VariantConvert.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "uikit/CanvasSpriteAnimation.h"
#include "uikit/GameTimeCtrl.h"
#include "uikit/RichText.h"
#include "uikit/UIArray2.h"
#include "uikit/UIDraggableLimit.h"
#include "uikit/UIMarkers.h"
#include "uikit/UISliderEx.h"
#include "uikit/ZUIButton.h"
#include "uikit/ZUITable.h"
#include "uikit/ZUIText.h"
#include "uikit/ZUIToggle.h"

namespace {

using UiKit::ZUIText;

// A name joins the type, the method, its parameter types and its return type with underscores. The
// tests below pick entries by position, 2 for SetTextByString and 9 for OnEndDrag, so a new name
// belongs at the end or those indices must move too.
constexpr std::string_view SlotNames[] = {
    "__UiKit_ZUIText__Awake_System_Void__Delegate",
    "__UiKit_ZUIText__OnChangeLanguage_System_Void__Delegate",
    "__UiKit_ZUIText__SetTextByString_System_String_System_Void__Delegate",
    "__UiKit_ZUIText__SetTextByLanId_System_String_System_Void__Delegate",
    "__UiKit_ZUIText__SetGray_System_Boolean_System_Void__Delegate",
    "__UiKit_UIDraggableLimit__Start_System_Void__Delegate",
    "__UiKit_UIDraggableLimit__Update_System_Void__Delegate",
    "__UiKit_UIDraggableLimit__OnBeginDrag_Engine_PointerEventData_System_Void__Delegate",
    "__UiKit_UIDraggableLimit__OnDrag_Engine_PointerEventData_System_Void__Delegate",
    "__UiKit_UIDraggableLimit__OnEndDrag_Engine_PointerEventData_System_Void__Delegate",
    "__UiKit_ZUIButton__OnPointerClick_Engine_PointerEventData_System_Void__Delegate",
    "__UiKit_ZUIPressButton__SetCancelPress_System_Boolean_System_Void__Delegate",
    "__UiKit_ZUIToggle__SetIsOn_Engine_Toggle_System_Boolean_System_Boolean_System_Void__Delegate",
    "__UiKit_UIArray2__AddItem_System_Int32_Engine_Component__Delegate",
    "__UiKit_UIArray2__RemoveIem_System_Int32_System_Void__Delegate",
    "__UiKit_ZUITable__SetClickedTitle_System_Int32_System_Void__Delegate",
    "__UiKit_UISliderEx__OnSetComponentValue_System_Int32_System_Void__Delegate",
    "__UiKit_UIClickPass__OnPointerClick_Engine_PointerEventData_System_Void__Delegate",
    "__UiKit_RichText__GetOutputText_System_String__Delegate",
    "__GameTimeCtrl__Update_System_Void__Delegate",
    "__ZEL_CanvasSpriteAnimation__SetSprite_System_Int32_System_Void__Delegate",
};

class UiKitSlotsTest : public ::testing::Test {
protected:
    // The registry is static and outlives a test, while the handlers set below capture locals by
    // reference. Clearing it here keeps a later test from calling into a dead stack frame, even
    // when an assertion ended the test early.
    void TearDown() override {
        HotFix::SlotRegistry::ClearAll();
        runtime.Shutdown();
    }
    Engine::Runtime runtime{Engine::RuntimeOptions{true, 1.0 / 60.0}};
};

TEST_F(UiKitSlotsTest, EveryPatchableMethodHasItsSlot) {
    // EXPECT is used instead of ASSERT so that one run reports each missing slot, with its name in
    // the message.
    for (std::string_view name : SlotNames) {
        EXPECT_NE(HotFix::SlotRegistry::Find(name), nullptr) << name;
    }
}

TEST_F(UiKitSlotsTest, SetSlotReplacesTheTextChangeAndClearingRestoresIt) {
    constexpr std::string_view slot = SlotNames[2];
    auto* label = Engine::GameObject::Create("label")->AddComponent<ZUIText>();
    label->SetTextByString("compiled");
    const ZUIText* seen = nullptr;
    // The handler gets the widget as a Variant and must return one even for a void method, hence
    // the empty result. Set reports success, and without it the rest of the test would prove
    // nothing.
    ASSERT_TRUE(HotFix::SlotRegistry::Set(slot, [&](const Variant& instance, const VariantArray&) {
        seen = HotFix::FromVariant<ZUIText*>(instance);
        return Variant{};
    }));
    label->SetTextByString("patched");
    // The handler never touches the label, so the text from before the slot was set shows that the
    // method's own body did not run.
    EXPECT_EQ(label->text(), "compiled");
    EXPECT_EQ(seen, label);
    HotFix::SlotRegistry::Clear(slot);
    label->SetTextByString("restored");
    EXPECT_EQ(label->text(), "restored");
}

TEST_F(UiKitSlotsTest, SetSlotReceivesThePointerEventInsteadOfTheDragHandler) {
    // Entry 9 is OnEndDrag of UIDraggableLimit.
    constexpr std::string_view slot = SlotNames[9];
    auto* handle = Engine::GameObject::Create("handle")->AddComponent<UiKit::UIDraggableLimit>();
    int compiledCalls = 0;
    handle->OnEndDragCall = [&](float, float) { ++compiledCalls; };
    Engine::PointerEventData event;
    event.position = {12.0f, 34.0f};
    const Engine::PointerEventData* seen = nullptr;
    ASSERT_TRUE(HotFix::SlotRegistry::Set(slot, [&](const Variant& instance, const VariantArray& arguments) {
        EXPECT_EQ(HotFix::FromVariant<UiKit::UIDraggableLimit*>(instance), handle);
        // The event travels as a pointer inside the first argument. Comparing addresses later
        // proves that the handler saw the caller's own event and not a copy.
        seen = HotFix::FromVariant<const Engine::PointerEventData*>(arguments.at(0));
        return Variant{};
    }));
    // The method is called directly, so no canvas, raycast or real drag is needed to reach the
    // slot.
    handle->OnEndDrag(event);
    EXPECT_EQ(seen, &event);
    EXPECT_EQ(compiledCalls, 0);
    HotFix::SlotRegistry::Clear(slot);
    handle->OnEndDrag(event);
    // The same event now reaches the widget's own code: the count goes from 0 during the patched
    // call to 1 after the slot is cleared.
    EXPECT_EQ(compiledCalls, 1);
}

}  // namespace
