#pragma once
/// The static host of the one running battle: starts it from the start data, drives the frame source and the
/// lock-step once per engine frame, runs the logic ticks and tears the battle down.
#include <cstdint>
#include <memory>
#include <vector>

#include "app/hotfix/HotFixTypeName.h"
#include "battle/host/BattleData.h"
#include "battle/host/Frame.h"
#include "battle/host/HostTypes.h"

namespace BattleDll {

class BattleEvent;
class BattleMode;
class FrameManager;
class GridManager;
class InputEventProcess;
class LocalServer;
class LockStep;
class ObjectManager;

class BattleManager {
public:
    /// Starts a battle of a type (0, 1, 2) in a server mode (`isLocal`, a ServerMode value).
    static void Init(const BattleData& info, int32_t isLocal, bool snapshot, int32_t battleType);
    /// Makes the local frame source: a replay source over `video` (its frames are taken), or live offline
    /// play when `video` is null.
    static void StartLocalServer(std::vector<FramePtr>* video, int32_t frameCount);
    /// Once per engine frame: the local frame source, then the lock-step.
    static void Update();
    /// Once per engine frame after Update: the mode's presentation update.
    static void UpdateRender();
    /// One logic tick.
    static void LogicUpdate();
    /// Ends the battle.
    static void Destroy();
    /// Asks the main server again for frames from a start frame.
    static void LostFrame(int32_t startFrame);

    static bool IsBattleValid() { return m_IsBattleValid; }
    static bool IsLocalMode() { return m_ServerMode == ServerMode::Local_InputEvent; }
    static ServerMode GetServerMode() { return m_ServerMode; }
    static int32_t GetBattleType() { return m_BattleType; }
    static bool HasSkillPoint() { return m_HasSkillPoint; }
    static BattleEvent* GetBattleEvent() { return m_BattleEvent.get(); }
    static int32_t GetBattleTime() { return m_battleTime; }
    static int32_t GetLogicUpdateIndex() { return m_logicUpdateIndex; }
    static BattleMode* GetBattle() { return m_Battle.get(); }
    static FrameManager* GetFrameManager() { return m_FrameManager.get(); }
    static LockStep* GetLockStep() { return m_LockStep.get(); }
    static LocalServer* GetLocalServer() { return m_LocalServer.get(); }
    /// The running mode's dispatcher, registry and grid; null without a mode.
    static InputEventProcess* GetInputEventProcess();
    static ObjectManager* GetObjectManager();
    static GridManager* GetGridManager();

    /// Debug switch: keep the battle state hash after every logic tick (written beside the snapshot too
    /// while a snapshot is open, switch or not).
    static void SetRecordStateHashes(bool record) { m_RecordStateHashes = record; }
    /// Hashes of the ticks run since Init, in tick order, while the switch was on.
    static const std::vector<uint64_t>& GetStateHashes() { return m_StateHashes; }

private:
    static void InitBean();
    static void SnapshotInputData(const BattleData& info);
    static void WriteStateHash();

    static inline bool m_IsBattleValid = false;
    static inline std::shared_ptr<BattleEvent> m_BattleEvent;
    static std::unique_ptr<LockStep> m_LockStep;
    static inline int32_t m_battleTime = 0;
    static inline int32_t m_logicUpdateIndex = 0;
    static inline ServerMode m_ServerMode = ServerMode::Net;
    static inline bool m_bOpenSnapshot = false;
    static std::unique_ptr<BattleMode> m_Battle;
    static std::unique_ptr<FrameManager> m_FrameManager;
    static std::unique_ptr<LocalServer> m_LocalServer;
    static inline int32_t m_BattleType = 0;
    static inline bool m_HasSkillPoint = false;
    static inline bool m_RecordStateHashes = false;
    static inline std::vector<uint64_t> m_StateHashes;
};

}  // namespace BattleDll

TM_HOTFIX_TYPE_NAME(BattleDll::BattleManager, "BattleDll.BattleManager");
