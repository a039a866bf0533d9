// Buffs: add, refresh, replacement by group and priority, instance ids, property amounts, periodic ticks,
// expiry on the battle clock, freezing while dead, effects and the UI notices, and reuse through the pool.
#include <gtest/gtest.h>

#include <array>

#include "SkillFixture.h"
#include "battle/units/BattleUiLink.h"
#include "battle/units/EntityFactory.h"
#include "battle/units/RecordingRenderObject.h"
#include "battle/units/buffs/BattleBuffTool.h"
#include "battle/units/buffs/BuffManager.h"
#include "battle/units/buffs/BuffPool.h"
#include "platform/core/Debug.h"

using namespace BattleDll;
using UnitsTest::Row;

namespace {

// Builds one t_buff row as text columns. The gap defaults to -1 and can be overridden through
// extra, as can the other default columns.
Row BuffRow(std::int64_t id, std::int64_t classId, std::int32_t during, std::int32_t group,
            std::int32_t priority, Row extra = {}) {
    Row row{{"t_id", std::to_string(id)},
            {"t_class_id", std::to_string(classId)},
            {"t_buff_during", std::to_string(during)},
            {"t_buff_gap", "-1"},
            {"t_buff_replace_type", std::to_string(group)},
            {"t_buff_priority", std::to_string(priority)}};
    // Assigning after the defaults are in place lets extra win over them: row 6 passes a gap of
    // 100 and loses the default -1.
    for (auto& [key, value] : extra) row[key] = value;
    return row;
}

// The flat value and the percentage are separate columns. With armour at 155, Armor(10, 0) adds
// 10, while Armor(0, 10) adds 15.
Row Armor(std::int64_t value, std::int32_t percent) {
    return {{"t_buff_param_type", "15"},
            {"t_buff_param_value", std::to_string(value)},
            {"t_buff_param_percent", std::to_string(percent)}};
}

class BuffTest : public ::testing::Test {
protected:
    // The pool is static and survives a test, so it is cleared first; otherwise buffs parked
    // earlier would falsify the counts. Rows 1, 3 and 4 share group 1 with priorities 5, 9 and 1,
    // row 2 sits alone in group 2, and rows 7 and 8 name classes that cannot be created.
    BuffTest()
        : tables({{"t_buff",
                   {BuffRow(1, 1003, 1000, 1, 5, Armor(10, 0)), BuffRow(2, 1003, 1000, 2, 5, Armor(20, 0)),
                    BuffRow(3, 1003, 1000, 1, 9, Armor(0, 10)), BuffRow(4, 1003, 1000, 1, 1, Armor(0, -10)),
                    BuffRow(5, 1002, -1, 3, 1, {{"t_buff_addEffect", "22"}}),
                    BuffRow(6, 1004, 500, 4, 1, {{"t_buff_gap", "100"}, {"t_buff_addEffect", "22"}}),
                    BuffRow(7, 1005, 1000, 5, 1), BuffRow(8, 1006, 1000, 6, 1)}},
                  {"t_effectBean", {{{"t_id", "22"}, {"t_abname", "effect/dizzy"}}}}}) {
        EntityFactory::Install();
        BuffPool::Clear();
        events = std::make_shared<GameDll::RenderEvent>();
        // A notice carries table row ids, not instance ids, and 0 stands for "none" on either
        // side.
        events->OnChangeBuff.AddFunction(
            [this](std::int32_t owner, std::int64_t added, std::int64_t removed) {
                notices.push_back({owner, added, removed});
            });
        BattleUiLink::SetEvents(events);
        unit = UnitsTest::SpawnCaster(battle, VInt3(500, 0, 500), 1);
        // 155 makes ten percent a fraction, 15.5, so the rounding shows: truncation gives 15 and
        // -15, whereas rounding down would give -16 for the negative buff.
        unit->SetArmorValue(155);
    }
    // The listener holds a pointer to this fixture, so the link is cut before the members it
    // writes to are destroyed.
    ~BuffTest() override {
        BattleUiLink::SetEvents(nullptr);
        BuffPool::Clear();
    }

    // The units see the time before the step, so the first tick of a test runs at 0 and the n-th
    // at (n - 1) * 40.
    void Tick() {
        battle.registry.Update(40);
        battle.battleTime += 40;
    }
    BuffManager& Buffs() { return *unit->GetBuffManager(); }
    // The cast is unchecked and holds only while the spawned unit's render object is the recording
    // kind.
    const RecordingRenderObject& Render() const {
        return *static_cast<const RecordingRenderObject*>(unit->GetRender());
    }

    // Members are destroyed in reverse order, so the tables outlive the battle declared after
    // them.
    UnitsTest::SkillTables tables;
    SpaceTest::TestBattle battle{16, 16};
    Engine::LogCapture log;
    std::shared_ptr<GameDll::RenderEvent> events;
    std::vector<std::array<std::int64_t, 3>> notices;
    UnitsTest::Caster* unit = nullptr;
};

TEST_F(BuffTest, PropertyBuffsAddAndGiveBackTheirAmounts) {
    struct Case {
        std::int64_t buff;
        std::int64_t armor;
    };
    for (const Case& c : std::vector<Case>{{3, 155 + 15}, {4, 155 - 15}}) {  // 10 % of 155, truncated
        Buff* buff = Buffs().TryAddBuff(c.buff);
        ASSERT_NE(buff, nullptr);
        EXPECT_EQ(unit->GetArmor(), c.armor);
        Buffs().RemoveBuff(buff->GetId());
        EXPECT_EQ(unit->GetArmor(), 155);
    }
    // Rows 1 and 2 belong to different groups, so neither replaces the other and their amounts add
    // up: 10 + 20 = 30. Removing the first takes back its own 10 and leaves 20.
    Buff* first = Buffs().TryAddBuff(1);
    Buffs().TryAddBuff(2);
    EXPECT_EQ(unit->GetArmor(), 155 + 30);
    Buffs().RemoveBuff(first->GetId());
    EXPECT_EQ(unit->GetArmor(), 155 + 20);
    Buffs().ClearBuffs();
    EXPECT_EQ(unit->GetArmor(), 155);
}

TEST_F(BuffTest, ReplacementFollowsGroupAndPriority) {
    Buffs().TryAddBuff(1);                 // group 1, priority 5
    Buff* higher = Buffs().TryAddBuff(3);  // group 1, priority 9: replaces the first
    EXPECT_EQ(Buffs().GetBuffs().size(), 1u);
    Buffs().TryAddBuff(4);  // priority 1: the higher one stays, the new one is added too
    ASSERT_EQ(Buffs().GetBuffs().size(), 2u);
    EXPECT_EQ(Buffs().GetBuffs().front().get(), higher);
    EXPECT_EQ(Buffs().GetBuffs().back()->GetId(), 3);  // instance ids run on per manager
    // A replacement is a single notice naming both rows, here 3 in and 1 out. The weaker row 4
    // pushes nothing out, so its removed id is 0.
    const std::vector<std::array<std::int64_t, 3>> expected = {
        {unit->GetId(), 1, 0}, {unit->GetId(), 3, 1}, {unit->GetId(), 4, 0}};
    EXPECT_EQ(notices, expected);
    Buffs().ClearBuffs();
    Buffs().TryAddBuff(2);
    EXPECT_EQ(Buffs().GetBuffs().back()->GetId(), 4);  // ids continue after clearing
    EXPECT_EQ(notices.size(), 4u);                     // clearing tells nobody
}

// A hit that gives a buff the unit already has returns the same object and restarts its duration
// from the current time, 600 + 1000 = 1600, without a second notice. Row id 0 and an unknown row
// give null and log no error.
TEST_F(BuffTest, AHitRefreshesTheBuffItAlreadyGave) {
    HurtInfo hit;
    hit.m_BuffCfgId = 1;
    Buff* first = BattleBuffTool::AddBuff(hit, unit);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetEndTime(), 1000);
    battle.battleTime = 600;
    EXPECT_EQ(BattleBuffTool::AddBuff(hit, unit), first);
    EXPECT_EQ(first->GetEndTime(), 1600);
    EXPECT_EQ(notices.size(), 1u);
    hit.m_BuffCfgId = 0;
    EXPECT_EQ(BattleBuffTool::AddBuff(hit, unit), nullptr);
    hit.m_BuffCfgId = 99;
    EXPECT_EQ(BattleBuffTool::AddBuff(hit, unit), nullptr);
    EXPECT_TRUE(log.Texts(Engine::LogLevel::Error).empty());
}

TEST_F(BuffTest, BuffsExpireAfterTheirEndTimeAndFreezeWhileTheTargetIsDead) {
    // Added at time 0, the buff ends at 1000. The loop's last update runs exactly at 1000 and
    // keeps it; the next runs at 1040 and removes it, because the comparison is strict.
    Buff* timed = Buffs().TryAddBuff(1);
    ASSERT_NE(timed, nullptr);
    while (battle.battleTime <= 1000) Tick();
    EXPECT_EQ(Buffs().GetBuffs().size(), 1u);  // the end time itself does not expire it
    Tick();
    EXPECT_TRUE(Buffs().GetBuffs().empty());
    EXPECT_EQ(notices.back(), (std::array<std::int64_t, 3>{unit->GetId(), 0, 1}));

    // The clock stands at 1080 here, so this buff ends at 2080. Forty ticks in the dead state take
    // the clock to 2680, well past the end, yet the buff stays in the list.
    Buffs().TryAddBuff(1);
    unit->GetStateManager()->ChangeState(em_EntityState_Dead);
    for (std::int32_t i = 0; i < 40; ++i) Tick();
    EXPECT_EQ(Buffs().GetBuffs().size(), 1u);
    unit->GetStateManager()->ChangeState(em_EntityState_Idle);
    unit->SetHpRuntime(1000);
    Tick();
    EXPECT_TRUE(Buffs().GetBuffs().empty());  // overdue: removed on the first tick after revival
}

TEST_F(BuffTest, EffectsAreAttachedAndReleasedWithTheBuff) {
    Buff* scene = Buffs().TryAddBuff(5);
    Buff* kill = Buffs().TryAddBuff(6);
    ASSERT_NE(scene, nullptr);
    ASSERT_NE(kill, nullptr);
    EXPECT_EQ(Render().m_AttachedEffects.size(), 2u);  // the scene buff's loop look and the kill buff's look
    // These updates run at 0 to 760, and the first one past 500 is at 520, where the kill buff
    // goes. The scene buff has a duration of -1 and is still there afterwards.
    for (std::int32_t i = 0; i < 20; ++i) Tick();      // the kill buff lasts 500 ms
    EXPECT_EQ(Buffs().GetBuffs().size(), 1u);
    EXPECT_EQ(Render().m_AttachedEffects.size(), 1u);
    Buffs().ClearBuffs();
    EXPECT_TRUE(Render().m_AttachedEffects.empty());
}

// Rows 7 and 8 exist but their classes cannot be created, which logs one error per row with the
// row id. Row 99 is missing from the table and gives null silently.
TEST_F(BuffTest, ClassesWithoutBuffClassAreLoggedAndAddNothing) {
    EXPECT_EQ(Buffs().TryAddBuff(7), nullptr);
    EXPECT_EQ(Buffs().TryAddBuff(8), nullptr);
    EXPECT_EQ(Buffs().TryAddBuff(99), nullptr);
    EXPECT_EQ(log.Texts(Engine::LogLevel::Error),
              (std::vector<std::string>{"GameDll 实例化技能类失败，7", "GameDll 实例化技能类失败，8"}));
    EXPECT_EQ(Buffs().GetExistClassId(BuffClassId::InvincibilityBuff), nullptr);
    EXPECT_TRUE(notices.empty());
}

TEST_F(BuffTest, ARemovedBuffComesBackFromThePoolWithNothingOfItsLastUse) {
    Buff* old = Buffs().TryAddBuff(3);  // 10 % of the armour
    ASSERT_NE(old, nullptr);
    EXPECT_EQ(unit->GetArmor(), 155 + 15);
    battle.battleTime = 400;
    Buffs().RemoveBuff(old->GetId());
    // RemoveBuff takes the armour back at once but delays parking the object, so a buff removed in
    // the middle of a tick is not handed out again during it.
    EXPECT_EQ(BuffPool::CountParked(BuffClassId::ChangePropertyBuf),
              0u);  // held until the unit's tick is over
    Tick();
    ASSERT_EQ(BuffPool::CountParked(BuffClassId::ChangePropertyBuf), 1u);

    // Take moves ownership out of the pool. The object must go back through Give below, or the
    // next TryAddBuff could not receive this same one.
    std::unique_ptr<Buff> parked = BuffPool::Take(BuffClassId::ChangePropertyBuf);
    ASSERT_EQ(parked.get(), old);  // the same object, renewed as a new one
    EXPECT_EQ(parked->GetBean(), nullptr);
    EXPECT_EQ(parked->GetTemplateId(), 0);
    EXPECT_EQ(parked->GetBuffClassId(), 0);
    EXPECT_EQ(parked->GetId(), 0);
    EXPECT_EQ(parked->GetEndTime(), 0);
    EXPECT_EQ(parked->GetTarget(), nullptr);
    // The amount is kept in the object, so it has to be reset: a leftover 15 must not mix with the
    // amount of the next row.
    EXPECT_EQ(static_cast<const ChangePropertyBuf&>(*parked).GetValue(), 0);
    BuffPool::Give(std::move(parked));

    // Taken for another row, it acts as a new buff of that row and gives back only its own amount.
    Buff* again = Buffs().TryAddBuff(2);  // 20 armour
    ASSERT_EQ(again, old);
    EXPECT_EQ(again->GetTemplateId(), 2);
    // The instance id comes from the manager, not the pool: this is its second buff, so the id is
    // 2 although the object is reused. The clock is at 440 after the one tick from 400.
    EXPECT_EQ(again->GetId(), 2);
    EXPECT_EQ(again->GetEndTime(), 440 + 1000);
    EXPECT_EQ(again->GetTarget(), unit);
    EXPECT_EQ(static_cast<const ChangePropertyBuf*>(again)->GetValue(), 20);
    EXPECT_EQ(unit->GetArmor(), 155 + 20);
    Buffs().RemoveBuff(again->GetId());
    EXPECT_EQ(unit->GetArmor(), 155);
}

TEST_F(BuffTest, PooledBuffsKeepTheirClassAndAttachTheirLooksAgain) {
    // Fill parks the given number for scene and kill buffs, but none for the invincibility class.
    BuffPool::Fill(2);
    EXPECT_EQ(BuffPool::CountParked(BuffClassId::SceneBuff), 2u);
    EXPECT_EQ(BuffPool::CountParked(BuffClassId::KillBuff), 2u);
    EXPECT_EQ(BuffPool::CountParked(BuffClassId::InvincibilityBuff), 0u);
    for (std::int32_t round = 0; round < 2; ++round) {
        Buff* scene = Buffs().TryAddBuff(5);
        // The dynamic cast proves that the pool hands back the concrete class that belongs to the
        // class id.
        ASSERT_NE(dynamic_cast<SceneBuff*>(scene), nullptr);
        EXPECT_EQ(Render().m_AttachedEffects.size(), 1u);  // its loop look, each time
        Buffs().ClearBuffs();
        EXPECT_TRUE(Render().m_AttachedEffects.empty());
    }
    // No tick has run, so ClearBuffs parks its buffs immediately, unlike RemoveBuff, which holds
    // them until the unit's tick is over.
    EXPECT_EQ(BuffPool::CountParked(BuffClassId::SceneBuff), 2u);
}

}  // namespace
