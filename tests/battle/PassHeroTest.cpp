// The campaign hero: its attack choice among ready skills, revival after its hero building's time, the AI's
// return from idling, pick-ups told to the user interface, and clones.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "CampaignFixture.h"
#include "UnitsFixture.h"
#include "battle/units/PickableItem.h"
#include "battle/units/RecordingRenderObject.h"
#include "battle/units/SkillManager.h"
#include "fixmath/ZRandom.h"
#include "platform/core/Debug.h"

using namespace BattleDll;
using CampaignTest::CampaignBattle;

namespace {

// The fixture puts this value on the clock before a test makes its units. A skill becomes unready
// again when its cooldown is stamped with this same current time, which is what CoolDown does.
constexpr std::int32_t kLate = 100000;  // a battle time at which every skill is ready

/// A campaign hero whose skills reach the distances given by slot.
class ReachHero : public PassHero {
public:
    // Answers from the test's own list instead of the skill's configuration, so a case can set any
    // reach without a matching skill row. A null skill gives -1, which is below every real
    // distance, so it can't count as reaching.
    std::int32_t GetSkillCastDist(const Skill* skill) const override {
        if (skill == nullptr)
            return -1;
        // The index is the slot number and isn't checked: a list given to Reaching needs an entry
        // for each of the hero's three slots.
        return reach[static_cast<std::size_t>(skill->GetSlot())];
    }
    std::vector<std::int32_t> reach{0, 0, 0};
};

// Each test gets a new battle and a new log capture, as gtest builds the fixture anew each time.
// The static switches and sources of PassHero are outside the fixture, so a test that changes a
// switch has to set it back itself.
class PassHeroTest : public ::testing::Test {
protected:
    PassHeroTest() { c.battle.battleTime = kLate; }

    // Makes the hero in a fixed cell, so targets are placed relative to its position. The reach
    // list is assigned after creation; anything that asked for a reach during creation saw zeros.
    // The warning distance of 5000 leaves the usual target at 3000 well inside it.
    ReachHero* Reaching(std::vector<std::int32_t> reach) {
        auto* hero = static_cast<ReachHero*>(c.Hero(c.Cell(4, 10), 1, new ReachHero));
        hero->SetObjectType(em_EntityType_PassHero);
        hero->reach = std::move(reach);
        hero->SetWarningDist(5000);
        return hero;
    }
    // Takes a position rather than a cell, because the cases differ by a single unit, such as 3000
    // against 3001.
    UnitsTest::Walker* Target(const VInt3& at) {
        return UnitsTest::Spawn(c.battle, em_EntityType_PassMonster, at, 1, new UnitsTest::Walker);
    }
    // Stamps the cooldown with the given time. Passed the current battle time, the skill isn't
    // ready for an AttackRange call made before the next tick.
    static void CoolDown(Skill* skill, std::int32_t now) { skill->SetCooldown(now); }
    // The count is 1, the amount OnAddItem reports on pick-up. The item enters the battle through
    // the static BattleTool, so the fixture's battle has to be running.
    PickableItem* Item(std::int64_t id, const VInt3& at) {
        return static_cast<PickableItem*>(BattleTool::SpawPickableItem(at, id, 1, 0));
    }

    CampaignBattle c{24, 24};
    // Declared after the battle, so it is built after it: lines logged while the battle is set up
    // are not in the capture, and error counts cover the test's own work.
    Engine::LogCapture log;
};

TEST_F(PassHeroTest, ThreeReadySkillsInReachAreDrawnAmongThoseThatReach) {
    auto* hero = Reaching({2000, 3500, 4000});
    auto* target = Target(hero->GetPosition() + VInt3(3000, 0, 0));
    // Repeats the hero's draw beforehand. At distance 3000 slot 0 (2000) falls short while slots 1
    // and 2 (3500 and 4000) reach, so the draw is an index 0 or 1 into those two, and adding 1
    // turns it into the slot.
    ZRandom::Seed(5u);
    const std::int32_t expected = 1 + ZRandom::Random(0, 1);
    // Rewinds the generator so that AttackRange draws the same number. Another draw made inside
    // AttackRange before the choice would shift the sequence and break the expectation.
    ZRandom::Seed(5u);
    EXPECT_TRUE(hero->AttackRange(target));
    EXPECT_EQ(CampaignBattle::State(hero), em_EntityState_Attack);
    ASSERT_NE(hero->GetCurrentSkill(), nullptr);
    EXPECT_EQ(hero->GetCurrentSkill()->GetSlot(), expected);
    EXPECT_EQ(hero->GetDefender(), target);
}

TEST_F(PassHeroTest, TheChoiceWalksWaitsOrStopsByTheDistance) {
    // With moving set, the hero walks before the call. An Idle result then shows that AttackRange
    // stopped it, not that it was standing from the start.
    struct Case {
        const char* what;
        std::vector<std::int32_t> reach;
        std::vector<bool> ready;
        std::int32_t distance, warning;
        bool moving;
        emEntityState after;
    };
    // The pair 3000 and 3001 against a reach of 3000 shows that reach includes its limit: the hero
    // waits at 3000 and walks at 3001. The warning distance excludes its limit: at 3000 of 3000
    // the hero walks on, although all three skills are ready and reach 6000. A ready skill that
    // falls short (2000 of 3000) doesn't hold it back either.
    const std::vector<Case> cases{{"only the short skill ready",
                                   {2000, 3500, 4000},
                                   {true, false, false},
                                   3000,
                                   5000,
                                   false,
                                   em_EntityState_WaypointMove},
                                  {"none ready, in the normal reach",
                                   {3000, 0, 0},
                                   {false, false, false},
                                   3000,
                                   5000,
                                   true,
                                   em_EntityState_Idle},
                                  {"none ready, just beyond",
                                   {3000, 0, 0},
                                   {false, false, false},
                                   3001,
                                   5000,
                                   true,
                                   em_EntityState_WaypointMove},
                                  {"at the warning distance",
                                   {6000, 6000, 6000},
                                   {true, true, true},
                                   3000,
                                   3000,
                                   false,
                                   em_EntityState_WaypointMove},
                                  {"one ready skill that reaches",
                                   {2000, 3500, 4000},
                                   {false, false, true},
                                   3000,
                                   5000,
                                   false,
                                   em_EntityState_Attack}};
    for (const Case& t : cases) {
        auto* hero = Reaching(t.reach);
        hero->SetWarningDist(t.warning);
        auto* target = Target(hero->GetPosition() + VInt3(t.distance, 0, 0));
        const auto& skills = hero->GetSkillManager()->GetSkills();
        // The position in the skill list is used as the index into ready, so both must have the
        // same order and length.
        for (std::size_t i = 0; i < skills.size(); ++i)
            if (!t.ready[i])
                CoolDown(skills[i].get(), c.battle.battleTime);
        if (t.moving)
            hero->Move(0, 1);
        const bool started = hero->AttackRange(target);
        // AttackRange returns true just when an attack began; waiting and walking both return
        // false, so the state is compared as well to tell them apart.
        EXPECT_EQ(started, t.after == em_EntityState_Attack) << t.what;
        EXPECT_EQ(CampaignBattle::State(hero), t.after) << t.what;
        hero->ChangeHP(0);  // out of the next case's way
        target->ChangeHP(0);
    }
}

TEST_F(PassHeroTest, TheSwitchTurnsTheChoiceOff) {
    auto* hero = Reaching({6000, 6000, 6000});
    auto* target = Target(hero->GetPosition() + VInt3(3000, 0, 0));
    // The switch is static and shared by every PassHero in the process, so it is turned on again
    // below. The checks in between are EXPECT, which carry on after a failure; an ASSERT would
    // leave the function with the switch still off.
    PassHero::OpenPassActorAttackRange = false;
    EXPECT_FALSE(hero->AttackRange(target));
    EXPECT_EQ(CampaignBattle::State(hero), em_EntityState_Idle);
    PassHero::OpenPassActorAttackRange = true;
    EXPECT_TRUE(hero->AttackRange(target));
}

TEST_F(PassHeroTest, AHeroRevivesAfterItsHeroBuildingsTimeCountedFromTheEndOfItsDeath) {
    // The waiting time comes from the building, here 15000 ms at level 2. The ASSERT pins that
    // number because the times below are computed from it.
    auto* building = c.Building<GameDll::HeroBuilding>(CampaignTest::kHeroBuilding, c.Cell(16, 16), 2);
    ASSERT_EQ(building->GetHeroAliveTime(), 15000);
    auto* hero = c.Hero(c.Cell(4, 4));
    hero->SetHeroBuilding(building);
    c.battle.battleTime = 40000;
    hero->ChangeHP(0);
    // Death at 40000 is followed by 2000 ms of dying, and the 15000 ms count only from its end:
    // 40000 + 2000 + 15000 = 57000. Counting from the death itself would give 55000.
    c.TickUntil(42000);
    EXPECT_FALSE(hero->GetVisiable());
    EXPECT_EQ(hero->GetAliveTime(), 15000);  // revival at 57000
    c.TickUntil(56960);
    EXPECT_EQ(CampaignBattle::State(hero), em_EntityState_Dead);
    // One tick is 40 ms, so this one lands exactly on 57000. The hero revives when the time is
    // reached, not one tick after it.
    c.Tick();
    EXPECT_EQ(CampaignBattle::State(hero), em_EntityState_Idle);
    EXPECT_EQ(hero->GetHP(), hero->GetMaxHP());
}

TEST_F(PassHeroTest, TheAIComesBackInTheFirstTickIdleLongerThanThePause) {
    auto* hero = c.Hero(c.Cell(4, 4));
    hero->SetAutoRecAI(true);
    hero->SetPauseAIDuringTime(2000);
    // The hero goes through Move so that Idle is entered anew at 10000 and the pause has a known
    // start. At 12000 it has idled for exactly 2000 ms, which is not yet longer than the pause;
    // the tick at 12040 is the first beyond it.
    c.battle.battleTime = 9960;
    hero->GetStateManager()->ChangeState(em_EntityState_Move);
    c.battle.battleTime = 10000;
    hero->GetStateManager()->ChangeState(em_EntityState_Idle);
    c.TickUntil(12000);
    EXPECT_FALSE(hero->IsAIEnabled());
    c.Tick();
    EXPECT_TRUE(hero->IsAIEnabled());
}

TEST_F(PassHeroTest, PickUpsReachUnder800AndGoToTheUserInterface) {
    auto* hero = c.Hero(c.Cell(4, 4));
    std::vector<std::pair<std::int64_t, std::int64_t>> added;
    std::vector<std::int64_t> money;
    c.events->OnAddItem.AddFunction([&](std::int64_t id, std::int64_t n) { added.emplace_back(id, n); });
    c.events->PickMoney.AddFunction([&](std::int64_t amount) { money.push_back(amount); });
    // The limit is strict: 800 is refused and 799 accepted. One item lies along x and the other
    // along z, so both axes are covered.
    PickableItem* far = Item(4003, hero->GetPosition() + VInt3(800, 0, 0));
    PickableItem* near = Item(4003, hero->GetPosition() + VInt3(0, 0, 799));
    EXPECT_FALSE(hero->TryPickItem(far));
    EXPECT_TRUE(hero->TryPickItem(near));
    EXPECT_EQ(added, (std::vector<std::pair<std::int64_t, std::int64_t>>{{4003, 1}}));
    EXPECT_TRUE(near->IsDestroy());
    // The one item left is the refused one; a successful pick-up takes its item out of the
    // registry.
    EXPECT_EQ(c.battle.registry.GetEquips().size(), 1u);
    EXPECT_TRUE(hero->GetHeroBag().GetEquipByCfgId(4003) == nullptr);  // campaign items skip the bag

    auto* render = static_cast<RecordingRenderObject*>(hero->GetRender());
    // The amount goes out through PickMoney, and the hero's own money stays at 0, so nothing is
    // counted twice.
    EXPECT_TRUE(hero->TryPickItem(Item(4001, hero->GetPosition())));  // 200 money
    EXPECT_EQ(money, std::vector<std::int64_t>{200});
    EXPECT_EQ(hero->GetMoney(), 0);
    // Read before the pick-up because the hero is at full health: the 300 are added on top of the
    // maximum and not cut down to it.
    const std::int64_t hp = hero->GetMaxHP();
    EXPECT_TRUE(hero->TryPickItem(Item(4002, hero->GetPosition())));  // 300 HP, overfilling
    EXPECT_EQ(hero->GetHP(), hp + 300);
    // The recorder holds every effect played so far. Two entries for three successful pick-ups
    // mean that money and health each play the gain effect and the equipment item plays none.
    EXPECT_EQ(render->m_PlayedEffects, (std::vector<std::int32_t>{Hero::kGainEffect, Hero::kGainEffect}));
}

TEST_F(PassHeroTest, SearchingTriesOnlyTheFirstItemOnTheMap) {
    auto* hero = c.Hero(c.Cell(4, 4));
    // Lies far outside the pick-up range but was registered first, so it is the one the search
    // tries. The item under the hero's feet is not considered until this one has left the
    // registry.
    PickableItem* first = Item(4003, c.Cell(20, 20));
    PickableItem* second = Item(4003, hero->GetPosition());
    hero->SearchItem();
    EXPECT_FALSE(first->IsDestroy());
    EXPECT_FALSE(second->IsDestroy());
    c.battle.registry.RemoveItem(first, true);
    hero->SearchItem();
    EXPECT_TRUE(second->IsDestroy());
}

TEST_F(PassHeroTest, ClonesComeWithConsecutiveIdsAroundTheHeroAndLeaveWhenTheirTimeIsOut) {
    auto* building = c.Building<GameDll::HeroBuilding>(CampaignTest::kHeroBuilding, c.Cell(20, 20));
    // The source is static, so the lambda captures nothing and looks the building up in the
    // running battle at each call. It takes the front of the building list, which needs at least
    // one building there; job numbers other than 1 get null.
    PassHero::SetHeroBuildingSource([](std::int32_t job) -> GameDll::HeroBuilding* {
        return job == 1 ? static_cast<GameDll::HeroBuilding*>(
                              IBattle::RunningRegistry()->GetCreatureByType(em_EntityType_Building).front())
                        : nullptr;
    });
    auto* hero = c.Hero(c.Cell(10, 10));
    // Hero level 3 and level 2 for one skill differ from each other, so the comparisons below can
    // tell copied levels from one level given to everything.
    hero->InitLevel(3);
    hero->GetSkillManager()->GetSkillBySlot(1)->SetLevel(2);
    const std::size_t before = c.battle.registry.GetCreatures().size();
    const std::int32_t start = c.battle.battleTime;
    hero->CreateDuplex(2, 30000);
    const auto& units = c.battle.registry.GetCreatures();
    // An ASSERT because the next lines index the list: new units are appended, so the clones are
    // at before and before + 1.
    ASSERT_EQ(units.size(), before + 2);
    std::vector<PassHero*> clones{static_cast<PassHero*>(units[before]),
                                  static_cast<PassHero*>(units[before + 1])};
    // The ids follow on directly only because the hero was the last unit made; anything else that
    // drew an id in between would leave a gap.
    EXPECT_EQ(clones[0]->GetId(), hero->GetId() + 1);
    EXPECT_EQ(clones[1]->GetId(), clones[0]->GetId() + 1);
    for (PassHero* clone : clones) {
        const VInt3 d = clone->GetPosition() - hero->GetPosition();
        // The limit holds for each axis separately, so a clone may stand up to about 1414 away at
        // a corner of the square.
        EXPECT_LE(std::abs(d.x), 1000);
        EXPECT_LE(std::abs(d.z), 1000);
        EXPECT_EQ(clone->GetBornPosition(), clone->GetPosition());
        EXPECT_EQ(clone->GetLevel(), 3);
        EXPECT_EQ(clone->GetGroup(), 0);
        EXPECT_EQ(clone->GetBeanId(), hero->GetBeanId());
        EXPECT_EQ(clone->GetWarningDist(), 3 * hero->GetWarningDist());
        EXPECT_EQ(clone->GetHeroBuilding(), building);
        EXPECT_TRUE(clone->IsAIEnabled());
        EXPECT_NE(clone->GetAI(), nullptr);
        // Unlike its hero, a clone can't be revived. That is why its death ends in removal from
        // the registry further down.
        EXPECT_FALSE(clone->CanAlive());
        const auto& own = hero->GetSkillManager()->GetSkills();
        ASSERT_EQ(clone->GetSkillManager()->GetSkillCount(), static_cast<std::int32_t>(own.size()));
        for (std::size_t i = 0; i < own.size(); ++i) {
            const Skill* copy = clone->GetSkillManager()->GetSkillBySlot(static_cast<std::int32_t>(i));
            ASSERT_NE(copy, nullptr);
            EXPECT_EQ(copy->GetSkillCfgId(), own[i]->GetSkillCfgId());
            EXPECT_EQ(copy->GetLevel(), own[i]->GetLevel());
        }
    }
    // Both switches are needed: with automatic return left on, a clone that idles past its pause
    // would get its AI back.
    clones[0]->SetAutoRecAI(false);
    clones[0]->SetEnableAI(false);  // standing still for the count
    clones[1]->SetAutoRecAI(false);
    clones[1]->SetEnableAI(false);
    c.TickUntil(start + 29960);
    EXPECT_NE(CampaignBattle::State(clones[0]), em_EntityState_Dead);
    c.Tick();  // start + 30000
    EXPECT_EQ(CampaignBattle::State(clones[0]), em_EntityState_Dead);
    EXPECT_EQ(CampaignBattle::State(clones[1]), em_EntityState_Dead);
    // The same 2000 ms of dying as for the hero, after which the clones are destroyed and the
    // creature count is back to its old value.
    c.TickUntil(start + 32000);
    EXPECT_TRUE(clones[0]->IsDestroy());
    EXPECT_TRUE(clones[1]->IsDestroy());
    EXPECT_EQ(c.battle.registry.GetCreatures().size(), before);
}

TEST_F(PassHeroTest, ACloneItemIsHandedToTheInterfaceAndOnlyADecimalLifeAboveZeroMakesClones) {
    auto* hero = c.Hero(c.Cell(10, 10));
    std::vector<std::int64_t> added;
    c.events->OnAddItem.AddFunction([&](std::int64_t id, std::int64_t) { added.push_back(id); });
    const std::size_t before = c.battle.registry.GetCreatures().size();
    EXPECT_TRUE(hero->TryPickItem(Item(CampaignTest::kCloneItem, hero->GetPosition())));
    EXPECT_EQ(added, std::vector<std::int64_t>{CampaignTest::kCloneItem});  // used later from the interface
    EXPECT_EQ(c.battle.registry.GetCreatures().size(), before);
    // The whole string has to be a decimal number: "8k" and "8000+1" fail although they begin with
    // digits, as does the empty string. "0" and "-5" are numbers but not above zero.
    for (const char* life : {"8k", "0", "-5", "", "8000+1"}) {
        hero->OnUseEquip(14, 2, life);
        EXPECT_EQ(c.battle.registry.GetCreatures().size(), before) << life;
    }
    // The total over the loop, one error for each of the five strings, so a refusal is not silent.
    // Zero and the negative life log the same message as text that isn't a number.
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, "道具t_use_value2不是数字"), 5);
    // The 2 is the number of clones and the string their life in milliseconds.
    hero->OnUseEquip(14, 2, "8000");
    EXPECT_EQ(c.battle.registry.GetCreatures().size(), before + 2);
}

}  // namespace
