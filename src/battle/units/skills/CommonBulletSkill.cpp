/*
 * Takes a bullet skill through its cast: entering starts the warm-up, the cast point fires one
 * bullet, and the back swing closes it. Bullets come from the shared pool, which preloading stocks
 * through the same LoadBullet that a shot uses. After the shot the bullet flies and hits by
 * itself, so everything it needs is copied into it at firing.
 */
#include "battle/units/skills/CommonBulletSkill.h"

#include "battle/units/Entity.h"
#include "battle/units/PlayableEffectObj.h"
#include "battle/units/effects/PlayableEffectObjPool.h"
#include "platform/core/Debug.h"
#include "space/entity/IBattle.h"
#include "space/registry/ObjectManager.h"

namespace BattleDll {

namespace {
constexpr std::int32_t kBulletResourceType = 6;
constexpr std::int32_t kTakeAtOnce = -10000;  // hide time of a preloaded bullet: reusable at once
}  // namespace

void CommonBulletSkill::InitTemplate(std::int32_t classId, std::int64_t templateId) {
    Skill::InitTemplate(classId, templateId);
    if (m_SkillBean)
        m_BulletBean = t_bullet::GetConfig(m_SkillBean->t_bullet_id);
}

// Gives null when the row is missing or names no effect bundle. With show false the bullet is
// parked again at once, and the returned pointer is to a parked object.
BulletObj* CommonBulletSkill::LoadBullet(bool show) {
    if (!m_BulletBean || m_BulletBean->t_effect_abname.empty())
        return nullptr;
    auto& pool = EffectObjPools::Bullets();
    BulletObj* bullet = pool.GetEffect(emEffType::em_EntityType_Bullet, m_BulletBean->t_id, m_BulletBean,
                                       kBulletResourceType);
    if (bullet == nullptr)
        return nullptr;
    bullet->SetVisiable(show);
    if (!show) {
        pool.PoolEffect(m_BulletBean->t_id, bullet);
        // Must follow PoolEffect, which writes the current time. At battle time 0 the rest is 0 -
        // (-10000) = 10000, above the pool's 3000, so the first shot can use it.
        bullet->SetHideTime(kTakeAtOnce);
    }
    return bullet;
}

PlayableEffectObj* CommonBulletSkill::LoadEffect(bool show) {
    return LoadBullet(show);
}

void CommonBulletSkill::OnEnter() {
    Skill::OnEnter();
    m_HasAction = BeginAction();
    // Without an action the status stays as Skill::OnEnter left it.
    if (m_HasAction)
        m_Values.m_CastStatus = SkillCastStatus::warm_up;
}

void CommonBulletSkill::Update(std::int32_t dt) {
    (void)dt;
    const std::int32_t elapsed = GetSkillUsedTime();
    switch (m_Values.m_CastStatus) {
        case SkillCastStatus::warm_up:
            ReachCastPoint(elapsed);
            break;
        case SkillCastStatus::cast_point:
            ShootBullet();
            // Set even if ShootBullet only logged an error, so a failed shot is not tried again on
            // each update.
            m_Values.m_CastStatus = SkillCastStatus::cast_back;
            break;
        case SkillCastStatus::cast_back:
            EndBackSwing(elapsed);
            break;
        default:
            break;
    }
}

void CommonBulletSkill::ShootBullet() {
    if (m_Attacker == nullptr) {
        Engine::Debug::LogError("attacker not find");
        return;
    }
    if (!m_BulletBean) {
        Engine::Debug::LogError("bullet row missing, skill id: " + std::to_string(GetSkillCfgId()));
        return;
    }
    const bool homing = m_SkillBean->t_need_target != 0;
    if (homing && m_Defender == nullptr) {
        Engine::Debug::LogError("bullet skill without target, skill id: " + std::to_string(GetSkillCfgId()));
        return;
    }
    ObjectManager* registry = IBattle::RunningRegistry();
    // The registry is checked first so that no bullet leaves the pool without one to give it an id
    // and list it.
    BulletObj* bullet = registry ? LoadBullet(true) : nullptr;
    if (bullet == nullptr) {
        Engine::Debug::LogError("bullet not made, skill id: " + std::to_string(GetSkillCfgId()));
        return;
    }
    m_StartPos = m_Attacker->GetFirePoint();
    // A pooled bullet still has the id of its last flight, so each shot assigns a new one.
    bullet->SetId(registry->AssignClientId());
    bullet->SetAutoDel(PlayableEffectDelType::Pool);
    bullet->SetPlay(true);
    bullet->SetVisiable(true);
    bullet->SetPosition(m_StartPos);
    bullet->SetForward(m_Attacker->GetForward());
    bullet->SetAttacker(m_Values.m_AttackerId, m_Values.m_AttackerGroup);
    registry->AddEffObject(bullet);
    PlayAttackSound();
    bullet->SetHitSound(m_SkillBean->t_hitSound);
    HurtInfo& info = *bullet->GetHurtInfo();
    FillHurtInfo(info);
    // These fields are set after FillHurtInfo so that its values cannot replace them. m_NeedTarget
    // later decides between homing and straight flight.
    info.m_NeedTarget = m_SkillBean->t_need_target;
    info.m_Group = m_Values.m_AttackerGroup;
    info.isMain = false;
    info.skillCfg.reset();
    // Null clears the target a reused bullet may keep from an earlier shot.
    bullet->SetDefender(homing ? m_Defender : nullptr);
}

}  // namespace BattleDll
