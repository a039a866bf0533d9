// The patchable methods of the maths library carry their slots; a set slot replaces a draw.
#include <gtest/gtest.h>

#include <string_view>

#include "app/hotfix/SlotRegistry.h"
#include "fixmath/VTransform.h"
#include "fixmath/ZRandom.h"

namespace {

using BattleDll::ZRandom;

// The replacement test picks its slot by position, so the ranged draw has to stay at index 3.
constexpr std::string_view SlotNames[] = {
    "__BattleDll_ZRandom__Seed_System_UInt32_System_Void__Delegate",
    "__BattleDll_ZRandom__Seed_System_Int32_System_Void__Delegate",
    "__BattleDll_ZRandom__Random_System_UInt32__Delegate",
    "__BattleDll_ZRandom__Random_System_Int32_System_Int32_System_Int32__Delegate",
    "__BattleDll_ZRandom__Reload_System_UInt32__Delegate",
    "__BattleDll_VTransform__Reset_System_Void__Delegate",
    "__BattleDll_VTransform__SetParent_BattleDll_VTransform_System_Void__Delegate",
};

TEST(FixmathSlotsTest, EveryPatchableMethodHasItsSlot) {
    for (std::string_view name : SlotNames) {
        EXPECT_NE(HotFix::SlotRegistry::Find(name), nullptr) << name;
    }
}

TEST(FixmathSlotsTest, SetSlotReplacesTheRangedDrawAndClearingRestoresIt) {
    constexpr std::string_view slot = SlotNames[3];
    ZRandom::Seed(4357u);
    const std::int32_t compiled = ZRandom::Random(1, 100);
    // The draw has no object, so the handler gets a null instance, and the bounds arrive in call
    // order: 1 + 100 + 1000 = 1101, which no compiled draw from 1 to 100 can give.
    ASSERT_TRUE(HotFix::SlotRegistry::Set(slot, [](const Variant& instance, const VariantArray& arguments) {
        EXPECT_TRUE(instance.IsNull());
        return Variant(arguments.at(0).AsInt() + arguments.at(1).AsInt() + 1000);
    }));
    ZRandom::Seed(4357u);
    EXPECT_EQ(ZRandom::Random(1, 100), 1101);
    HotFix::SlotRegistry::Clear(slot);
    // The same seed puts the generator back where the first draw began, so an equal result shows
    // that the compiled body runs again.
    ZRandom::Seed(4357u);
    EXPECT_EQ(ZRandom::Random(1, 100), compiled);
}

}  // namespace
