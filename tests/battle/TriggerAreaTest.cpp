// Trigger areas: while an area lasts it gives its skill's buff to every enemy inside and takes it back from
// those that leave; it spares its own side, ends after its skill's keep time, takes back what it gave and
// goes back to its pool.
#include <gtest/gtest.h>

#include "HeroFixture.h"
#include "battle/units/EntityFactory.h"
#include "battle/units/PlayableEffectObj.h"
#include "battle/units/RecordingRenderObject.h"
#include "battle/units/buffs/BuffManager.h"
#include "battle/units/effects/PlayableEffectObjPool.h"

using namespace BattleDll;

namespace {

constexpr std::int64_t kKnight = 1;
constexpr std::int64_t kPoisonArea = 10202;  // radius 3000 mm, keep time 3000 ms, buff 2
constexpr std::int64_t kPoison = 2;

class TriggerAreaTest : public ::testing::Test {
protected:
    TriggerAreaTest() : tables(UnitsTest::HeroTables()), battle(16, 16) {
        EntityFactory::Install();
        RecordingRenderObject::Install();
    }
    ~TriggerAreaTest() override {
        UnitsTest::EndBattle(battle);
        RecordingRenderObject::Uninstall();
    }
    VInt3 Cell(std::int32_t x, std::int32_t y) const { return battle.grid.GetCellPos(x, y); }
    PushHero* Hero(const VInt3& at, std::int32_t group) {
        return UnitsTest::SpawnHero<PushHero>(battle, em_EntityType_PushHero, kKnight, at, group);
    }
    /// An area of the skill row placed by the push side, as the trigger skill places it.
    TriggerObj* Place(const VInt3& at) {
        auto* area = EffectObjPools::Triggers().GetEffect(emEffType::em_EntityType_TriggerObj, kPoisonArea,
                                                          t_skillBean::GetConfig(kPoisonArea), 5);
        area->SetId(battle.registry.AssignClientId());
        area->SetAutoDel(PlayableEffectDelType::Pool);
        area->SetPlay(true);
        battle.registry.AddEffObject(area);
        area->SetPosition(at);
        area->GetHurtInfo()->m_Group = GroupId::PushGroupId;
        return area;
    }
    void Tick() {
        battle.battleTime += 40;
        battle.registry.Update(40);
    }
    static bool Poisoned(PushHero* hero) { return hero->GetBuffManager()->GetExist(kPoison) != nullptr; }

    UnitsTest::CustomTables tables;
    SpaceTest::TestBattle battle;
};

TEST_F(TriggerAreaTest, AnEnemyInsideCarriesTheBuffUntilItLeavesAndAnAllyNever) {
    PushHero* enemy = Hero(Cell(8, 8), GroupId::GuardGroupId);
    PushHero* ally = Hero(Cell(8, 8), GroupId::PushGroupId);
    PushHero* away = Hero(Cell(1, 1), GroupId::GuardGroupId);
    TriggerObj* area = Place(Cell(8, 8));
    Tick();
    EXPECT_TRUE(Poisoned(enemy));
    EXPECT_FALSE(Poisoned(ally));
    EXPECT_FALSE(Poisoned(away));
    ASSERT_EQ(area->GetTriggerActors().size(), 1u);
    Tick();  // a unit already given the buff is not given another
    EXPECT_EQ(enemy->GetBuffManager()->GetBuffs().size(), 1u);

    enemy->SetPosition(Cell(1, 1));
    Tick();
    EXPECT_FALSE(Poisoned(enemy));
    EXPECT_TRUE(area->GetTriggerActors().empty());
    enemy->SetPosition(Cell(8, 8));
    Tick();
    EXPECT_TRUE(Poisoned(enemy));
}

TEST_F(TriggerAreaTest, TheAreaEndsAfterItsKeepTimeTakesItsBuffBackAndIsPooled) {
    PushHero* enemy = Hero(Cell(8, 8), GroupId::GuardGroupId);
    TriggerObj* area = Place(Cell(8, 8));
    const std::int32_t placed = battle.battleTime;
    while (battle.battleTime < placed + 3000 - 40) Tick();
    EXPECT_TRUE(Poisoned(enemy));
    EXPECT_FALSE(area->IsPooled());
    Tick();
    EXPECT_FALSE(Poisoned(enemy));
    EXPECT_TRUE(area->IsPooled());
    EXPECT_TRUE(battle.registry.GetEffObjects().empty());
    EXPECT_EQ(area->GetTriggerState(), TriggerObj::TriggerObjState::AfterFinish);
}

}  // namespace
