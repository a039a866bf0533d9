#pragma once
/// The per-unit container of skills: registered skills in registration order, the skill being cast and the
/// skill level-up points.
#include <cstdint>
#include <memory>
#include <vector>

#include "app/hotfix/HotFixTypeName.h"
#include "battle/units/skills/Skill.h"

namespace BattleDll {

class SkillManager {
public:
    void Init() { m_Skills.clear(); }
    /// Takes the skill; a null skill is logged.
    void RegisterSkill(std::unique_ptr<Skill> skill, Entity* actor, std::int32_t slot);
    /// Makes the skill current and starts its cast.
    void EnterSkill(Skill* skill);
    /// Advances the current skill; ends it once its cast is over, and breaks it once its caster is dead.
    void Update(std::int32_t dt);
    void LeaveSkill();
    void BreakSkill();
    Skill* GetCurrentSkill() const { return m_CurrentSkill; }
    const std::vector<std::unique_ptr<Skill>>& GetSkills() const { return m_Skills; }
    std::int32_t GetSkillCount() const { return static_cast<std::int32_t>(m_Skills.size()); }
    Skill* GetSkillBySlot(std::int32_t slot) const;
    Skill* GetSkillById(std::int64_t cfgId) const;
    /// Unregisters and destroys the first skill of the id; a skill being cast lives on until its cast ends.
    void RemoveSkill(std::int64_t cfgId);
    /// Unregisters and destroys the skill of a slot (none there: nothing), whatever other slot holds its id.
    void RemoveSkillInSlot(std::int32_t slot);
    void ClearSkills();
    bool GetAllCoolDownSkill(std::vector<Skill*>* out) const;
    bool GetAllCoolDownSkillInRange(std::vector<Skill*>* out, std::int32_t cast) const;
    /// One draw picks a skill; null for an empty manager.
    Skill* GetRandomSkill() const;
    std::int64_t GetLevelUpPoint() const { return HasSkillPoint() ? m_LevelUpPoint : 0; }
    void SetLevelUpPoint(std::int64_t point);
    void AddLevelUpPoint(std::int64_t point);
    void SubLevelUpPoint(std::int64_t point);
    /// Whether the running battle mode counts skill points; set by the battle host (off between battles).
    static void SetHasSkillPoint(bool has) { s_HasSkillPoint = has; }
    static bool HasSkillPoint() { return s_HasSkillPoint; }

private:
    void DropCurrent();
    /// Moves skills out of the list; the one being cast is kept until its cast is over.
    void Retire(std::unique_ptr<Skill> skill);

    std::vector<std::unique_ptr<Skill>> m_Skills;
    Skill* m_CurrentSkill = nullptr;
    std::int64_t m_LevelUpPoint = 0;
    std::unique_ptr<Skill> m_RetiredCurrent;
    inline static bool s_HasSkillPoint = false;
};

}  // namespace BattleDll

TM_HOTFIX_TYPE_NAME(BattleDll::SkillManager, "BattleDll.SkillManager");
