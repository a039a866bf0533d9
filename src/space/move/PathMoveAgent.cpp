/*
 * Steers a unit along a waypoint list, one target at a time. SetWaypoints and SetIndex pick the
 * target and the state; Update measures the distance to it, goes on to the next one when it is
 * reached, and otherwise hands the mover a displacement. The mover keeps that displacement until
 * told otherwise, so the end of the path has to stop it. The debug line follows the index and has
 * no effect on the walk.
 */
#include "space/move/PathMoveAgent.h"

#include <algorithm>

#include "app/hotfix/HotFixSlot.h"
#include "platform/core/GameObject.h"
#include "platform/render/Renderer.h"
#include "space/entity/IEntity.h"
#include "space/move/VMoveAgent.h"

namespace BattleDll {

void PathMoveAgent::SetWaypoints(Waypoints waypoints, std::int32_t idx) {
    m_Waypoints = waypoints ? std::move(waypoints) : std::make_shared<std::vector<VInt3>>();
    SetIndex(idx);
}

void PathMoveAgent::SetIndex(std::int32_t idx) {
    TM_HOTFIX_SLOT(BattleDll::PathMoveAgent, SetIndex, this, idx);
    m_Index = idx;
    // Starts at the largest int so that the first distance to the new waypoint, often longer than
    // the last one measured, is not taken for moving away.
    m_LastDist = 2147483647;
    if (idx < GetPointCount()) {
        m_MoveState = MoveState::Moving;
        if (m_bShowPath)
            ShowPath();
    } else {
        ClearPath();
        m_MoveState = MoveState::FinishMove;
    }
}

void PathMoveAgent::ClearPath() {
    m_Waypoints->clear();
    if (Engine::LineRenderer* line = m_LineRenderer.Get())
        line->SetPositionCount(0);
}

void PathMoveAgent::SetShowPath(bool show) {
    m_bShowPath = show;
    if (!show || m_LineRenderer)
        return;
    Engine::GameObject* object = Engine::GameObject::Create("move_path");
    auto* line = object->AddComponent<Engine::LineRenderer>();
    line->startWidth = 0.01f;
    line->endWidth = 0.01f;
    m_LineRenderer = line;
}

void PathMoveAgent::ShowPath() {
    Engine::LineRenderer* line = m_LineRenderer.Get();
    if (line == nullptr)
        return;
    const auto toMetres = [](const VInt3& v) {
        const Float3 f = v.vec3();
        return Engine::Vector3{f.x, f.y, f.z};
    };
    const std::int32_t first = std::clamp(m_Index, 0, GetPointCount());
    // The unit itself plus the waypoints from first on: 5 points at index 2 give 5 - 2 + 1 = 4.
    line->SetPositionCount(GetPointCount() - first + 1);
    line->SetPosition(0, toMetres(m_Actor->GetPosition()));
    for (std::int32_t i = first; i < GetPointCount(); ++i)
        line->SetPosition(i - first + 1, toMetres((*m_Waypoints)[static_cast<std::size_t>(i)]));
}

void PathMoveAgent::Update(std::int32_t dt) {
    TM_HOTFIX_SLOT(BattleDll::PathMoveAgent, Update, this, dt);
    if (m_MoveState != MoveState::Moving)
        return;
    IStateManager* states = m_Actor->GetStateManager();
    // A path is walked in the waypoint walk and in the campaign's walk home.
    const emEntityState walk = states ? states->GetCurrentStateType() : em_EntityState_Idle;
    if (walk != em_EntityState_WaypointMove && walk != em_EntityState_MoveBorn) {
        ClearPath();
        m_MoveState = MoveState::None;
        return;
    }
    if (!m_Actor->CanMove() || m_Waypoints->empty())
        return;
    if (m_Index < 0 || m_Index >= GetPointCount())
        return;

    const VInt3 position = m_Actor->GetPosition();
    const VInt3 waypoint = (*m_Waypoints)[static_cast<std::size_t>(m_Index)];
    const std::int32_t d = VInt3::Distance2D(position, waypoint).i;
    VMoveAgent* mover = m_Actor->GetMoveAgent();
    // Reached within 100 mm, or passed: 350 on one tick and 420 on the next means the unit is
    // moving away, so it does not turn back.
    if (d <= 100 || d > m_LastDist) {
        if (m_Index < GetPointCount() - 1) {
            SetIndex(m_Index + 1);
            return;
        }
        ClearPath();
        m_MoveState = MoveState::FinishMove;
        if (mover)
            mover->Stop();
        // states cannot be null here, since a null manager reads as Idle above and has already
        // returned.
        states->ChangeState(em_EntityState_Idle);
        return;
    }
    m_LastDist = d;
    VInt3 direction = waypoint - position;
    direction.Normal2D();
    // A speed of 3500 at dt 66 gives 231000 / 1000 = 231; the product is 64-bit so it cannot
    // overflow before the division.
    const std::int32_t step =
        static_cast<std::int32_t>(static_cast<std::int64_t>(m_Actor->GetMoveSpeed()) * dt / 1000);
    const VInt3 displacement = direction * VInt(step);
    if (direction != m_LastForward) {
        m_Actor->SetForward(direction);
        m_LastForward = direction;
    }
    if (mover == nullptr)
        return;
    if (m_Actor->CanMove()) {
        // With this check off the mover applies the displacement without blocking or sliding; the
        // flags stay off until set again.
        mover->SetCheckAttr(false);
        mover->SetCheckMultBuilding(false);
        mover->Move(displacement);
    } else {
        mover->Stop();
    }
}

}  // namespace BattleDll
