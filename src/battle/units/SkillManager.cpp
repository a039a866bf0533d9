/*
 * Holds a unit's skills and runs at most one of them as the current cast. EnterSkill starts a
 * cast, Update advances it each tick, and LeaveSkill, a finished cast or the caster's death ends
 * it. Removing a skill takes it off the list at once, but the one being cast is parked in
 * m_RetiredCurrent so that m_CurrentSkill stays valid until DropCurrent.
 */
#include "battle/units/SkillManager.h"

#include "app/hotfix/HotFixSlot.h"
#include "battle/units/Entity.h"
#include "battle/units/StateManager.h"
#include "fixmath/ZRandom.h"
#include "platform/core/Debug.h"
#include "space/tool/BattleTool.h"

namespace BattleDll {

namespace {
/// Set, not destroyed, with hit points and out of the Dead state.
bool IsAliveCaster(Entity* caster) {
    if (!BattleTool::IsEntityValide(caster, 0) || caster->GetHP() <= 0)
        return false;
    const StateManager* states = caster->GetStateManager();
    // A caster without a state manager is judged by its hit points alone.
    return states == nullptr || states->GetCurrentStateType() != em_EntityState_Dead;
}
}  // namespace

void SkillManager::RegisterSkill(std::unique_ptr<Skill> skill, Entity* actor, std::int32_t slot) {
    if (!skill) {
        Engine::Debug::LogError("注册了不存在的技能!");
        return;
    }
    skill->OnSkillRegister(actor, slot);
    m_Skills.push_back(std::move(skill));
}

void SkillManager::EnterSkill(Skill* skill) {
    TM_HOTFIX_SLOT(BattleDll::SkillManager, EnterSkill, this, skill);
    // Set before OnEnter, so code reached from there already finds this skill as current. A null
    // skill just clears the pointer.
    m_CurrentSkill = skill;
    if (skill)
        skill->OnEnter();
}

void SkillManager::Update(std::int32_t dt) {
    TM_HOTFIX_SLOT(BattleDll::SkillManager, Update, this, dt);
    Skill* skill = m_CurrentSkill;
    if (skill == nullptr)
        return;
    Entity* caster = skill->GetAttacker();
    // The finished cast is reported before it is dropped. DropCurrent then runs whatever
    // AttackFinish did, and running it twice does no harm.
    if (skill->GetCastStatus() == SkillCastStatus::cast_over) {
        if (IsAliveCaster(caster))
            caster->AttackFinish(AttackFinishReason::Success);
        DropCurrent();
        return;
    }
    if (caster == nullptr) {
        DropCurrent();
        return;
    }
    // A caster's death breaks its cast: nothing is fired or hit after it (a bullet already flying flies on).
    if (!IsAliveCaster(caster)) {
        BreakSkill();
        return;
    }
    skill->Update(dt);
}

// Frees a removed skill whose cast has now ended, so a raw pointer to it must not be used after
// this call.
void SkillManager::DropCurrent() {
    m_CurrentSkill = nullptr;
    m_RetiredCurrent.reset();
}

void SkillManager::LeaveSkill() {
    TM_HOTFIX_SLOT(BattleDll::SkillManager, LeaveSkill, this);
    if (m_CurrentSkill == nullptr)
        return;
    // Stop needs the object, which DropCurrent may free.
    m_CurrentSkill->Stop();
    DropCurrent();
}

// Breaking ends a cast exactly as leaving does; the result passed to SkillCasts::Finish only picks
// the name.
void SkillManager::BreakSkill() {
    LeaveSkill();
}

Skill* SkillManager::GetSkillBySlot(std::int32_t slot) const {
    for (const auto& skill : m_Skills)
        if (skill->GetSlot() == slot)
            return skill.get();
    return nullptr;
}

Skill* SkillManager::GetSkillById(std::int64_t cfgId) const {
    for (const auto& skill : m_Skills)
        if (skill->GetSkillCfgId() == cfgId)
            return skill.get();
    return nullptr;
}

// Takes ownership: a skill that is not being cast is freed when this returns, while the current
// one moves to m_RetiredCurrent and is freed by DropCurrent.
void SkillManager::Retire(std::unique_ptr<Skill> skill) {
    skill->OnSkillUnregister();
    skill->Destroy();
    if (skill.get() == m_CurrentSkill)
        m_RetiredCurrent = std::move(skill);
}

void SkillManager::RemoveSkill(std::int64_t cfgId) {
    TM_HOTFIX_SLOT(BattleDll::SkillManager, RemoveSkill, this, cfgId);
    for (auto it = m_Skills.begin(); it != m_Skills.end(); ++it) {
        if ((*it)->GetSkillCfgId() != cfgId)
            continue;
        // The skill leaves the list before Retire, so its unregister step cannot find it there.
        // The erase invalidates the iterator, hence the return.
        std::unique_ptr<Skill> skill = std::move(*it);
        m_Skills.erase(it);
        Retire(std::move(skill));
        return;
    }
}

void SkillManager::RemoveSkillInSlot(std::int32_t slot) {
    for (auto it = m_Skills.begin(); it != m_Skills.end(); ++it) {
        if ((*it)->GetSlot() != slot)
            continue;
        std::unique_ptr<Skill> skill = std::move(*it);
        m_Skills.erase(it);
        Retire(std::move(skill));
        return;
    }
}

void SkillManager::ClearSkills() {
    // The list is emptied first, so the unregister calls see a manager without skills.
    std::vector<std::unique_ptr<Skill>> skills = std::move(m_Skills);
    m_Skills.clear();
    for (auto& skill : skills) Retire(std::move(skill));
}

bool SkillManager::GetAllCoolDownSkill(std::vector<Skill*>* out) const {
    if (out == nullptr)
        return false;
    out->clear();
    // IsCooldown() is true when a skill may be cast; SmallMonster::EngageEnemy attacks only then.
    for (const auto& skill : m_Skills)
        if (skill->IsCooldown())
            out->push_back(skill.get());
    return !out->empty();
}

bool SkillManager::GetAllCoolDownSkillInRange(std::vector<Skill*>* out, std::int32_t cast) const {
    if (out == nullptr)
        return false;
    out->clear();
    for (const auto& skill : m_Skills) {
        const Entity* caster = skill->GetAttacker();
        // Keeps ready skills that reach at least the given distance: for 4000, a reach of 4000
        // passes and 3999 does not.
        if (skill->IsCooldown() && caster != nullptr && caster->GetSkillCastDist(skill.get()) >= cast)
            out->push_back(skill.get());
    }
    return !out->empty();
}

Skill* SkillManager::GetRandomSkill() const {
    // An empty manager returns before the draw, so no random number is used up.
    if (m_Skills.empty())
        return nullptr;
    const auto last = static_cast<std::int32_t>(m_Skills.size()) - 1;
    return m_Skills[static_cast<std::size_t>(ZRandom::Random(0, last))].get();
}

void SkillManager::SetLevelUpPoint(std::int64_t point) {
    // With skill points switched off the change is ignored and the getter reports 0, but the
    // stored count is kept.
    if (HasSkillPoint())
        m_LevelUpPoint = point;
}

void SkillManager::AddLevelUpPoint(std::int64_t point) {
    if (HasSkillPoint())
        m_LevelUpPoint += point;
}

void SkillManager::SubLevelUpPoint(std::int64_t point) {
    if (HasSkillPoint())
        m_LevelUpPoint -= point;
}

}  // namespace BattleDll
