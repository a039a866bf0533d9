#pragma once
/// The per-tick mover of a mobile unit: applies a displacement each logic tick, stopping or sliding where the
/// grid blocks the way.
#include <cstdint>

#include "app/hotfix/HotFixTypeName.h"
#include "fixmath/VInt3.h"
#include "space/grid/BrushGrid.h"

namespace BattleDll {

class IEntity;

/// Moves one unit by its displacement per tick.
class VMoveAgent {
public:
    explicit VMoveAgent(IEntity* actor) : m_Actor(actor) {}

    void SetEnable(bool enable) { m_Enable = enable; }
    void SetUseGrid(bool useGrid) { m_UseGrid = useGrid; }
    /// Cell blocking when leaving a cell.
    void SetCheckAttr(bool checkCellAttr) { m_CheckFullCellBlock = checkCellAttr; }
    /// Blocking by buildings.
    void SetCheckMultBuilding(bool cellBuilding) { m_CheckMultBuilding = cellBuilding; }
    /// Zero displacement.
    void Stop() { m_MoveSpeed = VInt3::zero; }
    /// Sets the displacement applied per tick.
    void Move(const VInt3& offset) { m_MoveSpeed = offset; }
    /// Same as Move.
    void MovePath(const VInt3& offset) { m_MoveSpeed = offset; }
    /// One logic tick: moves the unit when enabled (dt is not used, the displacement is per tick).
    void Update(std::int32_t dt);
    /// Applies the displacement once.
    void RefreshPosition();
    /// A cell the mover may enter: it exists, is walkable and holds no static unit.
    static bool CheckMoveCell(const BrushGrid::GridData* cell);

    const VInt3& GetMoveSpeed() const { return m_MoveSpeed; }
    bool IsEnable() const { return m_Enable; }

private:
    VInt3 CheckFullCellBlock(const VInt3& startPos, const VInt3& endPos, const VInt3& blockSpeed) const;
    /// True when buildings in the cell of tempPos block the move.
    bool IsMultBuildingBlock(const VInt3& tempPos) const;
    /// True when the cell of trialPos is passable and not blocked by buildings.
    bool IsOpen(const VInt3& trialPos) const;
    VInt3 MoveCellSide(const BrushGrid::GridData* startCell, const BrushGrid::GridData* endCell,
                       const VInt3& blockSpeed, const VInt3& startPos) const;

    VInt3 m_MoveSpeed;
    IEntity* m_Actor;
    bool m_CheckFullCellBlock = true;
    bool m_CheckMultBuilding = true;
    bool m_Enable = true;
    bool m_UseGrid = true;
};

}  // namespace BattleDll

TM_HOTFIX_TYPE_NAME(BattleDll::VMoveAgent, "BattleDll.VMoveAgent");
