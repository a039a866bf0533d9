#pragma once
/// Heroes from the design tables on a small test battle, and design tables written for one test.
#include <algorithm>
#include <cstdint>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "SpaceFixture.h"
#include "battle/units/Heroes.h"
#include "space/tool/BattleTool.h"
#include "support/TempDir.h"

namespace UnitsTest {

/// Makes a registered hero of a kind from a hero row, the way the spawners do: row, level row, group, id,
/// render object, position, parts, level 1, revivable, AI off without recovery.
template <typename T>
T* SpawnHero(SpaceTest::TestBattle& battle, BattleDll::emEntityType type, std::int64_t heroId,
             const VInt3& position, std::int32_t group, T* made = nullptr) {
    T* hero = made ? made : static_cast<T*>(battle.registry.NewCreature(type));
    hero->SetObjectType(type);
    const auto row = t_heroBean::GetConfig(heroId);
    hero->SetBean(row);
    if (row)
        hero->SetLevelCfg(t_levelBean::GetConfig(row->t_level_class));
    hero->SetGroup(group);
    hero->SetId(battle.registry.AssignClientId());
    hero->CreateRender(nullptr, 3);
    hero->SetPosition(position);
    hero->SetBornPosition(position);
    hero->InitInstance();
    hero->InitLevel(1);
    hero->SetCanAlive(true);
    hero->SetAutoRecAI(false);
    hero->SetPauseAIDuringTime(10000);
    battle.registry.AddPropertyEntity(hero);
    return hero;
}

/// Tears a test battle down the way the battle host does: the effect pools, then the registry.
void EndBattle(SpaceTest::TestBattle& battle);

/// Design tables written for one test (file name without ".csv", then the whole text) and loaded into the
/// table store; every row cache is cleared before and after.
class CustomTables {
public:
    explicit CustomTables(const std::vector<std::pair<std::string, std::string>>& tables);
    ~CustomTables();

private:
    TestSupport::TempDir m_BuiltIn;
    TestSupport::TempDir m_Persistent;
    std::string m_PreviousRoot;
};

/// The text of a bundled design table.
std::string ContentTable(const std::string& name);
/// The bundled hero, model, attribute, level and skill tables, for a CustomTables list.
std::vector<std::pair<std::string, std::string>> HeroTables();

/// An item table in the table store's format, one row per (id, t_type, t_use, t_use_value, t_use_value2,
/// t_cost).
std::string ItemTable(const std::vector<std::tuple<std::int64_t, std::int32_t, std::int32_t, std::int64_t,
                                                   std::string, std::int64_t>>& rows);
/// A pick-one-of-three table, one row per (id, t_effect, t_property_id, t_value_type, t_value).
std::string ThreeOneTable(
    const std::vector<std::tuple<std::int64_t, std::int32_t, std::int32_t, std::int32_t, std::int64_t>>&
        rows);

}  // namespace UnitsTest
