/*
 * Runs an entity's state machine: AddState fills the map, ChangeState ends the old state and
 * starts the new one, and UpdateFSM ticks the current one. The map holds plain pointers while
 * m_Owned keeps the objects alive.
 */
#include "battle/units/StateManager.h"

#include "app/hotfix/HotFixSlot.h"
#include "platform/core/Debug.h"

namespace BattleDll {

// A new machine reports Idle through a placeholder that belongs to no entity and does nothing.
StateManager::StateManager() {
    m_Owned.push_back(std::make_unique<StateBase>());
    m_State = m_Owned.back().get();
}

StateManager::~StateManager() = default;

void StateManager::AddState(emEntityState state, std::unique_ptr<StateBase> fsm) {
    if (fsm == nullptr)
        return;
    if (m_Owner == nullptr)
        Engine::Debug::LogError("初始化m_Owner错误，添加AddState前必须先设置Owner");
    // The owner is copied now, so a later SetOwner does not reach states already added. Adding a
    // type again replaces its map entry and keeps the old object.
    fsm->m_Owner = m_Owner;
    fsm->m_StateType = state;
    m_states[state] = fsm.get();
    m_Owned.push_back(std::move(fsm));
}

void StateManager::ClearState() {
    TM_HOTFIX_SLOT(BattleDll::StateManager, ClearState, this);
    m_states.clear();
    m_Owner = nullptr;
}

StateBase* StateManager::GetState(emEntityState state) const {
    auto found = m_states.find(state);
    return found == m_states.end() ? nullptr : found->second;
}

bool StateManager::ChangeState(emEntityState newState) {
    TM_HOTFIX_SLOT(BattleDll::StateManager, ChangeState, this, newState);
    // A new machine already counts as Idle, so changing it to Idle returns false and runs no
    // Start.
    if (newState == m_currentState)
        return false;
    if (m_IsChangingState) {
        Engine::Debug::LogError("state change error, check track");
        return false;
    }
    StateBase* next = GetState(newState);
    if (next == nullptr) {
        Engine::Debug::LogError("not find state:" + EntityStateName(newState));
        return false;
    }
    // Covers both End and Start: a change requested from inside either is logged and refused.
    m_IsChangingState = true;
    emEntityState previous = em_EntityState_Idle;
    if (m_State != nullptr) {
        previous = m_State->GetStateType();
        m_State->OnEnd(newState);
    }
    // During Start the machine still reports the previous state and type.
    next->OnStart(previous);
    m_State = next;
    m_IsChangingState = false;
    m_currentState = newState;
    return true;
}

void StateManager::UpdateFSM(std::int32_t dt) {
    TM_HOTFIX_SLOT(BattleDll::StateManager, UpdateFSM, this, dt);
    if (m_State != nullptr)
        m_State->OnUpdate(dt);
}

}  // namespace BattleDll
