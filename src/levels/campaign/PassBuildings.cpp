/*
 * Turns building records into battle units standing on the stage's markers and registers them with
 * the running battle. LoadBuildings pairs each record with a marker and AddActor builds the unit,
 * files it in the building list and, for a hero building, also under its job. The list and the job
 * map hold plain pointers to units the registry owns, which is why StartRun, FinishFight and
 * GetHeroBuilding test IsDestroy first. Heroes look up their building while they are being made,
 * so the buildings have to be loaded before them.
 */
#include "levels/campaign/PassBuildings.h"

#include <algorithm>
#include <memory>
#include <string>

#include "battle/host/SpawnSteps.h"
#include "battle/units/Building.h"
#include "battle/units/HeroBuilding.h"
#include "battle/units/PassBuilding.h"
#include "battle/units/PassResBuilding.h"
#include "config/tables/UnitTables.h"
#include "levels/campaign/CampaignSteps.h"
#include "platform/core/Debug.h"
#include "space/entity/IRenderObject.h"

namespace GameDll {

namespace {

/// The building class of a row's type; null for a type outside 0 to 2.
std::unique_ptr<BattleDll::Building> MakeOfType(int32_t type) {
    switch (static_cast<BattleDll::BuildingType>(type)) {
        case BattleDll::BuildingType::Base:
            return std::make_unique<BattleDll::PassBuilding>();
        case BattleDll::BuildingType::Res:
            return std::make_unique<PassResBuilding>();
        case BattleDll::BuildingType::Hero:
            return std::make_unique<HeroBuilding>();
    }
    return nullptr;
}

}  // namespace

void PassBuildings::LoadBuildings(const std::vector<StageBuildingMarker>& markers,
                                  const std::vector<PassBuildingData>& records) {
    m_TowerSpawers = markers;
    for (const PassBuildingData& record : records) {
        // The search runs over the stored copy and stops at the first match, so two records with
        // the same config id end up on the same marker.
        const auto marker =
            std::find_if(m_TowerSpawers.begin(), m_TowerSpawers.end(),
                         [&](const StageBuildingMarker& m) { return m.m_BuildingCfgId == record.m_CfgId; });
        if (marker == m_TowerSpawers.end()) {
            Engine::Debug::LogError("建筑没有出生点：" + std::to_string(record.m_CfgId));
            continue;
        }
        AddActor(record, *marker);
    }
}

BattleDll::PropertyEntity* PassBuildings::AddActor(const PassBuildingData& record,
                                                   const StageBuildingMarker& marker) {
    const auto row = t_buildingBean::GetConfig(record.m_CfgId);
    BattleDll::ObjectManager* registry = CampaignSteps::Registry();
    if (row == nullptr || registry == nullptr) {
        Engine::Debug::LogError("建筑配置表没有找到：" + std::to_string(record.m_CfgId));
        return nullptr;
    }
    // The type is checked before a client id is taken or anything is registered, so an unsupported
    // row leaves nothing to undo.
    std::unique_ptr<BattleDll::Building> made = MakeOfType(row->t_type);
    if (made == nullptr) {
        Engine::Debug::LogError("建筑类型不支持：" + std::to_string(row->t_type));
        return nullptr;
    }
    BattleDll::Building* building = made.release();  // the registry owns it from here
    // Only a resource building has a resource point; a marker that gives none makes the building
    // use its own position.
    if (auto* res = dynamic_cast<PassResBuilding*>(building))
        res->SetResPoint(marker.m_ResPoint.value_or(marker.m_Position));
    building->SetObjectType(BattleDll::em_EntityType_Building);
    building->SetGroup(CampaignSteps::kPlayerGroup);
    building->SetId(registry->AssignClientId());
    building->SetBean(row);
    building->SetLevelCfg(t_levelBean::GetConfig(row->t_level_class));
    building->CreateRender(nullptr, BattleDll::SpawnSteps::kBuildingResource);
    building->InitInstance();
    // The marker's height component is dropped before normalising, so the building turns only in
    // the ground plane even when its marker is tilted.
    VInt3 forward(marker.m_Forward.x, 0, marker.m_Forward.z);
    building->SetForward(forward.Normal2D());
    building->SetPosition(marker.m_Position);
    building->InitLevel(record.m_Level);
    CampaignSteps::Present(*building, row->t_name, "Building");
    m_Buildings.push_back(building);
    registry->AddPropertyEntity(building);
    if (auto* hero = dynamic_cast<HeroBuilding*>(building)) {
        // A hero building without a detail row is filed under job 0. The first building of a job
        // keeps the entry; a later one is logged and still stands in the battle, but
        // GetHeroBuilding never returns it.
        const int32_t job = hero->GetDetailBean() != nullptr ? hero->GetDetailBean()->t_job : 0;
        if (m_HeroBuildings.contains(job))
            Engine::Debug::LogError("只能有一个同类型JobType:" + std::to_string(job));
        else
            m_HeroBuildings.emplace(job, hero);
    }
    return building;
}

BattleDll::PropertyEntity* PassBuildings::GetEntity(int64_t cfgId) const {
    for (BattleDll::PropertyEntity* building : m_Buildings)
        if (building->GetBeanId() == cfgId)
            return building;
    return nullptr;
}

HeroBuilding* PassBuildings::GetHeroBuilding(int32_t job) const {
    const auto it = m_HeroBuildings.find(job);
    // A destroyed building keeps its map entry until Destroy, so it is filtered here and the
    // caller gets null, as for a job that has no building.
    return it != m_HeroBuildings.end() && !it->second->IsDestroy() ? it->second : nullptr;
}

bool PassBuildings::IsLoad() const {
    // A building without a render object counts as loaded, and so does an empty list; otherwise a
    // wait on this result could never end.
    return std::all_of(m_Buildings.begin(), m_Buildings.end(), [](const BattleDll::PropertyEntity* unit) {
        const BattleDll::IRenderObject* render = unit->GetRender();
        return render == nullptr || render->IsLoadEnded();
    });
}

void PassBuildings::StartRun() {
    for (BattleDll::PropertyEntity* building : m_Buildings)
        if (!building->IsDestroy())
            BattleDll::SpawnSteps::ShowHud(*building);
}

bool PassBuildings::IsAllDead() const {
    return CampaignSteps::AllDead(m_Buildings);
}

void PassBuildings::FinishFight(bool /*fail*/) {
    for (BattleDll::PropertyEntity* building : m_Buildings) {
        if (building->IsDestroy())
            continue;
        // Only buildings below 1 HP are refilled: one that ends the fight at 40 of 100 HP stays at
        // 40.
        CampaignSteps::ReviveAtFull(*building);
        building->SetVisiable(true);
    }
}

void PassBuildings::Destroy() {
    // Units leave the registry while the list still names them; the list and the job map are
    // emptied afterwards so that no pointer to a removed unit remains.
    for (BattleDll::PropertyEntity* building : m_Buildings) CampaignSteps::RemoveFromBattle(building);
    m_Buildings.clear();
    m_HeroBuildings.clear();
}

}  // namespace GameDll
