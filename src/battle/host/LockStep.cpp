/*
 * Plays waiting frames as logic turns, each taken from the FrameManager, recorded if the level
 * asks for it, ticked and then searched for commands. Update repeats GameTurn until the budget is
 * spent, no frame waits or the battle is finished. Nothing plays before Start.
 */
#include "battle/host/LockStep.h"

#include <cmath>

#include "battle/host/BattleManager.h"
#include "battle/host/BattleMode.h"
#include "battle/host/FrameManager.h"
#include "battle/host/HostTypes.h"
#include "battle/host/LevelBridge.h"
#include "battle/host/ReplayManager.h"
#include "platform/time/Time.h"

namespace BattleDll {

namespace {
constexpr int32_t kOnlineTurnBudget = 20;
constexpr int32_t kOfflineTurnBudget = 10;
}  // namespace

int64_t LockStep::NowMicros() {
    return static_cast<int64_t>(std::llround(Engine::Time::RealtimeSeconds() * 1e6));
}

void LockStep::OnCreate() {
    m_Start = false;
    m_BattleFinish = false;
}

void LockStep::Start() {
    m_Start = true;
    m_BattleFinish = false;
}

void LockStep::Update() {
    if (!m_Start)
        return;
    const int64_t now = NowMicros();
    if (TestMode) {
        // Test mode plays at most one turn per call and does not catch up on missed time: after
        // 100 ms it still plays one.
        if (now - m_LastUpdateTime < LockStepConfig::cLogicUpdateTime * 1000 || m_BattleFinish)
            return;
        GameTurn();
        m_LastUpdateTime = NowMicros();
        return;
    }
    int32_t budget =
        BattleManager::GetServerMode() == ServerMode::Net ? kOnlineTurnBudget : kOfflineTurnBudget;
    while (budget-- > 0) {
        // Checked before every turn, so a finish flag set during one turn stops the rest of the
        // budget.
        if (m_BattleFinish)
            return;
        if (!GameTurn())
            break;
    }
    m_LastUpdateTime = NowMicros();
}

bool LockStep::GameTurn() {
    FrameManager* frames = BattleManager::GetFrameManager();
    FramePtr frame = frames != nullptr ? frames->LockFrameTurn() : nullptr;
    if (frame == nullptr)
        return false;
    if (LevelBridge::Get().IsOpenRecord())
        ReplayManager::CollectFrame(*frame);
    // The tick runs before this frame's commands are applied, so they first affect the tick of the
    // next frame. Swapping the two would shift every command by one tick.
    BattleManager::LogicUpdate();
    BattleMode* battle = BattleManager::GetBattle();
    if (battle == nullptr)
        return false;
    if (InputEventProcess* process = battle->GetInputEventProcess()) {
        for (const auto& command : frame->m_CmdList) process->Process(*command);
    }
    return true;
}

}  // namespace BattleDll
