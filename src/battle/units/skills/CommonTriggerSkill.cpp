/*
 * Drives a cast without a keep phase: Update starts the action, waits for the cast point, calls
 * CastSkill once and waits out the back swing. CastSkill deals no hurt itself; it takes a pooled
 * trigger, registers it and writes the skill's hurt into the trigger's own record. LoadTrigger
 * serves both preloading and the real cast.
 */
#include "battle/units/skills/CommonTriggerSkill.h"

#include "battle/units/PlayableEffectObj.h"
#include "battle/units/effects/PlayableEffectObjPool.h"
#include "platform/core/Debug.h"
#include "space/entity/IBattle.h"
#include "space/registry/ObjectManager.h"

namespace BattleDll {

namespace {
constexpr std::int32_t kEffectResourceType = 5;
}  // namespace

TriggerObj* CommonTriggerSkill::LoadTrigger(bool show) {
    if (!m_SkillBean || m_SkillBean->t_attacker_eff == 0)
        return nullptr;
    auto& pool = EffectObjPools::Triggers();
    // Pooled under the skill id, and the same key must be used when giving it back below.
    TriggerObj* trigger = pool.GetEffect(emEffType::em_EntityType_TriggerObj, m_SkillBean->t_id, m_SkillBean,
                                         kEffectResourceType);
    if (trigger == nullptr)
        return nullptr;
    trigger->SetVisiable(show);
    // A preloaded trigger is already back in the pool when it is returned, so the caller must not
    // keep it.
    if (!show)
        pool.PoolEffect(m_SkillBean->t_id, trigger);
    return trigger;
}

PlayableEffectObj* CommonTriggerSkill::LoadEffect(bool show) {
    return LoadTrigger(show);
}

void CommonTriggerSkill::OnEnter() {
    Skill::OnEnter();
    m_Values.m_CastStatus = SkillCastStatus::warm_up;
}

void CommonTriggerSkill::Update(std::int32_t dt) {
    (void)dt;
    const std::int32_t elapsed = GetSkillUsedTime();
    switch (m_Values.m_CastStatus) {
        case SkillCastStatus::warm_up:
            if (BeginAction())
                m_Values.m_CastStatus = SkillCastStatus::warming_up;
            break;
        case SkillCastStatus::warming_up:
            ReachCastPoint(elapsed);
            break;
        case SkillCastStatus::cast_point:
            CastSkill();
            m_Values.m_CastStatus = SkillCastStatus::cast_back;
            break;
        case SkillCastStatus::cast_back:
            EndBackSwing(elapsed);
            break;
        default:
            break;
    }
}

void CommonTriggerSkill::CastSkill() {
    ObjectManager* registry = IBattle::RunningRegistry();
    // Without a registry no trigger is taken, since nothing could give it an id or hold it.
    TriggerObj* trigger = registry ? LoadTrigger(true) : nullptr;
    if (trigger == nullptr) {
        Engine::Debug::LogError("Trigger skill eff not find, skill id：" + std::to_string(GetSkillCfgId()));
        return;
    }
    trigger->SetId(registry->AssignClientId());
    trigger->SetAutoDel(PlayableEffectDelType::Pool);
    trigger->SetPlay(true);
    trigger->SetVisiable(true);
    registry->AddEffObject(trigger);
    trigger->SetPosition(m_Values.m_SkillPos);
    trigger->SetForward(m_Values.m_SkillDir);
    HurtInfo& info = *trigger->GetHurtInfo();
    FillHurtInfo(info);
    // FillHurtInfo leaves these two fields alone, and a pooled trigger's record may hold values
    // from an earlier use.
    info.m_NeedTarget = 0;
    info.m_Group = m_Values.m_AttackerGroup;
}

}  // namespace BattleDll
