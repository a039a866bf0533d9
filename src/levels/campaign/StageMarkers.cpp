/*
 * Turns the scene's marker objects into a plain StageLayout, so that the campaign code works on
 * integer positions and never touches the scene objects again. ReadStageLayout makes one pass per
 * marker kind; SortedMarkers gives the kinds with a map config id a fixed order.
 */
#include "levels/campaign/StageMarkers.h"

#include <algorithm>

#include "platform/core/FindObjects.h"
#include "platform/core/Transform.h"
#include "space/map/PassSpawPoint.h"

namespace GameDll {

namespace {

/// The markers of a kind in scene order, then stably ascending by map config id.
template <typename Marker>
std::vector<Marker*> SortedMarkers() {
    std::vector<Marker*> markers = Engine::FindObjectsOfType<Marker>();
    // The sort must be stable for ties to keep their scene order: ids 3, 1, 3 become 1, 3, 3 with
    // the first 3 still ahead of the second.
    std::stable_sort(markers.begin(), markers.end(),
                     [](const Marker* a, const Marker* b) { return a->m_MapConfigId < b->m_MapConfigId; });
    return markers;
}

}  // namespace

StageLayout ReadStageLayout() {
    StageLayout layout;
    // Without an anchor the optional stays empty, which TrackManager::OnLoadMap reports as a
    // failure.
    if (const auto* anchor = Engine::FindObjectOfType<ZEL::PassActorSpawPoint>())
        layout.m_ActorSpawer = ZEL::MarkerPosition(*anchor);
    for (const auto* point : SortedMarkers<ZEL::PassSpawPoint>())
        layout.m_MonsterSpawers.push_back(ZEL::MarkerPosition(*point));
    for (const auto* seat : SortedMarkers<ZEL::PassTowerSpawPoint>())
        layout.m_TowerSeats.push_back(ZEL::MarkerPosition(*seat));
    for (const auto* marker : SortedMarkers<ZEL::PassBuildingSpawPoint>()) {
        StageBuildingMarker building;
        building.m_MapConfigId = marker->m_MapConfigId;
        building.m_BuildingCfgId = marker->m_BuildingCfgId;
        building.m_Position = ZEL::MarkerPosition(*marker);
        building.m_Forward = ZEL::MarkerForward(*marker);
        // Both tests must pass for m_ResPoint to be set: the marker is of the worker kind and its
        // reference leads to a transform.
        if (const auto* worker = dynamic_cast<const ZEL::PassWorkerBuildingSpawPoint*>(marker))
            if (const Engine::Transform* resPoint = worker->m_ResPoint.Get())
                building.m_ResPoint = ZEL::MarkerPosition(*resPoint);
        layout.m_Buildings.push_back(building);
    }
    // These markers are not sorted, and PassWildMonsters releases the groups by index, so scene
    // order is release order.
    for (const auto* marker : Engine::FindObjectsOfType<ZEL::PassWildMonsterSpawPoint>()) {
        StageWildGroup group;
        group.m_Position = ZEL::MarkerPosition(*marker);
        group.m_MinLevel = marker->m_MinLevel;
        group.m_MaxLevel = marker->m_MaxLevel;
        // A group without monsters is still added and later uses up one release interval, in which
        // nothing appears.
        if (const ZEL::SpawMonsterGroupConfig* monsters = marker->m_MonsterDatas.Get()) {
            for (const ZEL::SpawMonsterConfig& entry : monsters->m_MonsterCfgs) {
                StageWildMonster monster;
                monster.m_MonsterCfgId = entry.m_MonsterCfgId;
                // An entry without a drop item config keeps an empty drop list.
                if (const ZEL::DropItemConfig* drops = entry.m_DropItemConfig.Get())
                    monster.m_Drops = drops->m_MonsterDropConfigs;
                group.m_Monsters.push_back(std::move(monster));
            }
        }
        layout.m_WildGroups.push_back(std::move(group));
    }
    return layout;
}

}  // namespace GameDll
