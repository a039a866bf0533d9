#pragma once
/// Campaign units on a small test battle, made in the campaign managers' order from the bundled tables and a
/// few rows of the tests' own.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "HeroFixture.h"
#include "SpaceFixture.h"
#include "app/event/RenderEvent.h"
#include "battle/units/HeroBuilding.h"
#include "battle/units/Heroes.h"
#include "battle/units/Monsters.h"
#include "battle/units/PassBuilding.h"
#include "battle/units/PassResBuilding.h"
#include "battle/units/Tower.h"

namespace CampaignTest {

/// Rows added to the bundled ones.
inline constexpr std::int64_t kResBuilding = 7009;    // gold, 20 per level every 5000 ms (resource row 3)
inline constexpr std::int64_t kGemBuilding = 7005;    // gems, 2 per level every 6000 ms (resource row 2)
inline constexpr std::int64_t kPlainBuilding = 7008;  // a 1000 mm wall
inline constexpr std::int64_t kHeroBuilding = 7007;   // revival 18000 - 1500 x level, at least 6000
inline constexpr std::int64_t kCloneItem = 4013;      // use 14: two clones for 8000 ms
inline constexpr std::int64_t kWolf = 3003;           // reach 1500, warning 5000, level row 3
inline constexpr std::int64_t kMelee = 3001;          // reach 1500, warning 4000
inline constexpr std::int64_t kBadSkillBoss = 5099;   // "30002+x3+30003"
inline constexpr std::int64_t kBoss = 5002;           // attributes 12, skills 30001 and 30003
inline constexpr std::int64_t kTower = 6001;

/// The design tables of the campaign units, and the English texts.
std::vector<std::pair<std::string, std::string>> CampaignTables();

/// A battle with the campaign tables, the registry's classes, recording render objects and a callback table
/// of its own.
class CampaignBattle {
public:
    /// `extraTables` replace or add tables of the campaign set.
    CampaignBattle(std::int32_t xCount, std::int32_t yCount, const std::vector<std::string>& rows = {},
                   const std::vector<std::pair<std::string, std::string>>& extraTables = {});
    ~CampaignBattle();

    /// A campaign hero of a row in group 0, revivable, its AI off without recovery.
    BattleDll::PassHero* Hero(const VInt3& at, std::int64_t heroId = 1, BattleDll::PassHero* made = nullptr);
    /// A wave or wild monster of a row in group 1, in the managers' order.
    template <typename T>
    T* Monster(BattleDll::emEntityType type, std::int64_t rowId, const VInt3& at, std::int64_t level = 1,
               const std::vector<ZEL::DropConfig>& drops = {});
    BattleDll::PassMonster* Wave(const VInt3& at, std::int64_t rowId = kMelee,
                                 const std::vector<ZEL::DropConfig>& drops = {}) {
        return Monster<BattleDll::PassMonster>(BattleDll::em_EntityType_PassMonster, rowId, at, 1, drops);
    }
    BattleDll::PassWildMonster* Wild(const VInt3& at) {
        return Monster<BattleDll::PassWildMonster>(BattleDll::em_EntityType_PassWildMonster, kWolf, at);
    }
    /// A boss of a row, its level set after set-up as the campaign does.
    BattleDll::PassMonsterHero* Boss(const VInt3& at, std::int64_t level, std::int64_t rowId = kBoss);
    /// A campaign tower of a group, standing AI on.
    BattleDll::PassTower* Tower(const VInt3& at, std::int32_t group = 0);
    /// A campaign building of a class and row in group 0 (kind Building, as the building manager sets).
    template <typename T>
    T* Building(std::int64_t rowId, const VInt3& at, std::int64_t level = 1);

    VInt3 Cell(std::int32_t x, std::int32_t y) const { return battle.grid.GetCellPos(x, y); }
    /// One logic tick: battle time first, then the registry.
    void Tick();
    void TickUntil(std::int32_t time) {
        while (battle.battleTime < time) Tick();
    }
    static BattleDll::emEntityState State(BattleDll::Entity* unit) {
        return unit->GetStateManager()->GetCurrentStateType();
    }

    UnitsTest::CustomTables tables;
    SpaceTest::TestBattle battle;
    std::shared_ptr<GameDll::RenderEvent> events = std::make_shared<GameDll::RenderEvent>();
};

template <typename T>
T* CampaignBattle::Monster(BattleDll::emEntityType type, std::int64_t rowId, const VInt3& at,
                           std::int64_t level, const std::vector<ZEL::DropConfig>& drops) {
    auto* monster = static_cast<T*>(battle.registry.NewCreature(type));
    monster->SetGroup(1);
    monster->SetId(battle.registry.AssignClientId());
    const auto row = t_smallMonsterBean::GetConfig(rowId);
    monster->SetBean(row);
    monster->SetLevelCfg(t_levelBean::GetConfig(row->t_level_class));
    if (!drops.empty())
        monster->SetDropConfig(drops);
    monster->CreateRender(nullptr, BattleDll::PassHero::kResourceType);
    monster->SetPosition(at);
    monster->SetBornPosition(at);
    monster->InitInstance();
    monster->InitLevel(level);
    monster->SetAngularSpeed(720);
    battle.registry.AddPropertyEntity(monster);
    return monster;
}

template <typename T>
T* CampaignBattle::Building(std::int64_t rowId, const VInt3& at, std::int64_t level) {
    auto* building = new T();
    building->SetObjectType(BattleDll::em_EntityType_Building);
    building->SetId(battle.registry.AssignClientId());
    building->SetBean(t_buildingBean::GetConfig(rowId));
    building->CreateRender(nullptr, BattleDll::Building::kBuildingResourceType);
    building->InitInstance();
    building->SetPosition(at);
    building->SetGroup(0);
    building->InitLevel(level);
    battle.registry.AddPropertyEntity(building);
    return building;
}

}  // namespace CampaignTest
