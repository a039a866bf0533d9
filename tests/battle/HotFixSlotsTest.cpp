// The patchable methods of the units, their move agents and the battle tool carry their slots; a set slot
// replaces the factory's creation.
#include <gtest/gtest.h>

#include <string_view>

#include "UnitsFixture.h"
#include "app/hotfix/SlotRegistry.h"

namespace {

using namespace BattleDll;

// Checks that the listed methods can be replaced at run time through named slots. The first test
// looks up each name in the registry; the second sets a handler on the creature factory's slot,
// sees it answer in place of the factory, then clears it. A name joins class, method, parameter
// types and return type, and must match the registered text exactly. NewCreature has to stay
// first, because the second test takes entry 0.
constexpr std::string_view SlotNames[] = {
    "__BattleDll_EntityFactory__NewCreature_BattleDll_emEntityType_BattleDll_IEntity__Delegate",
    "__BattleDll_EntityFactory__NewEffObject_BattleDll_emEffType_BattleDll_IEffectObject__Delegate",
    "__BattleDll_Entity__AddExp_System_Int64_System_Void__Delegate",
    "__BattleDll_PropertyEntity__ChangeHP_System_Int64_System_Void__Delegate",
    "__BattleDll_MoveableCreature__Update_System_Int32_System_Void__Delegate",
    "__BattleDll_StateManager__ChangeState_BattleDll_emEntityState_System_Boolean__Delegate",
    "__BattleDll_StateManager__UpdateFSM_System_Int32_System_Void__Delegate",
    "__BattleDll_PropertyEntity__SetLevel_System_Int64_System_Void__Delegate",
    "__BattleDll_MoveableCreature__Move_System_Int32_System_Int32_System_Void__Delegate",
    "__BattleDll_Tower__OnDead_System_Void__Delegate",
    "__BattleDll_Tower__Update_System_Int32_System_Void__Delegate",
    "__BattleDll_Tower__LeaveGrid_System_Void__Delegate",
    "__BattleDll_GuardTower__OnHpChanged_System_Void__Delegate",
    "__BattleDll_Building__LeaveGrid_System_Void__Delegate",
    "__BattleDll_Building__ActiveBuildState_System_Void__Delegate",
    "__BattleDll_SealEvilWell__OnHpChanged_System_Void__Delegate",
    "__BattleDll_PushCamp__Update_System_Int32_System_Void__Delegate",
    "__BattleDll_State_SeatWell__OnLoadSeatWellEff_System_Void__Delegate",
    "__BattleDll_PickableItem__InitInstance_System_Void__Delegate",
    "__BattleDll_VMoveAgent__Update_System_Int32_System_Void__Delegate",
    "__BattleDll_PathMoveAgent__Update_System_Int32_System_Void__Delegate",
    "__BattleDll_BattleTool__IsAttackableEntityType_BattleDll_emEntityType_System_Boolean__Delegate",
    "__BattleDll_WildMonster__Update_System_Int32_System_Void__Delegate",
    "__BattleDll_PushMonster__FindEnemy_System_Void__Delegate",
    "__BattleDll_MasterSealEvilWell__Update_System_Int32_System_Void__Delegate",
    "__BattleDll_MasterMainSealEvilWell__OnSpawSolider_System_Boolean__Delegate",
};

class UnitsSlotsTest : public ::testing::Test {
protected:
    void SetUp() override { EntityFactory::Install(); }
    // The registry is static and outlasts the fixture. Clearing it here also covers a test stopped
    // by a failed ASSERT, whose handler would otherwise keep a reference to a dead local.
    void TearDown() override { HotFix::SlotRegistry::ClearAll(); }
    SpaceTest::TestBattle battle{8, 8};
};

TEST_F(UnitsSlotsTest, EveryPatchableMethodHasItsSlot) {
    for (std::string_view name : SlotNames) {
        // Find returns a slot even while no handler is set, so a null result means the name is not
        // registered.
        EXPECT_NE(HotFix::SlotRegistry::Find(name), nullptr) << name;
    }
}

TEST_F(UnitsSlotsTest, SetSlotReplacesTheFactoryAndClearingRestoresIt) {
    constexpr std::string_view slot = SlotNames[0];
    // Starts at a value the test does not pass, so the later comparison shows that the handler
    // ran.
    int64_t askedType = -1;
    ASSERT_TRUE(HotFix::SlotRegistry::Set(slot, [&](const Variant&, const VariantArray& arguments) {
        askedType = arguments.at(0).AsInt();
        return Variant{};
    }));
    // The handler's empty Variant comes back as a null creature.
    EXPECT_EQ(battle.registry.NewCreature(em_EntityType_PushMonster), nullptr);
    EXPECT_EQ(askedType, static_cast<int64_t>(em_EntityType_PushMonster));
    HotFix::SlotRegistry::Clear(slot);
    EXPECT_NE(battle.registry.NewCreature(em_EntityType_PushMonster), nullptr);
}

}  // namespace
