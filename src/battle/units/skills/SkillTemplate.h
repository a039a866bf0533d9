#pragma once
/// Builds the skill class a skill row names.
#include <cstdint>
#include <memory>

#include "app/hotfix/HotFixTypeName.h"
#include "battle/units/skills/Skill.h"

namespace BattleDll {

class SkillTemplate {
public:
    /// Null for a missing row (silently) or an unknown class (logged).
    static std::unique_ptr<Skill> createSkill(std::int64_t skillId);
    /// The registration sequence up to the manager: build, the row's actions, the level; null when no skill
    /// is built.
    static std::unique_ptr<Skill> prepareSkill(std::int64_t skillId, std::int64_t level);
};

}  // namespace BattleDll

TM_HOTFIX_TYPE_NAME(BattleDll::SkillTemplate, "BattleDll.SkillTemplate");
