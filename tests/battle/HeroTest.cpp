// The hero's bag, map items and their pick rules, money, item use, death, revival, clones and the death
// experience shared with the enemies around.
#include <gtest/gtest.h>

#include "HeroFixture.h"
#include "UnitsFixture.h"
#include "battle/units/BattleUiLink.h"
#include "battle/units/EntityFactory.h"
#include "battle/units/RecordingRenderObject.h"
#include "battle/units/SealEvilWell.h"
#include "battle/units/ThreeOneManager.h"
#include "fixmath/ZRandom.h"
#include "platform/core/Debug.h"

using namespace BattleDll;

namespace {

// Ids of the rows that Tables() writes. kUnknownItem deliberately has no row there, so looking it
// up fails.
constexpr std::int64_t kMoney = 1, kHp = 2, kAtk = 3, kAgile = 4, kThreeOne = 5, kDuplex = 6, kBadDuplex = 7,
                       kStrength = 8, kUnknownItem = 99;
constexpr std::int64_t kKnight = 1;  // hero row: strength 30 + 4 per level, HP 1200 + 120 per strength

// The bundled hero tables plus small item and pick-one-of-three tables written here, so that
// prices and bonuses in the checks depend on these rows and not on the bundled item table.
std::vector<std::pair<std::string, std::string>> Tables() {
    auto tables = UnitsTest::HeroTables();
    tables.emplace_back("t_itemBean", UnitsTest::ItemTable({{kMoney, 2, 1, 200, "", 0},
                                                            {kHp, 3, 8, 300, "", 50},
                                                            {kAtk, 1, 4, 50, "", 600},
                                                            {kAgile, 1, 5, 30, "", 600},
                                                            {kThreeOne, 2, 13, 0, "", 0},
                                                            {kDuplex, 3, 14, 2, "8000", 1200},
                                                            {kBadDuplex, 3, 14, 1, "soon", 1200},
                                                            {kStrength, 1, 6, 20, "", 650}}));
    tables.emplace_back("t_threeOneBean",
                        UnitsTest::ThreeOneTable({{11, 2, 7, 0, 5}, {12, 2, 4, 0, 5}, {13, 2, 1, 0, 5}}));
    return tables;
}

// Subscribes a plain lambda to an event field. The handler type comes from the field's own type,
// so one helper serves events with different parameters.
template <class Field, class F>
void Listen(Field& field, F function) {
    field.Add(Field::MakeHandler(std::move(function)));
}

// Member order matters: the tables are loaded before the battle is built and outlive it, and the
// bonus manager and event hub already exist when the constructor body hands them to the global
// slots.
class HeroTest : public ::testing::Test {
protected:
    HeroTest() : tables(Tables()), battle(16, 16) {
        EntityFactory::Install();
        RecordingRenderObject::Install();
        ThreeOneManager::SetRunning(&bonus);
        BattleUiLink::SetEvents(events);
        ZRandom::Seed(7u);
    }
    ~HeroTest() override {
        // The battle ends first, while the bonus manager, events and recording renderer are still
        // installed. The globals are cleared afterwards, before the members they point to are
        // destroyed.
        UnitsTest::EndBattle(battle);
        ThreeOneManager::SetRunning(nullptr);
        BattleUiLink::SetEvents(nullptr);
        BattleUiLink::SetUIUnitIdSource(nullptr);
        RecordingRenderObject::Uninstall();
    }
    VInt3 Cell(std::int32_t x, std::int32_t y) const { return battle.grid.GetCellPos(x, y); }
    template <typename T = PushHero>
    T* Hero(emEntityType type, const VInt3& at, std::int32_t group = GroupId::PushGroupId) {
        // Every hero comes from the same row whatever its type or group, so heroes of both sides
        // start with equal values.
        return UnitsTest::SpawnHero<T>(battle, type, kKnight, at, group);
    }
    PushHero* Push(const VInt3& at) { return Hero(em_EntityType_PushHero, at); }
    // Owner 0 leaves the item free for everybody. Any other id reserves it for that unit for a
    // while.
    PickableItem* Drop(const VInt3& at, std::int64_t cfg, std::int64_t count = 1, std::int32_t owner = 0) {
        return static_cast<PickableItem*>(BattleTool::SpawPickableItem(at, cfg, count, owner));
    }
    // The clock moves before the update, so units already see the new time: a tick from 13960 runs
    // at 14000.
    void Tick() {
        battle.battleTime += 40;
        battle.registry.Update(40);
    }
    // Does nothing when the time is already reached, and may overshoot when the distance is no
    // multiple of 40: from 0, a limit of 10100 stops at 10120.
    void TickUntil(std::int32_t time) {
        while (battle.battleTime < time) Tick();
    }

    UnitsTest::CustomTables tables;
    SpaceTest::TestBattle battle;
    ThreeOneManager bonus;
    std::shared_ptr<GameDll::RenderEvent> events = std::make_shared<GameDll::RenderEvent>();
    Engine::LogCapture log;
};

TEST_F(HeroTest, ANewBagHasSixUnfilledSlots) {
    const HeroBag& bag = Push(Cell(2, 2))->GetHeroBag();
    ASSERT_EQ(bag.GetItems().size(), 6u);
    // A null cell means the slot was never filled. A slot that was filled and emptied again keeps
    // its cell object, so the two cases look different in GetItems().
    for (const auto& cell : bag.GetItems()) EXPECT_EQ(cell, nullptr);
    EXPECT_EQ(bag.GetEmptySlot(), 0);
    EXPECT_TRUE(bag.HasEmptySlot());
}

TEST_F(HeroTest, ItemsStackInASlotAndGiveTheirBonusOnce) {
    PushHero* hero = Push(Cell(2, 2));
    // The id is copied into the function, which therefore doesn't depend on the hero pointer. The
    // fixture's destructor clears the source again.
    BattleUiLink::SetUIUnitIdSource([id = hero->GetId()] { return id; });
    std::vector<std::int32_t> added;
    Listen(events->OnHeroBagAddItem, [&added](std::int32_t, std::int32_t slot) { added.push_back(slot); });
    const std::int64_t strength = hero->GetStrength();
    HeroBag& bag = hero->GetHeroBag();
    // Two adds of one kind stack to a count of 2 but raise strength by 20, not 40. The refused
    // third add leaves the count alone and raises no event, hence exactly two entries in the list.
    EXPECT_TRUE(bag.AddEquip(2, kStrength, 1));
    EXPECT_TRUE(bag.AddEquip(2, kStrength, 1));
    EXPECT_FALSE(bag.AddEquip(2, kAgile, 1));  // another kind in an occupied slot
    EXPECT_EQ(bag.GetEquipBySlot(2)->m_Count, 2);
    EXPECT_EQ(hero->GetStrength(), strength + 20);
    EXPECT_EQ(added, (std::vector<std::int32_t>{2, 2}));

    // One call removes the whole stack of two, and the bonus goes with it.
    EXPECT_TRUE(bag.RemoveEquip(2));
    EXPECT_NE(bag.GetItems()[2], nullptr);  // the emptied cell object stays
    EXPECT_EQ(bag.GetEmptySlot(), 0);
    EXPECT_EQ(hero->GetStrength(), strength);
    EXPECT_FALSE(bag.RemoveEquip(3));  // never filled
}

TEST_F(HeroTest, ALaterSlotReplacesTheSameBonusAndTheHpItemRaisesTheMaximum) {
    PushHero* hero = Push(Cell(2, 2));
    HeroBag& bag = hero->GetHeroBag();
    const std::int64_t agile = hero->GetAgile();
    // Both items act on agility here, with 50 in slot 0 and 30 in slot 3. The later slot wins, so
    // the sum is +30 and not +80.
    bag.AddEquip(0, kAtk, 1);
    bag.AddEquip(3, kAgile, 1);
    EXPECT_EQ(hero->GetAgile(), agile + 30);
    // Taking out slot 3 brings slot 0's +50 back. Merely subtracting the 30 would have ended at
    // the bare value, so the bonus has to follow from the cells that are left.
    bag.RemoveEquip(3);
    EXPECT_EQ(hero->GetAgile(), agile + 50);

    const std::int64_t maxHp = hero->GetMaxHP();
    // Carried in the bag, the item raises the maximum by 300. Using it, as the direct call below
    // does with the same use number and value, raises the current HP instead.
    bag.AddEquip(1, kHp, 1);
    EXPECT_EQ(hero->GetMaxHP(), maxHp + 300);
    const std::int64_t hp = hero->GetHP();
    hero->OnUseEquip(8, 300, "");
    EXPECT_EQ(hero->GetHP(), hp + 300);  // no clamp: above the maximum
}

TEST_F(HeroTest, SlotsOutsideTheBagAreLoggedAndRefused) {
    HeroBag& bag = Push(Cell(2, 2))->GetHeroBag();
    // Valid slots are 0 to 5, so 6 and -1 are the nearest values outside. Adding reports them at
    // Info level, while reading a slot outside the bag reports at Error level and returns null.
    EXPECT_FALSE(bag.AddEquip(6, kAtk, 1));
    EXPECT_FALSE(bag.AddEquip(-1, kAtk, 1));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Info, "slot error:6"));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Info, "slot error:-1"));
    EXPECT_FALSE(bag.RemoveEquip(6));
    EXPECT_EQ(bag.GetEquipBySlot(7), nullptr);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "slot error:7"));
}

TEST_F(HeroTest, BoughtItemsOfOneKindTakeTwoSlotsAndGiveOneBonus) {
    PushHero* hero = Push(Cell(2, 2));
    hero->SetMoney(1500);
    HeroBag& bag = hero->GetHeroBag();
    // Strength without any item, the base for both +20 checks below.
    const std::int64_t armorFree = hero->GetStrength();
    for (std::int32_t i = 0; i < 2; ++i) {  // what buying does: pay the price, fill the first free slot
        const auto row = t_itemBean::GetConfig(kStrength);
        hero->SetMoney(hero->GetMoney() - row->t_cost);
        // The free slot is looked up anew each round, giving 0 and then 1. AddEquip fills exactly
        // the slot it is given and doesn't look for a stack of the same kind elsewhere.
        bag.AddEquip(bag.GetEmptySlot(), kStrength, 1);
    }
    // 1500 - 2 x 650 = 200. Selling one later gives 200 + 650 = 850.
    EXPECT_EQ(hero->GetMoney(), 200);
    EXPECT_EQ(bag.GetEquipBySlot(0)->m_EquipCfgId, kStrength);
    EXPECT_EQ(bag.GetEquipBySlot(1)->m_EquipCfgId, kStrength);
    // Two cells of one kind count once: +20, not +40.
    EXPECT_EQ(hero->GetStrength(), armorFree + 20);
    // Selling gives the price back and empties the slot; the other cell still gives the bonus.
    hero->SetMoney(hero->GetMoney() + t_itemBean::GetConfig(kStrength)->t_cost);
    bag.RemoveEquip(0);
    EXPECT_EQ(hero->GetMoney(), 850);
    EXPECT_EQ(hero->GetStrength(), armorFree + 20);
}

TEST_F(HeroTest, MoneyAndHpItemsAreUsedAtOnceAndLeaveTheMap) {
    PushHero* hero = Push(Cell(2, 2));
    PickableItem* money = Drop(hero->GetPosition(), kMoney);
    EXPECT_TRUE(hero->TryPickItem(money));
    EXPECT_EQ(hero->GetMoney(), 200);
    // The item leaves the registry's list during the pick, without a tick in between, yet its
    // object can still be asked for its state here.
    EXPECT_TRUE(money->IsDestroy());
    EXPECT_TRUE(battle.registry.GetEquips().empty());
    EXPECT_EQ(static_cast<RecordingRenderObject*>(hero->GetRender())->m_PlayedEffects,
              (std::vector<std::int32_t>{Hero::kGainEffect}));

    const std::int64_t maxHp = hero->GetMaxHP();
    // The hero is at full HP, so the 300 go on top of the maximum. Picking doesn't put this item
    // in the bag; it takes effect at once.
    EXPECT_TRUE(hero->TryPickItem(Drop(hero->GetPosition(), kHp)));
    EXPECT_EQ(hero->GetHP(), maxHp + 300);
}

TEST_F(HeroTest, ReachAndOwnershipDecideWhoMayPick) {
    PushHero* hero = Push(Cell(2, 2));
    PushHero* other = Push(Cell(8, 8));
    const VInt3 at = hero->GetPosition();
    // The reach is exclusive: at a distance of 800 the pick fails, at 799 it works.
    EXPECT_FALSE(hero->TryPickItem(Drop(at + VInt3(800, 0, 0), kMoney)));
    EXPECT_TRUE(hero->TryPickItem(Drop(at + VInt3(799, 0, 0), kMoney)));
    EXPECT_TRUE(hero->TryPickItem(Drop(at, kMoney, 1, hero->GetId())));  // its own item at once

    // Another hero's item, dropped at time 0. It is still refused at 4960 and free one tick later,
    // at 5000.
    PickableItem* foreign = Drop(at, kMoney, 1, other->GetId());
    TickUntil(battle.battleTime + 4960);
    EXPECT_FALSE(hero->TryPickItem(foreign));
    Tick();  // 5000 ms old: free for everybody
    EXPECT_TRUE(hero->TryPickItem(foreign));
    // 3 x 200 from the items and 2 money for each of the five seconds ticked: 610.
    EXPECT_EQ(hero->GetMoney(), 600 + 2 * 5);  // three items and five seconds of income
}

TEST_F(HeroTest, EquipmentGoesToTheBagOnceAndIsOtherwiseUsedUp) {
    PushHero* hero = Push(Cell(2, 2));
    const VInt3 at = hero->GetPosition();
    // The item's count of 2 arrives in one slot as a stack. The pick below finds the kind already
    // held, so it neither stacks nor opens a second slot.
    EXPECT_TRUE(hero->TryPickItem(Drop(at, kAgile, 2)));
    EXPECT_EQ(hero->GetHeroBag().GetEquipBySlot(0)->m_Count, 2);
    EXPECT_TRUE(hero->TryPickItem(Drop(at, kAgile, 1)));  // the kind is held: consumed, nothing changes
    EXPECT_EQ(hero->GetHeroBag().GetEquipBySlot(0)->m_Count, 2);
    EXPECT_EQ(hero->GetHeroBag().GetEquipBySlot(1), nullptr);
    // Adding straight to the bag bypasses the pick rules, under which money would be used at once.
    // This fills the five remaining slots.
    for (std::int32_t slot = 1; slot < 6; ++slot) hero->GetHeroBag().AddEquip(slot, kMoney, 1);
    PickableItem* last = Drop(at, kStrength);
    // True even though the hero gains nothing: the result doesn't tell whether an item reached the
    // bag.
    EXPECT_TRUE(hero->TryPickItem(last));  // full bag: consumed without effect
    EXPECT_TRUE(last->IsDestroy());
    EXPECT_EQ(hero->GetHeroBag().GetEquipByCfgId(kStrength), nullptr);
}

TEST_F(HeroTest, AnItemWithoutARowStaysOnTheMap) {
    PushHero* hero = Push(Cell(2, 2));
    PickableItem* item = Drop(hero->GetPosition(), kUnknownItem);
    // Also true, although the item stays. A caller that needs to know whether the item is gone has
    // to ask IsDestroy().
    EXPECT_TRUE(hero->TryPickItem(item));
    EXPECT_FALSE(item->IsDestroy());
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "道具配置表没有找到， item cfg id:99"));
}

TEST_F(HeroTest, AMapItemExpiresThirtySecondsAfterItAppeared) {
    // A start time other than 0 shows that the age counts from the drop and not from the start of
    // the battle: 1000 + 30000 = 31000.
    battle.battleTime = 1000;
    PickableItem* item = Drop(Cell(3, 3), kMoney);
    TickUntil(30960);
    EXPECT_FALSE(item->IsDestroy());
    Tick();  // 31000
    EXPECT_TRUE(item->IsDestroy());
    EXPECT_TRUE(battle.registry.GetEquips().empty());
}

TEST_F(HeroTest, SearchItemPicksTheFirstItemInTheHerosCell) {
    PushHero* hero = Push(Cell(4, 4));
    PickableItem* item = Drop(hero->GetPosition(), kMoney);
    // SearchItem looks in the hero's grid cell. No tick has run, so the test enters the item in
    // that cell itself.
    battle.grid.Register(battle.grid.GetCell(hero->GetPosition()), item);
    hero->SearchItem();
    EXPECT_EQ(hero->GetMoney(), 200);
}

TEST_F(HeroTest, IncomeArrivesEverySecondAliveOrDead) {
    PushHero* hero = Push(Cell(2, 2));
    TickUntil(1000);
    EXPECT_EQ(hero->GetMoney(), 2);
    // Setting HP to 0 kills the hero without any attacker. Income goes on at 2 per second while it
    // is dead.
    hero->ChangeHP(0);
    TickUntil(2000);
    EXPECT_EQ(hero->GetMoney(), 4);
}

TEST_F(HeroTest, AHeroRevivesTenSecondsAfterDeathAtItsBornPointWithoutItsBonus) {
    PushHero* hero = Push(Cell(2, 2));
    std::vector<std::int32_t> deaths;
    Listen(events->OnHeroDead, [&deaths](std::int32_t id) { deaths.push_back(id); });
    // Two bonuses from different sources, +20 from the bag and +5 from pick-one-of-three. Both are
    // in the strength read next, so the check after death can tell which one was dropped.
    hero->GetHeroBag().AddEquip(0, kStrength, 1);
    hero->GetThreeOnePropertyData()->ChangeProperty(PropertyType::base_strength, 5);
    const std::int64_t strength = hero->GetStrength();
    // Moved away from the born point, so that the position check after the revival proves the
    // return.
    hero->SetPosition(Cell(6, 6));
    // Death at 4000 puts the revival at 14000. At 13960 the hero must still be dead.
    battle.battleTime = 4000;
    hero->ChangeHP(0);
    // The event is raised inside ChangeHP, before any tick.
    EXPECT_EQ(deaths, (std::vector<std::int32_t>{hero->GetId()}));
    EXPECT_EQ(hero->GetStrength(), strength - 5);  // the pick-one-of-three bonus is gone, the bag's stays
    TickUntil(13960);
    EXPECT_EQ(hero->GetStateManager()->GetCurrentStateType(), em_EntityState_Dead);
    Tick();  // 14000
    EXPECT_EQ(hero->GetStateManager()->GetCurrentStateType(), em_EntityState_Idle);
    EXPECT_EQ(hero->GetHP(), hero->GetMaxHP());
    EXPECT_EQ(hero->GetPosition(), Cell(2, 2));
    EXPECT_TRUE(hero->GetVisiable());
}

TEST_F(HeroTest, DeathExperienceReachesEnemiesWithinFiveCells) {
    PushHero* victim = Push(Cell(7, 7));
    // Five columns and five rows away, about 7.07 cells in a straight line, and still in reach:
    // the range counts on each axis separately. The other guard is six columns away and gets
    // nothing.
    auto* near = Hero<GuardHero>(em_EntityType_GuardHero, Cell(12, 2), GroupId::GuardGroupId);
    auto* far = Hero<GuardHero>(em_EntityType_GuardHero, Cell(13, 7), GroupId::GuardGroupId);
    // One cell from the victim but on its own side, so nearness alone earns no experience.
    PushHero* friendHero = Push(Cell(7, 8));
    std::vector<std::int32_t> hub;
    // This fixture installs no battle event hub, so the test sets one before the death and clears
    // it at the end, since the hub is global.
    IBattle::SetBattleEvent(std::make_shared<BattleEvent>());
    Listen(IBattle::GetBattleEvent()->OnChessActorDead, [&hub](std::int32_t id) { hub.push_back(id); });
    victim->ChangeHP(0);
    // 100 + 1 x 50 experience: exactly what level 1 needs.
    EXPECT_EQ(near->GetLevel(), 2);
    EXPECT_EQ(far->GetLevel(), 1);
    EXPECT_EQ(friendHero->GetLevel(), 1);
    EXPECT_EQ(hub, (std::vector<std::int32_t>{victim->GetId()}));
    IBattle::SetBattleEvent(nullptr);
}

TEST_F(HeroTest, ClonesAppearBesideTheHeroLookFartherAndVanishWhenTheirTimeIsUp) {
    PushHero* hero = Push(Cell(7, 7));
    hero->SetWarningDist(2500);
    std::int32_t deaths = 0;
    Listen(events->OnHeroDead, [&deaths](std::int32_t) { ++deaths; });
    hero->SetLevel(3);
    hero->GetHeroBag().AddEquip(0, kDuplex, 1);
    // The same use number and values as the kDuplex row: two clones that live 8000 ms each. With
    // the hero, that makes three creatures.
    hero->OnUseEquip(14, 2, "8000");
    // A reference to the registry's own list, which holds the hero first and the clones after it.
    // The clones can still be read through it once dead, as their bodies stay registered for a
    // time.
    const auto& units = battle.registry.GetCreatures();
    ASSERT_EQ(units.size(), 3u);
    for (std::size_t i = 1; i < 3; ++i) {
        auto* clone = static_cast<PushHero*>(units[i]);
        EXPECT_EQ(clone->GetId(), hero->GetId() + static_cast<std::int32_t>(i));
        EXPECT_EQ(clone->GetObjectType(), em_EntityType_PushHero);
        EXPECT_EQ(clone->GetGroup(), hero->GetGroup());
        EXPECT_EQ(clone->GetLevel(), 3);
        // Three times the hero's 2500.
        EXPECT_EQ(clone->GetWarningDist(), 7500);
        EXPECT_TRUE(clone->IsAIEnabled());
        EXPECT_EQ(clone->GetBattlePlayerId(), 0);
        // Just above 1000 x √2 = 1414.2, so a clone may stand up to 1000 away on both axes.
        EXPECT_LE(VInt3::Distance2D(clone->GetPosition(), hero->GetPosition()).i, 1415);
    }
    // The clones appeared at time 0. The checks bracket the end of their 8000 ms: alive at 7960,
    // dead by 8040.
    TickUntil(7960);
    EXPECT_FALSE(units[1]->IsDead());
    TickUntil(8040);
    EXPECT_TRUE(units[1]->IsDead());
    TickUntil(10100);
    EXPECT_EQ(battle.registry.GetCreatures().size(), 1u);  // not revivable: removed after the animation
    EXPECT_EQ(deaths, 0);                                  // the end of a lifetime is no hero death
}

TEST_F(HeroTest, CloneTimeThatIsNoNumberIsLoggedAndSummonsNothing) {
    PushHero* hero = Push(Cell(7, 7));
    // The text should hold the lifetime in milliseconds. When it can't be read as a number, the
    // use stops before the first clone is made.
    hero->OnUseEquip(14, 1, "soon");
    EXPECT_EQ(battle.registry.GetCreatures().size(), 1u);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "soon"));
}

TEST_F(HeroTest, SilenceAndCooldownDecideCanAttack) {
    battle.battleTime = 20000;  // skills are cooled down from their first second on
    PushHero* hero = Push(Cell(3, 3));
    Skill* normal = hero->GetNormalSkill();
    ASSERT_NE(normal, nullptr);
    // A null skill is answered with a reason of its own and not dereferenced.
    EXPECT_EQ(hero->CanAttack(nullptr), AttackFailedReason::UnregisterSkill);
    EXPECT_EQ(hero->CanAttack(normal), AttackFailedReason::Success);
    hero->AttackDir(0, VInt3(1000, 0, 0));  // the normal attack: cooldown 1000 ms from now
    EXPECT_EQ(hero->GetSkillManager()->GetCurrentSkill(), normal);
    // The aimed point lies 2000 along the direction although the vector passed in is only 1000
    // long.
    EXPECT_EQ(normal->GetSkillPos(), hero->GetPosition() + VInt3(2000, 0, 0));
    EXPECT_TRUE(normal->GetIsDirCast());
    EXPECT_EQ(hero->CanAttack(normal), AttackFailedReason::NotCoolDown);
    // The skill is still cooling down, yet the answer changes to Silence: silence takes precedence
    // over the cooldown.
    hero->SetInSilence(true);
    EXPECT_EQ(hero->CanAttack(normal), AttackFailedReason::Silence);
}

TEST_F(HeroTest, AttributesAndModelValuesComeFromTheHeroRows) {
    PushHero* hero = Push(Cell(3, 3));
    // Level 1 already counts one step: 30 + 4 x 1 = 34. Maximum HP then is 1200 + 120 x 34 = 5280.
    EXPECT_EQ(hero->GetStrength(), 34);
    EXPECT_EQ(hero->GetMaxHP(), 1200 + 120 * 34);
    EXPECT_EQ(hero->GetHP(), hero->GetMaxHP());
    EXPECT_EQ(hero->GetWarningDist(), 5000);
    EXPECT_EQ(hero->GetMoveSpeed(), 3500);
    EXPECT_EQ(hero->GetConfigMoveSpeed(), 3500);
    EXPECT_EQ(hero->GetRadius(), 500);
    EXPECT_EQ(hero->GetDamageTime(), 400);
    EXPECT_EQ(hero->GetHitPoint(), hero->GetPosition() + VInt3(0, 1000, 0));
    EXPECT_EQ(hero->GetJob(), 1);
}

TEST_F(HeroTest, RowSkillsKeepTheirSlotsWhenAPartBuildsNothingOrIsNoNumber) {
    PushHero* hero = Push(Cell(3, 3));
    // A manager of its own keeps these registrations out of the hero's slots.
    SkillManager skills;
    // The normal skill takes slot 0, and the parts between the plus signs take slots 1 to 4 by
    // position. "0" builds nothing and "x1" is logged, but both use up their slot, so 10003 lands
    // in slot 4.
    RegisterRowSkills(*hero, skills, 10001, "10002+0+x1+10003", 1);
    EXPECT_EQ(skills.GetSkillBySlot(0)->GetSkillCfgId(), 10001);
    EXPECT_EQ(skills.GetSkillBySlot(1)->GetSkillCfgId(), 10002);
    EXPECT_EQ(skills.GetSkillBySlot(2), nullptr);
    EXPECT_EQ(skills.GetSkillBySlot(3), nullptr);
    EXPECT_EQ(skills.GetSkillBySlot(4)->GetSkillCfgId(), 10003);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "x1"));
    // Registering 10001 a second time in the same manager is reported as a duplicate. The empty
    // list adds no further skills.
    RegisterRowSkills(*hero, skills, 10001, "", 1);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "重复注册技能"));

    // The arguments are skill id, level and slot, as the next two checks show. Afterwards 10002
    // can't be found by id.
    hero->ReplaceSkill(10003, 2, 1);
    EXPECT_EQ(hero->GetSkillManager()->GetSkillBySlot(1)->GetSkillCfgId(), 10003);
    EXPECT_EQ(hero->GetSkillManager()->GetSkillBySlot(1)->GetLevel(), 2);
    EXPECT_EQ(hero->GetSkillManager()->GetSkillById(10002), nullptr);
}

TEST_F(HeroTest, ASlotCastTurnsTowardThePointAndNamesItsTarget) {
    battle.battleTime = 20000;
    PushHero* hero = Push(Cell(3, 3));
    // Three rows up the grid, which is the +z direction passed to Attack below. The target belongs
    // to the hero's own side, and the cast keeps it as defender all the same.
    PushHero* target = Push(Cell(3, 6));
    hero->Attack(1, VInt3(0, 0, 1000), target->GetPosition(), target->GetId());
    Skill* cast = hero->GetSkillManager()->GetCurrentSkill();
    ASSERT_NE(cast, nullptr);
    EXPECT_EQ(cast->GetSlot(), 1);
    EXPECT_EQ(cast->GetDefender(), target);
    EXPECT_FALSE(cast->GetIsDirCast());
    EXPECT_EQ(hero->GetForward(), VInt3(0, 0, 1000));
    // Ending the cast clears the current skill. Without this the last check couldn't tell an
    // ignored empty slot from the old cast still running.
    hero->AttackFinish(AttackFinishReason::Break);
    EXPECT_EQ(hero->GetSkillManager()->GetCurrentSkill(), nullptr);
    hero->Attack(5, VInt3(0, 0, 1000), target->GetPosition(), target->GetId());  // an empty slot
    EXPECT_EQ(hero->GetSkillManager()->GetCurrentSkill(), nullptr);
}

TEST_F(HeroTest, MissingModelAndAttributeRowsAreLoggedAndLeaveTheDefaults) {
    // A row built in memory whose model and attribute ids have no rows. SpawnHero looks its row up
    // by id, so the hero is put together by hand here.
    auto row = std::make_shared<t_heroBean>();
    row->t_id = 77;
    row->t_model = 999;
    row->t_property = 998;
    auto* hero = static_cast<PushHero*>(battle.registry.NewCreature(em_EntityType_PushHero));
    hero->SetBean(row);
    hero->SetId(battle.registry.AssignClientId());
    hero->InitInstance();
    battle.registry.AddPropertyEntity(hero);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "999"));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "998"));
    // With nothing to read, radius and configured speed stay at 1000, the warning distance at 0
    // and the hit point 500 above the position.
    EXPECT_EQ(hero->GetRadius(), 1000);
    EXPECT_EQ(hero->GetConfigMoveSpeed(), 1000);
    EXPECT_EQ(hero->GetWarningDist(), 0);
    EXPECT_EQ(hero->GetHitPoint(), hero->GetPosition() + VInt3(0, 500, 0));
}

// The boss is built from a monster row, not a hero row, so SpawnHero doesn't fit and the
// constructor does its steps itself. It stands exactly on its well, from which the leash is
// measured.
class MasterHeroTest : public ::testing::Test {
protected:
    MasterHeroTest() : battle(24, 24) {
        EntityFactory::Install();
        boss = static_cast<MasterHero*>(battle.registry.NewCreature(em_EntityType_MasterHero));
        boss->SetBean(t_monsterBean::GetConfig(5001));
        boss->SetId(battle.registry.AssignClientId());
        boss->SetPosition(battle.grid.GetCellPos(10, 10));
        boss->InitInstance();
        // Level 5 enters the revival time checked in the last test.
        boss->InitLevel(5);
        battle.registry.AddPropertyEntity(boss);
        well.SetPosition(battle.grid.GetCellPos(10, 10));
        boss->SetMainWell(&well);
    }
    // The well is a member and so outlives this body: the boss that points to it is torn down
    // first.
    ~MasterHeroTest() override { UnitsTest::EndBattle(battle); }
    void Tick() {
        battle.battleTime += 40;
        battle.registry.Update(40);
    }

    UnitsTest::BundledTables tables;
    SpaceTest::TestBattle battle;
    SealEvilWell well;
    MasterHero* boss = nullptr;
};

TEST_F(MasterHeroTest, TheBossWalksHomeOnlyBeyondItsLeash) {
    // Exactly 5000 from the well is still within the leash; 5001 is beyond it. The boss decides
    // this in its update, so each move needs a tick before the check.
    boss->SetPosition(well.GetPosition() + VInt3(5000, 0, 0));
    Tick();
    EXPECT_FALSE(boss->IsBackHome());
    boss->SetPosition(well.GetPosition() + VInt3(5001, 0, 0));
    Tick();
    EXPECT_TRUE(boss->IsBackHome());
    EXPECT_EQ(boss->GetStateManager()->GetCurrentStateType(), em_EntityState_WaypointMove);
}

TEST_F(MasterHeroTest, TheBossRevivesLaterTheHigherItsLevelAndHasItsRowsSkills) {
    EXPECT_EQ(boss->GetNormalSkill()->GetSkillCfgId(), 30001);
    EXPECT_EQ(boss->GetSkillManager()->GetSkillBySlot(2)->GetSkillCfgId(), 30003);
    EXPECT_EQ(boss->GetWarningDist(), 4000);  // the boss row's, as it sets none of its own
    battle.battleTime = 1000;
    boss->ChangeHP(0);
    // 5 x 2000 + 8000 = 18000 ms. The death at 1000 isn't added in, so the value is a duration and
    // not a point in battle time.
    EXPECT_EQ(boss->GetAliveTime(), 5 * 2000 + 8000);
}

}  // namespace
