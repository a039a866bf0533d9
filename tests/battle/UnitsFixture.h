#pragma once
/// Units on a small test battle, and a level table for the experience rules.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "SpaceFixture.h"
#include "battle/units/EntityFactory.h"
#include "battle/units/Heroes.h"
#include "battle/units/MoveableCreature.h"
#include "battle/units/PickableItem.h"
#include "battle/units/PushCamp.h"
#include "battle/units/SealEvilWell.h"
#include "battle/units/Tower.h"
#include "space/entity/RenderObjectMaker.h"
#include "support/TempDir.h"

namespace UnitsTest {

/// A plain walking unit with the general states of the match monsters and none of their own rules: the
/// stand-in for tests of the walking unit, its skills and its AI slot.
class Walker : public BattleDll::MoveableCreature {
public:
    void InitState() override {
        RegisterStates({BattleDll::em_EntityState_Idle, BattleDll::em_EntityState_Move,
                        BattleDll::em_EntityState_MovePos, BattleDll::em_EntityState_WaypointMove,
                        BattleDll::em_EntityState_Attack, BattleDll::em_EntityState_Dead,
                        BattleDll::em_EntityState_InTrap});
    }
};

/// Makes a registered unit of a kind at a position: id from the registry (the registry's class of the kind
/// unless one is given), render object from the installed maker, parts built, level 1 with 100 hit points.
template <typename T>
T* Spawn(SpaceTest::TestBattle& battle, BattleDll::emEntityType type, const VInt3& position,
         std::int32_t group = 0, T* given = nullptr) {
    T* unit = given != nullptr ? given : static_cast<T*>(battle.registry.NewCreature(type));
    unit->SetObjectType(type);
    unit->SetGroup(group);
    unit->SetId(battle.registry.AssignClientId());
    unit->SetResource(BattleDll::RenderObjectMaker::New(3, type));  // none unless a maker is installed
    unit->SetBaseHp(100);
    unit->SetPosition(position);
    unit->InitInstance();
    unit->InitLevel(1);
    battle.registry.AddPropertyEntity(unit);
    return unit;
}

/// A building row of a footprint size, hit points at level 0 and per level, experience and hit height.
std::shared_ptr<t_buildingBean> BuildingRow(std::int32_t size, std::int32_t baseHp = 1000,
                                            std::int32_t addHp = 0, std::int64_t addExp = 0,
                                            std::int32_t hitPoint = 0);

/// A hero that walks the grid's path to a point.
BattleDll::PushHero* SpawnWalker(SpaceTest::TestBattle& battle, const VInt3& from, std::int32_t speed);

/// Loads a level table (t_id, t_base_exp, t_level_exp) into the table store for one test.
class LevelTable {
public:
    LevelTable(const std::vector<std::vector<std::int64_t>>& rows);
    ~LevelTable();

private:
    TestSupport::TempDir m_BuiltIn;
    TestSupport::TempDir m_Persistent;
    std::string m_PreviousRoot;
};

/// The bundled sample game's design tables in the table store for one test.
class BundledTables {
public:
    BundledTables();
    ~BundledTables();

private:
    TestSupport::TempDir m_Persistent;
    std::string m_PreviousRoot;
};

}  // namespace UnitsTest
