#pragma once
/// The general states of units: idle, attack, born, dead, the control state, the three walks and transport.
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <vector>

#include "app/hotfix/HotFixTypeName.h"
#include "battle/units/StateManager.h"
#include "fixmath/VInt3.h"

namespace BattleDll {

/// Standing still; remembers when it last started (the AI's idle recovery measures from it).
class State_Idle : public StateBase {
public:
    void Start(emEntityState prevState) override;
    std::int32_t m_StartIdleTime = 0;
};

/// Casting; the skill runs the state's time.
class State_Attack : public StateBase {
public:
    /// A debug setting the simulation does not read.
    static inline std::int32_t m_GMGroupNotAttack = -1;
};

/// The born phase; Idle after m_BornTime.
class State_Born : public StateBase {
public:
    void Start(emEntityState prevState) override;
    void Update(std::int32_t dt) override;
    StateLevel GetStateLevel() const override { return StateLevel::Dead; }
    std::int32_t m_BornTime = 2000;
    std::int32_t m_StartTime = 0;
};

/// Death: the animation, then hiding (a unit that revives) or removal, and revival at the born point.
class State_Dead : public StateBase {
public:
    void Start(emEntityState prevState) override;
    void Update(std::int32_t dt) override;
    void End(emEntityState nextState) override;
    StateLevel GetStateLevel() const override { return StateLevel::Dead; }
    std::int32_t m_AniStartTime = 0;
    std::int32_t m_AniLength = 0;
    /// 0 while the death animation runs, 1 after it.
    std::int32_t m_DeadState = 0;
};

/// The control state: hit stun, dizziness and traps, each with its own end time.
class State_InTrap : public StateBase {
public:
    void Start(emEntityState prevState) override;
    void Update(std::int32_t dt) override;
    void End(emEntityState nextState) override;
    StateLevel GetStateLevel() const override { return StateLevel::Trapped; }
    /// Hit stun for the owner's damage time.
    void Damage();
    /// Dizzy until now + dizzyTime; an earlier end is never taken.
    void Dizzy(std::int32_t dizzyTime);
    /// Trapped by a skill for its row's trap time; a second trap of the same skill moves its end.
    void Trap(std::int64_t skillId);

    std::int32_t m_DamageTime = 0;
    bool m_DamageState = false;
    bool m_DizzyState = false;
    bool m_TrapState = false;
    std::int32_t m_DizzyTime = 0;
    std::int32_t m_TrapTime = 0;
    /// Handles of the render object's attached effects (0 = none).
    std::int32_t m_DizzyEff = 0;
    std::map<std::int64_t, std::int32_t> m_TrapEffs;
    std::map<std::int64_t, std::int32_t> m_TrapTimes;
    std::vector<std::int64_t> m_TimeoutTrap;

private:
    void ReleaseDizzyEffect();
};

/// Joystick walking along the commanded direction.
class State_Move : public StateBase {
public:
    void Start(emEntityState prevState) override;
    void Update(std::int32_t dt) override;
    void End(emEntityState nextState) override;
    /// The horizontal unit direction of (x, 0, z).
    void SetForward(std::int32_t x, std::int32_t z);
    /// Stores the direction unchanged.
    void SetForward(const VInt3& forward) { m_Forward = forward; }
    VInt3 m_Forward;
    VInt3 m_CurForward;
};

/// A straight walk to a point; Idle within 1000 mm.
class State_MovePos : public StateBase {
public:
    void Start(emEntityState prevState) override;
    void Update(std::int32_t dt) override;
    void End(emEntityState nextState) override;
    void SetDestionPosition(const VInt3& pos) { m_DestionPosition = pos; }
    VInt3 m_DestionPosition;
};

/// Following the path agent's waypoints; the agent moves the unit and ends the walk.
class State_WaypointMove : public StateBase {
public:
    void Start(emEntityState prevState) override;
    void End(emEntityState nextState) override;
};

/// A delayed teleport to m_TransportPos after 3000 ms.
class State_Transport : public StateBase {
public:
    void Start(emEntityState prevState) override;
    void Update(std::int32_t dt) override;
    void End(emEntityState nextState) override;
    std::int32_t m_TransportEff = 0;
    std::int32_t m_StartTransportTime = 0;
    VInt3 m_TransportPos;
};

/// The campaign's idle: the general idle (its start time is what the AI's idle recovery reads).
class State_PassIdle : public State_Idle {};

/// The campaign's casting mark; the unit's own update runs the skill.
class State_PassAttack : public StateBase {
public:
    /// A debug setting the simulation does not read.
    static inline std::int32_t m_GMGroupNotAttack = -1;
};

/// The campaign's control mark: no duration, left only when a caller changes the state.
class State_PassInTrap : public StateBase {
public:
    StateLevel GetStateLevel() const override { return StateLevel::Trapped; }
};

/// The campaign's death: the animation, then once per death the unit's OnDead and its end. A building stays
/// standing on its cells; the enemy side (group 1) and a unit marked to leave (a hero's clone) leave the
/// registry; any other unit waits hidden and off the grid, reviving by its own Alive when it may. Leaving the
/// state shows the unit again and puts a unit that left the grid back on the cell under it.
class State_PassDead : public StateBase {
public:
    /// Milliseconds of the death animation: 60 frames at 30 per second.
    static constexpr std::int32_t kAniFrames = 60;

    void Start(emEntityState prevState) override;
    void Update(std::int32_t dt) override;
    void End(emEntityState nextState) override;
    StateLevel GetStateLevel() const override { return StateLevel::Dead; }
    /// Makes the owner leave the registry at the end of its death whatever its group.
    void SetLeavesRegistry(bool leaves) { m_bLeavesRegistry = leaves; }

    std::int32_t m_AniStartTime = 0;
    std::int32_t m_AniLength = 0;
    bool m_bWaitAutoAlive = false;
    /// The end of the animation has been handled for this death.
    bool m_bDeathDone = false;
    /// The owner left its cells at the end of the animation.
    bool m_bLeftGrid = false;
    bool m_bLeavesRegistry = false;
};

/// A campaign wild monster's walk home, healing a tenth of its current HP each second; Idle within a metre.
/// The unit's path agent walks it (see PassWildMonster::MoveActor2Born).
class State_PassMoveBorn : public StateBase {
public:
    /// Arrival distance in mm (at most).
    static constexpr std::int32_t kArrivedDistance = 1000;
    static constexpr std::int32_t kHealInterval = 1000;

    void Start(emEntityState prevState) override;
    void Update(std::int32_t dt) override;
    void End(emEntityState nextState) override;
    std::int32_t m_LastAddHpTime = 0;
};

/// A new general state object of a type; null for a type without a general state (SeatWell, MoveBorn).
std::unique_ptr<StateBase> NewGeneralState(emEntityState state);

/// A new campaign state object for Idle, Attack, Dead, InTrap and MoveBorn; null for any other type.
std::unique_ptr<StateBase> NewPassState(emEntityState state);

/// Sets up a campaign unit's state machine: the campaign state of each type of `passStates`, the general
/// state of each type of `generalStates`; then "idle" is played and the unit enters `first`.
void RegisterPassStates(PropertyEntity& owner, std::span<const emEntityState> passStates,
                        std::span<const emEntityState> generalStates, emEntityState first);

/// When the registered Idle state last started; 0 without one.
std::int32_t IdleStartTime(const StateManager& states);

}  // namespace BattleDll

TM_HOTFIX_TYPE_NAME(BattleDll::State_Move, "BattleDll.State_Move");
