#pragma once
/// The steps the match spawners share when they make a map's entities: where a point puts and faces an
/// entity, the render and behaviour set-up, the making of wells, towers and heroes, and the publishing of the
/// running match's push heroes to the searches that target them.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "battle/host/IBattleSpawer.h"
#include "battle/units/UnitLook.h"
#include "config/tables/UnitTables.h"
#include "fixmath/VInt3.h"
#include "platform/core/Debug.h"
#include "space/entity/EntityTypes.h"
#include "space/registry/ObjectManager.h"

namespace BattleDll {

class BattlePlayer;
class MatchHero;
class PropertyEntity;

namespace SpawnSteps {

// Render object kinds of the map entities.
constexpr std::int32_t kActorResource = 3;
constexpr std::int32_t kTowerResource = 4;
constexpr std::int32_t kPushCampResource = 9;
constexpr std::int32_t kBuildingResource = 12;

// Behaviours of spawned towers and heroes.
constexpr std::int32_t kStandAI = 1;
constexpr std::int32_t kGuardTowerStandAI = 4;

VInt3 PositionOf(const ZEL::SpawPoint& point);
/// The facing of a point: toward its look-at point in the x-z plane, scaled to length 1000; zero when the
/// look-at point is straight above or below.
VInt3 FacingOf(const ZEL::SpawPoint& point);
// The look steps are those every spawner shares, units sent later included.
using UnitLook::Look;
using UnitLook::Present;
using UnitLook::ShowHud;
void ShadowNone(Entity& entity);
/// A behaviour in the entity's AI slot, not recovered by itself, paused 10 s after a player's command, and
/// switched on or off.
void GiveAI(PropertyEntity& entity, std::int32_t aiId, bool enabled);
void AddMiniMap(Entity* entity);

template <typename Row>
std::shared_ptr<const t_levelBean> LevelRowOf(const Row& row) {
    return t_levelBean::GetConfig(row.t_level_class);
}

/// The steps every well takes from its making to its facing: make, the kind's fields from its point (`copy`),
/// id, row, render, init, place and face. Null, logged, when the point names no building row: nothing is made
/// and no id is taken.
template <typename Well, typename Copy>
Well* MakeWell(ObjectManager& registry, emEntityType type, const ZEL::SpawPoint& point,
               std::int64_t buildCfgId, Copy copy) {
    const std::shared_ptr<const t_buildingBean> row = t_buildingBean::GetConfig(buildCfgId);
    if (row == nullptr) {
        Engine::Debug::LogError("building cfg not find, id:" + std::to_string(buildCfgId));
        return nullptr;
    }
    auto* well = static_cast<Well*>(registry.NewCreature(type));
    well->m_MapConfigId = point.m_MapConfigId;
    copy(*well);
    well->SetId(registry.AssignClientId());
    well->SetBean(row);
    well->SetLevelCfg(LevelRowOf(*row));
    well->CreateRender(nullptr, kBuildingResource);
    well->InitInstance();
    well->SetPosition(PositionOf(point));
    well->SetForward(FacingOf(point));
    return well;
}

/// One registered guard tower of the battle type per point, on the guard side, idle, visible and with the
/// stand behaviour `aiId` on, appended to `towers`; a point whose row or tower job is missing is logged and
/// skipped.
void LoadGuardTowers(ObjectManager& registry, const IBattleSpawer::Points<ZEL::GuardTowerSpawPoint>& points,
                     BattleType battleType, std::int32_t aiId, std::vector<Tower*>& towers);

/// The hero row of the player's role; null, logged, when it is missing.
std::shared_ptr<const t_heroBean> HeroRowOf(const BattlePlayer& player);
/// The hero steps from its row to registration: the player's side, level and id, placed, faced and reviving
/// on the point, idle and visible, with the stand behaviour off.
void SetUpHero(ObjectManager& registry, MatchHero* hero, const std::shared_ptr<const t_heroBean>& row,
               const BattlePlayer& player, const ZEL::SpawPoint& point);
/// When the player is the logged-in one: the hero becomes the unit under control and the camera's.
void MakeLocalHero(MatchHero* hero, BattlePlayer& player);

/// The spawner becomes the one whose push heroes the tower rule reads (an empty list until it adds them).
void PublishPushHeroes(IBattleSpawer* owner);
/// The spawner publishing its push heroes; null when none is.
IBattleSpawer* PushHeroPublisher();
/// The published push heroes, as the tower rule reads them.
std::vector<Entity*>& PublishedPushHeroes();
/// When the spawner is the publishing one, nothing is published any more; false when it was not.
bool StopPublishing(const IBattleSpawer* owner);

}  // namespace SpawnSteps

}  // namespace BattleDll
