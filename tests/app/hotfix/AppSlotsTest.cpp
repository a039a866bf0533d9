// The patchable methods of the application layer carry their slots; a set slot receives engine vectors and
// replaces a computation.
#include <gtest/gtest.h>

#include <string_view>

#include "app/data/DataSaver.h"
#include "app/hotfix/SlotRegistry.h"
#include "app/hotfix/VariantConvert.h"
#include "app/timer/CounterManager.h"
#include "app/tool/Tool.h"
#include "app/tool/TransformTool.h"
#include "app/util/ClassPrivateTool.h"

namespace {

using GameDll::Tool;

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
};

class AppSlotsTest : public ::testing::Test {
protected:
    void TearDown() override { HotFix::SlotRegistry::ClearAll(); }
};

TEST_F(AppSlotsTest, EveryPatchableMethodHasItsSlot) {
    for (std::string_view name : SlotNames) {
        EXPECT_NE(HotFix::SlotRegistry::Find(name), nullptr) << name;
    }
}

TEST_F(AppSlotsTest, SetSlotReplacesAVectorComputationAndClearingRestoresIt) {
    constexpr std::string_view slot = SlotNames[5];
    const Engine::Vector3 a{1.0f, 2.0f, 3.0f};
    const Engine::Vector3 b{1.0f, 2.0f, 5.0f};
    EXPECT_FLOAT_EQ(Tool::GetDistanceSqr(a, b), 4.0f);
    VariantArray seen;
    ASSERT_TRUE(HotFix::SlotRegistry::Set(slot, [&](const Variant&, const VariantArray& arguments) {
        seen = arguments;
        return Variant(-1.5);
    }));
    EXPECT_FLOAT_EQ(Tool::GetDistanceSqr(a, b), -1.5f);
    EXPECT_EQ(seen, (VariantArray{VariantArray{1.0, 2.0, 3.0}, VariantArray{1.0, 2.0, 5.0}}));
    HotFix::SlotRegistry::Clear(slot);
    EXPECT_FLOAT_EQ(Tool::GetDistanceSqr(a, b), 4.0f);
}

}  // namespace
