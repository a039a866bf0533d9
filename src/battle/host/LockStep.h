#pragma once
/// The lock-step driver: plays queued frames as turns, at most 20 per engine frame online and 10 offline,
/// or one turn per 40 ms of real time in test mode.
#include <cstdint>

#include "app/hotfix/HotFixTypeName.h"

namespace BattleDll {

class LockStep {
public:
    virtual ~LockStep() = default;
    /// Clears the start and finish flags.
    virtual void OnCreate();
    virtual void OnRelease() {}

    /// Sets the start flag and clears the finish flag.
    void Start();
    /// Once per engine frame: plays the turns its budget allows.
    void Update();
    /// One turn: the next frame is recorded, ticked and its commands applied; false when none waits.
    bool GameTurn();
    /// Stops every later turn (the module calls it once it has the result).
    void SetBattleFinish(bool finish) { m_BattleFinish = finish; }
    /// Started and not finished: Update plays turns.
    bool IsPlaying() const { return m_Start && !m_BattleFinish; }

    /// Real-time pacing of one turn per 40 ms; the core never sets it.
    static inline bool TestMode = false;

private:
    /// Real time now in microseconds.
    static int64_t NowMicros();

    bool m_Start = false;
    bool m_BattleFinish = false;
    int64_t m_LastUpdateTime = 0;  ///< real time at the end of the last update, microseconds
};

}  // namespace BattleDll

TM_HOTFIX_TYPE_NAME(BattleDll::LockStep, "BattleDll.LockStep");
