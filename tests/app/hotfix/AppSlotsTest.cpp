// The patchable methods of the application layer carry their slots; a set slot receives engine vectors and
// replaces a computation, and a slot's engine objects and widgets read back as the objects they are.
#include <gtest/gtest.h>

#include <string_view>

#include "app/data/DataSaver.h"
#include "app/facade/RenderAPI.h"
#include "app/hotfix/SlotRegistry.h"
#include "app/hotfix/VariantConvert.h"
#include "app/timer/CounterManager.h"
#include "app/tool/SceneFixture.h"
#include "app/tool/Tool.h"
#include "app/tool/TransformTool.h"
#include "app/util/ClassPrivateTool.h"
#include "uikit/UIArray.h"
#include "uikit/UiKitComponents.h"

namespace {

using GameDll::Tool;

// The names are spelled out by hand, so a changed owner, parameter or return type shows up as a
// failed lookup. Each runs through owner, method, parameter types and return type, with dots
// written as underscores. Overloads such as the two GetComponent entries differ only in their
// parameter part. The SetPositionByOffset entry is three adjacent literals that join into one
// name. Order matters, because a test below picks GetDistanceSqr as entry 5.
constexpr std::string_view SlotNames[] = {
    "__GameDll_CounterManager__RemoveCounter_System_Int64_System_Void__Delegate",
    "__GameDll_CounterManager__Update_System_Void__Delegate",
    "__GameDll_DataSaver__GetReader_System_Int32_System_IO_BinaryReader__Delegate",
    "__GameDll_DataSaver__GetWriter_System_Int32_System_IO_BinaryWriter__Delegate",
    "__GameDll_DataSaver__DataSaverFile_System_Int32_System_String__Delegate",
    "__GameDll_Tool__GetDistanceSqr_Engine_Vector3_Engine_Vector3_System_Single__Delegate",
    "__GameDll_Tool__WorldToScreenPoint_Engine_Vector3_Engine_Camera_Engine_Vector2__Delegate",
    "__GameDll_Tool__DrawCircle_Engine_Vector3_System_Single_Engine_Color_System_Void__Delegate",
    "__ZEL_TransformTool__CopyTransform_Engine_Transform_Engine_Transform_System_Void__Delegate",
    "__GameDll_DebugRenderer__AddLinesObject_Engine_Vector3_arr__Engine_Color_System_Void__Delegate",
    "__ClassPrivateTool__GetField_System_Object_System_String_System_Object__Delegate",
    "__RenderAPI__GetComponent_Engine_Component_System_String_System_String_Engine_Component__Delegate",
    "__RenderAPI__GetComponent_Engine_GameObject_System_String_System_String_Engine_Component__Delegate",
    "__RenderAPI__GetTransform_Engine_Component_System_String_Engine_Transform__Delegate",
    "__RenderAPI__GetTransform_Engine_GameObject_System_String_Engine_Transform__Delegate",
    "__RenderAPI__GetImage_Engine_Component_System_String_Engine_Image__Delegate",
    "__RenderAPI__GetText_Engine_Component_System_String_Engine_Text__Delegate",
    "__RenderAPI__GetButton_Engine_Component_System_String_Engine_Button__Delegate",
    "__RenderAPI__IsNull_Engine_Component_System_Boolean__Delegate",
    "__RenderAPI__SetPositionByOffset_Engine_Component_System_Single_System_Single_System_Single_System_Void_"
    "_"
    "Delegate",
    "__RenderAPI__GetParent_Engine_Component_Engine_Transform__Delegate",
    "__RenderAPI__GetOrAddComponent_Engine_GameObject_System_String_Engine_Component__Delegate",
    "__RenderAPI__SetRect_Engine_RectTransform_Engine_Vector2_Engine_Vector2_System_Void__Delegate",
    "__RenderAPI__SetGray_Engine_Graphic_System_Boolean_System_Void__Delegate",
    "__RenderAPI__GetUICamera_Engine_Camera__Delegate",
    "__GameDll_Tool__ChangeLayersRecursively_Engine_Transform_System_String_System_Void__Delegate",
    "__GameDll_Tool__FindTransform_Engine_Transform_System_String_Engine_Transform__Delegate",
    "__GameDll_Tool__GetGameObject_Engine_GameObject_System_String_Engine_GameObject__Delegate",
    "__GameDll_Tool__AddChildImp_Engine_GameObject_Engine_GameObject_System_Void__Delegate",
    "__GameDll_Tool__SetObjectAlpha_Engine_GameObject_System_Single_System_Void__Delegate",
};

class AppSlotsTest : public ::testing::Test {
protected:
    // Lambdas put into slots capture a test's locals by reference, so no slot may stay set once
    // the test body has returned, even when an assertion ended it early.
    void TearDown() override { HotFix::SlotRegistry::ClearAll(); }
};

TEST_F(AppSlotsTest, EveryPatchableMethodHasItsSlot) {
    for (std::string_view name : SlotNames) {
        // Find answers for a slot that nothing has set, so non-null means that the slot exists,
        // not that it holds a replacement.
        EXPECT_NE(HotFix::SlotRegistry::Find(name), nullptr) << name;
    }
}

TEST_F(AppSlotsTest, SetSlotReplacesAVectorComputationAndClearingRestoresIt) {
    constexpr std::string_view slot = SlotNames[5];
    const Engine::Vector3 a{1.0f, 2.0f, 3.0f};
    const Engine::Vector3 b{1.0f, 2.0f, 5.0f};
    // The points differ only in z, by 2, so the method's own result is 2 * 2 = 4.
    EXPECT_FLOAT_EQ(Tool::GetDistanceSqr(a, b), 4.0f);
    VariantArray seen;
    ASSERT_TRUE(HotFix::SlotRegistry::Set(slot, [&](const Variant&, const VariantArray& arguments) {
        seen = arguments;
        // A squared distance cannot be negative, so reading -1.5 back proves that the slot
        // answered. The double is converted to the method's float on the way out.
        return Variant(-1.5);
    }));
    EXPECT_FLOAT_EQ(Tool::GetDistanceSqr(a, b), -1.5f);
    // Both vectors arrive in parameter order, each as an array of three doubles.
    EXPECT_EQ(seen, (VariantArray{VariantArray{1.0, 2.0, 3.0}, VariantArray{1.0, 2.0, 5.0}}));
    HotFix::SlotRegistry::Clear(slot);
    EXPECT_FLOAT_EQ(Tool::GetDistanceSqr(a, b), 4.0f);
}

class AppObjectSlotsTest : public AppTest::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        // The widget classes are registered once the scene is up and before a test adds a UIArray
        // or asks for one by its name.
        UiKit::UiKitComponents::Register();
    }
    void TearDown() override {
        // Slots are emptied before the scene goes down, so none can still answer with a scene
        // object during that step.
        HotFix::SlotRegistry::ClearAll();
        SceneFixture::TearDown();
    }
};

TEST_F(AppObjectSlotsTest, ASetSlotAnswersAnEngineObjectUntilCleared) {
    constexpr std::string_view slot =
        "__RenderAPI__GetTransform_Engine_Component_System_String_Engine_Transform__Delegate";
    Engine::GameObject* window = Make("Window");
    Engine::GameObject* title = Make("Title", window);
    // This object is not under Window, so a lookup of "Title" from there could not reach it.
    // Getting its transform back means the slot answered.
    Engine::GameObject* elsewhere = Make("Elsewhere");
    VariantArray seen;
    ASSERT_TRUE(HotFix::SlotRegistry::Set(slot, [&](const Variant&, const VariantArray& arguments) {
        seen = arguments;
        return HotFix::ToVariant(elsewhere->transform());
    }));
    EXPECT_EQ(RenderAPI::GetTransform(window->transform(), "Title"), elsewhere->transform());
    ASSERT_EQ(seen.size(), 2u);
    // The parameter is declared as a component, yet the handle reads back as the Transform that
    // the caller really passed.
    EXPECT_EQ(HotFix::FromVariant<Engine::Transform*>(seen[0]), window->transform());
    EXPECT_EQ(seen[1], Variant("Title"));
    HotFix::SlotRegistry::Clear(slot);
    // The same call now runs the method's own search and finds the child named Title.
    EXPECT_EQ(RenderAPI::GetTransform(window->transform(), "Title"), title->transform());
}

// Two handles to one widget are tried, one made from a UIArray pointer and one from a base
// pointer. Whichever name the handle carries, the method must hand back the same object, and it
// must still be usable as a UIArray.
TEST_F(AppObjectSlotsTest, AWidgetAnsweredBySlotReadsBackAsItselfUnderEitherName) {
    constexpr std::string_view slot =
        "__RenderAPI__GetComponent_Engine_GameObject_System_String_System_String_Engine_Component__Delegate";
    Engine::GameObject* window = Make("Window");
    // The widget sits on its own object, so a real search of Window cannot find it and only the
    // slot can supply it.
    auto* list = Make("List")->AddComponent<UiKit::UIArray>();
    // The module holds the widget under its own class (as it crossed as a widget) or under a base.
    const Variant handles[] = {HotFix::ToVariant(list),
                               HotFix::ToVariant(static_cast<Engine::Component*>(list))};
    for (const Variant& handle : handles) {
        // The second pass sets the slot without clearing it first: a new replacement takes the
        // place of the old one. The handle is captured by reference, which holds because the array
        // outlives the loop.
        ASSERT_TRUE(
            HotFix::SlotRegistry::Set(slot, [&](const Variant&, const VariantArray&) { return handle; }));
        Engine::Component* answer = RenderAPI::GetComponent(window, "UiKit.UIArray", "");
        EXPECT_EQ(answer, list) << handle.AsObject().type;
        // The method returns a base pointer, and the cast checks that it still leads to the full
        // widget.
        EXPECT_EQ(dynamic_cast<UiKit::UIArray*>(answer), list);
        EXPECT_EQ(HotFix::FromVariant<UiKit::UIArray*>(handle), list) << handle.AsObject().type;
    }
    HotFix::SlotRegistry::Clear(slot);
    // Without the slot, Window has no such component and the answer is null, while the widget's
    // own object still gives it.
    EXPECT_EQ(RenderAPI::GetComponent(window, "UiKit.UIArray", ""), nullptr);
    EXPECT_EQ(RenderAPI::GetComponent(list->gameObject(), "UiKit.UIArray", ""), list);
}

}  // namespace
