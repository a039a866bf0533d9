// Table values at the ends of their ranges: end times saturate at the int32 maximum instead of wrapping into
// the past, products of hurt and shares are taken in 64 bits and clamped, and the no-cell value of a unit off
// the grid searches nothing. Run under the sanitizers, where any signed overflow aborts.
#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "SkillFixture.h"
#include "battle/units/EntityFactory.h"
#include "battle/units/States.h"
#include "battle/units/buffs/BuffManager.h"
#include "battle/units/skills/DamageCal.h"
#include "battle/units/skills/DashSkill.h"
#include "battle/units/skills/HurtInfo.h"
#include "fixmath/ZRandom.h"
#include "space/tool/BattleTool.h"

using namespace BattleDll;

namespace {

constexpr std::int32_t kMax32 = std::numeric_limits<std::int32_t>::max();
constexpr std::int64_t kMax64 = std::numeric_limits<std::int64_t>::max();
// Table cells are given as text, so the limit is needed in this form for the rows.
const std::string kMax32Text = std::to_string(kMax32);

class ExtremeValuesTest : public ::testing::Test {
protected:
    // Each row pushes one sum or product past its type. In skill 12 the two attack columns of 9 x
    // 10^18 already add up to 1.8 x 10^19, about twice the int64 maximum, and its share of 2000
    // per thousand doubles the result once more.
    ExtremeValuesTest()
        : tables({{"t_actionBean",
                   {{{"t_id", "a"}, {"t_ac_name", "a"}, {"t_ac_cast_point", "3"}, {"t_ac_finish", "6"}}}},
                  {"t_buff",
                   {{{"t_id", "1"},
                     {"t_class_id", "1004"},
                     {"t_buff_during", kMax32Text},
                     {"t_buff_gap", "-1"}}}},
                  {"t_skillBean",
                   {{{"t_id", "10"}, {"t_class_Id", "1001"}, {"t_action", "a"}, {"t_cooldown", kMax32Text}},
                    {{"t_id", "11"},
                     {"t_class_Id", "1004"},
                     {"t_action", "a"},
                     {"t_dash_dist", kMax32Text},
                     {"t_keep_time", "40"}},
                    {{"t_id", "12"},
                     {"t_class_Id", "1001"},
                     {"t_action", "a"},
                     {"t_base_atk", "9000000000000000000"},
                     {"t_level_atk", "9000000000000000000"},
                     {"t_hurt_type", "2"},
                     {"t_aoe_hurt", "1"},
                     {"t_aoe_hurt_percent", "2000"},
                     {"t_hurt_param0", "1000"}},
                    {{"t_id", "13"},
                     {"t_class_Id", "1001"},
                     {"t_action", "a"},
                     {"t_trap_time", kMax32Text}}}}}) {
        EntityFactory::Install();
    }

    // The clock moves after each update, so the first update of a case runs at the start time that
    // the case loop sets.
    void Tick(std::int32_t times = 1) {
        for (std::int32_t i = 0; i < times; ++i) {
            battle.registry.Update(40);
            battle.battleTime += 40;
        }
    }
    // Gives direct access to the state's stored end times. The unit must have its InTrap state
    // registered, since the result is dereferenced at once.
    State_InTrap& TrapState(UnitsTest::Caster& unit) {
        return *dynamic_cast<State_InTrap*>(unit.GetStateManager()->GetState(em_EntityState_InTrap));
    }

    UnitsTest::SkillTables tables;
    SpaceTest::TestBattle battle{16, 16};
};

TEST_F(ExtremeValuesTest, ExtremeRowsSaturateInsteadOfOverflowing) {
    struct Case {
        const char* what;
        std::function<void(UnitsTest::Caster&, UnitsTest::Caster&)> check;
    };
    // Each case is a function over a fresh pair of units. An ASSERT inside it returns from that
    // function only, so the loop still destroys the pair and goes on to the next case.
    const std::vector<Case> cases = {
        {"a buff lasting the int32 maximum ends never",
         [&](UnitsTest::Caster& unit, UnitsTest::Caster&) {
             Buff* buff = unit.GetBuffManager()->TryAddBuff(1);
             ASSERT_NE(buff, nullptr);
             // The buff starts at 1000, so a plain sum of start and duration would wrap to
             // -2147482649, a time long past, and the buff would end at once. Saturated, the end
             // stays at the maximum, and adding the buff again must not push it over.
             EXPECT_EQ(buff->GetEndTime(), kMax32);
             buff->AddBuffAgain();
             EXPECT_EQ(buff->GetEndTime(), kMax32);
             Tick(2);
             EXPECT_EQ(unit.GetBuffManager()->GetExist(1), buff);
         }},
        {"dizzy and trapped until the int32 maximum",
         [&](UnitsTest::Caster& unit, UnitsTest::Caster&) {
             State_InTrap& trap = TrapState(unit);
             trap.Dizzy(kMax32);
             EXPECT_EQ(trap.m_DizzyTime, kMax32);
             trap.Trap(13);
             // Trap times are kept by skill id, and the duration comes from that skill's
             // t_trap_time.
             EXPECT_EQ(trap.m_TrapTimes.at(13), kMax32);
         }},
        {"a cooldown of the int32 maximum",
         [&](UnitsTest::Caster& unit, UnitsTest::Caster&) {
             ASSERT_TRUE(unit.AddSkill(10, 1));
             BattleDll::Skill* skill = unit.m_Skills.GetSkillBySlot(1);
             skill->SetCooldown(battle.battleTime);
             Tick(25);
             // IsCooldown answers true when the skill is ready, so false here means that it is
             // still cooling down.
             EXPECT_FALSE(skill->IsCooldown());
             // 25 ticks are 1000 ms. The remainder is the full cooldown less the time elapsed;
             // taken from an end time saturated at the maximum it would be 1000 lower, since the
             // clock stands at 2000.
             EXPECT_EQ(skill->GetCooldownLeftTime(), kMax32 - 1000);
         }},
        {"a dash of the int32 maximum in one tick steps at the clamped speed",
         [&](UnitsTest::Caster& unit, UnitsTest::Caster&) {
             ASSERT_TRUE(unit.AddSkill(11, 1));
             auto* dash = static_cast<DashSkill*>(unit.m_Skills.GetSkillBySlot(1));
             unit.Attack(dash, VInt3(1000, 0, 0), VInt3(9000, 0, 500), nullptr);
             // One tick is enough, because the whole path is laid out when the dash starts. A keep
             // time of 40 ms holds exactly one step.
             Tick();
             // The speed stays at the int32 maximum (mm/s): one 40 ms step of 85899346 mm.
             ASSERT_EQ(dash->GetDashPositions().size(), 1u);
             // 2147483647 mm/s for 40 ms is 85899345.88 mm, so the step is rounded to the nearest
             // millimetre, not cut off.
             EXPECT_EQ(dash->GetDashPositions().front().x, 500 + 85899346);
         }},
        {"an attack of two rows near the int64 maximum hits its area with a clamped share",
         [&](UnitsTest::Caster& unit, UnitsTest::Caster& enemy) {
             ASSERT_TRUE(unit.AddSkill(12, 1, 2));
             BattleDll::Skill* skill = unit.m_Skills.GetSkillBySlot(1);
             // No defender is passed, so the enemy can be hurt only through the area share. That
             // share is 2000 per thousand of an attack already at the int64 maximum, which needs a
             // second clamp.
             unit.Attack(skill, VInt3(1000, 0, 0), enemy.GetPosition(), nullptr);
             EXPECT_EQ(skill->GetAtk(), kMax64);
             Tick(10);
             EXPECT_EQ(enemy.GetHP(), 0);
         }},
        {"a hit of the int64 maximum through the highest armour and critical bonus",
         [&](UnitsTest::Caster&, UnitsTest::Caster& enemy) {
             enemy.SetArmorValue(1000000000);
             HurtInfo hit;
             // Hurt and m_Baoji both stand at the int64 maximum, so a plain sum would wrap to a
             // negative hit. Ending at exactly 0 shows that the hit stays huge and that hit points
             // do not fall below zero.
             hit.m_Hurt = kMax64;
             hit.m_HurtType = HurtType::PhyAtk;
             hit.m_BaojiLv = 1000;
             hit.m_Baoji = kMax64;
             DamageCal::Cal(hit, &enemy);
             EXPECT_EQ(enemy.GetHP(), 0);
         }},
        {"the no-cell value of a unit off the grid answers zero without a draw",
         [&](UnitsTest::Caster&, UnitsTest::Caster&) {
             // The random generator is shared by the whole battle, so a draw made for an answer
             // that is zero anyway would shift the results of later draws. Comparing its state
             // before and after shows that none was made.
             const auto before = ZRandom::GetState();
             EXPECT_EQ(BattleTool::GetBuildingAroundPosition(3000, kNoneId, kNoneId), VInt3::zero);
             EXPECT_EQ(ZRandom::GetState(), before);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts at 1000 and not at 0, because adding the int32 maximum to 0 would not overflow
        // and the saturation would go untested. It also undoes the ticks of the case before.
        battle.battleTime = 1000;
        auto* unit = UnitsTest::SpawnCaster(battle, VInt3(500, 0, 500), 0);
        auto* enemy = UnitsTest::SpawnCaster(battle, VInt3(2500, 0, 500), 1);
        c.check(*unit, *enemy);
        unit->Destroy();
        enemy->Destroy();
    }
}

}  // namespace
