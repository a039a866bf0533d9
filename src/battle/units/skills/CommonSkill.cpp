/*
 * Runs a cast as a small state machine that Update moves forward by the battle time passed since
 * OnEnter. StartCast plays the action, the cast point triggers the first hit pass, a keep time
 * repeats it and the back swing closes the cast. A pass goes from CastSkill to OnCalHurt, which
 * fills one hit record for the chosen target and derives the area's record from it. OnEnter has to
 * run before Update, because it sets both the start time and the first status.
 */
#include "battle/units/skills/CommonSkill.h"

#include <algorithm>

#include "battle/units/Entity.h"
#include "battle/units/PlayableEffectObj.h"
#include "battle/units/skills/DamageCal.h"
#include "fixmath/ZRandom.h"
#include "platform/core/Debug.h"
#include "space/entity/IBattle.h"
#include "space/tool/BattleTool.h"

namespace BattleDll {

namespace {
constexpr std::int64_t kMaxDodgeAgile = 800;  // of 1000
}  // namespace

void FillHitArea(HitTestData& data, const t_skillBean& row, const VInt3& skillPos, const VInt3& casterPos) {
    switch (static_cast<HurtParamType>(row.t_hurt_param_type)) {
        case HurtParamType::SkillPosCircle:
            data.pos = skillPos;
            data.range = row.t_hurt_param0;
            break;
        case HurtParamType::CasterRect:
            data.pos = casterPos;
            data.chang = row.t_hurt_param0;
            data.kuan = row.t_hurt_param1;
            break;
        case HurtParamType::CasterCircle:
            data.pos = casterPos;
            data.range = row.t_hurt_param0;
            break;
        case HurtParamType::CasterAngle:
            data.pos = casterPos;
            data.range = row.t_hurt_param0;
            data.angle = row.t_hurt_param1;
            break;
    }
    // Stored even for a value outside the enum: IsHitEnemy then matches no shape and the area hits
    // nobody, whatever centre and sizes an earlier pass left.
    data.hitType = static_cast<HurtParamType>(row.t_hurt_param_type);
}

PlayableEffectObj* CommonSkill::LoadEffect(bool show) {
    return LoadCastEffect(show);
}

void CommonSkill::OnSkillRegister(Entity* actor, std::int32_t slot) {
    Skill::OnSkillRegister(actor, slot);
    m_HitEnemies.reserve(kHitListRoom);
}

void CommonSkill::OnEnter() {
    Skill::OnEnter();
    m_Values.m_CastStatus = SkillCastStatus::warm_up;
}

void CommonSkill::StartCast() {
    if (m_Attacker == nullptr) {
        Engine::Debug::LogError("技能没有指定施法者");
        return;
    }
    // On failure BeginAction has already set cast_over, so a plain return ends the cast.
    if (!BeginAction())
        return;
    if (IRenderObject* render = m_Attacker->GetRender())
        render->ShowWeaponEff(true);
    PlayAttackSound();
    m_EffObj = PlayCastEffect();
    m_Values.m_CastStatus = SkillCastStatus::warming_up;
}

void CommonSkill::Update(std::int32_t dt) {
    (void)dt;
    const std::int32_t elapsed = GetSkillUsedTime();
    switch (m_Values.m_CastStatus) {
        case SkillCastStatus::warm_up:
            StartCast();
            break;
        case SkillCastStatus::warming_up:
            ReachCastPoint(elapsed);
            break;
        case SkillCastStatus::cast_point:
            CastSkill();
            m_Values.m_CastStatus =
                m_SkillBean->t_keep_time > 0 ? SkillCastStatus::cast_keep : SkillCastStatus::cast_back;
            break;
        case SkillCastStatus::cast_keep:
            // Elapsed time counts from OnEnter, so the wind-up is part of the keep time: with a
            // keep time of 1000 and a cast point at 300, the repeats run for about 700 ms.
            if (elapsed > m_SkillBean->t_keep_time) {
                m_Values.m_CastStatus = SkillCastStatus::cast_back;
                FinishCastEffect(m_EffObj);
            } else if (IBattle::RunningBattleTime() - m_LastCastTime >= m_SkillBean->t_hurt_interval) {
                CastSkill();
            }
            break;
        case SkillCastStatus::cast_back:
            if (EndBackSwing(elapsed)) {
                if (m_Attacker != nullptr)
                    if (IRenderObject* render = m_Attacker->GetRender())
                        render->ShowWeaponEff(false);
                FinishCastEffect(m_EffObj);
            }
            break;
        default:
            break;
    }
}

void CommonSkill::CastSkill() {
    m_LastCastTime = IBattle::RunningBattleTime();
    OnCalHurt();
}

void CommonSkill::OnCalHurt() {
    FillHurtInfo(m_HurtInfo);
    m_HurtInfo.m_Group = m_Values.m_AttackerGroup;
    m_HurtInfo.skillCfg = m_SkillBean;
    if (BattleTool::IsEntityValide(m_Defender, 0)) {
        m_HurtInfo.isMain = true;
        bool dodged = false;
        // A hurt below 1 is a heal and is not dodged.
        if (m_HurtInfo.m_Hurt >= 1) {
            // The cap leaves high agility a chance to be hit: 950 counts as 800, so a roll of 801
            // or more lands.
            const std::int64_t agile = std::min(m_Defender->GetAgile(), kMaxDodgeAgile);
            dodged = agile >= ZRandom::Random(0, 1000);
        }
        // A dodge skips Strike, so the target gets neither buff nor hurt; the area part below
        // still runs.
        if (dodged) {
            if (IRenderObject* render = m_Defender->GetRender())
                render->ShowNumber(NumberKind::Miss, m_HurtInfo.m_Hurt, 1);
        } else {
            ShowHitEff(m_Defender);
            Strike(m_HurtInfo, m_Defender);
        }
    }
    if (m_SkillBean->t_aoe_hurt != 1)
        return;
    AreaShare(m_AOEHurtInfo, m_HurtInfo);
    m_AOEHurtInfo.isMain = false;
    m_HitTestData.group = m_Attacker ? m_Attacker->GetGroup() : m_Values.m_AttackerGroup;
    FillHitArea(m_HitTestData, *m_SkillBean, m_Values.m_SkillPos, m_Values.m_CasterPos);
    m_HitTestData.dir = m_Values.m_SkillDir;
    // HitEnemies appends, so the last pass's units must go first. It leaves out m_Defender, which
    // had its own strike or dodge above.
    m_HitEnemies.clear();
    DamageCal::HitEnemies(m_HitTestData, m_HitEnemies, m_Defender);
    for (Entity* entity : m_HitEnemies) {
        // Checked again because an earlier strike in this loop may have ended a unit found by the
        // search.
        if (!BattleTool::IsEntityValide(entity, 0))
            continue;
        Strike(m_AOEHurtInfo, entity);
    }
}

}  // namespace BattleDll
