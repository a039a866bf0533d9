// The patchable methods of the battle space carry their slots; a set slot sees its instance and replaces
// the registry's id counter.
#include <gtest/gtest.h>

#include <string_view>

#include "SpaceFixture.h"
#include "app/hotfix/SlotRegistry.h"
#include "app/hotfix/VariantConvert.h"

namespace {

using BattleDll::ObjectManager;

// Each name joins class, method, parameter types and return type, and is looked up as a whole
// string, so a changed signature needs its entry changed too. The first entry is also used by
// index in the second test and has to stay first.
constexpr std::string_view SlotNames[] = {
    "__BattleDll_ObjectManager__AssignClientId_System_Int32__Delegate",
    "__BattleDll_ObjectManager__NewCreature_BattleDll_emEntityType_BattleDll_IEntity__Delegate",
    "__BattleDll_ObjectManager__GetCreatureByType_BattleDll_emEntityType_BattleDll_IEntity_arr___Delegate",
    "__BattleDll_ObjectManager__Update_System_Int32_System_Void__Delegate",
    "__BattleDll_GridManager__HasActor_System_Int32_System_Int32_System_Boolean__Delegate",
    "__BattleDll_GridManager__GetEntity_System_Int32_System_Int32_BattleDll_GridEntity__Delegate",
    "__BattleDll_GridEntity__HasEntity_BattleDll_IEntity_System_Boolean__Delegate",
    "__BattleDll_Pathfinder2D__IsNodeWalkable_System_Int32_System_Int32_System_Boolean__Delegate",
    "__BattleDll_WaypointPathfinder__Init_ZEL_WaypointIntNode_arr__System_Void__Delegate",
    "__BattleDll_IBattle__RunningGrid_BattleDll_GridManager__Delegate",
};

TEST(SpaceSlotsTest, EveryPatchableMethodHasItsSlot) {
    for (std::string_view name : SlotNames) {
        EXPECT_NE(HotFix::SlotRegistry::Find(name), nullptr) << name;
    }
}

TEST(SpaceSlotsTest, SetSlotReplacesTheIdCounterAndClearingRestoresIt) {
    constexpr std::string_view slot = SlotNames[0];
    ObjectManager registry;
    EXPECT_EQ(registry.AssignClientId(), 1);
    ObjectManager* seen = nullptr;
    // The handler captures the test's locals by reference while the slot table is shared through
    // static calls, so the slot has to be cleared before this test returns.
    ASSERT_TRUE(HotFix::SlotRegistry::Set(slot, [&](const Variant& instance, const VariantArray& arguments) {
        seen = HotFix::FromVariant<ObjectManager*>(instance);
        EXPECT_TRUE(arguments.empty());
        return Variant(500);
    }));
    EXPECT_EQ(registry.AssignClientId(), 500);
    EXPECT_EQ(seen, &registry);
    HotFix::SlotRegistry::Clear(slot);
    // The answer is 2 and not 3: the replaced call never reached the registry's own counter, which
    // continues from the first call.
    EXPECT_EQ(registry.AssignClientId(), 2);
}

}  // namespace
