/*
 * Exercises the registry that numbers, stores, ticks, renders and finds battle objects. Fake units
 * and effects take their ids from the registry when they are made and append a tagged entry to one
 * shared journal when they are ticked or drawn, so a journal shows both which objects ran and in
 * what order. Since ids are handed out at creation and not at registration, the order of the Make
 * calls decides the numbers expected in the journals. Other tests check removal, duplicates,
 * lookups and clearing through the registry's return values and its log messages.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SpaceFixture.h"
#include "platform/core/Debug.h"

using namespace BattleDll;
using SpaceTest::FakeEntity;

namespace {

class ObjectManagerTest : public ::testing::Test {
protected:
    void SetUp() override { registry.Init(); }

    // Takes the next id even if the unit is never added, so a unit made but left unregistered
    // still shifts the ids of later ones. The kind and the entity type are set separately, and the
    // lookups under test tell units apart by them.
    FakeEntity* MakeUnit(UnitKind kind = UnitKind::Creature, emEntityType type = em_EntityType_Actor) {
        auto* unit = new FakeEntity(kind, type);
        unit->SetId(registry.AssignClientId());
        unit->journal = &journal;
        return unit;
    }

    // Minimal effect that records its ticks as "e" plus id and its draws as "re" plus id. The
    // journal pointer must be set before the first tick or draw, because both write through it
    // without a check; MakeEffect does this.
    class FakeEffect : public IEffectObject {
    public:
        bool GetVisiable() const override { return true; }
        void SetVisiable(bool) override {}
        std::int32_t GetId() const override { return id; }
        void Update(std::int32_t) override { journal->push_back(SpaceTest::Tagged("e", id)); }
        void UpdateRender() override { journal->push_back(SpaceTest::Tagged("re", id)); }
        emEffType GetObjectType() const override { return type; }
        void SetEffType(emEffType value) override { type = value; }
        std::int32_t id = 0;
        emEffType type = emEffType::em_EntityType_Bullet;
        std::vector<std::string>* journal = nullptr;
    };

    FakeEffect* MakeEffect() {
        auto* effect = new FakeEffect();
        effect->id = registry.AssignClientId();
        effect->journal = &journal;
        return effect;
    }

    ObjectManager registry;
    std::vector<std::string> journal;
};

TEST_F(ObjectManagerTest, IdsFormOneGaplessSequenceAcrossKinds) {
    EXPECT_EQ(registry.AssignClientId(), 1);
    FakeEntity* unit = MakeUnit();
    FakeEffect* effect = MakeEffect();
    FakeEntity* item = MakeUnit(UnitKind::Item, em_EntityType_Item);
    EXPECT_EQ(unit->GetId(), 2);
    EXPECT_EQ(effect->GetId(), 3);
    EXPECT_EQ(item->GetId(), 4);
    // The objects are handed to the registry only after their ids have been checked, which shows
    // that numbering does not depend on registration.
    registry.AddPropertyEntity(unit);
    registry.AddEffObject(effect);
    registry.AddItem(item);
}

TEST_F(ObjectManagerTest, TickVisitsListsInFixedOrderAndRenderGoesLastFirst) {
    FakeEntity* a = MakeUnit();
    FakeEntity* item = MakeUnit(UnitKind::Item, em_EntityType_Item);
    FakeEntity* b = MakeUnit();
    FakeEffect* effect = MakeEffect();
    FakeEntity* stat = MakeUnit(UnitKind::Plain, em_EntityType_None);
    // The lists are filled in a different order from the one in which they are ticked, so the
    // journal cannot match merely by following insertion.
    registry.AddStatic(stat);
    registry.AddItem(item);
    registry.AddEffObject(effect);
    registry.AddPropertyEntity(a);
    registry.AddPropertyEntity(b);

    registry.Update(40);
    // Creatures 1 and 3 come first in the order they were added, then effect 4, item 2 and static
    // 5.
    EXPECT_EQ(journal, (std::vector<std::string>{"u1", "u3", "e4", "u2", "u5"}));
    journal.clear();
    registry.UpdateRender();
    // Creatures are drawn from last to first, followed by the effect. The item and the static
    // leave no draw entry.
    EXPECT_EQ(journal, (std::vector<std::string>{"r3", "r1", "re4"}));
}

TEST_F(ObjectManagerTest, ObjectsAddedDuringAPassWaitForTheirOwnPass) {
    FakeEntity* shooter = MakeUnit();
    registry.AddPropertyEntity(shooter);
    FakeEntity* late = nullptr;
    shooter->onUpdate = [&] {
        // The callback spawns once only; without this guard a further tick of the shooter would
        // add more objects.
        if (late)
            return;
        late = MakeUnit();
        registry.AddPropertyEntity(late);
        registry.AddEffObject(MakeEffect());
    };
    registry.Update(40);
    // The new unit is not ticked by the running pass; the bullet is ticked in the effect pass of the same
    // tick.
    EXPECT_EQ(journal, (std::vector<std::string>{"u1", "e3"}));
}

TEST_F(ObjectManagerTest, RemovedEntitiesAreTickedUnlessDestroyed) {
    FakeEntity* first = MakeUnit();
    FakeEntity* kept = MakeUnit();
    FakeEntity* killed = MakeUnit();
    registry.AddPropertyEntity(first);
    registry.AddPropertyEntity(kept);
    registry.AddPropertyEntity(killed);
    // The first unit changes the list while the registry is walking it. Unit 2 leaves without
    // being destroyed and still gets its tick in the running pass, whereas unit 3 is destroyed and
    // is skipped.
    first->onUpdate = [&] {
        registry.RemovePropertyEntity(kept, false);
        registry.RemovePropertyEntity(killed, true);
    };
    registry.Update(40);
    EXPECT_EQ(journal, (std::vector<std::string>{"u1", "u2"}));
    // Both removals take effect at once in the list and the index, even though unit 2 was still
    // ticked.
    EXPECT_EQ(registry.GetCreatures().size(), 1u);
    EXPECT_EQ(registry.GetEntity(2), nullptr);
    EXPECT_FALSE(kept->IsDestroy());
    EXPECT_TRUE(killed->IsDestroy());
}

TEST_F(ObjectManagerTest, DuplicateIdIsTickedButIndexKeepsTheFirst) {
    Engine::LogCapture log;
    FakeEntity* first = MakeUnit();
    auto* twin = new FakeEntity();
    // The id is copied by hand instead of drawn from the registry, which is the way to get two
    // objects with the same number.
    twin->SetId(first->GetId());
    twin->journal = &journal;
    registry.AddPropertyEntity(first);
    registry.AddPropertyEntity(twin);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, "重复添加实体， id：1"), 1);
    EXPECT_EQ(registry.GetEntity(1), first);
    registry.Update(40);
    // Both objects are in the tick list and carry id 1, so the same tag appears twice although a
    // lookup by id can reach only the first.
    EXPECT_EQ(journal, (std::vector<std::string>{"u1", "u1"}));
}

TEST_F(ObjectManagerTest, RemovingAnUnindexedObjectLogsAndStillRemoves) {
    Engine::LogCapture log;
    FakeEntity* unit = MakeUnit();
    registry.AddPropertyEntity(unit);
    // Destroying the unit resets its id, so the second removal searches the index with -2147483648
    // and logs that number instead of 1.
    registry.RemovePropertyEntity(unit, true);
    registry.RemovePropertyEntity(unit, false);  // its id is now the none id, not in the index
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "没有实体， id：-2147483648"));
    // A null entity has to be accepted without a crash; nothing else is checked for it.
    registry.RemovePropertyEntity(nullptr, true);
}

TEST_F(ObjectManagerTest, LookupsByIdTypeAndGroup) {
    FakeEntity* hero = MakeUnit();
    hero->hero = true;
    hero->group = 1;
    FakeEntity* tower = MakeUnit(UnitKind::Tower, em_EntityType_GuardTower);
    FakeEntity* soldier = MakeUnit();
    soldier->group = 1;
    FakeEntity* item = MakeUnit(UnitKind::Item, em_EntityType_Item);
    registry.AddPropertyEntity(hero);
    registry.AddPropertyEntity(tower);
    registry.AddPropertyEntity(soldier);
    registry.AddItem(item);

    EXPECT_EQ(registry.GetActorById(hero->GetId()), hero);
    // The tower is registered and can be found as a creature, but the actor lookup filters it out.
    EXPECT_EQ(registry.GetActorById(tower->GetId()), nullptr);
    EXPECT_EQ(registry.GetCreatureById(tower->GetId()), tower);
    EXPECT_EQ(registry.GetItem(item->GetId()), item);
    // The item's id is valid, yet each lookup answers only for its own list.
    EXPECT_EQ(registry.GetStatic(item->GetId()), nullptr);
    std::vector<IEntity*> heroes;
    registry.GetHeros(heroes);
    EXPECT_EQ(heroes, (std::vector<IEntity*>{hero}));
    EXPECT_EQ(registry.GetCreatureByType(em_EntityType_GuardTower), (std::vector<IEntity*>{tower}));

    // The soldier is destroyed but not removed, so it stays in the creature list. The camp query
    // still returns it, while the query by type leaves it out.
    soldier->Destroy();
    std::vector<IEntity*> camp;
    EXPECT_TRUE(registry.GetObjectByCamp(1, camp));
    EXPECT_EQ(camp, (std::vector<IEntity*>{hero, soldier}));  // destroyed ones included
    EXPECT_TRUE(registry.GetCreatureByType(em_EntityType_Actor) == std::vector<IEntity*>{hero});
    EXPECT_EQ(registry.GetCreatureById(kNoneId), nullptr);

    // No candidates are supplied, so the search ends with the distance at the largest 32-bit value
    // and the object passed in unchanged.
    GetObjectNearstInObjectsParam param;
    param.hrObject = hero;
    registry.GetObjectNearstInObjects(param);
    EXPECT_EQ(param.dist.i, 2147483647);
    EXPECT_EQ(param.hrObject, hero);
}

TEST_F(ObjectManagerTest, ClearAllDestroysEverythingAndRestartsTheIds) {
    Engine::LogCapture log;
    FakeEntity* unit = MakeUnit();
    registry.AddPropertyEntity(unit);
    registry.AddItem(MakeUnit(UnitKind::Item, em_EntityType_Item));
    registry.AddEffObject(MakeEffect());
    registry.ClearAll();
    // The unit can still be read after the clear: it is marked destroyed, and its memory has not
    // been released yet.
    EXPECT_TRUE(unit->IsDestroy());
    EXPECT_TRUE(registry.GetCreatures().empty());
    EXPECT_TRUE(registry.GetEquips().empty());
    EXPECT_TRUE(registry.GetEffObjects().empty());
    EXPECT_EQ(registry.GetEntity(1), nullptr);
    // Numbering starts again at 1, so ids kept from before a clear may later name different
    // objects.
    EXPECT_EQ(registry.AssignClientId(), 1);
    EXPECT_EQ(log.Texts(Engine::LogLevel::Info),
              (std::vector<std::string>{"清理所有实体开始", "清理所有实体结束"}));
}

TEST_F(ObjectManagerTest, FactoriesWithoutAMakerOrForUnknownKindsGiveNull) {
    // No makers are installed in this fixture, so even a hero type yields null instead of a
    // default object.
    EXPECT_EQ(registry.NewCreature(em_EntityType_Hero), nullptr);
    EXPECT_EQ(registry.NewEffObject(emEffType::em_EntityType_SkillObj), nullptr);
    EXPECT_EQ(registry.NewTower(TowerType::None, BattleType::PassLevel), nullptr);
    EXPECT_EQ(registry.NewItem(em_EntityType_Actor), nullptr);
}

}  // namespace
