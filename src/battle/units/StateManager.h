#pragma once
/// The per-entity state machine keyed by state value, with a guarded state change.
#include <cstdint>
#include <map>
#include <memory>

#include "app/hotfix/HotFixTypeName.h"
#include "space/entity/IEntity.h"

namespace BattleDll {

/// One state of an entity.
class EntityState {
public:
    virtual ~EntityState() = default;
    virtual void OnEnter() {}
    virtual void OnExit() {}
    /// One logic tick while current.
    virtual void OnUpdate(std::int32_t dt) { (void)dt; }
};

/// The states an entity has and the one it is in.
class StateManager : public IStateManager {
public:
    /// Adds (or replaces) the state object of a value.
    void AddState(emEntityState type, std::unique_ptr<EntityState> state);
    emEntityState GetCurrentStateType() const override { return m_CurrentType; }
    /// Refuses a change into the current state, and a change while another is under way; otherwise ends the
    /// current state and starts the new one (which may be missing: then no state object runs).
    bool ChangeState(emEntityState state) override;
    /// Ticks the current state.
    void Update(std::int32_t dt);

private:
    std::map<emEntityState, std::unique_ptr<EntityState>> m_States;
    emEntityState m_CurrentType = em_EntityState_Idle;
    EntityState* m_Current = nullptr;
    bool m_Changing = false;
};

}  // namespace BattleDll

TM_HOTFIX_TYPE_NAME(BattleDll::StateManager, "BattleDll.StateManager");
