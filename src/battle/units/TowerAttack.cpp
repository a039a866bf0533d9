// The tower's skills and attacks: registration, the choice of a ready skill that reaches, and the casts.
#include <limits>

#include "app/hotfix/HotFixSlot.h"
#include "battle/units/Hero.h"
#include "battle/units/Tower.h"
#include "battle/units/skills/SkillTemplate.h"
#include "config/tables/SkillTables.h"
#include "fixmath/ZRandom.h"
#include "space/entity/IBattle.h"
#include "space/registry/ObjectManager.h"

namespace BattleDll {

namespace {
constexpr std::int32_t kNoPoint = std::numeric_limits<std::int32_t>::min();
}  // namespace

void Tower::InitSkills() {
    TM_HOTFIX_SLOT(BattleDll::Tower, InitSkills, this);
    m_SkillManager.Init();
    RegisterSkills();
    ReserveSkillChoice();
}

// Set-up runs in the tick that makes the tower: the choice's lists never grow during a fight.
void Tower::ReserveSkillChoice() {
    const auto count = static_cast<std::size_t>(m_SkillManager.GetSkillCount());
    m_CooledSkills.reserve(count);
    m_r_skills.reserve(count);
}

// The normal attack stays at level 1; the other skills take the tower's level at this moment.
void Tower::RegisterSkills() {
    TM_HOTFIX_SLOT(BattleDll::Tower, RegisterSkills, this);
    if (!m_Bean)
        return;
    RegisterRowSkills(*this, m_SkillManager, m_Bean->t_normal_skill_id, m_Bean->t_skill_id, GetLevel());
    if (Skill* normal = m_SkillManager.GetSkillBySlot(0))
        normal->SetLevel(1);
}

void Tower::RegisterSkill(std::int64_t skillId, std::int64_t level, std::int32_t slot) {
    TM_HOTFIX_SLOT(BattleDll::Tower, RegisterSkill, this, skillId, level, slot);
    (void)level;
    std::unique_ptr<Skill> skill = SkillTemplate::createSkill(skillId);
    if (!skill)
        return;
    if (const Skill* old = m_SkillManager.GetSkillBySlot(slot))
        m_SkillManager.RemoveSkill(old->GetSkillCfgId());
    skill->InitActionData();
    if (const auto row = skill->GetSkillBean())
        skill->AddAction(row->t_action);
    skill->SetLevel(GetLevel());
    m_SkillManager.RegisterSkill(std::move(skill), this, slot);
    ReserveSkillChoice();
}

AttackFailedReason Tower::CanAttack(Skill* skill) {
    if (skill == nullptr)
        return AttackFailedReason::UnregisterSkill;
    return skill->IsCooldown() ? AttackFailedReason::Success : AttackFailedReason::NotCoolDown;
}

bool Tower::AttackRange(Entity* defender) {
    if (defender == nullptr)
        return false;
    const VInt3 own = GetPosition();
    const VInt3 target = defender->GetPosition();
    const std::int32_t d = VInt3::Distance2D(own, target).i;
    if (d >= GetWarningDist())
        return false;
    m_CooledSkills.clear();
    for (std::int32_t slot = 0; slot < m_SkillManager.GetSkillCount(); ++slot) {
        Skill* skill = m_SkillManager.GetSkillBySlot(slot);
        if (skill != nullptr && skill->IsCooldown())
            m_CooledSkills.push_back(skill);
    }
    Skill* chosen = nullptr;
    if (m_CooledSkills.size() == 1) {
        if (GetSkillCastDist(m_CooledSkills.front()) >= d)
            chosen = m_CooledSkills.front();
    } else if (m_CooledSkills.size() > 1) {
        m_r_skills.clear();
        for (Skill* skill : m_CooledSkills)
            if (GetSkillCastDist(skill) >= d)
                m_r_skills.push_back(skill);
        if (m_r_skills.size() == 1) {
            chosen = m_r_skills.front();
        } else if (m_r_skills.size() > 1) {
            const auto last = static_cast<std::int32_t>(m_r_skills.size()) - 1;
            chosen = m_r_skills[static_cast<std::size_t>(ZRandom::Random(0, last))];
        }
    }
    if (chosen == nullptr)
        return false;
    StartAttack(chosen, own, target, defender);
    return true;
}

bool GuardTower::AttackRange(Entity* defender) {
    return OpenGuardTowerAttackRange && Tower::AttackRange(defender);
}

bool PassTower::AttackRange(Entity* defender) {
    return OpenPassTowerAttackRange && Tower::AttackRange(defender);
}

void Tower::Cast(Skill* skill, const VInt3& dir, const VInt3& pos, Entity* defender, bool dirCast) {
    skill->Prepare(dir, pos, defender, GetFirePoint(), this, dirCast);
    m_SkillManager.EnterSkill(skill);
}

void Tower::Attack(Skill* skill, const VInt3& dir, const VInt3& pos, Entity* defender) {
    if (skill == nullptr)
        return;
    VInt3 toPoint = pos - GetPosition();
    SetForward(toPoint.Normal2D());
    Cast(skill, dir, pos, defender, false);
}

void Tower::Attack(std::int32_t slot, const VInt3& forward, const VInt3& position, std::int32_t targetId) {
    if (position.x != kNoPoint && position.z != kNoPoint) {
        VInt3 toPoint = position - GetPosition();
        SetForward(toPoint.Normal2D());
    }
    Skill* skill = m_SkillManager.GetSkillBySlot(slot);
    if (skill == nullptr)
        return;
    ObjectManager* registry = IBattle::RunningRegistry();
    IEntity* target = registry ? registry->GetCreatureById(targetId) : nullptr;
    Cast(skill, forward, position, static_cast<Entity*>(target), false);
}

void Tower::AttackDir(std::int32_t slot, const VInt3& forward) {
    Skill* skill = m_SkillManager.GetSkillBySlot(slot);
    if (skill == nullptr)
        return;
    const auto row = skill->GetSkillBean();
    const VInt3 point = GetPosition() + forward * VInt(row ? row->t_cast_dist : 0);
    Cast(skill, forward, point, nullptr, true);
}

void Tower::AttackFinish(AttackFinishReason reason) {
    if (reason == AttackFinishReason::Success)
        m_SkillManager.LeaveSkill();
    else
        m_SkillManager.BreakSkill();
    m_StateManager.ChangeState(em_EntityState_Idle);
}

}  // namespace BattleDll
