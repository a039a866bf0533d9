// The facade and the utilities carry hot-patch slots under the names the module uses.
#include <gtest/gtest.h>

#include <string>

#include "app/debug/DebugHelper.h"
#include "app/facade/RenderAPI.h"
#include "app/hotfix/SlotRegistry.h"
#include "app/tool/Tool.h"
#include "app/util/NumberExtension.h"

namespace {

class FacadeSlotsTest : public ::testing::Test {
protected:
    // Slots sit in a static registry, so one left set would go on replacing the body in later
    // tests.
    void TearDown() override { HotFix::SlotRegistry::ClearAll(); }
};

// No slot is set here, so the registry must list names for slots that hold no delegate.
TEST_F(FacadeSlotsTest, SlotNamesFollowTheSignatures) {
    const auto names = HotFix::SlotRegistry::Names();
    // A name joins the qualified type, the method, the parameter types and the return type, with
    // dots turned into underscores. IsEqual with two singles and a boolean result ends in
    // System_Single_System_Single_System_Boolean.
    for (const char* name :
         {"__ZEL_NumberExtension__ToLargeNum_System_Int32_System_Int32_System_String__Delegate",
          "__ZEL_NumberExtension__ToLargeNum_System_Double_System_Int32_System_String__Delegate",
          "__GameDll_Tool__IsEqual_System_Single_System_Single_System_Boolean__Delegate",
          "__GameDll_Tool__ConvertFloatString_System_Single_System_Int32_System_String__Delegate",
          "__GameDll_DebugHelper__GetFps_System_Int32_System_Int32__Delegate",
          "__RenderAPI__GetTextByLanId_System_String_System_String__Delegate",
          "__RenderAPI__RemoveCounter_System_Int64_System_Void__Delegate"}) {
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
    }
}

TEST_F(FacadeSlotsTest, ASetSlotReplacesAStaticBodyUntilCleared) {
    const std::string name =
        "__ZEL_NumberExtension__ToLargeNum_System_Int64_System_Int32_System_String__Delegate";
    // The starting value is not null, so the null check below also proves that the handler ran and
    // was given no instance for a static method.
    Variant seenInstance = Variant("unset");
    ASSERT_TRUE(HotFix::SlotRegistry::Set(name, [&](const Variant& instance, const VariantArray& arguments) {
        seenInstance = instance;
        return Variant("patched " + std::to_string(arguments[0].AsInt()));
    }));
    EXPECT_EQ(ZEL::NumberExtension::ToLargeNum(int64_t{5000}), "patched 5000");
    EXPECT_TRUE(seenInstance.IsNull());
    // The other overloads keep their own slots.
    EXPECT_EQ(ZEL::NumberExtension::ToLargeNum(5000.0), "5.0K");
    // Clearing by name brings the built-in body back, so the same 5000 gives 5.0K again.
    HotFix::SlotRegistry::Clear(name);
    EXPECT_EQ(ZEL::NumberExtension::ToLargeNum(int64_t{5000}), "5.0K");
}

}  // namespace
