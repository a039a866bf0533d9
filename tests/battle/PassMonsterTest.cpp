// The campaign's monsters: the wave monster's attack choice, drops and kill notice; the wild monster's drawn
// drop and its home test; the boss's attributes, skills, choice and casts.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "CampaignFixture.h"
#include "UnitsFixture.h"
#include "battle/units/PickableItem.h"
#include "battle/units/SkillManager.h"
#include "battle/units/skills/Skill.h"
#include "fixmath/ZRandom.h"
#include "platform/core/Debug.h"
#include "space/map/SpawMonsterGroupConfig.h"

using namespace BattleDll;
using CampaignTest::CampaignBattle;

namespace {

// The tests start the clock here rather than at zero, so they count their waits from battleTime or
// from this constant and not from fixed times.
constexpr std::int32_t kLate = 100000;  // every skill is ready

// The tests make monsters through the battle's own makers and read the outcome from states, events
// and the item registry. Log and battle are new for each test; the static attack switch of
// PassMonster is not.
class PassMonsterTest : public ::testing::Test {
protected:
    PassMonsterTest() { c.battle.battleTime = kLate; }

    // A tower in group 0, the group that a hero's clones carry in the hero tests. As there, the
    // exact position matters because the cases differ by one unit.
    UnitsTest::Walker* Target(const VInt3& at, std::int32_t group = 0) {
        return UnitsTest::Spawn(c.battle, em_EntityType_PassTower, at, group, new UnitsTest::Walker);
    }
    // Items of every kind share this one list, money and health included, so a drop shows as a
    // change in the count whatever it is.
    std::size_t ItemCount() const { return c.battle.registry.GetEquips().size(); }

    CampaignBattle c{24, 24};
    Engine::LogCapture log;
};

TEST_F(PassMonsterTest, AWaveMonsterAttacksInReachWalksBeyondAndWaitsWhileItsSkillIsNotReady) {
    struct Case {
        std::int32_t distance;  // warning 4000, reach 1500
        bool ready, moving;
        emEntityState after;
    };
    // Reach includes its limit: 1500 attacks, 1501 walks. At 4000, the warning distance, the
    // monster walks as well. An unready skill stops it only within reach; beyond that it keeps
    // walking, since waiting there would not bring the target closer.
    const std::vector<Case> cases{{1500, true, false, em_EntityState_Attack},
                                  {1501, true, false, em_EntityState_WaypointMove},
                                  {4000, true, false, em_EntityState_WaypointMove},
                                  {1500, false, true, em_EntityState_Idle},
                                  {1501, false, true, em_EntityState_WaypointMove}};
    for (const Case& t : cases) {
        auto* monster = c.Wave(c.Cell(4, 10));
        // Sets a known starting state, so a WaypointMove found afterwards is the result of
        // AttackRange and not left over from the monster's creation.
        monster->GetStateManager()->ChangeState(em_EntityState_Idle);
        auto* target = Target(monster->GetPosition() + VInt3(t.distance, 0, 0));
        // Stamping the cooldown with the current time makes the skill unready for the call below.
        if (!t.ready)
            monster->GetNormalSkill()->SetCooldown(c.battle.battleTime);
        if (t.moving)
            monster->Move(0, 1);
        EXPECT_EQ(monster->AttackRange(target), t.after == em_EntityState_Attack) << t.distance;
        EXPECT_EQ(CampaignBattle::State(monster), t.after) << t.distance << " " << t.ready;
        // Each round uses the same cell, so both units are killed before the next pair is placed.
        monster->ChangeHP(0);
        target->ChangeHP(0);
    }
}

TEST_F(PassMonsterTest, AWaveMonstersAttackRunsItsSkillThenIdles) {
    auto* monster = c.Wave(c.Cell(4, 10));
    monster->GetStateManager()->ChangeState(em_EntityState_Idle);
    auto* target = Target(monster->GetPosition() + VInt3(1000, 0, 0));
    ASSERT_TRUE(monster->AttackRange(target));
    // A second request is refused while a skill runs, so a caller may ask repeatedly without
    // restarting the attack.
    EXPECT_FALSE(monster->AttackRange(target));  // a skill is running
    // Limits the wait to about 200 ticks, or 8000 ms. A skill that doesn't end then fails the Idle
    // check below instead of hanging the test run.
    std::int32_t guard = 0;
    while (monster->GetCurrentSkill() != nullptr && ++guard < 200) c.Tick();
    EXPECT_EQ(CampaignBattle::State(monster), em_EntityState_Idle);
    EXPECT_LT(target->GetHP(), 100);

    // Static and shared by every PassMonster, so it is set back at the end. The ticks before the
    // call put time between it and the last cast, since a fresh cooldown would also make
    // AttackRange return false.
    PassMonster::OpenPassMonsterAttackRange = false;
    c.TickUntil(kLate + 10000);
    EXPECT_FALSE(monster->AttackRange(target));
    PassMonster::OpenPassMonsterAttackRange = true;
}

TEST_F(PassMonsterTest, WaveDropsAtChancesOfAThousandAndZeroThenTheKillNotice) {
    // Filled inside the handler with the item count at that moment; this is what makes the order
    // of drops and notice visible afterwards.
    std::vector<std::size_t> itemsAtNotice;
    std::vector<std::pair<std::int64_t, std::int64_t>> kills;
    c.events->OnPassKillMonster.AddFunction([&](bool small, std::int64_t id, std::int64_t level) {
        EXPECT_TRUE(small);
        kills.emplace_back(id, level);
        itemsAtNotice.push_back(ItemCount());
    });
    // Twenty seeds, because a single one could pass by luck. Counting from 1 lets the seed double
    // as the expected number of notices so far, one for each kill.
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        // Item, count and chance out of a thousand. Each entry is tested by itself: 1000 drops
        // with every seed and 0 with none, so each kill adds exactly one entry, of two pieces.
        const std::vector<ZEL::DropConfig> drops{{4001, 2, 1000}, {4002, 1, 0}};
        auto* monster =
            c.Monster<PassMonster>(em_EntityType_PassMonster, CampaignTest::kMelee, c.Cell(12, 12), 4, drops);
        const std::size_t before = ItemCount();
        // Seeded after the monster is made, so draws during its creation don't shift those of the
        // drop.
        ZRandom::Seed(seed);
        monster->ChangeHP(0);
        c.TickUntil(c.battle.battleTime + 2000);
        ASSERT_EQ(ItemCount(), before + 1) << seed;
        const auto* item = static_cast<const PickableItem*>(c.battle.registry.GetEquips().back());
        EXPECT_EQ(item->GetItemCfgId(), 4001);
        EXPECT_EQ(item->GetItemCount(), 2);
        // Wave drops scatter up to 2000 on each axis, ten times as far as the wild monster's 200.
        const VInt3 d = item->GetPosition() - monster->GetPosition();
        EXPECT_LE(std::abs(d.x), 2000);
        EXPECT_LE(std::abs(d.z), 2000);
        ASSERT_EQ(itemsAtNotice.size(), seed);
        EXPECT_EQ(itemsAtNotice.back(), before + 1);  // the notice comes after the drops
        c.battle.registry.RemoveItem(c.battle.registry.GetEquips().back(), true);
    }
    // The notice carries the configuration id and the level the monster was made with, not its
    // unit id.
    EXPECT_EQ(kills.front(), (std::pair<std::int64_t, std::int64_t>{CampaignTest::kMelee, 4}));
}

TEST_F(PassMonsterTest, AWildMonsterDropsOneDrawnItemThatTheHeroPicksUp) {
    auto* hero = c.Hero(c.Cell(4, 4));
    std::vector<std::int64_t> added;
    c.events->OnAddItem.AddFunction([&](std::int64_t id, std::int64_t) { added.push_back(id); });
    std::int32_t kills = 0;
    c.events->OnPassKillMonster.AddFunction([&](bool, std::int64_t, std::int64_t) { ++kills; });
    ZEL::DropItemConfig list;
    list.m_MonsterDropConfigs = {{4003, 1, 0}, {4014, 1, 0}, {4012, 1, 0}};  // drawn without a chance test
    // Placed close enough for the pick-up at the end: with the largest scatter the item lies 500
    // along x and 200 along z from the hero, about 539 away and under the limit of 800.
    auto* wolf = c.Wild(hero->GetPosition() + VInt3(300, 0, 0));
    wolf->DeadItems(list);
    ZRandom::Seed(3u);
    // The three draws must come in the order the drop makes them and with the same bounds: first
    // the entry, then the x offset, then the z offset. Both bounds are included, so 0 to 2 covers
    // the three entries.
    const std::int32_t index = ZRandom::Random(0, 2);
    const std::int32_t dx = ZRandom::Random(-200, 200);
    const std::int32_t dz = ZRandom::Random(-200, 200);
    ZRandom::Seed(3u);
    wolf->ChangeHP(0);
    // The drop comes during these ticks, not at the kill. Any other draw in the battle before it
    // would use up a number and break the match with the values above.
    c.TickUntil(c.battle.battleTime + 2000);
    EXPECT_EQ(kills, 1);
    EXPECT_TRUE(wolf->IsDestroy());
    ASSERT_EQ(ItemCount(), 1u);
    auto* item = static_cast<PickableItem*>(c.battle.registry.GetEquips().front());
    EXPECT_EQ(item->GetItemCfgId(), list.m_MonsterDropConfigs[static_cast<std::size_t>(index)].m_ItemCfgId);
    EXPECT_EQ(item->GetPosition().x, wolf->GetPosition().x + dx);
    EXPECT_EQ(item->GetPosition().z, wolf->GetPosition().z + dz);
    EXPECT_EQ(item->GetGroup(), GroupId::WildGroupId);
    EXPECT_TRUE(hero->TryPickItem(item));
    EXPECT_EQ(added.size(), 1u);
    EXPECT_EQ(ItemCount(), 0u);  // a listed item: the pick-up takes it off the map
}

TEST_F(PassMonsterTest, AWildMonsterTestsItsDistanceFromHomeOnlyMoreThan3000MsApart) {
    struct Case {
        std::int32_t away;
        bool home;
    };
    std::int32_t y = 4;
    // The home distance includes its limit: at 5000 the wolf turns back, at 4999 it stays.
    for (const Case& t : {Case{5000, true}, Case{4999, false}}) {
        auto* wolf = c.Wild(c.Cell(2, y));
        y += 6;
        const std::int32_t made = c.battle.battleTime;
        EXPECT_EQ(wolf->GetLastCheckBornFarawayTime(), made);
        c.TickUntil(made + 2000);  // born
        // Moved only after the birth phase of 2000 ms, and measured from its birth position, so
        // the distance is exact.
        wolf->SetPosition(wolf->GetBornPosition() + VInt3(t.away, 0, 0));
        // Now exactly 3000 ms have passed since the last test, which is not more than 3000, so
        // even the wolf that is too far away still idles. The next tick, at 3040, runs the test.
        c.TickUntil(made + 3000);
        EXPECT_EQ(CampaignBattle::State(wolf), em_EntityState_Idle);
        c.Tick();
        // The time is renewed whether or not the wolf goes home, so the next test is again more
        // than 3000 ms away.
        EXPECT_EQ(wolf->GetLastCheckBornFarawayTime(), made + 3040);
        EXPECT_EQ(CampaignBattle::State(wolf) == em_EntityState_MoveBorn, t.home) << t.away;
        wolf->ChangeHP(0);
    }
}

TEST_F(PassMonsterTest, TheBossTakesItsAttributesFromItsRowAndItsSkillsTakeItsWaveLevel) {
    auto* boss = c.Boss(c.Cell(12, 12), 3);  // attribute row 12
    EXPECT_TRUE(boss->IsInBorn());
    // Attributes are a base plus a growth for each level, here 40 + 18 = 58. Strength in turn
    // feeds the maximum HP: 4000 + 400 * 58 = 27200.
    EXPECT_EQ(boss->GetStrength(), 40 + 6 * 3);
    EXPECT_EQ(boss->GetIntelligence(), 10 + 1 * 3);
    EXPECT_EQ(boss->GetAgile(), 10 + 1 * 3);
    EXPECT_EQ(boss->GetArmor(), 25 + 4 * 3);
    EXPECT_EQ(boss->GetSpellResistance(), 15 + 2 * 3);
    EXPECT_EQ(boss->GetMaxHP(), 4000 + 400 * (40 + 6 * 3));
    EXPECT_EQ(boss->GetHP(), boss->GetMaxHP());
    EXPECT_EQ(boss->GetBaoJi(), 0);
    EXPECT_EQ(boss->GetWarningDist(), 3000);
    EXPECT_EQ(boss->GetMoveSpeed(), 2800);
    const SkillManager* skills = boss->GetSkillManager();
    // Slot 0 holds the normal skill and slot 1 the one from the boss's row; both take the wave
    // level 3.
    ASSERT_EQ(skills->GetSkillCount(), 2);
    EXPECT_EQ(skills->GetSkillBySlot(0)->GetSkillCfgId(), 30001);
    EXPECT_EQ(skills->GetSkillBySlot(1)->GetSkillCfgId(), 30003);
    for (const auto& skill : skills->GetSkills()) EXPECT_EQ(skill->GetLevel(), 3);

    // The skill text is split at the plus sign and fills the slots from 1 on, so two parts make
    // three skills with the normal one.
    auto* twoSkills = c.Boss(c.Cell(16, 16), 1, 5001);  // "30002+30003"
    EXPECT_EQ(twoSkills->GetSkillManager()->GetSkillCount(), 3);
    EXPECT_EQ(twoSkills->GetSkillManager()->GetSkillBySlot(2)->GetSkillCfgId(), 30003);

    // The faulty part is logged and skipped, but it keeps its slot, so later skills don't move
    // down. Code that walks a boss's slots must therefore expect null in between.
    auto* bad = c.Boss(c.Cell(20, 20), 1, CampaignTest::kBadSkillBoss);  // a part that is no decimal
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "x3"));
    EXPECT_EQ(bad->GetSkillManager()->GetSkillBySlot(1)->GetSkillCfgId(), 30002);
    EXPECT_EQ(bad->GetSkillManager()->GetSkillBySlot(2), nullptr);  // its slot stays empty
    EXPECT_EQ(bad->GetSkillManager()->GetSkillBySlot(3)->GetSkillCfgId(), 30003);
}

TEST_F(PassMonsterTest, TheBossChoosesLikeTheHeroCastsAndFinishesByReason) {
    auto* boss = c.Boss(c.Cell(6, 10), 1);
    boss->GetStateManager()->ChangeState(em_EntityState_Idle);
    EXPECT_EQ(boss->CanAttack(nullptr), AttackFailedReason::UnregisterSkill);
    Skill* normal = boss->GetNormalSkill();
    EXPECT_EQ(boss->CanAttack(normal), AttackFailedReason::Success);
    // Both limits are those of the hero: at exactly the warning distance the boss walks on and
    // doesn't attack.
    auto* far = Target(boss->GetPosition() + VInt3(3000, 0, 0), 0);  // at the warning distance
    EXPECT_FALSE(boss->AttackRange(far));
    EXPECT_EQ(CampaignBattle::State(boss), em_EntityState_WaypointMove);
    boss->GetStateManager()->ChangeState(em_EntityState_Idle);
    auto* near = Target(boss->GetPosition() + VInt3(0, 0, 2000), 0);  // both skills reach
    // Two ready skills reach, so the slot is drawn from 0 to 1. The second seeding gives the boss
    // the same number.
    ZRandom::Seed(9u);
    const std::int32_t slot = ZRandom::Random(0, 1);
    ZRandom::Seed(9u);
    ASSERT_TRUE(boss->AttackRange(near));
    EXPECT_EQ(CampaignBattle::State(boss), em_EntityState_Attack);
    ASSERT_NE(boss->GetCurrentSkill(), nullptr);
    EXPECT_EQ(boss->GetCurrentSkill()->GetSlot(), slot);
    // The skill just begun counts as cooling down at once, so it can't be started twice.
    EXPECT_EQ(boss->CanAttack(boss->GetCurrentSkill()), AttackFailedReason::NotCoolDown);
    // The target lies straight along z, and the boss has turned to it; a direction of full length
    // measures 1000.
    EXPECT_EQ(boss->GetForward(), VInt3(0, 0, 1000));

    // The attack state and the running skill are set up by hand for each reason, so that
    // AttackFinish has something to end. Success and Break both clear the skill and lead to Idle.
    for (AttackFinishReason reason : {AttackFinishReason::Success, AttackFinishReason::Break}) {
        boss->GetStateManager()->ChangeState(em_EntityState_Attack);
        boss->GetSkillManager()->EnterSkill(normal);
        boss->AttackFinish(reason);
        EXPECT_EQ(boss->GetCurrentSkill(), nullptr);
        EXPECT_EQ(CampaignBattle::State(boss), em_EntityState_Idle);
    }

    // Both commands return after an info line, even though the slot and the target are valid.
    boss->Attack(0, VInt3(1000, 0, 0), near->GetPosition(), near->GetId());
    boss->AttackDir(0, VInt3(1000, 0, 0));
    EXPECT_EQ(boss->GetCurrentSkill(), nullptr);  // no player commands
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Info, "Attack(int slot, VInt3 dir, VInt3 pos, int targetId)"));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Info, "pass monster hero AttackDir"));
}

TEST_F(PassMonsterTest, TheBossDiesThroughTheGeneralDeadState) {
    std::int32_t kills = 0;
    c.events->OnPassKillMonster.AddFunction([&](bool, std::int64_t, std::int64_t) { ++kills; });
    auto* boss = c.Boss(c.Cell(6, 10), 1);
    boss->ChangeHP(0);
    EXPECT_EQ(boss->GetGridX(), kNoneId);  // the general dead state leaves the grid at once
    // After the usual 2000 ms the boss is gone, without the kill notice and the drops that a wave
    // monster's own death brings.
    c.TickUntil(c.battle.battleTime + 2000);
    EXPECT_TRUE(boss->IsDestroy());
    EXPECT_EQ(kills, 0);
    EXPECT_EQ(ItemCount(), 0u);
}

}  // namespace
