#pragma once
/// The main match's spawner: the guard side's main well, wells and towers, the push side's camps, one guard
/// hero and one push hero per player, and the wild monster groups. It holds and ticks the camps itself (they
/// are not in the registry) and drives the wild monster groups.
#include <cstdint>
#include <memory>
#include <vector>

#include "app/hotfix/HotFixTypeName.h"
#include "battle/host/IBattleSpawer.h"
#include "space/entity/EntityTypes.h"
#include "space/map/BRKMapConfig.h"

namespace BattleDll {

class BattleMode;
class ChessWildMonsterSpawer;
class PropertyEntity;

class BRKBattleSpawer : public IBattleSpawer {
public:
    BRKBattleSpawer();
    ~BRKBattleSpawer() override;

    std::vector<Entity*> GetMapEntities() override;
    SealEvilWell* GetMainWell() override { return m_MainWell; }
    /// Keeps the battle.
    void OnCreate(IBattle* battle) override;
    const std::vector<SealEvilWell*>* GetWells() override { return &m_Wells; }
    Hero* GetHero(std::int32_t id) override;
    const std::vector<PushHero*>* GetPushHeroes() override { return &m_PushHeroes; }
    /// Finds the scene's map configuration and makes, in order: main well, wells, towers, camps, guard
    /// heroes, push heroes; then hands the wild monster points to the wild monster spawner.
    void OnLoadMap() override;
    void LoadGuardTowers(const Points<ZEL::GuardTowerSpawPoint>& points) override;
    void LoadPushHeroes(const Points<ZEL::PushCampSpawPoint>& points) override;
    using IBattleSpawer::LoadPushHeroes;
    void LoadMainWell(const ZEL::MainWellSpawPoint* point) override;
    const std::vector<GuardHero*>* GetGuardHeroes() override { return &m_GuardHeroes; }
    void LoadPushCamp(const Points<ZEL::PushCampSpawPoint>& points, SealEvilWell* mainWell,
                      const std::vector<Tower*>& towers) override;
    const std::vector<PushCamp*>* GetPushCamps() override { return &m_PushCamps; }
    void LoadGuardHeroes(const Points<ZEL::GuardHeroSpawPoint>& points) override;
    void LoadWells(const Points<ZEL::WellSpawPoint>& points) override;
    /// Every camp in order, then the wild monster groups.
    void Update(std::int32_t dt) override;
    /// Destroys the camps and the wild monster groups, and forgets every entity of the cleared registry.
    void OnRelease() override;

    const ZEL::BRKMapConfig* GetMapConfig() const { return m_MapConfig.Get(); }
    ChessWildMonsterSpawer& GetWildMonsterSpawer() { return *m_WildMonsterSpawer; }

private:
    /// One hero for each player of the battle on a point drawn from the remaining candidates; a missing
    /// hero row ends the loader.
    template <typename HeroT, typename PointT>
    void LoadHeroes(const Points<PointT>& points, emEntityType type, std::vector<HeroT*>& list);
    /// The steps a main well and a well share, up to the head bar; null (logged) when the row is missing.
    SealEvilWell* SpawnWell(const ZEL::SpawPoint& point, std::int64_t buildCfgId, std::int64_t level,
                            bool mainWell);

    std::vector<PushCamp*> m_PushCamps;
    std::vector<GuardHero*> m_GuardHeroes;
    std::vector<PushHero*> m_PushHeroes;
    std::vector<SealEvilWell*> m_Wells;
    std::vector<Tower*> m_GuardTowers;
    std::unique_ptr<ChessWildMonsterSpawer> m_WildMonsterSpawer;
    SealEvilWell* m_MainWell = nullptr;
    Engine::WeakRef<ZEL::BRKMapConfig> m_MapConfig;
    BattleMode* m_Battle = nullptr;
};

}  // namespace BattleDll

TM_HOTFIX_TYPE_NAME(BattleDll::BRKBattleSpawer, "BattleDll.BRKBattleSpawer");
