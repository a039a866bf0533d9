#pragma once
/// Buildings, camps and wells: property entities holding the cells of their footprint.
#include <cstdint>
#include <vector>

#include "app/hotfix/HotFixTypeName.h"
#include "battle/units/PropertyEntity.h"
#include "space/grid/BrushGrid.h"

namespace BattleDll {

/// A building of any kind.
class Building : public PropertyEntity {
public:
    UnitKind GetUnitKind() const override { return UnitKind::Building; }
    /// Unregisters from the cell under its position, then ends as an entity.
    void Destroy() override;
    /// Sets the position and takes the footprint around it.
    void SetPosition(const VInt3& position) override;
    /// Registers in and takes every free (or own) cell of the footprint around the position.
    void SetGrid(const VInt3& position) override;
    /// Frees and unregisters every remembered cell.
    void LeaveGrid() override;
    /// The row's footprint size (`t_size`), which the building's row sets.
    void SetBuildingSize(std::int32_t size) { m_Size = size; }
    const std::vector<const BrushGrid::GridData*>& GetHeldCells() const { return m_Cells; }

protected:
    std::int32_t m_Size = 0;
    std::vector<const BrushGrid::GridData*> m_Cells;
};

/// The main match's camp.
class PushCamp : public Building {};
/// The main match's well.
class SealEvilWell : public Building {};
/// A master-match well.
class MasterSealEvilWell : public SealEvilWell {};
/// The master match's main well.
class MasterMainSealEvilWell : public SealEvilWell {};

}  // namespace BattleDll

TM_HOTFIX_TYPE_NAME(BattleDll::Building, "BattleDll.Building");
