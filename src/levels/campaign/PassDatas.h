#pragma once
/// The campaign line-up the module hands in: hero, tower and building records, looked up by config id
/// (the first record of an id wins; ids need not be unique).
#include <algorithm>
#include <cstdint>
#include <map>
#include <vector>

#include "app/hotfix/HotFixTypeName.h"

namespace GameDll {

/// One equipment entry of a hero.
struct ItemInfo {
    int64_t m_CfgId = 0;
    int64_t m_Count = 0;
};

/// One hero: skill slot i holds m_SkillIds[i] at m_SkillLevels[i] (level 1 when the level is missing).
struct PassActorData {
    int64_t m_CfgId = 0;
    int64_t m_Level = 1;
    std::vector<int64_t> m_SkillIds;
    std::vector<int64_t> m_SkillLevels;
    std::map<int32_t, ItemInfo> m_Equips;  ///< by bag slot
};

/// One tower.
struct PassTowerData {
    int64_t m_CfgId = 0;
    int64_t m_Level = 1;
    std::vector<int64_t> m_SkillIds;
    std::vector<int64_t> m_SkillLevels;
};

/// One building, placed at the marker of the same config id.
struct PassBuildingData {
    int64_t m_CfgId = 0;
    int64_t m_Level = 1;
};

class PassDatas {
public:
    void Init() {}
    void Destroy() {}

    std::vector<PassActorData>& GetActorDatas() { return m_ActorDatas; }
    const std::vector<PassActorData>& GetActorDatas() const { return m_ActorDatas; }
    void AddActorData(const PassActorData& data) { m_ActorDatas.push_back(data); }
    const PassActorData* GetActorData(int64_t cfgId) const { return FirstOf(m_ActorDatas, cfgId); }
    void RemoveActorData(int64_t cfgId) { RemoveFirst(m_ActorDatas, cfgId); }
    void ClearActorDatas() { m_ActorDatas.clear(); }

    std::vector<PassTowerData>& GetTowerDatas() { return m_TowerDatas; }
    const std::vector<PassTowerData>& GetTowerDatas() const { return m_TowerDatas; }
    void AddTowerData(const PassTowerData& data) { m_TowerDatas.push_back(data); }
    const PassTowerData* GetTowerData(int64_t cfgId) const { return FirstOf(m_TowerDatas, cfgId); }
    void RemoveTowerData(int64_t cfgId) { RemoveFirst(m_TowerDatas, cfgId); }
    void ClearTowerDatas() { m_TowerDatas.clear(); }

    std::vector<PassBuildingData>& GetBuildingDatas() { return m_BuildingDatas; }
    const std::vector<PassBuildingData>& GetBuildingDatas() const { return m_BuildingDatas; }
    void AddBuildingData(const PassBuildingData& data) { m_BuildingDatas.push_back(data); }
    const PassBuildingData* GetBuildingData(int64_t cfgId) const { return FirstOf(m_BuildingDatas, cfgId); }
    void RemoveBuildingData(int64_t cfgId) { RemoveFirst(m_BuildingDatas, cfgId); }
    void ClearBuildingDatas() { m_BuildingDatas.clear(); }

private:
    template <typename Record>
    static const Record* FirstOf(const std::vector<Record>& list, int64_t cfgId) {
        const auto it =
            std::find_if(list.begin(), list.end(), [&](const Record& r) { return r.m_CfgId == cfgId; });
        return it != list.end() ? &*it : nullptr;
    }
    template <typename Record>
    static void RemoveFirst(std::vector<Record>& list, int64_t cfgId) {
        const auto it =
            std::find_if(list.begin(), list.end(), [&](const Record& r) { return r.m_CfgId == cfgId; });
        if (it != list.end())
            list.erase(it);
    }

    std::vector<PassActorData> m_ActorDatas;
    std::vector<PassTowerData> m_TowerDatas;
    std::vector<PassBuildingData> m_BuildingDatas;
};

}  // namespace GameDll

TM_HOTFIX_TYPE_NAME(GameDll::PassDatas, "GameDll.PassDatas");
