#pragma once
/// The per-entity state machine keyed by state value, with a guarded state change.
#include <cstdint>
#include <map>
#include <memory>

#include "app/hotfix/HotFixTypeName.h"
#include "space/entity/IEntity.h"

namespace BattleDll {

class PropertyEntity;

/// What a state reports as its kind of hold on the unit; no rule consults it.
enum class StateLevel : std::int32_t { None = 1, Normal = 2, Trapped = 4, Dead = 8 };

/// One state of an entity.
class StateBase {
public:
    virtual ~StateBase() = default;
    /// Runs when the state becomes current, with the type of the state current before.
    virtual void Start(emEntityState prevState) { (void)prevState; }
    /// Runs once per tick while current.
    virtual void Update(std::int32_t dt) { (void)dt; }
    /// Runs when the state stops being current, with the type of the state being entered.
    virtual void End(emEntityState nextState) { (void)nextState; }
    virtual StateLevel GetStateLevel() const { return StateLevel::Normal; }

    emEntityState GetStateType() const { return m_StateType; }
    void OnStart(emEntityState prevState) { Start(prevState); }
    void OnUpdate(std::int32_t dt) { Update(dt); }
    void OnEnd(emEntityState nextState) { End(nextState); }

protected:
    friend class StateManager;
    emEntityState m_StateType = em_EntityState_Idle;
    PropertyEntity* m_Owner = nullptr;
};

/// The states an entity has and the one it is in. State objects are owned here and never freed while the
/// machine lives (ClearState keeps them until the machine goes), so a running state may end its own unit.
class StateManager : public IStateManager {
public:
    StateManager();
    ~StateManager() override;
    StateManager(const StateManager&) = delete;
    StateManager& operator=(const StateManager&) = delete;

    /// Stores the owner; must precede AddState.
    void SetOwner(PropertyEntity* owner) { m_Owner = owner; }
    /// Gives the state the owner and the type and registers it (once per type).
    void AddState(emEntityState state, std::unique_ptr<StateBase> fsm);
    /// Forgets the registered states and the owner; the current object and type stay.
    void ClearState();
    /// The registered state of a type, or null.
    StateBase* GetState(emEntityState state) const;
    bool IsState(emEntityState state) const { return state == m_currentState; }
    StateBase* GetCurrentState() const { return m_State; }
    emEntityState GetCurrentStateType() const final { return m_currentState; }
    /// Refuses a change into the current type and a change while another runs; refuses an unregistered
    /// type ("not find state:"), leaving the old state in place. Otherwise ends the old, starts the new.
    bool ChangeState(emEntityState newState) override;
    /// Ticks the current state.
    void UpdateFSM(std::int32_t dt);

private:
    StateBase* m_State = nullptr;
    emEntityState m_currentState = em_EntityState_Idle;
    std::map<emEntityState, StateBase*> m_states;
    PropertyEntity* m_Owner = nullptr;
    bool m_IsChangingState = false;
    // Every state object ever registered, with the placeholder first; freed with the machine only.
    std::vector<std::unique_ptr<StateBase>> m_Owned;
};

}  // namespace BattleDll

TM_HOTFIX_TYPE_NAME(BattleDll::StateBase, "BattleDll.StateBase");
TM_HOTFIX_TYPE_NAME(BattleDll::StateManager, "BattleDll.StateManager");
