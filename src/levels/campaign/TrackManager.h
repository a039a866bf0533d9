#pragma once
/// The stage runner: waits for the player's towers and buildings, then alternates the wave timer and wave
/// fights, decides and reports each fight, and runs the boss fight on request. It steps once per logic tick
/// inside the campaign battle's update (40 ms of battle time), so every tick's hash covers it. The module's
/// operations act at once; one made during the step (from a result listener) is held to the step's end.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "app/hotfix/HotFixTypeName.h"
#include "config/tables/MapTables.h"
#include "levels/campaign/PassBuildings.h"
#include "levels/campaign/PassDatas.h"
#include "levels/campaign/PassHeroes.h"
#include "levels/campaign/PassMonsters.h"
#include "levels/campaign/PassRecording.h"
#include "levels/campaign/PassTowers.h"
#include "levels/campaign/PassWildMonsters.h"
#include "levels/campaign/StageLayout.h"
#include "space/tool/DropConfig.h"

namespace BattleDll {
class PassBattle;
}

namespace GameDll {

enum class TrackState : int32_t {
    Loading = 0,
    StartRun = 1,
    Running = 2,
    Fight = 3,
    Result = 4,
    ResultWait = 5
};

class TrackManager {
public:
    /// Drops of wave and boss monsters; each wave takes the list current at its making.
    std::vector<ZEL::DropConfig> m_DropConfigs;
    std::vector<ZEL::DropConfig> m_BossDropConfigs;

    /// Binds the running campaign battle and reads the stage's rows; false (logged) when a row is missing.
    bool Init(int32_t stage);
    /// Keeps the markers read at map load; false (logged) without hero anchor or monster spawn position.
    bool OnLoadMap(StageLayout layout);
    void LoadBuildings(const std::vector<PassBuildingData>& records);
    void LoadHeroes(const std::vector<PassActorData>& records);
    void LoadTowers(const std::vector<PassTowerData>& records);
    void InitWildMonsters(int32_t stage);
    /// One logic tick of the runner on `dt` battle ms, then the wild monsters; nothing while paused.
    void Update(int32_t dt);
    void Destroy();

    void SetPause(bool pause);
    /// Starts the boss fight, or refuses with a tip (or, when the boss wave can make no monster, a log).
    bool FightBoss();
    void ResetFight();
    /// Clears the battlefield's effects and bullets and the boss flag.
    void ClearFight();
    /// The module's ClearFight, recorded and held as its other operations.
    void RequestClearFight() { Make(PassOperation::ClearFight); }
    void GM_SetStage(int32_t stage);
    void GM_FightSuccess();
    /// The line-up's unit of the id into or out of the fight.
    void SetActorFightState(int64_t cfgId, bool fight);
    void SetTowerFightState(int64_t cfgId, bool fight);
    void AddHp();
    void RefreshTowerPosition();
    /// Told of every operation the module makes: kind, arguments, and whether it was made during the step.
    using OperationObserver = std::function<void(PassOperation kind, int64_t arg0, int64_t arg1, bool held)>;
    void SetOperationObserver(OperationObserver observer) { m_Observer = std::move(observer); }
    /// Plays a recording's operations (sorted by tick) instead of the module's, which are then ignored.
    void SetPlayback(const std::vector<PassRecordOperation>* operations);
    /// Runs the recording's operations made before the tick of this index.
    void PlayBefore(int32_t tick);
    /// Runs the recording's entries that are not the runner's (line-up adds, battle input), in their place.
    using RecordedEntryRunner = std::function<void(PassOperation kind, int64_t index)>;
    void SetRecordedEntryRunner(RecordedEntryRunner runner) { m_EntryRunner = std::move(runner); }
    /// True while the campaign step runs (operations made now are held to its end).
    bool IsInStep() const { return m_InStep; }
    /// The line-up that the mid-battle operations take records from.
    void SetPassDatas(const PassDatas* datas) { m_PassDatas = datas; }

    TrackState GetState() const { return m_State; }
    int32_t GetStage() const { return m_Stage; }
    bool IsFightBoss() const { return m_IsStageFightBoss; }
    bool IsPause() const { return m_Pause; }
    bool IsBattleFail() const { return m_BattleFail; }
    int32_t GetWaitNextWaveTime() const { return m_WaitNextWaveTime; }
    int32_t GetBlockTime() const { return m_BlockTime; }
    PassMonsters& GetBlockMonsters() { return m_BlockMonsters; }
    PassHeroes& GetPassActors() { return m_PassHeroes; }
    PassTowers& GetPassTowers() { return m_PassTowers; }
    PassBuildings& GetPassBuildings() { return m_PassBuildings; }
    const PassBuildings& GetPassBuildings() const { return m_PassBuildings; }
    PassWildMonsters& GetPassWildMonsters() { return m_PassWildMonsters; }
    const std::vector<VInt3>& GetMonsterSpawers() const { return m_Layout.m_MonsterSpawers; }
    VInt3 GetActorSpawerPosition() const { return m_Layout.m_ActorSpawer.value_or(VInt3::zero); }

private:
    struct HeldOperation {
        PassOperation m_Kind;
        int64_t m_Arg0;
        int64_t m_Arg1;
    };
    /// A module operation: recorded, then run now, or held to the step's end while the step runs.
    bool Make(PassOperation kind, int64_t arg0 = 0, int64_t arg1 = 0);
    bool Run(PassOperation kind, int64_t arg0, int64_t arg1);
    void StepState(int32_t dt);
    void RunWaveTimer(int32_t dt);
    void RunFight();
    void Report();
    bool DoFightBoss();
    void DoResetFight();

    TrackState m_State = TrackState::Loading;
    int32_t m_WaitNextWaveTime = 0;  ///< battle ms gathered since the wave timer last fired
    int32_t m_BlockTime = 2000;      ///< wave interval in battle ms
    bool m_IsStageFightBoss = false;
    bool m_BattleFail = false;
    bool m_Pause = false;
    bool m_InStep = false;
    int32_t m_Stage = 0;
    std::shared_ptr<const t_passLevelBean> m_Cfg;
    std::shared_ptr<const t_passMapBean> m_MapCfg;
    StageLayout m_Layout;
    BattleDll::PassBattle* m_Battle = nullptr;
    const PassDatas* m_PassDatas = nullptr;
    std::vector<HeldOperation> m_Held;
    OperationObserver m_Observer;
    RecordedEntryRunner m_EntryRunner;
    const std::vector<PassRecordOperation>* m_Playback = nullptr;
    std::size_t m_PlaybackNext = 0;
    PassMonsters m_BlockMonsters;
    PassHeroes m_PassHeroes;
    PassTowers m_PassTowers;
    PassBuildings m_PassBuildings;
    PassWildMonsters m_PassWildMonsters;
};

}  // namespace GameDll

TM_HOTFIX_TYPE_NAME(GameDll::TrackManager, "GameDll.TrackManager");
TM_HOTFIX_TYPE_NAME(GameDll::TrackState, "GameDll.TrackState");
