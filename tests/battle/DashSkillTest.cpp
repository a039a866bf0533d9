// The dash: its path over walkable cells, speed from distance and keep time, one hit per entity per dash, its
// facing, its refusal to be broken and the dash whose keep time is below one tick.
#include <gtest/gtest.h>

#include "SkillFixture.h"
#include "battle/units/EntityFactory.h"
#include "battle/units/RecordingRenderObject.h"
#include "battle/units/skills/DashSkill.h"
#include "platform/core/Debug.h"

using namespace BattleDll;
using UnitsTest::Row;

namespace {

// Builds a skill row in which only the id, the distance and the keep time vary. The hurt numbers
// are shared by the tests: a base attack of 100 takes the target from 1000 to 900, and the area
// share of 500 per thousand takes 50 from another enemy within reach.
Row Dash(std::int64_t id, std::int32_t dist, std::int32_t keep) {
    return {{"t_id", std::to_string(id)},
            {"t_class_Id", "1004"},
            {"t_action", "dash"},
            {"t_base_atk", "100"},
            {"t_hurt_type", "2"},
            {"t_dash_dist", std::to_string(dist)},
            {"t_keep_time", std::to_string(keep)},
            {"t_aoe_hurt", "1"},
            {"t_aoe_hurt_percent", "500"},
            {"t_hurt_param0", "800"}};
}

// The members are built in the order tables, battle, log and destroyed in reverse, so the config
// rows are loaded before the battle exists and outlive it.
class DashSkillTest : public ::testing::Test {
protected:
    DashSkillTest()
        : tables({{"t_actionBean",
                   {{{"t_id", "dash"},
                     {"t_ac_name", "dash"},
                     {"t_ac_cast_point", "0"},
                     {"t_ac_finish", "12"},
                     {"t_frame_rate", "30"}}}},
                  {"t_skillBean", {Dash(1, 3000, 300), Dash(2, 200, 400), Dash(3, 3000, 30)}}}) {
        EntityFactory::Install();
    }

    // The clock moves after the update, so units updated in a tick see the time at which it began.
    // The step passed to Update and the step of the clock have to stay equal.
    void Tick() {
        battle.registry.Update(40);
        battle.battleTime += 40;
    }
    // The unchecked cast relies on the fixture's skill rows all carrying class id 1004; a row of
    // another class must not be armed through this helper.
    DashSkill* Armed(UnitsTest::Caster* caster, std::int64_t id) {
        EXPECT_TRUE(caster->AddSkill(id, 1));
        return static_cast<DashSkill*>(caster->m_Skills.GetSkillBySlot(1));
    }
    // Stops as soon as no skill is current. The limit of 40 ticks, 1600 ms, is well above the
    // longest keep time here (400 ms), so a cast that never ends fails the checks that follow
    // instead of hanging the test.
    void RunCast(UnitsTest::Caster* caster) {
        for (std::int32_t i = 0; i < 40 && caster->m_Skills.GetCurrentSkill() != nullptr; ++i) Tick();
    }

    UnitsTest::SkillTables tables;
    // The strings run from the highest z down: the wall in the fourth of eight covers z 4000 to
    // 4999 and x 8000 to 8999, which puts it in the way of the dash along z 4500.
    SpaceTest::TestBattle battle{
        16,
        8,
        {"................", "................", "................", "........#.......", "................",
         "................", "................", "................"}};
    Engine::LogCapture log;
};

TEST_F(DashSkillTest, PathsFollowDistanceKeepTimeAndWalls) {
    struct Case {
        std::int64_t skill;
        VInt3 start;
        std::size_t positions;
        VInt3 end;
    };
    // Row 1 keeps for 300 ms, which holds 7 whole ticks of 40 ms, so the dash covers 7 x 400 =
    // 2800 mm and not the 3000 of its row.
    const std::vector<Case> cases = {
        {1, VInt3(500, 0, 500), 7, VInt3(3300, 0, 500)},     // speed 10000: 400 mm a tick
        {2, VInt3(500, 0, 500), 10, VInt3(500, 0, 500)},     // 200 / 400 truncates to speed 0
        {1, VInt3(6500, 0, 4500), 3, VInt3(7700, 0, 4500)},  // a wall cell from x 8000: three steps
    };
    for (const Case& c : cases) {
        auto* caster = UnitsTest::SpawnCaster(battle, c.start, 0);
        DashSkill* dash = Armed(caster, c.skill);
        caster->Attack(dash, VInt3(1000, 0, 0), c.start + VInt3(3000, 0, 0), nullptr);
        RunCast(caster);
        EXPECT_EQ(dash->GetDashPositions().size(), c.positions) << c.skill;
        // The total time follows the steps really planned: the dash stopped by the wall lasts 3 x
        // 40 = 120 ms, not 300.
        EXPECT_EQ(dash->GetDashTotalTime(), static_cast<std::int32_t>(c.positions) * 40);
        EXPECT_EQ(caster->GetPosition(), c.end) << c.skill;
        EXPECT_EQ(caster->GetForward(), VInt3(1000, 0, 0));
        battle.registry.RemovePropertyEntity(caster, true);
    }
}

TEST_F(DashSkillTest, EveryEntityOnThePathIsHitOnce) {
    auto* caster = UnitsTest::SpawnCaster(battle, VInt3(500, 0, 500), 0);
    auto* target = UnitsTest::SpawnCaster(battle, VInt3(2500, 0, 500), 1);
    auto* onPath = UnitsTest::SpawnCaster(battle, VInt3(1800, 0, 900), 1);
    auto* friendly = UnitsTest::SpawnCaster(battle, VInt3(1500, 0, 500), 0);
    DashSkill* dash = Armed(caster, 1);
    caster->Attack(dash, VInt3(1000, 0, 0), target->GetPosition(), target);
    Tick();
    // Checked after a single tick, while the dash is still the current skill; once RunCast returns
    // there is no cast left to ask about.
    EXPECT_FALSE(dash->IsSkillCanBreakStatus());
    RunCast(caster);
    EXPECT_EQ(target->GetHP(), 900);  // the target once, from anywhere
    EXPECT_EQ(onPath->GetHP(), 950);  // several passes reach it; the first one hits
    EXPECT_EQ(friendly->GetHP(), 1000);
    EXPECT_EQ(caster->m_Finished, 1);
}

TEST_F(DashSkillTest, ACastersDeathEndsItsDashWhereItStandsAndHitsNothingMore) {
    auto* caster = UnitsTest::SpawnCaster(battle, VInt3(500, 0, 500), 0);
    auto* target = UnitsTest::SpawnCaster(battle, VInt3(4500, 0, 500), 1);
    // It stands 2500 mm ahead, out of reach of the first pass, but a full dash would run to x 3300
    // and hit it. Its untouched hit points therefore show that the passes stopped.
    auto* farOnPath = UnitsTest::SpawnCaster(battle, VInt3(3000, 0, 500), 1);
    DashSkill* dash = Armed(caster, 1);
    caster->Attack(dash, VInt3(1000, 0, 0), target->GetPosition(), target);
    for (std::int32_t i = 0; i < 3; ++i) Tick();  // start, cast point, first pass
    ASSERT_EQ(target->GetHP(), 900);
    caster->ChangeHP(0);
    const VInt3 fallen = caster->GetPosition();
    RunCast(caster);
    EXPECT_EQ(caster->m_Skills.GetCurrentSkill(), nullptr);
    EXPECT_EQ(caster->GetPosition(), fallen);  // no pass moves it on
    EXPECT_EQ(farOnPath->GetHP(), 1000);
    const auto& render = static_cast<const RecordingRenderObject&>(*caster->GetRender());
    EXPECT_EQ(render.m_MoveType, 0);  // the model is handed back where the caster fell
    EXPECT_FALSE(render.m_SelfPosition);
    EXPECT_FALSE(render.m_WeaponEff);
    EXPECT_EQ(render.m_Position, fallen);
}

TEST_F(DashSkillTest, AKeepTimeBelowOneTickIsLoggedOnceAndTheCastEnds) {
    auto* caster = UnitsTest::SpawnCaster(battle, VInt3(500, 0, 500), 0);
    DashSkill* dash = Armed(caster, 3);
    // The second cast is what proves "once": it fails in the same way but must add no second entry
    // to the log.
    for (std::int32_t cast = 0; cast < 2; ++cast) {
        caster->Attack(dash, VInt3(1000, 0, 0), VInt3(3000, 0, 500), nullptr);
        RunCast(caster);
        EXPECT_EQ(caster->m_Skills.GetCurrentSkill(), nullptr);
        EXPECT_EQ(caster->GetPosition(), VInt3(500, 0, 500));
    }
    EXPECT_EQ(log.Texts(Engine::LogLevel::Error), std::vector<std::string>{"暂时不支持闪现， skillId：3"});
}

}  // namespace
