#pragma once
/// What the unit rules ask of a unit's skills: the ready test, the reach, breaking and the skill points. The
/// skill model implements these.
#include <cstdint>
#include <memory>

#include "app/hotfix/HotFixTypeName.h"
#include "config/tables/SkillTables.h"

namespace BattleDll {

/// One castable ability of a unit.
class Skill {
public:
    virtual ~Skill() = default;
    /// The skill's design row (its cast distance is `t_cast_dist`); null when the row is missing.
    virtual std::shared_ptr<const t_skillBean> GetSkillBean() const = 0;
    /// The slot the skill is registered in (0 = normal attack).
    virtual std::int32_t GetSlot() const = 0;
    /// True once the cooldown has passed.
    virtual bool IsCooldown() const = 0;
    /// Whether the skill may be broken at its current point of the cast.
    virtual bool IsSkillCanBreakStatus() const = 0;
    /// Stops the skill.
    virtual void Stop() = 0;
};

/// The per-unit list of skills by slot.
class SkillManager {
public:
    virtual ~SkillManager() = default;
    /// The running skill, or null.
    virtual Skill* GetCurrentSkill() const = 0;
    /// Breaks the running skill.
    virtual void BreakSkill() = 0;
    /// Number of slots (some may be empty).
    virtual std::int32_t GetSkillCount() const = 0;
    /// The skill of a slot, or null.
    virtual Skill* GetSkill(std::int32_t slot) const = 0;
    /// Sets the skill points.
    virtual void SetLevelUpPoint(std::int64_t point) = 0;
    /// Adds skill points (negative amounts take them away).
    virtual void AddLevelUpPoint(std::int64_t point) = 0;
};

}  // namespace BattleDll

TM_HOTFIX_TYPE_NAME(BattleDll::Skill, "BattleDll.Skill");
TM_HOTFIX_TYPE_NAME(BattleDll::SkillManager, "BattleDll.SkillManager");
