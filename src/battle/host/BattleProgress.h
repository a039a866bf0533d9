#pragma once
/// The match progress of the networked modes: a state machine on the battle clock that waits, counts the
/// preparation down, opens the battle window, tests the fight link every 120 s of play and ends the match.
#include <cstdint>
#include <memory>
#include <string>

#include "app/hotfix/HotFixTypeName.h"
#include "battle/host/HostTypes.h"

namespace BattleDll {

/// A progress; the base does nothing and answers 0.
class IBattleProgress {
public:
    virtual ~IBattleProgress() = default;
    virtual void Init() {}
    virtual void Destroy() {}
    virtual void Update(int32_t /*dt*/) {}
    virtual int32_t GetState() { return 0; }
    virtual int32_t GetStateTime() { return 0; }
    /// `userData` is the surrendering group for a give-up and unused otherwise.
    virtual void OnFinishGame(int32_t /*reason*/, int32_t /*userData*/) {}
};

/// The main match's progress.
class ChessBattleProcess : public IBattleProgress {
public:
    /// Loads the map row; state WaitingChessMan with no time used.
    void Init() override;
    void Update(int32_t dt) override;
    int32_t GetState() override { return static_cast<int32_t>(m_State); }
    int32_t GetStateTime() override { return m_StageTimeUsed; }
    /// Enters GameOver and raises the result once per battle; later calls change nothing.
    void OnFinishGame(int32_t reason, int32_t userData) override;
    /// Sends a link test once 120000 ms of play have passed since the last one.
    void OnSendTestTcpNet();

protected:
    /// The mode's battle window.
    virtual const std::string& WindowName() const;
    /// Loads the mode's map row into the table cache (the core reads it no further).
    virtual void LoadMapRow();

private:
    int32_t m_StageTimeUsed = 0;
    ChessBattleState m_State = ChessBattleState::WaitingChessMan;
    int32_t m_LastSendTestTcpTime = 0;
    int32_t m_SendTestTcpIndex = 0;
    bool m_ResultRaised = false;
};

/// The master match's progress: its own map row and window.
class MasterBattleProcess : public ChessBattleProcess {
protected:
    const std::string& WindowName() const override;
    void LoadMapRow() override;
};

}  // namespace BattleDll

TM_HOTFIX_TYPE_NAME(BattleDll::IBattleProgress, "BattleDll.IBattleProgress");
TM_HOTFIX_TYPE_NAME(BattleDll::ChessBattleProcess, "BattleDll.ChessBattleProcess");
TM_HOTFIX_TYPE_NAME(BattleDll::MasterBattleProcess, "BattleDll.MasterBattleProcess");
