#pragma once
/// Towers: a property entity holding its one grid cell as static unit.
#include <cstdint>

#include "app/hotfix/HotFixTypeName.h"
#include "battle/units/PropertyEntity.h"

namespace BattleDll {

/// A tower of any battle type.
class Tower : public PropertyEntity {
public:
    /// Frees its cell and unregisters, then ends as an entity.
    void Destroy() override;
    /// Sets the position and takes the cell under it.
    void SetPosition(const VInt3& position) override;
    /// Takes the cell under the position as its static unit (refused when another unit holds it).
    void SetGrid(const VInt3& position) override;
    /// Frees and leaves the recorded cell.
    void LeaveGrid() override;
    /// Raises the battle hub's tower-death notice once per death.
    void OnDead() override;

    std::int32_t GetGridX() const { return m_GridX; }
    std::int32_t GetGridY() const { return m_GridY; }

protected:
    std::int32_t m_GridX = kNoneId;
    std::int32_t m_GridY = kNoneId;
};

/// The main and master matches' tower.
class GuardTower : public Tower {
public:
    bool IsReceiveExp() const override { return true; }
    /// Hands out death experience over 5 cells, then the tower death.
    void OnDead() override;
};

/// The campaign's tower.
class PassTower : public Tower {};

}  // namespace BattleDll

TM_HOTFIX_TYPE_NAME(BattleDll::GuardTower, "BattleDll.GuardTower");
TM_HOTFIX_TYPE_NAME(BattleDll::Tower, "BattleDll.Tower");
