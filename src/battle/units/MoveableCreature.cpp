#include "battle/units/MoveableCreature.h"

#include "app/hotfix/HotFixSlot.h"
#include "platform/core/Debug.h"
#include "space/entity/IBattle.h"
#include "space/grid/GridManager.h"

namespace BattleDll {

MoveableCreature::MoveableCreature() : m_MoveAgent(this), m_PathMoveAgent(this) {}

void MoveableCreature::Destroy() {
    TM_HOTFIX_SLOT(BattleDll::MoveableCreature, Destroy, this);
    if (GridManager* grid = IBattle::RunningGrid())
        grid->UnRegister(this);
    m_PathMoveAgent.SetPlay(false);
    m_MoveAgent.SetEnable(false);
    PropertyEntity::Destroy();
}

void MoveableCreature::Update(std::int32_t dt) {
    TM_HOTFIX_SLOT(BattleDll::MoveableCreature, Update, this, dt);
    PropertyEntity::Update(dt);
    m_StateManager.Update(dt);
    m_MoveAgent.Update(dt);
    m_PathMoveAgent.Update(dt);
}

void MoveableCreature::SetPosition(const VInt3& position) {
    m_PositionChanged = position != GetPosition();
    PropertyEntity::SetPosition(position);
    SetGrid(position);
    StandOnFloor();
}

void MoveableCreature::SetGrid(const VInt3& position) {
    GridManager* grid = IBattle::RunningGrid();
    if (grid == nullptr)
        return;
    const BrushGrid::GridData* cell = grid->GetCell(position);
    if (cell == nullptr) {
        Engine::Debug::LogError("grid is not find, pos:" + position.ToString());
        return;
    }
    if (cell->X == m_GridX && cell->Y == m_GridY)
        return;
    LeaveGrid();
    m_GridX = cell->X;
    m_GridY = cell->Y;
    grid->Register(cell, this);
}

void MoveableCreature::LeaveGrid() {
    TM_HOTFIX_SLOT(BattleDll::MoveableCreature, LeaveGrid, this);
    GridManager* grid = IBattle::RunningGrid();
    if (grid != nullptr) {
        if (const BrushGrid::GridData* cell = grid->GetCell(m_GridX, m_GridY))
            grid->UnRegister(cell, this);
    }
    m_GridX = kNoneId;
    m_GridY = kNoneId;
}

void MoveableCreature::StandOnFloor() {
    TM_HOTFIX_SLOT(BattleDll::MoveableCreature, StandOnFloor, this);
    GridManager* grid = IBattle::RunningGrid();
    if (grid == nullptr)
        return;
    VInt3 position = GetPosition();
    position.y = grid->GetHigh(m_GridX, m_GridY, position);
    transform.position(position);
    if (IRenderObject* render = GetRender())
        render->SetPosition(position);
}

}  // namespace BattleDll
