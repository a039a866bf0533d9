// The patchable methods of the table store carry their slots; a set slot replaces a check.
#include <gtest/gtest.h>

#include <string_view>

#include "app/hotfix/SlotRegistry.h"
#include "config/DataManager.h"
#include "config/MaskWord.h"

namespace {

using GameDll::DataManager;

// SetSlotReplacesTheNameCheckAndClearingRestoresIt picks the IsPlainName slot by its index 1, so
// that entry must stay second or the index there must move with it.
constexpr std::string_view SlotNames[] = {
    "__GameDll_DataManager__Init_System_Void__Delegate",
    "__GameDll_DataManager__IsPlainName_System_String_System_Boolean__Delegate",
    "__GameDll_DataManager__GetStrings_System_String_System_String_arr___Delegate",
    "__GameDll_DataManager__LoadLanguage_System_String_System_Void__Delegate",
    "__GameDll_DataManager__GetLanguageByKey_System_String_System_String__Delegate",
    "__GameDll_DataManager__GetLanNameShort_System_String__Delegate",
    "__GameDll_MaskWord__HasMaskWord_System_String_System_Boolean__Delegate",
    "__GameDll_MaskWord__ReplaceMaskWord_System_String_System_String__Delegate",
};

TEST(ConfigSlotsTest, EveryPatchableMethodHasItsSlot) {
    for (std::string_view name : SlotNames) {
        // A failed lookup prints the slot name and the loop goes on, so one run reports each
        // missing slot.
        EXPECT_NE(HotFix::SlotRegistry::Find(name), nullptr) << name;
    }
}

TEST(ConfigSlotsTest, SetSlotReplacesTheNameCheckAndClearingRestoresIt) {
    // Index 1 is the IsPlainName entry of the list above.
    constexpr std::string_view slot = SlotNames[1];
    EXPECT_FALSE(DataManager::IsPlainName("../t_heroBean"));
    std::string seen;
    // Argument 0 is the string given to IsPlainName, and the returned Variant becomes its answer.
    // The lambda refers to the local seen, so the slot has to be cleared before this test ends.
    ASSERT_TRUE(HotFix::SlotRegistry::Set(slot, [&](const Variant&, const VariantArray& arguments) {
        seen = arguments.at(0).AsString();
        return Variant(true);
    }));
    EXPECT_TRUE(DataManager::IsPlainName("../t_heroBean"));
    EXPECT_EQ(seen, "../t_heroBean");
    HotFix::SlotRegistry::Clear(slot);
    EXPECT_FALSE(DataManager::IsPlainName("../t_heroBean"));
}

}  // namespace
