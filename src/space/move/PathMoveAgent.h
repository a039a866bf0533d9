#pragma once
/// The path follower of a mobile unit: walks a list of waypoints and turns the next one into the mover's
/// displacement each tick.
#include <cstdint>
#include <memory>
#include <vector>

#include "app/hotfix/HotFixTypeName.h"
#include "fixmath/VInt3.h"
#include "platform/core/Object.h"

namespace Engine {
class LineRenderer;
}

namespace BattleDll {

class IEntity;

/// Follows a shared list of waypoints (millimetres).
class PathMoveAgent {
public:
    enum class MoveState : std::int32_t { None = 0, Moving = 1, FinishMove = 2 };
    using Waypoints = std::shared_ptr<std::vector<VInt3>>;

    explicit PathMoveAgent(IEntity* actor)
        : m_Actor(actor), m_Waypoints(std::make_shared<std::vector<VInt3>>()) {}

    /// Takes the caller's list (shared, not copied; an absent list counts as empty) and starts at an index.
    void SetWaypoints(Waypoints waypoints, std::int32_t idx);
    /// Approaches the waypoint of an index; past the end the path is cleared and the walk finished.
    void SetIndex(std::int32_t idx);
    /// Empties the (shared) waypoint list and the debug line.
    void ClearPath();
    std::int32_t GetPointCount() const { return static_cast<std::int32_t>(m_Waypoints->size()); }
    /// The waypoint of an index within 0 .. count - 1.
    const VInt3& GetPoint(std::int32_t idx) const { return (*m_Waypoints)[static_cast<std::size_t>(idx)]; }
    /// True starts following; false leaves the follower idle, so it no longer feeds the mover.
    void SetPlay(bool play) { m_MoveState = play ? MoveState::Moving : MoveState::None; }
    MoveState GetMoveState() const { return m_MoveState; }
    std::int32_t GetIndex() const { return m_Index; }
    /// One logic tick, dt in milliseconds.
    void Update(std::int32_t dt);
    /// Debug drawing of the path; the first time it is switched on, a scene object "move_path" with a thin
    /// line is made for it.
    void SetShowPath(bool show);
    /// Presentation only: the line runs from the unit through the waypoints still ahead, in metres.
    void ShowPath();

private:
    IEntity* m_Actor;
    Waypoints m_Waypoints;
    std::int32_t m_Index = 0;
    MoveState m_MoveState = MoveState::None;
    Engine::WeakRef<Engine::LineRenderer> m_LineRenderer;  ///< the scene's, gone with it
    bool m_bShowPath = false;
    std::int32_t m_LastDist = 2147483647;
    VInt3 m_LastForward;
};

}  // namespace BattleDll

TM_HOTFIX_TYPE_NAME(BattleDll::PathMoveAgent, "BattleDll.PathMoveAgent");
