// Effect objects: pools that reuse a parked object only after 3000 ms, homing and straight bullets flying and
// hitting, trigger areas placed at the aimed point, cast effects finishing by duration.
#include <gtest/gtest.h>

#include "SkillFixture.h"
#include "battle/units/EntityFactory.h"
#include "battle/units/PlayableEffectObj.h"
#include "battle/units/States.h"
#include "battle/units/effects/PlayableEffectObjPool.h"
#include "battle/units/skills/CommonBulletSkill.h"
#include "platform/core/Debug.h"

using namespace BattleDll;
using UnitsTest::Row;

namespace {

// Class 1002 row with a base attack of 50, so one hit leaves 950 of 1000 hit points. needTarget
// selects the homing shot (1) or the straight one (0).
Row BulletSkill(std::int64_t id, std::int32_t needTarget, std::int32_t bullet) {
    return {{"t_id", std::to_string(id)},
            {"t_class_Id", "1002"},
            {"t_action", "shot"},
            {"t_base_atk", "50"},
            {"t_hurt_type", "2"},
            {"t_need_target", std::to_string(needTarget)},
            {"t_bullet_id", std::to_string(bullet)}};
}

class EffectObjTest : public ::testing::Test {
protected:
    // Skill 3 names bullet 9, which has no row in t_bullet, to reach the missing row case. Skills
    // 4 and 5 share effect 30 but differ in class and keep time: 2000 ms for the area, 0 for the
    // cast effect.
    EffectObjTest()
        : tables({{"t_actionBean",
                   {{{"t_id", "shot"},
                     {"t_ac_name", "shot"},
                     {"t_ac_cast_point", "3"},
                     {"t_ac_finish", "6"},
                     {"t_frame_rate", "30"}}}},
                  {"t_bullet",
                   {{{"t_id", "1"},
                     {"t_effect_abname", "effect/arrow"},
                     {"t_move_speed", "10000"},
                     {"t_max_time", "1000"}}}},
                  {"t_effectBean", {{{"t_id", "30"}, {"t_abname", "effect/ring"}}}},
                  {"t_skillBean",
                   {BulletSkill(1, 1, 1),
                    BulletSkill(2, 0, 1),
                    BulletSkill(3, 1, 9),
                    {{"t_id", "4"},
                     {"t_class_Id", "1003"},
                     {"t_action", "shot"},
                     {"t_attacker_eff", "30"},
                     {"t_keep_time", "2000"},
                     {"t_hurt_param0", "1500"}},
                    {{"t_id", "5"},
                     {"t_class_Id", "1001"},
                     {"t_action", "shot"},
                     {"t_attacker_eff", "30"},
                     {"t_keep_time", "0"}}}}}) {
        EntityFactory::Install();
    }
    // The pools are reached through static calls and are not members of the fixture, so parked
    // objects would carry over into the next test and upset its counts. The destructor body runs
    // before the members go, so the pools are emptied while the battle and the tables still exist.
    ~EffectObjTest() override { EffectObjPools::Release(); }

    void Tick() {
        battle.registry.Update(40);
        battle.battleTime += 40;
    }
    Skill* Armed(UnitsTest::Caster* caster, std::int64_t skill) {
        EXPECT_TRUE(caster->AddSkill(skill, 1));
        return caster->m_Skills.GetSkillBySlot(1);
    }
    // Returns the first bullet in the registry's effect list, or null when none is in play. The
    // type check has to come before the cast, since the list also holds effects and trigger areas.
    BulletObj* Flying() const {
        for (IEffectObject* obj : battle.registry.GetEffObjects())
            if (obj->GetObjectType() == emEffType::em_EntityType_Bullet)
                return static_cast<BulletObj*>(obj);
        return nullptr;
    }

    UnitsTest::SkillTables tables;
    SpaceTest::TestBattle battle{32, 16};
    Engine::LogCapture log;
};

TEST_F(EffectObjTest, APooledObjectIsReusedOnlyAfterThreeSeconds) {
    auto& pool = EffectObjPools::Effects();
    const auto row = t_effectBean::GetConfig(30);
    EffectObj* first = pool.GetEffect(emEffType::em_EntityType_Effect, 30, row, 5);
    ASSERT_NE(first, nullptr);
    // The clock is set before parking because the wait counts from the moment of parking. Parked
    // at 1000, the object has waited 2999 ms at 3999 and is passed over; at 4000 it has waited
    // exactly 3000 and is handed out, so the limit itself counts as enough.
    battle.battleTime = 1000;
    pool.PoolEffect(30, first);
    pool.PoolEffect(30, first);  // already parked: nothing
    EXPECT_EQ(pool.CountParked(30), 1u);
    battle.battleTime = 3999;
    EffectObj* fresh = pool.GetEffect(emEffType::em_EntityType_Effect, 30, row, 5);
    EXPECT_NE(fresh, first);
    battle.battleTime = 4000;
    EXPECT_EQ(pool.GetEffect(emEffType::em_EntityType_Effect, 30, row, 5), first);
    EXPECT_FALSE(first->IsPooled());
}

TEST_F(EffectObjTest, AHomingBulletFliesToItsTargetHitsAndReturnsToItsPool) {
    auto* caster = UnitsTest::SpawnCaster(battle, VInt3(500, 0, 500), 0);
    auto* target = UnitsTest::SpawnCaster(battle, VInt3(3300, 0, 500), 1);
    caster->SetForward(VInt3(1000, 0, 0));
    Skill* skill = Armed(caster, 1);
    caster->Attack(skill, VInt3(1000, 0, 0), target->GetPosition(), target);
    std::int32_t ticks = 0;
    while (target->GetHP() == 1000 && ticks < 40) {
        Tick();
        ++ticks;
        if (BulletObj* bullet = Flying()) {
            // The last move must not carry the bullet past its target, so x is checked after each
            // tick and not only at the hit.
            EXPECT_LE(bullet->GetPosition().x, 3300);
        }
    }
    EXPECT_EQ(target->GetHP(), 950);
    EXPECT_EQ(Flying(), nullptr);
    // Bullets are parked under their t_bullet id, here 1, not under the id of the skill that fired
    // them.
    EXPECT_EQ(EffectObjPools::Bullets().CountParked(1), 1u);
    // Launch on the tick after the shot, then 2800 mm at 400 mm a tick: 7 moves, the hit on the next tick.
    EXPECT_EQ(ticks, 4 + 1 + 7 + 1);
}

TEST_F(EffectObjTest, AStraightBulletHitsTheFirstEnemyBesideItsPathInItsCell) {
    struct Case {
        std::int32_t side;  // mm beside the path
        bool hit;
    };
    // At 150 mm the enemy stands at z 4650, in the same cell row as the path at z 4500. At 1000 mm
    // it stands at z 5500, in the next row, and the bullet passes it by.
    for (const Case& c : std::vector<Case>{{150, true}, {1000, false}}) {
        auto* caster = UnitsTest::SpawnCaster(battle, VInt3(500, 0, 4500), 0);
        auto* enemy = UnitsTest::SpawnCaster(battle, VInt3(6500, 0, 4500 + c.side), 1);
        Skill* skill = Armed(caster, 2);
        caster->Attack(skill, VInt3(1000, 0, 0), VInt3(6500, 0, 4500), nullptr);  // turns along the path
        // 120 ticks are enough for a miss to leave the grid: from x 500 to 32000 is 31500 mm, or
        // 79 moves of 400 mm.
        for (std::int32_t i = 0; i < 120; ++i) Tick();
        EXPECT_EQ(enemy->GetHP(), c.hit ? 950 : 1000) << c.side;
        EXPECT_EQ(Flying(), nullptr);  // hit, or left the grid: a grid has no time limit
        // Both units leave before the next case, which spawns its own pair at the same caster
        // position.
        battle.registry.RemovePropertyEntity(enemy, true);
        battle.registry.RemovePropertyEntity(caster, true);
    }
}

TEST_F(EffectObjTest, AStraightBulletPassesFriendsAndUnitsBeingBornAndStopsAtTheFirstEnemy) {
    auto* caster = UnitsTest::SpawnCaster(battle, VInt3(500, 0, 4500), 0);
    auto* friendly = UnitsTest::SpawnCaster(battle, VInt3(2500, 0, 4500), 0);
    auto* born = UnitsTest::SpawnCaster(battle, VInt3(4500, 0, 4500), 1);
    // The Born state is registered first so that ChangeState has a state to enter.
    born->GetStateManager()->AddState(em_EntityState_Born, NewGeneralState(em_EntityState_Born));
    born->GetStateManager()->ChangeState(em_EntityState_Born);
    auto* first = UnitsTest::SpawnCaster(battle, VInt3(6500, 0, 4500), 1);
    auto* behind = UnitsTest::SpawnCaster(battle, VInt3(8500, 0, 4500), 1);
    caster->SetForward(VInt3(1000, 0, 0));
    Skill* skill = Armed(caster, 2);
    caster->Attack(skill, VInt3(1000, 0, 0), first->GetPosition(), nullptr);
    // In 60 ticks a bullet that went on would also reach the unit at x 8500, 20 moves from the
    // caster, so its full hit points show that the bullet stopped at the first enemy.
    for (std::int32_t i = 0; i < 60; ++i) Tick();
    EXPECT_EQ(friendly->GetHP(), 1000);
    EXPECT_EQ(born->GetHP(), 1000);
    EXPECT_EQ(first->GetHP(), 950);
    EXPECT_EQ(behind->GetHP(), 1000);
}

TEST_F(EffectObjTest, BulletShotsWithoutRowOrTargetAreLoggedAndSkipped) {
    auto* caster = UnitsTest::SpawnCaster(battle, VInt3(500, 0, 500), 0);
    for (std::int64_t id : {1, 3}) {  // a homing shot without target; a missing bullet row
        Skill* skill = Armed(caster, id);
        caster->Attack(skill, VInt3(1000, 0, 0), VInt3(2000, 0, 500), nullptr);
        for (std::int32_t i = 0; i < 10; ++i) Tick();
        EXPECT_EQ(Flying(), nullptr);
        EXPECT_EQ(caster->m_Skills.GetCurrentSkill(), nullptr);  // the cast still ended
        // Frees slot 1, since Armed puts the next skill into the same slot and reads it back from
        // there.
        caster->m_Skills.ClearSkills();
    }
    // One entry for each of the two casts; ten ticks of waiting add no repeats.
    EXPECT_EQ(log.Texts(Engine::LogLevel::Error).size(), 2u);
}

TEST_F(EffectObjTest, ATriggerSkillLeavesAnAreaAtTheAimedPoint) {
    auto* caster = UnitsTest::SpawnCaster(battle, VInt3(500, 0, 500), 0);
    Skill* skill = Armed(caster, 4);
    caster->Attack(skill, VInt3(1000, 0, 0), VInt3(4500, 0, 2500), nullptr);
    // 800 ms are past the cast point but well short of the 2000 ms keep time, so the area must
    // still be in its loop.
    for (std::int32_t i = 0; i < 20; ++i) Tick();
    ASSERT_EQ(battle.registry.GetEffObjects().size(), 1u);
    auto* area = static_cast<TriggerObj*>(battle.registry.GetEffObjects().front());
    EXPECT_EQ(area->GetPosition(), VInt3(4500, 0, 2500));
    EXPECT_EQ(area->GetTriggerState(), TriggerObj::TriggerObjState::Loop);
    EXPECT_EQ(area->GetHurtInfo()->m_Attacker, caster);
}

TEST_F(EffectObjTest, ATriggerAreaEndsAfterItsSkillsKeepTimeAndGoesBackToItsPool) {
    auto* caster = UnitsTest::SpawnCaster(battle, VInt3(500, 0, 500), 0);
    Skill* skill = Armed(caster, 4);
    caster->Attack(skill, VInt3(1000, 0, 0), VInt3(4500, 0, 2500), nullptr);
    TriggerObj* area = nullptr;
    std::int32_t placedAt = 0;
    for (std::int32_t i = 0; i < 20 && area == nullptr; ++i) {
        Tick();
        if (!battle.registry.GetEffObjects().empty()) {
            area = static_cast<TriggerObj*>(battle.registry.GetEffObjects().front());
            // Read after the tick, so it is already 40 ms later than the time at which the placing
            // tick ran.
            placedAt = battle.battleTime;
        }
    }
    ASSERT_NE(area, nullptr);
    // It plays 2000 ms counted from the tick that placed it (its first update): still in play one tick short
    // of that, gone on the tick that reaches it.
    while (battle.battleTime < placedAt + 2000 - 80) Tick();
    EXPECT_EQ(battle.registry.GetEffObjects().size(), 1u);
    Tick();
    EXPECT_TRUE(battle.registry.GetEffObjects().empty());
    // The pointer can still be read after the area has left the registry because the object is
    // parked in its pool, not deleted.
    EXPECT_TRUE(area->IsPooled());
    EXPECT_EQ(area->GetTriggerState(), TriggerObj::TriggerObjState::AfterFinish);
    EXPECT_FALSE(area->GetVisiable());
}

TEST_F(EffectObjTest, ACastEffectOfNoDurationFinishesOnItsFirstUpdate) {
    auto* caster = UnitsTest::SpawnCaster(battle, VInt3(500, 0, 500), 0);
    Skill* skill = Armed(caster, 5);
    // Taking an id is the only way used here to see the counter, and it uses one up: the effect
    // gets before + 1, so the closing call returns before + 2.
    const std::int32_t before = battle.registry.AssignClientId();
    caster->Attack(skill, VInt3(1000, 0, 0), VInt3(1500, 0, 500), nullptr);
    Tick();  // the cast starts and puts its effect into play; the effect list ticks after the units
    EXPECT_TRUE(battle.registry.GetEffObjects().empty());
    EXPECT_EQ(EffectObjPools::Effects().CountParked(30), 2u);  // the preloaded one and the finished one
    EXPECT_EQ(battle.registry.AssignClientId(), before + 2);   // the cast effect took an entity id
}

}  // namespace
