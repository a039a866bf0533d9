#pragma once
/// Entities with a level and hit points: heroes, monsters, towers, buildings, wells and camps.
#include <cstdint>

#include "app/hotfix/HotFixTypeName.h"
#include "battle/units/Entity.h"

namespace BattleDll {

/// Level and hit points; dead at 0 hit points or below.
class PropertyEntity : public Entity {
public:
    UnitKind GetUnitKind() const override { return UnitKind::Tower; }
    bool IsDead() const override { return m_HP <= 0; }
    std::int64_t GetLevel() const override { return m_Level; }
    void SetLevel(std::int64_t level) override { m_Level = level; }

    /// Current hit points.
    virtual std::int64_t GetHP() const { return m_HP; }
    /// Stores the hit points without notice.
    virtual void SetHpRuntime(std::int64_t hp) { m_HP = hp; }
    /// Maximum hit points.
    virtual std::int64_t GetMaxHP() const { return m_MaxHP; }
    /// Sets the maximum hit points.
    void SetMaxHP(std::int64_t maxHp) { m_MaxHP = maxHp; }
    /// Stores new hit points, raises the entity's own hit-point notice, then reacts (OnHpChanged).
    void ChangeHP(std::int64_t hp);
    /// Reaction to a hit-point change: the render object's bar.
    virtual void OnHpChanged();

protected:
    std::int64_t m_Level = 0;
    std::int64_t m_HP = 0;
    std::int64_t m_MaxHP = 0;
};

}  // namespace BattleDll

TM_HOTFIX_TYPE_NAME(BattleDll::PropertyEntity, "BattleDll.PropertyEntity");
