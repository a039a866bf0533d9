#include "battle/units/Building.h"

#include "app/hotfix/HotFixSlot.h"
#include "platform/core/Debug.h"
#include "space/entity/IBattle.h"
#include "space/grid/GridManager.h"

namespace BattleDll {

void Building::Destroy() {
    TM_HOTFIX_SLOT(BattleDll::Building, Destroy, this);
    if (GridManager* grid = IBattle::RunningGrid())
        grid->UnRegister(this);
    PropertyEntity::Destroy();
}

void Building::SetPosition(const VInt3& position) {
    PropertyEntity::SetPosition(position);
    SetGrid(position);
}

void Building::SetGrid(const VInt3& position) {
    GridManager* grid = IBattle::RunningGrid();
    if (grid == nullptr)
        return;
    const BrushGrid::GridData* centre = grid->GetCell(position);
    const std::int32_t cellSize = grid->GetGridSize();
    if (centre == nullptr || cellSize == 0)
        return;
    const std::int32_t a = m_Size / cellSize;
    std::int32_t reach = -1;
    if (a >= 1000 && a <= 1999) {
        reach = 0;
    } else if (a >= 2000 && a <= 3999) {
        reach = 1;
    }
    for (std::int32_t x = centre->X - reach; x <= centre->X + reach; ++x) {
        for (std::int32_t y = centre->Y - reach; y <= centre->Y + reach; ++y) {
            const BrushGrid::GridData* cell = grid->GetCell(x, y);
            if (cell == nullptr)
                continue;
            const std::int32_t holder = grid->GetMapStaticUnit(x, y);
            if (holder != 0 && holder != GetId()) {
                Engine::Debug::LogError("存在两个静态建筑或者防御塔需要占用同一个格子");
                continue;
            }
            grid->Register(cell, this);
            m_Cells.push_back(cell);
            if (holder == 0)
                grid->ModifyMapStaticUnit(x, y, GetId());
        }
    }
}

void Building::LeaveGrid() {
    TM_HOTFIX_SLOT(BattleDll::Building, LeaveGrid, this);
    GridManager* grid = IBattle::RunningGrid();
    if (grid != nullptr) {
        for (const BrushGrid::GridData* cell : m_Cells) {
            grid->ModifyMapStaticUnit(cell->X, cell->Y, 0);
            grid->UnRegister(cell, this);
        }
    }
    m_Cells.clear();
}

}  // namespace BattleDll
