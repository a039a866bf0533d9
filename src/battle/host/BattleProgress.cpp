/*
 * Drives a networked match through four states by adding each tick's dt to the time used in the
 * current one. Waiting leads to preparation and that to free play, which ends when its time runs
 * out or another caller finishes the game. The time returns to 0 on entering preparation and free
 * play, so each limit counts from the start of its own state. The outcome leaves as a single
 * result event. The master match replaces only the window name and the map row.
 */
#include "battle/host/BattleProgress.h"

#include <cstdio>
#include <string>

#include "battle/host/BattleData.h"
#include "battle/host/BattleInMessage.h"
#include "battle/host/BattleManager.h"
#include "battle/host/BattleMode.h"
#include "battle/host/LevelBridge.h"
#include "battle/units/BattleUiLink.h"
#include "battle/units/Entity.h"
#include "config/tables/MapTables.h"
#include "platform/core/Application.h"
#include "platform/core/Debug.h"

namespace BattleDll {

namespace {
constexpr int32_t kWaitTime = 1000;
constexpr int32_t kPrepareTime = 5000;
constexpr int32_t kPlayTime = 600000;
// One below 120000 because the check skips while the difference is less than or equal to it:
// 119999 waits, 120000 sends.
constexpr int32_t kLinkTestInterval = 119999;

// Made with the program: handing a name to the level builds no string in the tick that opens the window.
const std::string kChessWindow = "chess_battle_wnd";
const std::string kMasterWindow = "master_battle_wnd";

// Into a buffer on the stack: the line is written in a tick of the match.
void LogFrameRate() {
    // A longer text would be cut to 95 bytes and the terminator.
    char line[96];
    std::snprintf(line, sizeof line, "当前垂直同步：%d fps:%d", Engine::Application::VSyncCount(),
                  Engine::Application::TargetFrameRate());
    Engine::Debug::Log(line);
}
}  // namespace

const std::string& ChessBattleProcess::WindowName() const {
    return kChessWindow;
}

const std::string& MasterBattleProcess::WindowName() const {
    return kMasterWindow;
}

void ChessBattleProcess::LoadMapRow() {
    t_mapBean::GetConfig(1);
}

void MasterBattleProcess::LoadMapRow() {
    BattleMode* battle = BattleManager::GetBattle();
    const auto level = t_masterLevelBean::GetConfig(battle != nullptr ? battle->GetStage() : 0);
    if (level == nullptr) {
        Engine::Debug::LogError("master match: no t_masterLevelBean row for the battle's stage");
        return;
    }
    t_masterMapBean::GetConfig(level->t_map);
}

void ChessBattleProcess::Init() {
    LoadMapRow();
    m_StageTimeUsed = 0;
    m_State = ChessBattleState::WaitingChessMan;
    m_ResultRaised = false;
}

void ChessBattleProcess::Update(int32_t dt) {
    m_StageTimeUsed += dt;
    switch (m_State) {
        case ChessBattleState::WaitingChessMan:
            if (m_StageTimeUsed >= kWaitTime) {
                // Time beyond the limit is dropped: with 1040 ms used, the preparation starts at
                // 0, not at 40.
                m_StageTimeUsed = 0;
                m_State = ChessBattleState::PreStart;
                if (BattleMode* battle = BattleManager::GetBattle()) {
                    for (const auto& player : battle->GetPlayers()) {
                        if (player->m_IsAI)
                            player->m_Prepare = true;
                    }
                }
            }
            break;
        case ChessBattleState::PreStart:
            // Strictly greater, unlike the other two limits: at exactly 5000 the listeners still
            // get a time of 5000, and play opens on a later tick.
            if (m_StageTimeUsed > kPrepareTime) {
                LevelBridge::Get().EnableInput(true);
                // This is a reading of m_StageTimeUsed, so both go back to 0 together; a higher
                // leftover would delay the first test.
                m_LastSendTestTcpTime = 0;
                m_SendTestTcpIndex = 0;
                m_StageTimeUsed = 0;
                m_State = ChessBattleState::FreeGame;
                LevelBridge::Get().OpenWindow(WindowName());
                LogFrameRate();
            } else {
                BattleUiLink::Events().OnBattlePrepareTimeChanged.Raise(m_StageTimeUsed);
            }
            break;
        case ChessBattleState::FreeGame:
            // Runs before the time check, so with 50 ms ticks the tests go out at 120000, 240000
            // and so on up to 600000, the last in the tick that ends play.
            OnSendTestTcpNet();
            if (m_StageTimeUsed >= kPlayTime)
                OnFinishGame(static_cast<int32_t>(FinishReason::Time), 0);
            break;
        // The time used still grows here, as it is added before the switch, and it was not reset
        // when the match ended.
        case ChessBattleState::GameOver:
            break;
    }
}

void ChessBattleProcess::OnSendTestTcpNet() {
    if (m_StageTimeUsed - m_LastSendTestTcpTime <= kLinkTestInterval)
        return;
    m_LastSendTestTcpTime = m_StageTimeUsed;
    BattleInMessage::GetInstance()->Send_CF_TestTcpNet(m_SendTestTcpIndex);
    ++m_SendTestTcpIndex;
}

void ChessBattleProcess::OnFinishGame(int32_t reason, int32_t userData) {
    m_State = ChessBattleState::GameOver;
    // One result per match: a give-up after the end, or the main well falling again, changes nothing.
    if (m_ResultRaised)
        return;
    BattleResultData result;
    switch (static_cast<FinishReason>(reason)) {
        case FinishReason::MainWell:
            result.m_WinGroup = GroupId::GuardGroupId;
            break;
        case FinishReason::Time:
            result.m_WinGroup = GroupId::PushGroupId;
            break;
        case FinishReason::Giveup:
            result.m_GiveUp = true;
            result.m_WinGroup = userData;
            break;
        // The state is GameOver by now, but no result goes out and the flag stays false, so a
        // later call with a known reason can still raise one.
        default:
            return;
    }
    // Set before the event is raised, so a listener that calls back into OnFinishGame cannot raise
    // a second result.
    m_ResultRaised = true;
    BattleMode* battle = BattleManager::GetBattle();
    result.m_FightId = battle != nullptr ? battle->GetFightId() : 0;
    result.m_IsLocal = BattleManager::IsLocalMode();
    result.m_Stage = LevelBridge::Get().GetStage();
    BattleUiLink::Events().OnBattleResult.Raise(result);
}

}  // namespace BattleDll
