/*
 * Checks the units and effect objects that the registry's factory makes: which class each kind
 * gives, when an id is valid, and how hit points, facing, experience and death behave.
 * EntityFactory::Install runs before each test, because the registry's New calls depend on it.
 * Objects are either made bare through the registry, when only class or id matters, or placed on
 * the 8 by 8 grid through Spawn. The battle event hub is set through a static call and outlives a
 * single test, so the test that sets one clears it again at its end.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "UnitsFixture.h"
#include "battle/units/MasterWells.h"
#include "battle/units/Monsters.h"
#include "battle/units/PlayableEffectObj.h"
#include "platform/core/Debug.h"

using namespace BattleDll;
using SpaceTest::TestBattle;
using UnitsTest::Spawn;

namespace {

class EntityTest : public ::testing::Test {
protected:
    void SetUp() override { EntityFactory::Install(); }
    TestBattle battle{8, 8};
};

// A unit counts as destroyed exactly while it has no id, so one that is made but not yet
// registered already answers true. Destroy works by putting the none id back, the lowest int32
// value.
TEST_F(EntityTest, NoneIdBeforeRegistrationAndAfterDestroy) {
    IEntity* unit = battle.registry.NewCreature(em_EntityType_PushMonster);
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(unit->GetId(), kNoneId);
    EXPECT_TRUE(unit->IsDestroy());
    unit->SetId(battle.registry.AssignClientId());
    // The first id handed out by a fresh registry is 1.
    EXPECT_EQ(unit->GetId(), 1);
    EXPECT_FALSE(unit->IsDestroy());
    unit->Destroy();
    EXPECT_EQ(unit->GetId(), -2147483648);
    EXPECT_TRUE(unit->IsDestroy());

    IEffectObject* bullet = battle.registry.NewEffObject(emEffType::em_EntityType_Bullet);
    ASSERT_NE(bullet, nullptr);
    bullet->Destroy();
    // Effect objects do not follow the unit rule: even after Destroy, and without an id ever being
    // set, IsDestroy answers false. Code that handles both kinds cannot use it to tell whether an
    // effect object is gone.
    EXPECT_FALSE(bullet->IsDestroy());
}

// Pairs a kind with a check for its class. The class is a template argument, fixed at compile
// time, so each row carries a pointer to its own instance of Is.
struct KindCase {
    emEntityType type;
    bool (*isClass)(IEntity*);
};

// Also true for classes derived from T, so it proves "at least a T" and not the exact class. A
// null pointer gives false, which lets a failed creation show up as a failed check.
template <typename T>
bool Is(IEntity* e) {
    return dynamic_cast<T*>(e) != nullptr;
}

// Takes the battle and SetUp from EntityTest and the row from the parameter interface, so each
// kind runs as a test of its own with a fresh registry.
class FactoryKinds : public EntityTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(FactoryKinds, MakeTheClassTheKindNames) {
    IEntity* made = battle.registry.NewCreature(GetParam().type);
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(GetParam().isClass(made));
    EXPECT_EQ(made->GetObjectType(), GetParam().type);
}

// Actor is the one kind listed with the general MoveableCreature instead of a class of its own. A
// kind added to the factory is covered only once it has a row here.
INSTANTIATE_TEST_SUITE_P(Kinds, FactoryKinds,
                         ::testing::Values(KindCase{em_EntityType_Actor, Is<MoveableCreature>},
                                           KindCase{em_EntityType_PassTower, Is<PassTower>},
                                           KindCase{em_EntityType_PassMonster, Is<PassMonster>},
                                           KindCase{em_EntityType_PassMonsterHero, Is<PassMonsterHero>},
                                           KindCase{em_EntityType_PassWildMonster, Is<PassWildMonster>},
                                           KindCase{em_EntityType_PushHero, Is<PushHero>},
                                           KindCase{em_EntityType_GuardHero, Is<GuardHero>},
                                           KindCase{em_EntityType_PushMonster, Is<PushMonster>},
                                           KindCase{em_EntityType_GuardTower, Is<GuardTower>},
                                           KindCase{em_EntityType_PushCamp, Is<PushCamp>},
                                           KindCase{em_EntityType_WildMonster, Is<WildMonster>},
                                           KindCase{em_EntityType_Well, Is<SealEvilWell>},
                                           KindCase{em_EntityType_MasterWell, Is<MasterSealEvilWell>},
                                           KindCase{em_EntityType_PassHero, Is<PassHero>},
                                           KindCase{em_EntityType_MasterMainWell, Is<MasterMainSealEvilWell>},
                                           KindCase{em_EntityType_MasterHero, Is<MasterHero>},
                                           KindCase{em_EntityType_MasterMonster, Is<MasterMonster>}));

// The battle type decides the tower class: PassLevel gives a PassTower, MasterLevel a GuardTower.
// Kinds that a method does not make come back as null, so callers have to check; an item, for one,
// is made by NewItem and refused by NewCreature.
TEST_F(EntityTest, TowersItemsAndEffectsByKind) {
    EXPECT_TRUE(Is<PassTower>(battle.registry.NewTower(TowerType::Bullet, BattleType::PassLevel)));
    EXPECT_TRUE(Is<GuardTower>(battle.registry.NewTower(TowerType::AcidFogLike, BattleType::MasterLevel)));
    EXPECT_EQ(battle.registry.NewTower(TowerType::None, BattleType::ChessLevel), nullptr);
    EXPECT_EQ(battle.registry.NewCreature(em_EntityType_Hero), nullptr);
    EXPECT_EQ(battle.registry.NewCreature(em_EntityType_Item), nullptr);
    IEntity* item = battle.registry.NewItem(em_EntityType_Item);
    EXPECT_TRUE(Is<PickableItem>(item));
    EXPECT_EQ(item->GetObjectType(), em_EntityType_Item);
    EXPECT_EQ(battle.registry.NewEffObject(emEffType::em_EntityType_SkillObj), nullptr);
    IEffectObject* trigger = battle.registry.NewEffObject(emEffType::em_EntityType_TriggerObj);
    EXPECT_NE(dynamic_cast<TriggerObj*>(trigger), nullptr);
    EXPECT_EQ(trigger->GetObjectType(), emEffType::em_EntityType_TriggerObj);
}

TEST_F(EntityTest, HitPointNoticeComesBeforeTheUnitsOwnReaction) {
    auto* tower = Spawn<GuardTower>(battle, em_EntityType_GuardTower, VInt3(500, 0, 500));
    // Starts at -1, a value no unit here reaches, so a handler that never ran cannot pass for one
    // that read the hit points.
    std::int64_t seen = -1;
    tower->GetEvent()->OnActorHPChanged.Add(MulticastEvent<>::MakeHandler([&] { seen = tower->GetHP(); }));
    tower->ChangeHP(40);
    // The handler reads the hit points itself and gets 40, so the new value is already stored when
    // the notice goes out.
    EXPECT_EQ(seen, 40);
    auto* other = Spawn<GuardTower>(battle, em_EntityType_GuardTower, VInt3(1500, 0, 500));
    other->ChangeHP(10);
    EXPECT_EQ(seen, 40);  // only the damaged entity's own handlers run
}

TEST_F(EntityTest, ForwardIgnoresTheZeroVector) {
    auto* hero = Spawn<PushHero>(battle, em_EntityType_PushHero, VInt3(500, 0, 500));
    hero->SetForward(VInt3(1000, 0, 0));
    hero->SetForward(VInt3::zero);
    EXPECT_EQ(hero->GetForward(), VInt3(1000, 0, 0));
    // Looking at its own position gives a zero direction, which is dropped like the zero vector
    // above, so the unit keeps a valid facing.
    hero->LookAt(hero->GetPosition());
    EXPECT_EQ(hero->GetForward(), VInt3(1000, 0, 0));
    // The offset is (0, 700, 2000); without its height it is scaled to a length of 1000, giving
    // (0, 0, 1000).
    hero->LookAt(VInt3(500, 700, 2500));  // horizontal only
    EXPECT_EQ(hero->GetForward(), VInt3(0, 0, 1000));
    // The raw setter skips the scaling to 1000 but refuses the zero vector just the same.
    hero->SetRawForward(VInt3(3, 0, 4));  // kept exactly as given
    EXPECT_EQ(hero->GetRawForward(), VInt3(3, 0, 4));
    hero->SetRawForward(VInt3::zero);
    EXPECT_EQ(hero->GetRawForward(), VInt3(3, 0, 4));
}

TEST_F(EntityTest, TowerAndHeroDeathsNotifyTheBattleHub) {
    auto hub = std::make_shared<BattleEvent>();
    IBattle::SetBattleEvent(hub);
    std::vector<std::int32_t> towers;
    std::vector<std::int32_t> heroes;
    hub->OnChessTowerDead.Add(
        MulticastEvent<std::int32_t>::MakeHandler([&](std::int32_t id) { towers.push_back(id); }));
    hub->OnChessActorDead.Add(
        MulticastEvent<std::int32_t>::MakeHandler([&](std::int32_t id) { heroes.push_back(id); }));
    auto* tower = Spawn<GuardTower>(battle, em_EntityType_GuardTower, VInt3(500, 0, 500));
    auto* pushHero = Spawn<PushHero>(battle, em_EntityType_PushHero, VInt3(1500, 0, 500));
    auto* passHero = Spawn<PassHero>(battle, em_EntityType_PassHero, VInt3(2500, 0, 500));
    tower->OnDead();
    pushHero->OnDead();
    passHero->OnDead();
    // Comparing whole lists shows that each death was told once and to the right event, and that
    // the PassHero's death reached neither.
    EXPECT_EQ(towers, (std::vector<std::int32_t>{tower->GetId()}));
    EXPECT_EQ(heroes, (std::vector<std::int32_t>{pushHero->GetId()}));

    // A new battle's hub no longer reaches the first battle's handlers.
    IBattle::SetBattleEvent(std::make_shared<BattleEvent>());
    tower->OnDead();
    EXPECT_EQ(towers.size(), 1u);
    // Clears the static hub so that later tests start without one.
    IBattle::SetBattleEvent(nullptr);
}

TEST_F(EntityTest, ExperienceClimbsLevelsByTheLevelRow) {
    UnitsTest::LevelTable table({{5, 50, 50}});  // need(level) = 50 + 50 x level: 100 at level 1, 150 at 2
    struct Case {
        // Two separate gains, to show that experience is carried from one call to the next.
        std::int64_t first;
        std::int64_t second;
        std::int64_t level;
        std::int64_t exp;
    };
    // In the third case 40 + 215 = 255 pays 100 for level 2 and 150 for level 3 and leaves 5, so
    // one gain can climb several levels. Gains of 0 and -7 change nothing.
    for (const Case& c : {Case{40, 60, 2, 0}, Case{40, 59, 1, 99}, Case{40, 60 + 150 + 5, 3, 5},
                          Case{40, 0, 1, 40}, Case{40, -7, 1, 40}}) {
        auto* hero = Spawn<PushHero>(battle, em_EntityType_PushHero, VInt3(500, 0, 500));
        hero->SetLevelCfg(t_levelBean::GetConfig(5));
        hero->SetLevel(1);
        hero->AddExp(c.first);
        hero->AddExp(c.second);
        EXPECT_EQ(hero->GetLevel(), c.level) << c.second;
        EXPECT_EQ(hero->GetExp(), c.exp) << c.second;
    }
}

TEST_F(EntityTest, SnapshotTextOfAUnit) {
    auto* hero = Spawn<PushHero>(battle, em_EntityType_PushHero, VInt3(1250, 0, -350));
    std::ostringstream text;
    battle.registry.Snapshot(text);
    // Positions are printed in metres with one decimal and halves rounded away from zero: 1250 mm
    // becomes 1.3 and -350 mm becomes -0.4. The trailing space belongs to the expected text. The
    // unit stands off the grid, at a negative z, and is still listed.
    EXPECT_EQ(text.str(),
              "实体基础信息：\nId：1 Name:VisiableTrue类型:em_EntityType_PushHero 位置:(1.3, 0.0, -0.4) ");
    (void)hero;
}

}  // namespace
