#pragma once
/// The bullet skill: at its cast point it shoots a bullet along the caster's facing that resolves the hit.
#include "battle/units/skills/Skill.h"

namespace BattleDll {

class BulletObj;

class CommonBulletSkill : public Skill {
public:
    void InitTemplate(std::int32_t classId, std::int64_t templateId) override;
    void PreLoadEffect() override { LoadEffect(false); }
    PlayableEffectObj* LoadEffect(bool show) override;
    void OnSkillUnregister() override {}
    void OnEnter() override;
    void Update(std::int32_t dt) override;
    virtual const std::shared_ptr<const t_bullet>& GetBulletBean() const { return m_BulletBean; }
    /// Shoots; a missing caster, bullet row or target of a homing bullet is logged and nothing is shot.
    virtual void ShootBullet();

private:
    BulletObj* LoadBullet(bool show);

    VInt3 m_StartPos;
    std::shared_ptr<const t_bullet> m_BulletBean;
    bool m_HasAction = false;
};

}  // namespace BattleDll
