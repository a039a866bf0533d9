/*
 * Checks how a unit's numbers are built and changed: attributes from a base and an increase,
 * maximum HP from strength, levels from experience, and the per-tick work on timers, targets and
 * the AI switch. The tests spawn units into a small battle, change them directly and read the
 * outcome from the unit, its recording render object or counted event notices. Battle time moves
 * only through Tick or by setting it. The factory, the render recorder and the UI events are
 * reached through static calls, so SetUp puts them in place before the first spawn.
 */
#include <gtest/gtest.h>

#include "UnitsFixture.h"
#include "battle/units/BattleUiLink.h"
#include "battle/units/Monsters.h"
#include "battle/units/RecordingRenderObject.h"
#include "platform/core/Debug.h"

using namespace BattleDll;
using SpaceTest::TestBattle;
using UnitsTest::Spawn;

namespace {

/// A behaviour that counts its ticks.
class CountingAI : public AIBase {
public:
    // Holds a reference to the test's counter, so the count stays readable after ownership of the
    // behaviour has passed to the unit.
    explicit CountingAI(std::int32_t& ticks) : m_Ticks(ticks) {}
    void Update() override { ++m_Ticks; }

private:
    std::int32_t& m_Ticks;
};

class PropertyEntityTest : public ::testing::Test {
protected:
    void SetUp() override {
        EntityFactory::Install();
        RecordingRenderObject::Install();
        BattleUiLink::SetEvents(std::make_shared<GameDll::RenderEvent>());
    }
    // Handlers and id sources set by the tests capture their locals or ids, so both are dropped
    // here and cannot answer in the next test.
    void TearDown() override {
        RecordingRenderObject::Uninstall();
        BattleUiLink::SetUIUnitIdSource(nullptr);
        BattleUiLink::SetEvents(nullptr);
    }
    // The clock moves before the units update, so during a tick they see the time at its end: the
    // first tick from 0 runs at 40.
    void Tick() {
        battle.battleTime += 40;
        battle.registry.Update(40);
    }
    static RecordingRenderObject* Render(Entity* unit) {
        return static_cast<RecordingRenderObject*>(unit->GetRender());
    }
    /// Counts the unit's own HP notices into `notices`.
    void WatchHpNotices(Entity* unit) {
        // The handler keeps its own share of the counter, which therefore stays valid as long as
        // the unit's event does. Another call starts a fresh counter at 0.
        notices = std::make_shared<std::int32_t>(0);
        unit->GetEvent()->OnActorHPChanged.Add(
            MulticastEvent<>::MakeHandler([count = notices] { ++*count; }));
    }

    TestBattle battle{8, 8};
    Engine::LogCapture log;
    std::shared_ptr<std::int32_t> notices;
};

TEST_F(PropertyEntityTest, PropertiesByIdTotalsAndBases) {
    auto* tower = Spawn<GuardTower>(battle, em_EntityType_GuardTower, VInt3(500, 0, 500));
    tower->SetBaseProperty(PropertyType::base_armor, 13, 2);
    tower->SetBaseProperty(PropertyType::base_agile, 4, 1);
    struct Case {
        std::int32_t id;
        std::int64_t property;
        std::int64_t base;
    };
    // With armor given as 13 and 2, ids 13, 14 and 15 read 13, 2 and 13, so the tower's total
    // leaves the increase out. GetPropertyBase answers for ids 13, 4 and 16 and gives 0 for the
    // others listed.
    for (const Case& c :
         {Case{13, 13, 13}, Case{14, 2, 0}, Case{15, 13, 0}, Case{4, 4, 4}, Case{3, 0, 0}, Case{16, 100, 100},
          Case{18, 100, 0}, Case{19, 100, 0}, Case{0, 0, 0}, Case{22, 0, 0}}) {
        EXPECT_EQ(tower->GetProperty(static_cast<PropertyType>(c.id)), c.property) << c.id;
        EXPECT_EQ(tower->GetPropertyBase(static_cast<PropertyType>(c.id)), c.base) << c.id;
    }

    PropertyData data;
    data.ChangeProperty(PropertyType::agile, 50);
    data.ChangeProperty(PropertyType::agile, 20);
    EXPECT_EQ(data.GetProperty(PropertyType::agile), 20);  // replaced, not added
    // An absent property reads as 0 too, so only HasProperty can tell it from a stored zero.
    EXPECT_EQ(data.GetProperty(PropertyType::armor), 0);
    EXPECT_FALSE(data.HasProperty(PropertyType::armor));
    data.ChangeProperty(PropertyType::baojilv, 0);  // a stored zero is stored
    EXPECT_TRUE(data.HasProperty(PropertyType::baojilv));
    EXPECT_EQ(data.GetProperty(PropertyType::baojilv), 0);
    for (const auto id : {99, -3}) {  // ids no attribute has, as a table may name them
        data.ChangeProperty(static_cast<PropertyType>(id), 7);
        EXPECT_EQ(data.GetProperty(static_cast<PropertyType>(id)), 7);
    }
    data.Reset();
    EXPECT_FALSE(data.HasProperty(PropertyType::agile));
    EXPECT_EQ(data.GetProperty(PropertyType::agile), 0);
    EXPECT_FALSE(data.HasProperty(PropertyType::baojilv));
    EXPECT_FALSE(data.HasProperty(static_cast<PropertyType>(99)));

    PropertyEntity plain;  // towers read their own rows: the base has no attribute rows
    plain.InitProperties(1);
    EXPECT_TRUE(
        log.Contains(Engine::LogLevel::Error, "没有实现属性，如果确认不需要，请在子类里面实现空函数"));
}

TEST_F(PropertyEntityTest, WalkingUnitsLevelTheirAttributesAndStrengthRaisesMaximumHp) {
    auto* monster = Spawn<PushMonster>(battle, em_EntityType_PushMonster, VInt3(500, 0, 500));
    // For HP the second number is the gain per point of strength, not per level: 500 + 10 x 20 =
    // 700, and with strength 11 it is 720. Armor does use it per level: 3 + 2 x 1 = 5.
    monster->SetBaseProperty(PropertyType::base_hp, 500, 20);
    monster->SetBaseProperty(PropertyType::base_strength, 10, 0);
    monster->SetBaseProperty(PropertyType::base_armor, 3, 2);
    EXPECT_EQ(monster->GetMaxHP(), 700);
    monster->SetBaseProperty(PropertyType::base_strength, 10, 1);
    EXPECT_EQ(monster->GetStrength(), 11);  // base + increase x level 1
    EXPECT_EQ(monster->GetMaxHP(), 720);
    EXPECT_EQ(monster->GetArmor(), 5);
}

TEST_F(PropertyEntityTest, LevelChangesRaiseHpByTheGainOfTheMaximum) {
    auto* monster = Spawn<PushMonster>(battle, em_EntityType_PushMonster, VInt3(500, 0, 500));
    monster->SetBaseProperty(PropertyType::base_hp, 500, 20);
    monster->SetBaseProperty(PropertyType::base_strength, 8, 1);  // 10 at level 2, 11 at level 3
    // InitLevel fills HP to the new maximum: strength 8 + 1 x 2 = 10 gives 500 + 10 x 20 = 700.
    // SetLevel below adds only the gain, so a wounded unit stays wounded: 300 + 20 = 320.
    monster->InitLevel(2);
    EXPECT_EQ(monster->GetHP(), 700);
    EXPECT_EQ(Render(monster)->m_Level, 2);
    monster->SetHpRuntime(300);
    BattleUiLink::SetUIUnitIdSource([id = monster->GetId()] { return id; });
    std::vector<std::int32_t> levelUps;
    BattleUiLink::Events().OnLevelUp.AddFunction([&levelUps](std::int32_t id) { levelUps.push_back(id); });
    WatchHpNotices(monster);

    monster->SetLevel(3);  // maximum 700 -> 720
    EXPECT_EQ(monster->GetHP(), 320);
    EXPECT_EQ(*notices, 1);
    EXPECT_EQ(levelUps, (std::vector<std::int32_t>{monster->GetId()}));
    // Setting the same level again still sends an HP notice, although neither the level nor the
    // maximum moves.
    monster->SetLevel(3);
    EXPECT_EQ(*notices, 2);
    EXPECT_EQ(levelUps.size(), 1u);  // no level change: no UI notice
}

TEST_F(PropertyEntityTest, ExtraMaximumHpNeverGoesNegativeAndCapsHp) {
    auto* monster = Spawn<PushMonster>(battle, em_EntityType_PushMonster, VInt3(500, 0, 500));
    monster->AddExtraMaxHP(300);
    monster->SetHpRuntime(400);
    WatchHpNotices(monster);
    // The extra is held at 0 instead of falling to 300 - 1000 = -700. The maximum returns to 100
    // and pulls HP down from 400 with a single notice; a change of 0 sends none.
    monster->AddExtraMaxHP(-1000);
    EXPECT_EQ(monster->GetExtraMaxHP(), 0);
    EXPECT_EQ(monster->GetHP(), 100);
    EXPECT_EQ(*notices, 1);
    monster->AddExtraMaxHP(0);
    EXPECT_EQ(*notices, 1);
    monster->SetExtraAtk(-5);
    EXPECT_EQ(monster->GetExtraAtk(), 0);
    // Despite its name the setter adds to what is there: 0 + 7 + 3 = 10. The sum is held at 0 from
    // below, as the -5 showed.
    monster->SetExtraAtk(7);
    monster->SetExtraAtk(3);
    EXPECT_EQ(monster->GetExtraAtk(), 10);
}

TEST_F(PropertyEntityTest, HitPointChangesClampAndTellTheBar) {
    auto* monster = Spawn<PushMonster>(battle, em_EntityType_PushMonster, VInt3(500, 0, 500));
    // ChangeHP takes the new value, not a difference. It is clamped between 0 and the maximum of
    // 100, and reaching 0 switches the unit to Dead at once.
    monster->ChangeHP(250);
    EXPECT_EQ(monster->GetHP(), 100);
    monster->ChangeHP(40);
    EXPECT_EQ(Render(monster)->m_Hp, 40);
    EXPECT_EQ(Render(monster)->m_MaxHp, 100);
    EXPECT_FALSE(monster->IsDead());
    monster->ChangeHP(-30);
    EXPECT_EQ(monster->GetHP(), 0);
    EXPECT_EQ(monster->GetStateManager()->GetCurrentStateType(), em_EntityState_Dead);
    monster->SetHpRuntime(50);
    EXPECT_TRUE(monster->IsDead());  // the Dead state counts even after HP was restored
}

TEST_F(PropertyEntityTest, TheTimedSelfDestructRepeatsAfterItsTime) {
    auto* monster = Spawn<PushMonster>(battle, em_EntityType_PushMonster, VInt3(500, 0, 500));
    std::int32_t removals = 0;
    BattleUiLink::Events().RemoveMiniMap.AddFunction([&removals](Entity*) { ++removals; });
    // A time of 0 does not arm the countdown, so the unit is untouched by the tick that follows.
    monster->SetWillDeadTime(0);
    Tick();
    EXPECT_FALSE(monster->IsWillDead());
    monster->SetWillDeadTime(100);
    Tick();
    Tick();
    EXPECT_EQ(monster->GetHP(), 100);
    Tick();  // 100 -> 60 -> 20 -> -20
    EXPECT_EQ(monster->GetHP(), 0);
    EXPECT_EQ(monster->GetStateManager()->GetCurrentStateType(), em_EntityState_Dead);
    EXPECT_EQ(removals, 1);
    Tick();
    EXPECT_EQ(removals, 2);  // still armed while the registry runs it
}

TEST_F(PropertyEntityTest, AnIdleUnitSwitchesItsAiBackOnAfterThePause) {
    auto* monster = Spawn(battle, em_EntityType_PushMonster, VInt3(500, 0, 500), 0, new UnitsTest::Walker);
    std::int32_t aiTicks = 0;
    monster->UseAI(std::make_unique<CountingAI>(aiTicks));
    // Leaves Idle first, so that entering it at 1000 is a real change of state and starts the
    // pause.
    monster->GetStateManager()->ChangeState(em_EntityState_Move);
    battle.battleTime = 1000;
    monster->GetStateManager()->ChangeState(em_EntityState_Idle);
    while (battle.battleTime < 3000) Tick();
    EXPECT_FALSE(monster->IsAIEnabled());
    // The pause must be longer than 2000 ms: at 3000 the AI is still off, at 3040 it is on. It is
    // switched on too late in that tick to run, so the first count comes one tick later.
    Tick();  // 3040
    EXPECT_TRUE(monster->IsAIEnabled());
    EXPECT_EQ(aiTicks, 0);
    Tick();
    EXPECT_EQ(aiTicks, 1);
}

TEST_F(PropertyEntityTest, ExperienceBarWithANeedOfNothing) {
    UnitsTest::LevelTable table({{7, 0, 0}});
    auto* monster = Spawn<PushMonster>(battle, em_EntityType_PushMonster, VInt3(500, 0, 500));
    monster->SetLevelCfg(t_levelBean::GetConfig(7));
    // Any experience meets a need of 0, so without a stop the climb from level 1 would never end.
    monster->AddExp(50);
    EXPECT_EQ(monster->GetLevel(), 1);  // a need of 0 ends the climb
    EXPECT_EQ(Render(monster)->m_ExpNeed, 0);
}

TEST_F(PropertyEntityTest, ExperienceClimbsTheBundledLevelRow) {
    UnitsTest::BundledTables tables;  // row 1: need(level) = 100 + 50 x level
    auto* monster = Spawn<PushMonster>(battle, em_EntityType_PushMonster, VInt3(500, 0, 500));
    monster->SetBaseProperty(PropertyType::base_strength, 0, 10);
    monster->SetBaseProperty(PropertyType::base_hp, 100, 1);
    monster->SetLevelCfg(t_levelBean::GetConfig(1));
    BattleUiLink::SetUIUnitIdSource([id = monster->GetId()] { return id; });
    std::vector<std::int32_t> levelUps;
    BattleUiLink::Events().OnLevelUp.AddFunction([&levelUps](std::int32_t id) { levelUps.push_back(id); });
    // Level 1 needs 150 and level 2 needs 200, so 357 leaves 207 and then 7, which is short of the
    // 250 for level 3. Both levels come from one call, hence one effect and one UI notice.
    monster->AddExp(150 + 200 + 7);
    EXPECT_EQ(monster->GetLevel(), 3);
    EXPECT_EQ(monster->GetExp(), 7);
    EXPECT_EQ(Render(monster)->m_Exp, 7);
    EXPECT_EQ(Render(monster)->m_ExpNeed, 250);
    EXPECT_EQ(Render(monster)->m_Level, 3);
    EXPECT_EQ(Render(monster)->m_PlayedEffects, (std::vector<std::int32_t>{17}));  // one level-up effect
    EXPECT_EQ(levelUps, (std::vector<std::int32_t>{monster->GetId()}));
    // Strength is 10 x level and gives 1 HP a point, so the maximum goes from 110 to 130. HP stood
    // at 100 and gains the difference of 20.
    EXPECT_EQ(monster->GetHP(), 100 + 20);  // the maximum grew with the strength of two levels
}

TEST_F(PropertyEntityTest, TheAiWaitTimeIncludesItsLastMillisecond) {
    auto* monster = Spawn<PushMonster>(battle, em_EntityType_PushMonster, VInt3(500, 0, 500));
    monster->SetWaitAITime(30000);
    // The clock is set by hand because a 40 ms tick would step over the edge at 30001.
    battle.battleTime = 30000;
    EXPECT_TRUE(monster->IsInWaitAITime());
    battle.battleTime = 30001;
    EXPECT_FALSE(monster->IsInWaitAITime());
}

TEST_F(PropertyEntityTest, TargetsThatDieOrGoAreDroppedAtTheStartOfATick) {
    auto* hunter = Spawn<PushMonster>(battle, em_EntityType_PushMonster, VInt3(500, 0, 500));
    auto* prey = Spawn<PushMonster>(battle, em_EntityType_PushMonster, VInt3(1500, 0, 500), 1);
    auto* attacker = Spawn<PushMonster>(battle, em_EntityType_PushMonster, VInt3(2500, 0, 500), 1);
    hunter->SetDefender(prey);
    hunter->SetAttackMe(attacker);
    Tick();
    EXPECT_EQ(hunter->GetDefender(), prey);
    // The two targets are lost in different ways, one by dying and one by being destroyed. The
    // tick before showed that a living defender is kept.
    prey->ChangeHP(0);
    attacker->Destroy();
    Tick();
    EXPECT_EQ(hunter->GetDefender(), nullptr);
    EXPECT_EQ(hunter->GetAttackMe(), nullptr);
}

}  // namespace
