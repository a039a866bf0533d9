#include "battle/units/Tower.h"

#include "app/hotfix/HotFixSlot.h"
#include "platform/core/Debug.h"
#include "space/entity/IBattle.h"
#include "space/grid/GridManager.h"
#include "space/tool/BattleTool.h"

namespace BattleDll {

namespace {
constexpr char kTwoStaticUnits[] = "存在两个静态建筑或者防御塔需要占用同一个格子";
}

void Tower::Destroy() {
    TM_HOTFIX_SLOT(BattleDll::Tower, Destroy, this);
    if (GridManager* grid = IBattle::RunningGrid())
        grid->UnRegister(this);
    PropertyEntity::Destroy();
}

void Tower::SetPosition(const VInt3& position) {
    PropertyEntity::SetPosition(position);
    SetGrid(position);
}

void Tower::SetGrid(const VInt3& position) {
    GridManager* grid = IBattle::RunningGrid();
    if (grid == nullptr)
        return;
    const BrushGrid::GridData* cell = grid->GetCell(position);
    if (cell == nullptr) {
        Engine::Debug::LogError("grid is not find");
        return;
    }
    if (cell->X == m_GridX && cell->Y == m_GridY)
        return;
    LeaveGrid();
    m_GridX = cell->X;
    m_GridY = cell->Y;
    const std::int32_t holder = grid->GetMapStaticUnit(cell->X, cell->Y);
    if (holder != 0 && holder != GetId()) {
        Engine::Debug::LogError(kTwoStaticUnits);
        return;
    }
    grid->Register(cell, this);
    if (holder == 0)
        grid->ModifyMapStaticUnit(cell->X, cell->Y, GetId());
}

void Tower::LeaveGrid() {
    TM_HOTFIX_SLOT(BattleDll::Tower, LeaveGrid, this);
    GridManager* grid = IBattle::RunningGrid();
    if (grid != nullptr) {
        if (const BrushGrid::GridData* cell = grid->GetCell(m_GridX, m_GridY)) {
            grid->ModifyMapStaticUnit(cell->X, cell->Y, 0);
            grid->UnRegister(cell, this);
        }
    }
    m_GridX = kNoneId;
    m_GridY = kNoneId;
}

void Tower::OnDead() {
    TM_HOTFIX_SLOT(BattleDll::Tower, OnDead, this);
    if (BattleEvent* hub = IBattle::GetBattleEvent())
        hub->OnChessTowerDead.Raise(GetId());
}

void GuardTower::OnDead() {
    TM_HOTFIX_SLOT(BattleDll::GuardTower, OnDead, this);
    if (m_LevelCfg)
        BattleTool::DeadAreaExp(m_LevelCfg->t_id, GetGroup(), GetLevel(), GetPosition(), 5);
    Tower::OnDead();
}

}  // namespace BattleDll
