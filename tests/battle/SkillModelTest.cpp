// The skill model and manager: action lists, timing in battle milliseconds, cooldowns, breakability, skill
// points, registration errors and the manager's end of a cast.
#include <gtest/gtest.h>

#include "SkillFixture.h"
#include "battle/units/EntityFactory.h"
#include "battle/units/skills/SkillTemplate.h"
#include "fixmath/ZRandom.h"
#include "platform/core/Debug.h"

using namespace BattleDll;
using UnitsTest::Row;

namespace {

// Cast point and finish are frame numbers, and the rate turns them into milliseconds: 15 frames at
// 30 per second last 500 ms. The animation name is derived from the id, so a test can tell from
// t_ac_name which action was chosen.
Row Action(const std::string& id, std::int32_t castPoint, std::int32_t finish, std::int32_t rate = 30) {
    return {{"t_id", id},
            {"t_ac_name", id + "_anim"},
            {"t_ac_cast_point", std::to_string(castPoint)},
            {"t_ac_finish", std::to_string(finish)},
            {"t_frame_rate", std::to_string(rate)}};
}

// Columns in extra are written last and replace a default of the same name, so a case needs to
// give only what differs from a skill with range 2000, attack 100 plus 10 per level and a cooldown
// of 5000 ms.
Row SkillRow(std::int64_t id, std::int32_t classId, const std::string& action, Row extra = {}) {
    Row row{{"t_id", std::to_string(id)}, {"t_class_Id", std::to_string(classId)},
            {"t_action", action},         {"t_cast_dist", "2000"},
            {"t_base_atk", "100"},        {"t_level_atk", "10"},
            {"t_cooldown", "5000"}};
    for (auto& [key, value] : extra) row[key] = value;
    return row;
}

class SkillModelTest : public ::testing::Test {
protected:
    // Skills 1 to 4 and 8 can be cast. Skill 5 has a class id that builds no skill, 6 names an
    // action without a row, and 7 uses frame numbers too large to convert. The action "c" has a
    // frame rate of 0 on purpose.
    SkillModelTest()
        : tables({{"t_actionBean",
                   {Action("a", 6, 15), Action("b", 3, 9), Action("c", 3, 6, 0), Action("big", 2147, 3000)}},
                  {"t_skillBean",
                   {SkillRow(1, 1001, "a"), SkillRow(2, 1001, "a|b+c"), SkillRow(3, 1001, "a+b"),
                    SkillRow(4, 1001, "a", {{"t_keep_time", "300"}, {"t_hurt_interval", "100"}}),
                    SkillRow(5, 1009, "a"), SkillRow(6, 1001, "missing"), SkillRow(7, 1001, "big"),
                    SkillRow(8, 1001, "c")}}}) {
        EntityFactory::Install();
    }

    // The units update before the clock moves, so the first tick after a cast at time 0 still sees
    // 0 and the n-th tick sees (n - 1) x 40. The expected times in these tests depend on this
    // order.
    void Tick() {
        battle.registry.Update(40);
        battle.battleTime += 40;
    }

    // The returned pointer is borrowed from the unit's manager. A failed registration marks the
    // test as failed but does not stop it, so the slot is still read afterwards.
    Skill* Add(UnitsTest::Caster* unit, std::int64_t id, std::int32_t slot) {
        EXPECT_TRUE(unit->AddSkill(id, slot));
        return unit->m_Skills.GetSkillBySlot(slot);
    }

    // Members are destroyed in reverse order, so the tables declared first outlive the battle and
    // the units in it.
    UnitsTest::SkillTables tables;
    SpaceTest::TestBattle battle{16, 16};
    Engine::LogCapture log;
};

TEST_F(SkillModelTest, ActionListsWalkStagesAndCombos) {
    struct Case {
        std::int64_t skill;
        std::vector<std::string> casts;
    };
    // Each list runs past the end of its actions to show the wrap. With "a|b+c" the fourth choice
    // is "a" again, so both separators are walked in written order.
    const std::vector<Case> cases = {
        {1, {"a_anim", "a_anim", "a_anim"}},
        {2, {"a_anim", "b_anim", "c_anim", "a_anim", "b_anim", "c_anim", "a_anim"}},
        {3, {"a_anim", "b_anim", "a_anim", "b_anim"}},
    };
    auto* unit = UnitsTest::SpawnCaster(battle, VInt3(500, 0, 500), 0);
    for (const Case& c : cases) {
        Skill* skill = Add(unit, c.skill, static_cast<std::int32_t>(c.skill));
        for (const std::string& expected : c.casts) {
            // Each call moves on to the next action, and the first call after registration picks
            // the first one. Calling it an extra time would shift the rest of the sequence.
            skill->SetCurAction();
            EXPECT_EQ(skill->GetCurAction()->t_ac_name, expected) << c.skill;
        }
    }
}

TEST_F(SkillModelTest, AFrameRateOfZeroCountsThirtyFramesPerSecond) {
    auto* unit = UnitsTest::SpawnCaster(battle, VInt3(500, 0, 500), 0);
    // In slot 0 the cooldown comes from the action and not from the row's 5000 ms, which is why
    // this slot shows the frame conversion: 6 x 1000 / 30 = 200.
    Skill* skill = Add(unit, 8, 0);
    EXPECT_EQ(skill->GetActionFrameRate(), 30);
    EXPECT_EQ(skill->GetCooldownTime(), 200);  // slot 0: the finish frame 6 at 30 per second
}

TEST_F(SkillModelTest, ACastRunsItsStagesOnTheBattleClock) {
    auto* unit = UnitsTest::SpawnCaster(battle, VInt3(500, 0, 500), 0);
    Skill* skill = Add(unit, 1, 1);
    unit->Attack(skill, VInt3(1000, 0, 0), VInt3(1500, 0, 500), nullptr);
    // Cast point 6 frames = 200 ms (passed when the elapsed time exceeds it), finish 15 frames = 500 ms.
    const std::vector<std::pair<std::int32_t, SkillCastStatus>> expected = {
        {0, SkillCastStatus::warming_up},   {200, SkillCastStatus::warming_up},
        {240, SkillCastStatus::cast_point}, {280, SkillCastStatus::cast_back},
        {480, SkillCastStatus::cast_back},  {520, SkillCastStatus::cast_over},
    };
    // Points to the next expected entry. It moves on only when an update ran at exactly that time,
    // so the entries must be in rising order and multiples of 40.
    std::size_t next = 0;
    while (battle.battleTime <= 520) {
        // Read before the tick, because Tick moves the clock after the update and the status
        // belongs to the earlier time.
        const std::int32_t now = battle.battleTime;
        Tick();
        if (next < expected.size() && expected[next].first == now) {
            EXPECT_EQ(skill->GetCastStatus(), expected[next].second) << now;
            ++next;
        }
    }
    // Without this check an expected time that no update hits would be skipped silently, along
    // with the entries after it.
    EXPECT_EQ(next, expected.size());
    // The last update ran at 520 and found the cast over, yet the manager still holds the skill
    // and has not told the unit.
    EXPECT_EQ(unit->m_Skills.GetCurrentSkill(), skill);
    EXPECT_EQ(unit->m_Finished, 0);
    Tick();  // the manager ends an over cast on its next update
    EXPECT_EQ(unit->m_Skills.GetCurrentSkill(), nullptr);
    EXPECT_EQ(unit->m_Finished, 1);
    // IsCooldown answers whether the cooldown has passed, not whether it is running. The cast
    // began at 0, so it is false at 600 and turns true at exactly 5000.
    EXPECT_FALSE(skill->IsCooldown());
    battle.battleTime = 5000;
    EXPECT_TRUE(skill->IsCooldown());
    EXPECT_EQ(skill->GetCooldownLeftTime(), 0);
}

TEST_F(SkillModelTest, AKeepPhaseCountsFromTheStartOfTheCast) {
    auto* unit = UnitsTest::SpawnCaster(battle, VInt3(500, 0, 500), 0);
    Skill* skill = Add(unit, 4, 1);
    unit->Attack(skill, VInt3(1000, 0, 0), VInt3(1500, 0, 500), nullptr);
    // Only changes of status are stored, so the comparison covers the order of the phases and not
    // how long each lasts.
    std::vector<SkillCastStatus> seen;
    while (battle.battleTime <= 600) {
        Tick();
        if (seen.empty() || seen.back() != skill->GetCastStatus())
            seen.push_back(skill->GetCastStatus());
    }
    EXPECT_EQ(seen, (std::vector<SkillCastStatus>{SkillCastStatus::warming_up, SkillCastStatus::cast_point,
                                                  SkillCastStatus::cast_keep, SkillCastStatus::cast_back,
                                                  SkillCastStatus::cast_over}));
}

TEST_F(SkillModelTest, OnlyTheCastPointAndTheBackSwingCannotBeBroken) {
    auto* unit = UnitsTest::SpawnCaster(battle, VInt3(500, 0, 500), 0);
    Skill* skill = Add(unit, 1, 1);
    EXPECT_TRUE(skill->IsSkillCanBreakStatus());  // none
    unit->Attack(skill, VInt3(1000, 0, 0), VInt3(1500, 0, 500), nullptr);
    // Fourteen ticks update at 0 to 520, enough to pass through warming up, the cast point at 240,
    // the back swing from 280 and the end at 520.
    for (std::int32_t i = 0; i < 14; ++i) {
        Tick();
        const SkillCastStatus status = skill->GetCastStatus();
        const bool breakable = status != SkillCastStatus::cast_point && status != SkillCastStatus::cast_back;
        EXPECT_EQ(skill->IsSkillCanBreakStatus(), breakable) << static_cast<int>(status);
    }
}

TEST_F(SkillModelTest, TheNormalAttackCooldownFollowsTheChosenAction) {
    auto* unit = UnitsTest::SpawnCaster(battle, VInt3(500, 0, 500), 0);
    // In slot 0 the cooldown is the finish frame of the current action: 15 frames of "a" give 500
    // ms, then 9 frames of "b" give 300 ms. The skill in slot 1 keeps the 5000 ms of its row.
    Skill* skill = Add(unit, 3, 0);
    skill->SetCurAction();
    EXPECT_EQ(skill->GetCooldownTime(), 500);
    skill->SetCurAction();
    EXPECT_EQ(skill->GetCooldownTime(), 300);
    Skill* other = Add(unit, 1, 1);
    EXPECT_EQ(other->GetCooldownTime(), 5000);
    EXPECT_FALSE(other->IsCooldown());  // the stamp starts at battle time 0
}

TEST_F(SkillModelTest, LevelsAttackAndSkillPoints) {
    auto* unit = UnitsTest::SpawnCaster(battle, VInt3(500, 0, 500), 0);
    Skill* skill = Add(unit, 1, 1);
    EXPECT_EQ(skill->GetLevel(), 1);
    skill->SetLevel(3);
    // The attack is worked out for the level set just before: base 100 plus 3 x 10 gives 130, so
    // the first level counts too.
    skill->SetAtk(unit);
    EXPECT_EQ(skill->GetAtk(), 130);
    SkillManager& skills = unit->m_Skills;
    skills.AddLevelUpPoint(2);
    EXPECT_EQ(skills.GetLevelUpPoint(), 0);  // a mode without skill points
    // The switch is static and shared by all managers, so it has to be turned off again at the end
    // or later tests in the same process would start with it on.
    SkillManager::SetHasSkillPoint(true);
    skills.SetLevelUpPoint(2);
    skills.SubLevelUpPoint(1);
    EXPECT_EQ(skills.GetLevelUpPoint(), 1);
    SkillManager::SetHasSkillPoint(false);
}

TEST_F(SkillModelTest, BadRowsAreLoggedAndBuildNothing) {
    auto* unit = UnitsTest::SpawnCaster(battle, VInt3(500, 0, 500), 0);
    EXPECT_EQ(SkillTemplate::createSkill(99), nullptr);  // no row: silent
    EXPECT_TRUE(log.Texts(Engine::LogLevel::Error).empty());
    // The row exists but its class id 1009 gives no skill. Unlike a missing row this is logged,
    // with the skill id at the end of the message.
    EXPECT_EQ(SkillTemplate::createSkill(5), nullptr);
    // Registering null is refused with its own error and leaves the manager empty, as the count of
    // 0 at the end shows.
    unit->m_Skills.RegisterSkill(nullptr, unit, 3);
    const auto errors = log.Texts(Engine::LogLevel::Error);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0], "GameDll 实例化技能类失败，5");
    EXPECT_EQ(errors[1], "注册了不存在的技能!");
    EXPECT_EQ(unit->m_Skills.GetSkillCount(), 0);
}

TEST_F(SkillModelTest, ASkillWithoutActionIsLoggedAndItsCastEndsAtOnce) {
    // Both skills are registered despite their bad actions, and each gets a fresh caster so that
    // slot 1 and the current cast start empty.
    for (std::int64_t id : {6, 7}) {  // an unknown action; a frame count that overflows the conversion
        auto* unit = UnitsTest::SpawnCaster(battle, VInt3(500, 0, 500), 0);
        Skill* skill = Add(unit, id, 1);
        EXPECT_FALSE(skill->GetCurAction());
        unit->Attack(skill, VInt3(1000, 0, 0), VInt3(1500, 0, 500), nullptr);
        // The first update, still at time 0, finds no action and ends the cast. The second lets
        // the manager drop it.
        Tick();
        EXPECT_EQ(skill->GetCastStatus(), SkillCastStatus::cast_over);
        Tick();
        EXPECT_EQ(unit->m_Skills.GetCurrentSkill(), nullptr);
    }
    EXPECT_EQ(log.Texts(Engine::LogLevel::Error).size(), 4u);
}

TEST_F(SkillModelTest, ADeadCasterIsNotToldThatItsCastEnded) {
    auto* unit = UnitsTest::SpawnCaster(battle, VInt3(500, 0, 500), 0);
    Skill* skill = Add(unit, 1, 1);
    unit->Attack(skill, VInt3(1000, 0, 0), VInt3(1500, 0, 500), nullptr);
    // The fourteenth update runs at 520 and sets cast_over. One more tick would let the manager
    // finish the cast while the unit is still alive.
    for (std::int32_t i = 0; i < 14; ++i) Tick();
    ASSERT_EQ(skill->GetCastStatus(), SkillCastStatus::cast_over);
    unit->SetHpRuntime(0);
    // Calls the manager directly, so that nothing else of the dead unit runs. The current skill is
    // still cleared, but AttackFinish is not called.
    unit->m_Skills.Update(40);
    EXPECT_EQ(unit->m_Skills.GetCurrentSkill(), nullptr);
    EXPECT_EQ(unit->m_Finished, 0);
}

TEST_F(SkillModelTest, ASkillRemovedDuringItsCastLivesUntilTheCastIsOver) {
    auto* unit = UnitsTest::SpawnCaster(battle, VInt3(500, 0, 500), 0);
    Skill* skill = Add(unit, 1, 1);
    Add(unit, 3, 2);
    unit->Attack(skill, VInt3(1000, 0, 0), VInt3(1500, 0, 500), nullptr);
    Tick();
    // The skill leaves the lookup and the count at once, leaving skill 3 alone, while the manager
    // keeps it as the current skill so that the running cast can go on.
    unit->m_Skills.RemoveSkill(1);
    EXPECT_EQ(unit->m_Skills.GetSkillById(1), nullptr);
    EXPECT_EQ(unit->m_Skills.GetSkillCount(), 1);
    EXPECT_EQ(unit->m_Skills.GetCurrentSkill(), skill);
    // Together with the tick above these are 15 updates: the one at 520 ends the cast and the one
    // at 560 releases it.
    for (std::int32_t i = 0; i < 14; ++i) Tick();
    EXPECT_EQ(unit->m_Skills.GetCurrentSkill(), nullptr);
    EXPECT_EQ(unit->m_Finished, 1);
}

TEST_F(SkillModelTest, ReadySkillsAndTheRandomPick) {
    auto* unit = UnitsTest::SpawnCaster(battle, VInt3(500, 0, 500), 0);
    Add(unit, 8, 0);
    Add(unit, 1, 1);
    std::vector<Skill*> ready;
    // At 1000 the 200 ms of slot 0 have passed but the 5000 ms of slot 1 have not, so one skill is
    // ready.
    battle.battleTime = 1000;
    EXPECT_TRUE(unit->m_Skills.GetAllCoolDownSkill(&ready));
    EXPECT_EQ(ready.size(), 1u);
    // The ready skill reaches 2000, so a distance of 2001 leaves nothing to cast.
    EXPECT_FALSE(unit->m_Skills.GetAllCoolDownSkillInRange(&ready, 2001));
    EXPECT_FALSE(unit->m_Skills.GetAllCoolDownSkill(nullptr));
    ZRandom::Seed(5u);
    EXPECT_NE(unit->m_Skills.GetRandomSkill(), nullptr);
    // The number following the pick must equal the second number of the same seed. A pick that
    // drew twice, or not at all, would shift the shared sequence for whatever draws next.
    const std::uint32_t after = ZRandom::Random();
    ZRandom::Seed(5u);
    ZRandom::Random();
    EXPECT_EQ(ZRandom::Random(), after);  // exactly one draw
}

}  // namespace
