/*
 * Keeps an entity's level, attributes and hit points, and drives its timed death, choice of skill
 * and AI. Changes of level, extra maximum or HP first store the new value through SetHpRuntime,
 * which is silent, and then tell listeners through OnActorHPChanged and OnHpChanged, so handlers
 * see the finished numbers. Totals are read through virtual getters, which lets a subclass work
 * them out its own way. ReserveSkillChoice has to run once the skills are registered, before
 * ChooseReadySkill is used in a fight.
 */
#include "battle/units/PropertyEntity.h"

#include <algorithm>

#include "app/hotfix/HotFixSlot.h"
#include "battle/units/BattleUiLink.h"
#include "battle/units/SkillManager.h"
#include "battle/units/States.h"
#include "battle/units/skills/Skill.h"
#include "fixmath/ZRandom.h"
#include "platform/core/Debug.h"
#include "space/entity/IBattle.h"

namespace BattleDll {

PropertyEntity::PropertyEntity() = default;
PropertyEntity::~PropertyEntity() = default;

void PropertyEntity::Update(std::int32_t dt) {
    TM_HOTFIX_SLOT(BattleDll::PropertyEntity, Update, this, dt);
    Entity::Update(dt);
    if (!m_bWillDead)
        return;
    // Counts down by the tick length, so the end falls on the first tick that reaches 0 or passes
    // it: a time of 100 with ticks of 40 goes 60, 20, -20 and fires on the third.
    m_WillDeadTime -= dt;
    if (m_WillDeadTime <= 0)
        OnWillDead();  // stays armed: repeats on every later tick the registry still runs
}

std::int32_t PropertyEntity::GetAliveTime() const {
    return m_AliveTime - IBattle::RunningBattleTime();
}

void PropertyEntity::StartAttack(Skill* skill, const VInt3& own, const VInt3& target, Entity* defender) {
    SetDefender(defender);
    VInt3 direction = target - own;
    direction.Normal2D();
    Attack(skill, direction, target, defender);
    m_StateManager.ChangeState(em_EntityState_Attack);
}

// Each list receives at most one entry per slot, so the slot count is enough capacity for both.
// Without a skill manager nothing is reserved.
void PropertyEntity::ReserveSkillChoice() {
    const SkillManager* skills = GetSkillManager();
    const auto count = static_cast<std::size_t>(skills ? skills->GetSkillCount() : 0);
    m_ReadySkills.reserve(count);
    m_InRangeSkills.reserve(count);
}

PropertyEntity::ReadySkillChoice PropertyEntity::ChooseReadySkill(std::int32_t distance, bool preferNormal) {
    m_ReadySkills.clear();
    if (const SkillManager* skills = GetSkillManager()) {
        for (std::int32_t slot = 0; slot < skills->GetSkillCount(); ++slot) {
            Skill* skill = skills->GetSkillBySlot(slot);
            if (skill != nullptr && skill->IsCooldown())
                m_ReadySkills.push_back(skill);
        }
    }
    ReadySkillChoice choice;
    choice.anyReady = !m_ReadySkills.empty();
    // With one ready skill the general path would give the same answer. If it does not reach,
    // skill stays null while anyReady is true, which lets the caller tell "too far" from "all
    // cooling down".
    if (m_ReadySkills.size() == 1) {
        if (GetSkillCastDist(m_ReadySkills.front()) >= distance)
            choice.skill = m_ReadySkills.front();
        return choice;
    }
    m_InRangeSkills.clear();
    bool hasNormal = false;
    for (Skill* skill : m_ReadySkills) {
        if (GetSkillCastDist(skill) >= distance) {
            m_InRangeSkills.push_back(skill);
            // Slot 0 counts as the normal attack.
            hasNormal = hasNormal || skill->GetSlot() == 0;
        }
    }
    if (m_InRangeSkills.size() == 1) {
        choice.skill = m_InRangeSkills.front();
    } else if (m_InRangeSkills.size() > 1) {
        // The order of the conditions matters: the preference draw is made only if the normal
        // attack is both preferred and in reach, so moving it forward would use up extra random
        // numbers. Draws of 0 to 30 pass. After a failed draw the normal attack stays in the list,
        // and the second draw can still pick it.
        if (preferNormal && hasNormal && ZRandom::Random(0, 100) <= kNormalSkillChance) {
            choice.skill = GetNormalSkill();
        } else {
            // The upper bound is the last index, not the size: three skills in reach draw from 0
            // to 2.
            const auto last = static_cast<std::int32_t>(m_InRangeSkills.size()) - 1;
            choice.skill = m_InRangeSkills[static_cast<std::size_t>(ZRandom::Random(0, last))];
        }
    }
    return choice;
}

void PropertyEntity::ReviveInPlace() {
    // A living unit keeps its current HP; only a dead one is refilled, and that happens before the
    // change to Idle.
    if (GetHP() <= 0) {
        SetHpRuntime(GetMaxHP());
        OnHpChanged();
        if (IRenderObject* render = GetRender())
            render->SetShowHud(true);
    }
    m_StateManager.ChangeState(em_EntityState_Idle);
    SetVisiable(true);
}

void PropertyEntity::UseAI(std::shared_ptr<AIBase> ai) {
    m_AI = std::move(ai);
    // Without this reset GetAI would go on returning null for the new behaviour after an earlier
    // ReleaseAI.
    m_AIReleased = false;
}

// The flag, not a null pointer, marks the release: GetAI then returns null while the object stays
// alive. It also makes a second call do nothing, so Destroy runs once per installed behaviour.
void PropertyEntity::ReleaseAI() {
    if (!m_AI || m_AIReleased)
        return;
    m_AI->Destroy();
    m_AIReleased = true;
}

void PropertyEntity::_SetLevel(std::int64_t level) {
    m_Level = level;
    if (IRenderObject* render = GetRender())
        render->SetLevel(level);
}

// The level is stored before GetMaxHP is read, because a subclass may derive the maximum from it.
// Skill points are set outright here, whereas SetLevel adds the difference.
void PropertyEntity::InitLevel(std::int64_t level) {
    TM_HOTFIX_SLOT(BattleDll::PropertyEntity, InitLevel, this, level);
    _SetLevel(level);
    SetHpRuntime(GetMaxHP());
    m_ActorEvent.OnActorHPChanged.Raise();
    OnHpChanged();
    if (SkillManager* skills = GetSkillManager())
        skills->SetLevelUpPoint(level);
}

void PropertyEntity::SetLevel(std::int64_t level) {
    TM_HOTFIX_SLOT(BattleDll::PropertyEntity, SetLevel, this, level);
    // These three must be read before _SetLevel, since the gain is measured against them.
    const std::int64_t maxBefore = GetMaxHP();
    const std::int64_t hp = GetHP();
    const std::int64_t old = GetLevel();
    if (SkillManager* skills = GetSkillManager())
        skills->AddLevelUpPoint(level - old);
    _SetLevel(level);
    const std::int64_t maxAfter = GetMaxHP();
    // Keeps the missing HP constant on a gain: 300 of 1000 becomes 500 of 1200, with 700 missing
    // both times.
    SetHpRuntime(std::min(hp + (maxAfter - maxBefore), maxAfter));
    m_ActorEvent.OnActorHPChanged.Raise();
    OnHpChanged();
    // Setting the same level again still sends the HP notices but is not reported as a level-up.
    if (level == old)
        return;
    OnLevelUp();
    if (BattleUiLink::IsUIUnit(GetId()))
        BattleUiLink::Events().OnLevelUp.Raise(GetId());
}

// Base values and increases come straight from the fields, totals from the virtual getters. The hp
// id means current hit points, not a sum of base_hp and add_hp. None and unknown ids give 0.
std::int64_t PropertyEntity::GetProperty(PropertyType propertyType) const {
    switch (propertyType) {
        case PropertyType::base_intelligence:
            return m_BaseIntelligence;
        case PropertyType::add_intelligence:
            return m_add_intelligence;
        case PropertyType::intelligence:
            return GetIntelligence();
        case PropertyType::base_agile:
            return m_BaseAgile;
        case PropertyType::add_agile:
            return m_add_agile;
        case PropertyType::agile:
            return GetAgile();
        case PropertyType::base_strength:
            return m_BaseStrength;
        case PropertyType::add_strength:
            return m_add_strength;
        case PropertyType::strength:
            return GetStrength();
        case PropertyType::base_spell_resistance:
            return m_BaseSpellResistance;
        case PropertyType::add_spell_resistance:
            return m_add_spell_resistance;
        case PropertyType::spell_resistance:
            return GetSpellResistance();
        case PropertyType::base_armor:
            return m_BaseArmor;
        case PropertyType::add_armor:
            return m_add_armor;
        case PropertyType::armor:
            return GetArmor();
        case PropertyType::base_hp:
            return m_BaseHp;
        case PropertyType::add_hp:
            return m_add_hp;
        case PropertyType::hp:
            return GetHP();
        case PropertyType::maxHp:
            return GetMaxHP();
        case PropertyType::baoji:
            return GetBaoJi();
        case PropertyType::baojilv:
            return GetBaoJiLv();
        case PropertyType::None:
            break;
    }
    return 0;
}

// Lets only the base ids through; an increase or a total gives 0 even though GetProperty knows it.
std::int64_t PropertyEntity::GetPropertyBase(PropertyType propertyType) const {
    switch (propertyType) {
        case PropertyType::base_intelligence:
        case PropertyType::base_agile:
        case PropertyType::base_strength:
        case PropertyType::base_spell_resistance:
        case PropertyType::base_armor:
        case PropertyType::base_hp:
            return GetProperty(propertyType);
        default:
            return 0;
    }
}

void PropertyEntity::AddExtraMaxHP(std::int64_t dt_hp) {
    TM_HOTFIX_SLOT(BattleDll::PropertyEntity, AddExtraMaxHP, this, dt_hp);
    if (dt_hp == 0)
        return;
    // Must precede the cap below, as a subclass's maximum may include this value. An extra of 200
    // changed by -300 ends at 0. A larger maximum leaves current HP as it is.
    m_ExtraMaxHP = std::max<std::int64_t>(0, m_ExtraMaxHP + dt_hp);
    if (GetHP() > GetMaxHP())
        SetHpRuntime(GetMaxHP());
    m_ActorEvent.OnActorHPChanged.Raise();
    OnHpChanged();
}

void PropertyEntity::SetExtraAtk(std::int64_t dt_atk) {
    // The argument is a change, not the new value: 50 with -80 ends at 0. _SetExtraAtk is the one
    // that overwrites.
    if (dt_atk != 0)
        m_ExtraAtk = std::max<std::int64_t>(0, m_ExtraAtk + dt_atk);
}

// Reached only when a subclass has no override; it logs an error and leaves the fields as they
// were.
void PropertyEntity::InitProperties(std::int64_t cfgId) {
    (void)cfgId;
    Engine::Debug::LogError("没有实现属性，如果确认不需要，请在子类里面实现空函数");
}

// The target is a raw pointer that is dereferenced here, so this has to run while a destroyed
// entity's object still exists.
void PropertyEntity::CheckTarget() {
    if (m_Target != nullptr && (m_Target->IsDestroy() || m_Target->IsDead()))
        m_Target = nullptr;
}

void PropertyEntity::CheckAttackMe() {
    if (m_AttackMe != nullptr && (m_AttackMe->IsDestroy() || m_AttackMe->IsDead()))
        m_AttackMe = nullptr;
}

// The time is stored even when it is 0 or less, so on a countdown already armed such a value ends
// it at the next Update.
void PropertyEntity::SetWillDeadTime(std::int32_t time) {
    m_WillDeadTime = time;
    if (time >= 1)
        m_bWillDead = true;
}

void PropertyEntity::OnWillDead() {
    TM_HOTFIX_SLOT(BattleDll::PropertyEntity, OnWillDead, this);
    // SetHpRuntime sends no notice, so the bar is set by hand below.
    SetHpRuntime(0);
    if (IRenderObject* render = GetRender())
        render->SetHpValue(0, GetMaxHP());
    BattleUiLink::Events().RemoveMiniMap.Raise(this);
    StateManager* states = GetStateManager();
    if (states == nullptr)
        return;
    // This method can run on many ticks, and the check keeps Dead from being entered again. Having
    // no current state counts as not dead.
    const StateBase* current = states->GetCurrentState();
    if (current == nullptr || current->GetStateType() != em_EntityState_Dead)
        states->ChangeState(em_EntityState_Dead);
}

void PropertyEntity::UpdateAI() {
    TM_HOTFIX_SLOT(BattleDll::PropertyEntity, UpdateAI, this);
    // While enabled, the recovery below is skipped even if no behaviour is installed.
    if (m_EnableAI) {
        // The tick holds its behaviour: one replaced while it runs is freed only once it has returned.
        if (GetAI() != nullptr) {
            const std::shared_ptr<AIBase> running = m_AI;
            running->Update();
        }
        return;
    }
    if (!m_AutoRecoveryAI)
        return;
    StateManager* states = GetStateManager();
    if (states == nullptr || states->GetCurrentStateType() != em_EntityState_Idle)
        return;
    const std::int32_t idleStart = IdleStartTime(*states);
    // The pause must be exceeded, not just reached: with 2000 and an idle start at 5000, the AI is
    // still off at 7000. The behaviour itself first runs on the next call.
    if (IBattle::RunningBattleTime() - idleStart > m_PauseAIDuringTime)
        SetEnableAI(true);
}

void PropertyEntity::ChangeHP(std::int64_t hp) {
    TM_HOTFIX_SLOT(BattleDll::PropertyEntity, ChangeHP, this, hp);
    // The inner max keeps the upper bound from falling below 0, which std::clamp requires. With a
    // maximum of 1000, 1200 is stored as 1000 and -50 as 0.
    SetHpRuntime(std::clamp<std::int64_t>(hp, 0, std::max<std::int64_t>(0, GetMaxHP())));
    m_ActorEvent.OnActorHPChanged.Raise();
    OnHpChanged();
}

// Takes only the base ids and ignores others. Setting base_hp does not touch current HP; InitLevel
// or ChangeHP does that.
void PropertyEntity::SetBaseProperty(PropertyType baseType, std::int64_t base, std::int64_t add) {
    switch (baseType) {
        case PropertyType::base_intelligence:
            m_BaseIntelligence = base, m_add_intelligence = add;
            break;
        case PropertyType::base_agile:
            m_BaseAgile = base, m_add_agile = add;
            break;
        case PropertyType::base_strength:
            m_BaseStrength = base, m_add_strength = add;
            break;
        case PropertyType::base_spell_resistance:
            m_BaseSpellResistance = base, m_add_spell_resistance = add;
            break;
        case PropertyType::base_armor:
            m_BaseArmor = base, m_add_armor = add;
            break;
        case PropertyType::base_hp:
            m_BaseHp = base, m_add_hp = add;
            break;
        default:
            break;
    }
}

}  // namespace BattleDll
