// The tower's skills and attacks: registration, the choice of a ready skill that reaches, and the casts.
#include "app/hotfix/HotFixSlot.h"
#include "battle/units/Hero.h"
#include "battle/units/SkillCasts.h"
#include "battle/units/Tower.h"
#include "battle/units/skills/SkillTemplate.h"
#include "config/tables/SkillTables.h"

namespace BattleDll {

// Init must run before the registration because it empties the manager; a repeated call therefore
// ends with one set of skills instead of adding a second.
void Tower::InitSkills() {
    TM_HOTFIX_SLOT(BattleDll::Tower, InitSkills, this);
    m_SkillManager.Init();
    RegisterSkills();
    ReserveSkillChoice();
}

// The normal attack stays at level 1; the other skills take the tower's level at this moment.
void Tower::RegisterSkills() {
    TM_HOTFIX_SLOT(BattleDll::Tower, RegisterSkills, this);
    if (!m_Bean)
        return;
    // Every skill is registered at the tower's level first, and slot 0 is set back afterwards: at
    // tower level 5 the row's skills in slots 1 and up stay at 5, while the normal attack ends at
    // 1. Slot 0 may be empty, hence the check.
    RegisterRowSkills(*this, m_SkillManager, m_Bean->t_normal_skill_id, m_Bean->t_skill_id, GetLevel());
    if (Skill* normal = m_SkillManager.GetSkillBySlot(0))
        normal->SetLevel(1);
}

// Unlike RegisterSkills, this has no exception for slot 0: a normal attack replaced through here
// takes the tower's level.
void Tower::RegisterSkill(std::int64_t skillId, std::int64_t level, std::int32_t slot) {
    TM_HOTFIX_SLOT(BattleDll::Tower, RegisterSkill, this, skillId, level, slot);
    (void)level;
    // The new skill is made before the slot is cleared, so an id that yields no skill leaves the
    // old one in place.
    std::unique_ptr<Skill> skill = SkillTemplate::prepareSkill(skillId, GetLevel());
    if (!skill)
        return;
    m_SkillManager.RemoveSkillInSlot(slot);
    m_SkillManager.RegisterSkill(std::move(skill), this, slot);
    ReserveSkillChoice();
}

AttackFailedReason Tower::CanAttack(Skill* skill) {
    if (skill == nullptr)
        return AttackFailedReason::UnregisterSkill;
    // IsCooldown is true once the skill has cooled down, so true means ready here.
    return skill->IsCooldown() ? AttackFailedReason::Success : AttackFailedReason::NotCoolDown;
}

bool Tower::AttackRange(Entity* defender) {
    if (defender == nullptr)
        return false;
    const VInt3 own = GetPosition();
    const VInt3 target = defender->GetPosition();
    const std::int32_t d = VInt3::Distance2D(own, target).i;
    // The limit itself is out of range: with a warning distance of 8000, a defender at 7999 goes
    // on to the skill choice and one at 8000 is refused.
    if (d >= GetWarningDist())
        return false;
    // Being within the warning distance is not enough; without a ready skill for distance d no
    // attack starts and the caller gets false.
    Skill* chosen = ChooseReadySkill(d, false).skill;
    if (chosen == nullptr)
        return false;
    StartAttack(chosen, own, target, defender);
    return true;
}

// The switch is static, so it holds for all guard towers at once. It is tested first, so while it
// is off no distance is measured and no skill chosen. Attack and AttackDir do not consult it.
bool GuardTower::AttackRange(Entity* defender) {
    return OpenGuardTowerAttackRange && Tower::AttackRange(defender);
}

bool PassTower::AttackRange(Entity* defender) {
    return OpenPassTowerAttackRange && Tower::AttackRange(defender);
}

void Tower::Attack(Skill* skill, const VInt3& dir, const VInt3& pos, Entity* defender) {
    SkillCasts::BySkill(*this, m_SkillManager, skill, dir, pos, defender, SkillCasts::Origin::FirePoint);
}

void Tower::Attack(std::int32_t slot, const VInt3& forward, const VInt3& position, std::int32_t targetId) {
    SkillCasts::BySlot(*this, m_SkillManager, slot, forward, position, targetId,
                       SkillCasts::Origin::FirePoint);
}

void Tower::AttackDir(std::int32_t slot, const VInt3& forward) {
    SkillCasts::ByDirection(*this, m_SkillManager, slot, forward, SkillCasts::Origin::FirePoint);
}

void Tower::AttackFinish(AttackFinishReason reason) {
    SkillCasts::Finish(*this, m_SkillManager, reason);
}

}  // namespace BattleDll
