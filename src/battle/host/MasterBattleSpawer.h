#pragma once
/// The master match's spawner: the guard side's boss main well, its wells and towers, and one push hero per
/// player, every one on the first guard-hero point. No camps, guard heroes or wild monster groups.
#include <cstdint>
#include <vector>

#include "app/hotfix/HotFixTypeName.h"
#include "battle/host/IBattleSpawer.h"
#include "space/map/BRKMapConfig.h"

namespace BattleDll {

class BattleMode;
class MasterMainSealEvilWell;

class MasterBattleSpawer : public IBattleSpawer {
public:
    ~MasterBattleSpawer() override;

    std::vector<Entity*> GetMapEntities() override;
    SealEvilWell* GetMainWell() override;
    /// Keeps the battle and makes the master monsters search this spawner's push heroes.
    void OnCreate(IBattle* battle) override;
    const std::vector<SealEvilWell*>* GetWells() override { return &m_Wells; }
    /// The first push hero with that entity id.
    Hero* GetHero(std::int32_t id) override;
    const std::vector<PushHero*>* GetPushHeroes() override { return &m_PushHeroes; }
    /// Finds the scene's map configuration and makes, in order: the main well, the wells, the towers, then
    /// every push hero on the first guard-hero point.
    void OnLoadMap() override;
    void LoadGuardTowers(const Points<ZEL::GuardTowerSpawPoint>& points) override;
    void LoadMainWell(const ZEL::MainWellSpawPoint* point) override;
    using IBattleSpawer::LoadPushHeroes;
    void LoadPushHeroes(const ZEL::GuardHeroSpawPoint* point) override;
    void LoadWells(const Points<ZEL::WellSpawPoint>& points) override;
    void Update(std::int32_t dt) override;
    /// Stops the master monsters' search of this spawner's heroes.
    void OnRelease() override;

    const ZEL::BRKMapConfig* GetMapConfig() const { return m_MapConfig.Get(); }

private:
    std::vector<PushHero*> m_PushHeroes;
    std::vector<SealEvilWell*> m_Wells;
    std::vector<Tower*> m_GuardTowers;
    MasterMainSealEvilWell* m_MainWell = nullptr;
    Engine::WeakRef<ZEL::BRKMapConfig> m_MapConfig;
    BattleMode* m_Battle = nullptr;
};

}  // namespace BattleDll

TM_HOTFIX_TYPE_NAME(BattleDll::MasterBattleSpawer, "BattleDll.MasterBattleSpawer");
