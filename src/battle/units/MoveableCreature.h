#pragma once
/// Mobile units: heroes and monsters. Each owns a state machine and two movement agents and is listed in the
/// cell bucket under its position.
#include <cstdint>

#include "app/hotfix/HotFixTypeName.h"
#include "battle/units/PropertyEntity.h"
#include "battle/units/StateManager.h"
#include "space/move/PathMoveAgent.h"
#include "space/move/VMoveAgent.h"

namespace BattleDll {

/// A unit that walks.
class MoveableCreature : public PropertyEntity {
public:
    MoveableCreature();

    UnitKind GetUnitKind() const override { return UnitKind::Creature; }
    /// Leaves the grid cell, stops both agents, then ends as an entity.
    void Destroy() override;
    /// Base tick, state machine, mover, path follower.
    void Update(std::int32_t dt) override;
    /// Sets the position, moves the cell registration to the cell under it and stands on the floor.
    void SetPosition(const VInt3& position) override;
    std::int32_t GetMoveSpeed() const override { return m_MoveSpeed; }
    void SetMoveSpeed(std::int32_t speed) { m_MoveSpeed = speed; }
    bool CanMove() const override { return !IsDead(); }
    IStateManager* GetStateManager() override { return &m_StateManager; }
    VMoveAgent* GetMoveAgent() override { return &m_MoveAgent; }
    PathMoveAgent* GetPathMoveAgent() { return &m_PathMoveAgent; }
    StateManager& States() { return m_StateManager; }

    /// Registers in the cell under the position when it differs from the recorded one.
    void SetGrid(const VInt3& position);
    /// Unregisters from the recorded cell and forgets it.
    void LeaveGrid();
    /// Puts the unit on the ground height of its recorded cell.
    void StandOnFloor();

    std::int32_t GetGridX() const { return m_GridX; }
    std::int32_t GetGridY() const { return m_GridY; }
    /// Whether the last SetPosition changed the position.
    bool IsPositionChanged() const { return m_PositionChanged; }

protected:
    std::int32_t m_MoveSpeed = 0;
    std::int32_t m_GridX = kNoneId;
    std::int32_t m_GridY = kNoneId;
    bool m_PositionChanged = false;
    StateManager m_StateManager;
    VMoveAgent m_MoveAgent;
    PathMoveAgent m_PathMoveAgent;
};

}  // namespace BattleDll

TM_HOTFIX_TYPE_NAME(BattleDll::MoveableCreature, "BattleDll.MoveableCreature");
