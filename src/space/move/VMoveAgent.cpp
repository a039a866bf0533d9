/*
 * Adds a stored displacement to the unit's position each tick, after fitting it to the grid.
 * RefreshPosition proposes the end point, and CheckFullCellBlock passes the displacement through,
 * cuts it to its height part or asks MoveCellSide for a slide along one axis. The displacement is
 * not used up: it is applied again each tick until Move, MovePath or Stop replaces it.
 */
#include "space/move/VMoveAgent.h"

#include <cstdlib>

#include "app/hotfix/HotFixSlot.h"
#include "fixmath/IntMath.h"
#include "space/entity/IBattle.h"
#include "space/entity/IEntity.h"
#include "space/grid/GridManager.h"

namespace BattleDll {

void VMoveAgent::Update(std::int32_t dt) {
    TM_HOTFIX_SLOT(BattleDll::VMoveAgent, Update, this, dt);
    (void)dt;
    if (m_Enable)
        RefreshPosition();
}

void VMoveAgent::RefreshPosition() {
    TM_HOTFIX_SLOT(BattleDll::VMoveAgent, RefreshPosition, this);
    const VInt3 start = m_Actor->GetPosition();
    const VInt3 s = m_MoveSpeed;
    if (s == VInt3::zero)
        return;
    VInt3 end = start + s;
    if (m_UseGrid) {
        const VInt3 r = CheckFullCellBlock(start, end, s);
        if (r == VInt3::zero) {
            m_Actor->SetPosition(start);
            return;
        }
        if (r.x != s.x || r.z != s.z)
            end = start + r;
    }
    m_Actor->SetPosition(end);
}

bool VMoveAgent::CheckMoveCell(const BrushGrid::GridData* cell) {
    if (cell == nullptr || cell->Attr != 1)
        return false;
    const GridManager* grid = IBattle::RunningGrid();
    return grid != nullptr && grid->GetMapStaticUnit(cell->X, cell->Y) <= 0;
}

VInt3 VMoveAgent::CheckFullCellBlock(const VInt3& startPos, const VInt3& endPos,
                                     const VInt3& blockSpeed) const {
    // This return comes before the building test too, so with the cell check off
    // m_CheckMultBuilding has no effect on the move.
    if (!m_CheckFullCellBlock)
        return blockSpeed;
    const GridManager* grid = IBattle::RunningGrid();
    if (grid == nullptr)
        return blockSpeed;
    const BrushGrid::GridData* startCell = grid->GetCell(startPos);
    const BrushGrid::GridData* endCell = grid->GetCell(endPos);
    if (startCell == nullptr || endCell == nullptr)
        return VInt3(0, blockSpeed.y, 0);
    // Moves within one cell are not tested, so a unit standing in a cell that has become closed
    // can still walk inside it and up to its edge.
    if (startCell == endCell)
        return blockSpeed;
    if (CheckMoveCell(endCell) && !IsMultBuildingBlock(endPos))
        return blockSpeed;

    // Slide: keep the requested 2D speed along the open direction.
    const std::int64_t m = blockSpeed.magnitude2D();
    // Normalizing to length 1000 and scaling by m restores the speed lost with the dropped axis:
    // (300, 0, 400) has m = 500, so a slide along x of (300, 0, 0) becomes (500, 0, 0).
    VInt3 t = MoveCellSide(startCell, endCell, blockSpeed, startPos);
    t.Normalize();
    return VInt3(static_cast<std::int32_t>(IntMath::Divide(t.x * m, std::int64_t{1000})),
                 static_cast<std::int32_t>(IntMath::Divide(t.y * m, std::int64_t{1000})),
                 static_cast<std::int32_t>(IntMath::Divide(t.z * m, std::int64_t{1000})));
}

bool VMoveAgent::IsMultBuildingBlock(const VInt3& tempPos) const {
    if (!m_CheckMultBuilding)
        return false;
    const GridManager* grid = IBattle::RunningGrid();
    if (grid == nullptr)
        return false;
    const BrushGrid::GridData* cell = grid->GetCell(tempPos);
    const GridEntity* bucket = cell ? grid->GetEntity(cell->X, cell->Y) : nullptr;
    if (bucket == nullptr || bucket->GetBuildings().empty())
        return false;
    const BrushGrid::GridData* own = grid->GetCell(m_Actor->GetPosition());
    const bool inside = own != nullptr && own->X == cell->X && own->Y == cell->Y;
    // A single building does not block a unit already in its cell. Two buildings there do, and so
    // does even one in a cell the unit is about to enter.
    return !(inside && bucket->GetBuildings().size() == 1);
}

// Needs a running grid; CheckFullCellBlock has tested for one before the slide gets here.
bool VMoveAgent::IsOpen(const VInt3& trialPos) const {
    const GridManager* grid = IBattle::RunningGrid();
    return CheckMoveCell(grid->GetCell(trialPos)) && !IsMultBuildingBlock(trialPos);
}

VInt3 VMoveAgent::MoveCellSide(const BrushGrid::GridData* startCell, const BrushGrid::GridData* endCell,
                               const VInt3& blockSpeed, const VInt3& startPos) const {
    const GridManager* grid = IBattle::RunningGrid();
    const VInt3& s = blockSpeed;
    const VInt3 stay(0, s.y, 0);
    const VInt3 n = grid->GetCellSideNormal(startCell, endCell);
    if (n != VInt3::zero) {
        // Drops the component that crosses the shared side: with n along x, (300, 0, 400) becomes
        // (0, 0, 400). The rest is used only if it stays in the start cell or leads to an open
        // one.
        const VInt3 c = n.z == 0 ? VInt3(0, s.y, s.z) : VInt3(s.x, s.y, 0);
        const VInt3 trial = startPos + c;
        return (grid->GetCell(trial) == startCell || IsOpen(trial)) ? c : stay;
    }
    const VInt3 zOnly(startPos.x, startPos.y + s.y, startPos.z + s.z);
    const VInt3 xOnly(startPos.x + s.x, startPos.y + s.y, startPos.z);
    // Without a side normal the larger component is tried first, then the other; equal sizes go to
    // x.
    if (std::abs(s.x) < std::abs(s.z)) {
        if (IsOpen(zOnly))
            return VInt3(0, s.y, s.z);
        if (IsOpen(xOnly))
            return VInt3(s.x, s.y, 0);
        return stay;
    }
    if (grid->GetCell(xOnly) == startCell || IsOpen(xOnly))
        return VInt3(s.x, s.y, 0);
    if (grid->GetCell(zOnly) == startCell || IsOpen(zOnly))
        return VInt3(0, s.y, s.z);
    return stay;
}

}  // namespace BattleDll
