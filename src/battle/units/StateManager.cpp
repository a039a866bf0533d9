#include "battle/units/StateManager.h"

#include <string>

#include "app/hotfix/HotFixSlot.h"
#include "platform/core/Debug.h"

namespace BattleDll {

namespace {
std::string StateName(emEntityState state) {
    switch (state) {
        case em_EntityState_Idle:
            return "em_EntityState_Idle";
        case em_EntityState_WaypointMove:
            return "em_EntityState_WaypointMove";
    }
    return std::to_string(static_cast<std::int32_t>(state));
}
}  // namespace

void StateManager::AddState(emEntityState type, std::unique_ptr<EntityState> state) {
    EntityState* raw = state.get();
    m_States[type] = std::move(state);
    if (type == m_CurrentType)
        m_Current = raw;
}

bool StateManager::ChangeState(emEntityState state) {
    TM_HOTFIX_SLOT(BattleDll::StateManager, ChangeState, this, state);
    if (state == m_CurrentType)
        return false;
    if (m_Changing) {
        Engine::Debug::LogError("state change error, check track");
        return false;
    }
    m_Changing = true;
    if (m_Current)
        m_Current->OnExit();
    m_CurrentType = state;
    auto found = m_States.find(state);
    m_Current = found == m_States.end() ? nullptr : found->second.get();
    if (m_Current == nullptr) {
        Engine::Debug::LogError("not find state:" + StateName(state));
    } else {
        m_Current->OnEnter();
    }
    m_Changing = false;
    return true;
}

void StateManager::Update(std::int32_t dt) {
    TM_HOTFIX_SLOT(BattleDll::StateManager, Update, this, dt);
    if (m_Current)
        m_Current->OnUpdate(dt);
}

}  // namespace BattleDll
