// The battle host's patchable methods carry their slots; a set slot replaces the method.
#include <gtest/gtest.h>

#include <string_view>

#include "HostFixture.h"
#include "app/hotfix/SlotRegistry.h"
#include "battle/host/InputEventSender.h"

namespace {

using namespace BattleDll;

constexpr std::string_view SlotNames[] = {
    "__BattleDll_BattleManager__Update_System_Void__Delegate",
    "__BattleDll_BattleManager__LogicUpdate_System_Void__Delegate",
    "__BattleDll_BattleManager__LostFrame_System_Int32_System_Void__Delegate",
    "__BattleDll_ReplayManager__SaveReplay_System_Boolean_System_Void__Delegate",
    "__BattleDll_SnapshotManager__SaveSnapshot_System_Boolean_System_Void__Delegate",
    "__BattleDll_BattleInMessage__TryKcp_System_Boolean_System_Void__Delegate",
    "__BattleDll_InputEventSender__SendOp_Giveup_System_Int64_System_Int32_System_Void__Delegate",
    "__BattleDll_MasterBattleSpawer__OnLoadMap_System_Void__Delegate",
};

TEST(HostSlotsTest, EveryPatchableMethodHasItsSlot) {
    for (std::string_view name : SlotNames) EXPECT_NE(HotFix::SlotRegistry::Find(name), nullptr) << name;
}

TEST(HostSlotsTest, ASetSlotReplacesTheMethod) {
    HostTest::HostEnvironment env;
    BattleData data;
    data.m_FC_BattleData = HostTest::MakeStartData(42, 7);
    BattleManager::Init(data, 0, false, 1);
    int32_t patched = 0;
    ASSERT_TRUE(HotFix::SlotRegistry::Set(SlotNames[1], [&](const Variant&, const VariantArray&) {
        ++patched;
        return Variant{};
    }));
    BattleManager::LogicUpdate();
    EXPECT_EQ(patched, 1);
    EXPECT_EQ(BattleManager::GetBattleTime(), 0);
    HotFix::SlotRegistry::Clear(SlotNames[1]);
    BattleManager::LogicUpdate();
    EXPECT_EQ(BattleManager::GetBattleTime(), 40);
}

}  // namespace
