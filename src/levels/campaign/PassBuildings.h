#pragma once
/// The player's campaign buildings on the stage's building markers: plain, resource and hero buildings,
/// revived when a fight ends, and the hero building that serves each job.
#include <cstdint>
#include <map>
#include <vector>

#include "app/hotfix/HotFixTypeName.h"
#include "battle/units/PropertyEntity.h"
#include "levels/campaign/PassDatas.h"
#include "levels/campaign/StageLayout.h"

namespace GameDll {

class HeroBuilding;

class PassBuildings {
public:
    /// Keeps the markers and places one building per record at the first marker of its config id; a record
    /// without a marker is logged and skipped.
    void LoadBuildings(const std::vector<StageBuildingMarker>& markers,
                       const std::vector<PassBuildingData>& records);
    /// One building of the record on the marker; null (logged) when its row is missing or its type unknown.
    BattleDll::PropertyEntity* AddActor(const PassBuildingData& record, const StageBuildingMarker& marker);
    BattleDll::PropertyEntity* GetEntity(int64_t cfgId) const;
    const std::vector<BattleDll::PropertyEntity*>& GetBuildings() const { return m_Buildings; }
    HeroBuilding* GetHeroBuilding(int32_t job) const;
    bool IsLoad() const;
    void StartRun();
    bool IsAllDead() const;
    /// Fallen buildings stand again at full HP; every building visible.
    void FinishFight(bool fail);
    void Destroy();

private:
    std::vector<BattleDll::PropertyEntity*> m_Buildings;
    std::vector<StageBuildingMarker> m_TowerSpawers;
    std::map<int32_t, HeroBuilding*> m_HeroBuildings;
};

}  // namespace GameDll

TM_HOTFIX_TYPE_NAME(GameDll::PassBuildings, "GameDll.PassBuildings");
