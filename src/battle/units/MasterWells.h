#pragma once
/// The master match's wells. An evil well stays sealed until an enemy touches it or its unseal time runs
/// out, and sends waves of five aggressive master monsters on a timer that slows after three waves, rising a
/// level with each finished wave. The main well, once unsealed, calls up the boss once. Both are attackable
/// and have no build-state effects.
#include <cstdint>

#include "app/hotfix/HotFixTypeName.h"
#include "battle/units/SealEvilWell.h"
#include "platform/core/Object.h"
#include "space/map/SpawMonsterGroupConfig.h"

namespace BattleDll {

class IBattleProgress;

/// A master-match evil well.
class MasterSealEvilWell : public SealEvilWell {
public:
    /// Monsters of every wave, whatever the spawn point says.
    static constexpr std::int32_t kWaveSize = 5;
    /// Waves after which the interval grows with each wave.
    static constexpr std::int32_t kSteadyWaves = 3;
    /// Ring size of the free cell a monster appears on.
    static constexpr std::int32_t kSpawnRingSize = 3000;

    /// The well's update, then unsealing and the waves (free play only).
    void Update(std::int32_t dt) override;
    /// The head bar; at 0 hit points or below the minimap removal and the dead state once.
    void OnHpChanged() override;
    void InitLevel(std::int64_t level) override;
    void OnBuildStateActive() override;
    void OnBuildStateCooleddown() override;
    void OnBuildStateInCooldown() override;
    /// Sends one monster drawn from the well's group; true even when the group or the drawn row is missing
    /// (logged, nothing made).
    bool OnSpawSolider();

    /// State ms between the timer's waves now: the interval, then half the interval per finished wave.
    std::int32_t GetWaveInterval() const;
    bool IsUnsealed() const { return m_EverHeroClosed; }
    bool IsSpawning() const { return m_StartSpaw; }
    std::int32_t GetSpawProcess() const { return m_SpawProcess; }
    std::int32_t GetAutoUnsealTime() const { return m_AutoUnsealTime; }
    std::int32_t GetLastSpawTime() const { return m_LastSpawTime; }
    std::int32_t GetCurSpawCount() const { return m_CurSpawCount; }

    /// While false these wells neither unseal nor spawn; only the hot-update module changes it.
    static inline bool m_GMSpaw = true;

    // Set by the spawner from the spawn point.
    /// The monster kinds the well draws from (a scene component of the spawn point).
    Engine::WeakRef<ZEL::SpawMonsterGroupConfig> m_MonsterCfgs;
    std::int32_t m_AutoUnsealTime = 10000;
    /// Copied from the point; kept for the module (the wave size is fixed).
    std::int32_t m_PerSpawMonsterCount = 5;
    std::int32_t m_SpawerInterval = 15000;

private:
    /// Unseals on contact or once the unseal time is spent.
    void UpdateSeal(std::int32_t dt);
    /// Sends the running wave's next monster; a finished wave raises the level.
    [[no_unique_address]] StatePartMark m_MasterWellPart{*this, StatePart::MasterWell};
    void UpdateWave();

    std::int32_t m_LastSpawTime = 0;
    std::int32_t m_CurSpawCount = 0;
    bool m_StartSpaw = false;
    bool m_EverHeroClosed = false;
    std::int32_t m_SpawProcess = 0;
};

/// The master match's main well: calls up the boss once, on contact or once its unseal time is spent.
class MasterMainSealEvilWell : public SealEvilWell {
public:
    /// The well's update, then unsealing (free play only, until the boss has come).
    void Update(std::int32_t dt) override;
    /// The head bar; at 0 hit points or below the minimap removal and the dead state once. The match goes
    /// on: its progress decides.
    void OnHpChanged() override;
    void InitLevel(std::int64_t level) override;
    void OnBuildStateActive() override;
    void OnBuildStateCooleddown() override;
    void OnBuildStateInCooldown() override;
    /// Nothing: the fall is handled by OnHpChanged and the dead state.
    void OnDead() override;
    /// Calls up the boss at the monster point; true even when its row is missing (logged, nothing made).
    bool OnSpawSolider();

    bool IsUnsealed() const { return m_EverHeroClosed; }
    std::int32_t GetAutoUnsealTime() const { return m_AutoUnsealTime; }

    /// While false these wells neither unseal nor call up the boss; only the hot-update module changes it.
    static inline bool m_GMSpaw = true;

    // Set by the spawner.
    /// Where the boss appears.
    VInt3 m_MonsterPoint;
    /// The boss's `t_monsterBean` row and level.
    std::int64_t m_BossHeroCfgId = 0;
    std::int32_t m_BossLevel = 0;
    std::int32_t m_AutoUnsealTime = 10000;

private:
    [[no_unique_address]] StatePartMark m_MasterMainWellPart{*this, StatePart::MasterMainWell};
    bool m_EverHeroClosed = false;
};

}  // namespace BattleDll

TM_HOTFIX_TYPE_NAME(BattleDll::MasterSealEvilWell, "BattleDll.MasterSealEvilWell");
TM_HOTFIX_TYPE_NAME(BattleDll::MasterMainSealEvilWell, "BattleDll.MasterMainSealEvilWell");
