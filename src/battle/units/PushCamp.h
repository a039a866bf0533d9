#pragma once
/// The main match's push camp: it sends a wave of lane soldiers every 15000 ms of free play along its guard
/// towers toward the main well, gains experience every 5000 ms, and buffs nearby push heroes when started.
/// Camps are held and ticked by the main-match spawner, never by the registry.
#include <cstdint>
#include <vector>

#include "app/hotfix/HotFixTypeName.h"
#include "battle/units/Building.h"
#include "platform/core/Object.h"
#include "space/map/SpawMonsterGroupConfig.h"

namespace BattleDll {

class SealEvilWell;
class Tower;

class PushCamp : public Building {
public:
    /// State time between two waves, in ms.
    static constexpr std::int32_t kSpawInterval = 15000;

    /// The building update, then while the camp stands the wave step and the experience step (the latter
    /// skipped while the camps' switch is off in free play).
    void Update(std::int32_t dt) override;
    /// The head bar; at 0 hit points or below the minimap removal and the dead state once.
    void OnHpChanged() override;
    /// Level, full hit points and their notices, without skill points.
    void InitLevel(std::int64_t level) override;
    void OnBuildStateActive() override;
    void OnBuildStateCooleddown() override;
    void OnBuildStateInCooldown() override;

    void SetMainWell(SealEvilWell* well) { m_MainWell = well; }
    SealEvilWell* GetMainWell() const { return m_MainWell; }
    /// Appends a tower to march on; the first added is the soldiers' first target.
    void AddTower(Tower* tower) { m_PushTowers.push_back(tower); }
    /// The towers in marching order (the list itself).
    const std::vector<Tower*>& GetTowers() const { return m_PushTowers; }
    /// Experience of the row every 5000 ms of battle time.
    void OnAddExp(std::int32_t dt);
    /// Makes one lane soldier of an entry of the wave at the camp's monster point and sends it to the first
    /// tower (to the main well when the camp has no tower); always true. An entry without its row is logged
    /// and makes no soldier.
    bool OnSpawSolider(PushCamp* camp, const ZEL::SpawMonsterConfig& config);

    /// The wave, one entry per soldier in marching order (a scene component of the spawn point).
    Engine::WeakRef<ZEL::SpawMonsterGroupConfig> m_MonsterCfgs;
    /// Where the soldiers appear.
    VInt3 m_MonsterPoint;
    /// The spawn point's hero point; kept for the module.
    VInt3 m_HeroPoint;
    /// Progress-state time at which the running wave was started.
    std::int32_t m_LastSpawTime = 0;
    /// While false no camp sends soldiers; only the hot-update module changes it.
    static inline bool m_GMSpaw = true;

    bool IsSpawning() const { return m_StartSpaw; }
    std::int32_t GetSpawCount() const { return m_SpawCount; }
    std::int32_t GetLastAddExpTime() const { return m_LastAddExpTime; }

private:
    /// Starts and sends the waves; false when the camps' switch ends the update here.
    [[no_unique_address]] StatePartMark m_CampPart{*this, StatePart::Camp};
    bool UpdateWave();

    std::vector<Tower*> m_PushTowers;
    SealEvilWell* m_MainWell = nullptr;
    std::int32_t m_SpawCount = 0;
    bool m_StartSpaw = false;
    std::int32_t m_LastAddExpTime = 0;
};

}  // namespace BattleDll

TM_HOTFIX_TYPE_NAME(BattleDll::PushCamp, "BattleDll.PushCamp");
