// Casts and their casters: a caster's death breaks its cast (a bullet already flying flies on), a cast effect
// taken by another cast is not finished by the first, area hits skip kinds that are not attackable and
// entities that are no battle entities, casts by slot hit the unit of the target id, the ready-skill choice,
// and the scripted tests' error-line hook.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "NoErrorLines.h"
#include "SkillFixture.h"
#include "battle/units/AI.h"
#include "battle/units/EntityFactory.h"
#include "battle/units/PlayableEffectObj.h"
#include "battle/units/effects/PlayableEffectObjPool.h"
#include "platform/core/Debug.h"

using namespace BattleDll;
using UnitsTest::Row;

namespace {

// Gives a skill row with common defaults; a key in `extra` overrides the default or adds a column.
// kKeepArea, for example, turns the base attack of 100 into 10, so one of its hits takes a unit
// from 1000 to 990.
Row Skill(std::int64_t id, std::int32_t classId, Row extra) {
    Row row{{"t_id", std::to_string(id)},
            {"t_class_Id", std::to_string(classId)},
            {"t_action", "a"},
            {"t_cast_dist", "5000"},
            {"t_base_atk", "100"},
            {"t_hurt_type", "2"}};
    for (auto& [key, value] : extra) row[key] = value;
    return row;
}

constexpr std::int64_t kDirectHit = 1;
constexpr std::int64_t kKeepArea = 2;
constexpr std::int64_t kHomingBullet = 3;
constexpr std::int64_t kShortEffect = 4;
constexpr std::int64_t kAreaAtPoint = 5;
constexpr std::int32_t kEffectRow = 30;

class CastFaultsTest : public ::testing::Test {
protected:
    // The action "long" finishes at 150 against 15 for "a", which keeps a cast running long after
    // its effect has ended. `tables` is declared before `battle`, so these rows are in place
    // before a unit or skill looks them up.
    CastFaultsTest()
        : tables({{"t_actionBean",
                   {{{"t_id", "a"}, {"t_ac_name", "a"}, {"t_ac_cast_point", "6"}, {"t_ac_finish", "15"}},
                    {{"t_id", "long"},
                     {"t_ac_name", "long"},
                     {"t_ac_cast_point", "3"},
                     {"t_ac_finish", "150"}}}},
                  {"t_bullet",
                   {{{"t_id", "1"},
                     {"t_effect_abname", "effect/arrow"},
                     {"t_move_speed", "2000"},
                     {"t_max_time", "5000"}}}},
                  {"t_effectBean", {{{"t_id", std::to_string(kEffectRow)}, {"t_abname", "effect/ring"}}}},
                  {"t_skillBean",
                   {Skill(kDirectHit, 1001, {}),
                    Skill(kKeepArea, 1001,
                          {{"t_base_atk", "10"},
                           {"t_keep_time", "1500"},
                           {"t_hurt_interval", "100"},
                           {"t_aoe_hurt", "1"},
                           {"t_aoe_hurt_percent", "1000"},
                           {"t_hurt_param_type", "2"},
                           {"t_hurt_param0", "3000"}}),
                    Skill(kHomingBullet, 1002, {{"t_need_target", "1"}, {"t_bullet_id", "1"}}),
                    Skill(kShortEffect, 1001,
                          {{"t_action", "long"},
                           {"t_base_atk", "0"},
                           {"t_attacker_eff", std::to_string(kEffectRow)},
                           {"t_keep_time", "0"}}),
                    Skill(kAreaAtPoint, 1001,
                          {{"t_aoe_hurt", "1"},
                           {"t_aoe_hurt_percent", "1000"},
                           {"t_hurt_param_type", "0"},
                           {"t_hurt_param0", "1000"}})}}}) {
        EntityFactory::Install();
    }
    // The pools are static and would hand parked objects on to the next test. This body runs
    // before the members are destroyed, so the battle still exists here.
    ~CastFaultsTest() override { EffectObjPools::Release(); }

    // Updates the registry first and moves the clock after it, the reverse of the campaign
    // fixture, so an update sees the time before its own step. Tick(20) covers 800 ms.
    void Tick(std::int32_t times = 1) {
        for (std::int32_t i = 0; i < times; ++i) {
            battle.registry.Update(40);
            battle.battleTime += 40;
        }
    }
    // Puts the skill into the slot and returns the object held there, which is what Attack takes.
    // A failed AddSkill is reported but does not stop the test.
    BattleDll::Skill* Armed(UnitsTest::Caster* caster, std::int64_t skill, std::int32_t slot = 1) {
        EXPECT_TRUE(caster->AddSkill(skill, slot));
        return caster->m_Skills.GetSkillBySlot(slot);
    }
    // Returns the first bullet among the registry's effect objects, or null when none is in the
    // air. The type check is what makes the downcast valid.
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

TEST_F(CastFaultsTest, ACastersDeathBreaksItsCastBeforeAnythingIsFiredOrHit) {
    struct Case {
        std::int64_t skill;
        std::int32_t ticksBeforeDeath;  // 1: during the warm-up; 10: inside the keep phase, after one hit
        std::int64_t hpAtDeath;
        const char* what;
    };
    for (const Case& c :
         {Case{kDirectHit, 1, 1000, "a direct hit"}, Case{kHomingBullet, 1, 1000, "a bullet shot"},
          Case{kKeepArea, 10, 990, "a keep phase"}}) {
        SCOPED_TRACE(c.what);
        auto* caster = UnitsTest::SpawnCaster(battle, VInt3(500, 0, 500), 0);
        auto* target = UnitsTest::SpawnCaster(battle, VInt3(2500, 0, 500), 1);
        BattleDll::Skill* skill = Armed(caster, c.skill);
        caster->Attack(skill, VInt3(1000, 0, 0), target->GetPosition(), target);
        Tick(c.ticksBeforeDeath);
        // Proves that the death comes at the intended moment: still 1000 before the first hit, or
        // 990 after one keep-phase hit of 10.
        ASSERT_EQ(target->GetHP(), c.hpAtDeath);
        caster->ChangeHP(0);
        // 50 ticks are 2 s, longer than the keep time of 1500 ms, so a cast that went on would
        // show in the target's HP.
        Tick(50);
        EXPECT_EQ(target->GetHP(), c.hpAtDeath);
        EXPECT_EQ(Flying(), nullptr);
        EXPECT_EQ(caster->m_Skills.GetCurrentSkill(), nullptr);
        EXPECT_EQ(caster->m_Finished, 0);  // broken, not finished
        // The next case puts its target on the same spot, so this one has to go first.
        target->Destroy();
    }
}

TEST_F(CastFaultsTest, ABulletFiredBeforeItsCastersDeathFliesOnAndHits) {
    auto* caster = UnitsTest::SpawnCaster(battle, VInt3(500, 0, 500), 0);
    auto* target = UnitsTest::SpawnCaster(battle, VInt3(4500, 0, 500), 1);
    caster->Attack(Armed(caster, kHomingBullet), VInt3(1000, 0, 0), target->GetPosition(), target);
    // Stops on the tick the bullet appears, so that the caster dies with the bullet still under
    // way. The limit of 20 ticks only keeps a missing shot from looping forever.
    for (std::int32_t i = 0; i < 20 && Flying() == nullptr; ++i) Tick();
    ASSERT_NE(Flying(), nullptr);
    caster->ChangeHP(0);
    for (std::int32_t i = 0; i < 100 && Flying() != nullptr; ++i) Tick();
    // One hit of 100 from 1000: the bullet keeps its damage and its target without a living
    // caster.
    EXPECT_EQ(target->GetHP(), 900);
}

TEST_F(CastFaultsTest, ACastEffectTakenByAnotherCastIsNotFinishedByTheFirst) {
    auto* caster = UnitsTest::SpawnCaster(battle, VInt3(500, 0, 500), 0);
    BattleDll::Skill* skill = Armed(caster, kShortEffect);
    // Foretells the id of the cast's effect: ids count up by one, and the effect must be the next
    // object to get one. Anything that takes an id between here and the first tick breaks the
    // search below.
    const std::int32_t effectId = battle.registry.AssignClientId() + 1;
    caster->Attack(skill, VInt3(1000, 0, 0), VInt3(1500, 0, 500), nullptr);
    Tick();    // the effect of no duration ends on its first update and goes back to its pool
    Tick(80);  // 3.2 s: the pool may hand it out again; the cast's back swing runs until 5 s
    // The first cast must still be running when its effect changes hands, or its end could not
    // touch the reused object.
    ASSERT_NE(caster->m_Skills.GetCurrentSkill(), nullptr);

    // Another cast takes it from the pool (the oldest parked objects come first).
    auto& pool = EffectObjPools::Effects();
    EffectObj* reused = nullptr;
    // A parked object still carries its old id, which is how the first cast's effect is
    // recognised. Objects that don't match are not given back, so each call brings out a different
    // one.
    for (std::size_t i = 0; i < 4 && reused == nullptr; ++i) {
        EffectObj* taken = pool.GetEffect(emEffType::em_EntityType_Effect, kEffectRow,
                                          t_effectBean::GetConfig(kEffectRow), 5);
        ASSERT_NE(taken, nullptr);
        if (taken->GetId() == effectId)
            reused = taken;
    }
    ASSERT_NE(reused, nullptr);
    // The new id marks the object as another cast's effect, while the first cast can only know the
    // old one.
    reused->SetId(battle.registry.AssignClientId());
    reused->SetAutoDel(PlayableEffectDelType::Pool);
    reused->SetPlay(true);
    // Far longer than the ticks that follow, so the effect cannot finish by its own time and only
    // the first cast could end it.
    reused->SetDuringTime(100000);
    battle.registry.AddEffObject(reused);

    // 81 ticks have run, 3.24 s; 60 more make 5.64 s, which is past the end of the back swing at 5
    // s.
    Tick(60);
    ASSERT_EQ(caster->m_Skills.GetCurrentSkill(), nullptr);  // the first cast ended
    EXPECT_TRUE(reused->IsPlay());
    EXPECT_FALSE(reused->IsFinish());
}

// Each unit is the same Caster class with another type, so the kind alone decides whether the area
// hits. The cast has no target unit, only the point where the unit stands.
TEST_F(CastFaultsTest, AreasHitOnlyAttackableKinds) {
    struct Case {
        emEntityType type;
        bool hit;
    };
    auto* caster = UnitsTest::SpawnCaster(battle, VInt3(500, 0, 500), 0);
    BattleDll::Skill* skill = Armed(caster, kAreaAtPoint);
    for (const Case& c : {Case{em_EntityType_Well, false}, Case{em_EntityType_PushCamp, false},
                          Case{em_EntityType_Building, false}, Case{em_EntityType_PassHero, false},
                          Case{em_EntityType_MasterWell, true}, Case{em_EntityType_MasterMainWell, true},
                          Case{em_EntityType_GuardTower, true}}) {
        SCOPED_TRACE(EntityTypeName(c.type));
        auto* standing = UnitsTest::SpawnCaster(battle, VInt3(3500, 0, 500), 1, c.type);
        caster->Attack(skill, VInt3(1000, 0, 0), VInt3(3500, 0, 500), nullptr);
        // Long enough for the hit and for the cast to end, since the next round uses the same
        // skill object again.
        Tick(20);
        EXPECT_EQ(standing->GetHP(), c.hit ? 900 : 1000);
        // Leaves the point empty, so that each round's area meets only its own unit.
        standing->Destroy();
    }
}

TEST_F(CastFaultsTest, SearchesPassOverEntitiesThatAreNoBattleEntities) {
    auto* caster = UnitsTest::SpawnCaster(battle, VInt3(500, 0, 500), 0);
    // An enemy by group and 1000 mm away, so it is in reach of both searches; it is passed over
    // only because it is no battle entity.
    auto* foreign = new SpaceTest::FakeEntity(UnitKind::Creature, em_EntityType_PushMonster);
    foreign->id = battle.registry.AssignClientId();
    foreign->group = 1;
    foreign->position = VInt3(1500, 0, 500);
    battle.registry.AddPropertyEntity(foreign);

    caster->Attack(Armed(caster, kAreaAtPoint), VInt3(1000, 0, 0), VInt3(1500, 0, 500), nullptr);
    Tick(20);  // the area search
    std::vector<IEntity*> scratch;
    caster->SetWarningDist(4000);
    AIFindEnemy::FindEnemy(caster, {}, scratch);  // the automatic search
    // Shows that the search did gather candidates, so the missing defender below comes from
    // passing them over and not from an empty search.
    EXPECT_NE(scratch.size(), 0u);
    EXPECT_EQ(caster->GetDefender(), nullptr);
}

TEST_F(CastFaultsTest, ACastBySlotHitsTheUnitOfTheTargetId) {
    auto* caster = UnitsTest::SpawnCaster(battle, VInt3(500, 0, 500), 0);
    auto* target = UnitsTest::SpawnCaster(battle, VInt3(2500, 0, 500), 1);
    Armed(caster, kDirectHit);
    // Faces the caster away from the target first, as the check of the turn would otherwise prove
    // nothing.
    caster->SetForward(VInt3(0, 0, 1000));
    // This overload takes a slot number and a target id instead of pointers; 1 is the slot Armed
    // uses by default.
    caster->Attack(1, VInt3(1000, 0, 0), target->GetPosition(), target->GetId());
    ASSERT_NE(caster->m_Skills.GetCurrentSkill(), nullptr);
    EXPECT_EQ(caster->m_Skills.GetCurrentSkill()->GetDefender(), target);
    EXPECT_EQ(caster->GetForward(), VInt3(1000, 0, 0));  // turned toward the point
    Tick(20);
    EXPECT_EQ(target->GetHP(), 900);
    EXPECT_EQ(caster->m_Finished, 1);
}

// A null skill has two meanings that `anyReady` tells apart: with true, a skill is ready but the
// target is too far; with false, nothing is ready at any distance.
TEST_F(CastFaultsTest, TheReadySkillChoiceTellsNoneReadyFromNoneInReach) {
    auto* caster = UnitsTest::SpawnCaster(battle, VInt3(500, 0, 500), 0);
    Armed(caster, kDirectHit, 0);
    battle.battleTime = 1000;  // the normal attack is ready once its finish time has passed
    auto choice = caster->ChooseReadySkill(6000, true);
    EXPECT_TRUE(choice.anyReady);
    EXPECT_EQ(choice.skill, nullptr);  // 5000 mm does not reach 6000
    // The reach includes its limit: a cast distance of 5000 serves a target at exactly 5000.
    choice = caster->ChooseReadySkill(5000, true);
    EXPECT_EQ(choice.skill, caster->m_Skills.GetSkillBySlot(0));
    // Starts the cooldown at the present time. The next call asks for 100 mm, well in reach, so
    // only readiness can rule the skill out.
    caster->m_Skills.GetSkillBySlot(0)->SetCooldown(battle.battleTime);
    choice = caster->ChooseReadySkill(100, true);
    EXPECT_FALSE(choice.anyReady);
    EXPECT_EQ(choice.skill, nullptr);
}

TEST(ErrorLinesHookTest, AnErrorLineFailsTheTestThatHoldsTheHook) {
    // The macro wants exactly one non-fatal failure holding this text, so it also fails if the
    // warning is reported. The hook lives inside the braces, so whatever it reports, even when it
    // is destroyed, is caught here.
    EXPECT_NONFATAL_FAILURE(
        {
            UnitsTest::NoErrorLines hook;
            Engine::Debug::LogWarning("only a warning");
            Engine::Debug::LogError("a fault the battle played on after");
        },
        "a fault the battle played on after");
}

}  // namespace
