#include <gtest/gtest.h>

#include <functional>

#include "UnitsFixture.h"
#include "battle/units/BattleStateHash.h"
#include "battle/units/Monsters.h"
#include "battle/units/PickableItem.h"
#include "battle/units/PlayableEffectObj.h"
#include "fixmath/ZRandom.h"

using namespace BattleDll;
using SpaceTest::TestBattle;
using UnitsTest::Spawn;

namespace {

class BattleStateHashTest : public ::testing::Test {
protected:
    void SetUp() override {
        EntityFactory::Install();
        ZRandom::Seed(5u);
        unit = Spawn<PushMonster>(battle, em_EntityType_PushMonster, VInt3(1500, 0, 1500));
        other = Spawn<PushMonster>(battle, em_EntityType_PushMonster, VInt3(3500, 0, 1500), 1);
        item = static_cast<PickableItem*>(battle.registry.NewItem(em_EntityType_Item));
        battle.registry.AddItem(item);
        effect = static_cast<PlayableEffectObj*>(battle.registry.NewEffObject(emEffType::em_EntityType_Effect));
        battle.registry.AddEffObject(effect);
    }
    TestBattle battle{8, 8};
    PushMonster* unit = nullptr;
    PushMonster* other = nullptr;
    PickableItem* item = nullptr;
    PlayableEffectObj* effect = nullptr;
};

TEST_F(BattleStateHashTest, EveryHashedValueChangesTheHash) {
    struct Case {
        const char* what;
        std::function<void()> change;
        std::int32_t time = 40;
    };
    const Case cases[] = {
        {"id", [this] { unit->SetId(99); }},
        {"kind", [this] { unit->SetObjectType(em_EntityType_WildMonster); }},
        {"group", [this] { unit->SetGroup(2); }},
        {"position", [this] { unit->SetPosition(VInt3(1501, 0, 1500)); }},
        {"facing", [this] { unit->SetForward(VInt3(0, 0, -1000)); }},
        {"hp", [this] { unit->SetHpRuntime(99); }},
        {"state", [this] { unit->GetStateManager()->ChangeState(em_EntityState_Attack); }},
        {"target", [this] { unit->SetDefender(other); }},
        {"item position", [this] { item->SetPosition(VInt3(500, 0, 700)); }},
        {"item group", [this] { item->SetGroup(1); }},
        {"effect position", [this] { effect->SetPosition(VInt3(900, 0, 100)); }},
        {"effect facing", [this] { effect->SetForward(VInt3(1000, 0, 0)); }},
        {"effect group", [this] { effect->SetGroup(1); }},
        {"generator", [] { ZRandom::Random(); }},
        {"time", [] {}, 80},
        {"registry order",
         [this] {
             battle.registry.RemovePropertyEntity(unit, false);
             battle.registry.AddPropertyEntity(unit);
         }},
    };
    for (const Case& c : cases) {
        const std::uint64_t before = ComputeBattleStateHash(40);
        EXPECT_EQ(ComputeBattleStateHash(40), before) << c.what;  // reading changes nothing
        c.change();
        EXPECT_NE(ComputeBattleStateHash(c.time), before) << c.what;
    }
}

TEST_F(BattleStateHashTest, OutsideABattleOnlyTimeAndGeneratorCount) {
    const std::uint64_t inBattle = ComputeBattleStateHash(0);
    IBattle::SetRunning(nullptr);
    const std::uint64_t outside = ComputeBattleStateHash(0);
    EXPECT_NE(outside, inBattle);
    EXPECT_NE(ComputeBattleStateHash(40), outside);
    ZRandom::Random();
    EXPECT_NE(ComputeBattleStateHash(0), outside);
    IBattle::SetRunning(&battle);
}

}  // namespace
