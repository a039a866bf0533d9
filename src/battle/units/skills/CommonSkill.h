#pragma once
/// The direct-hit skill: at its cast point it hits its target (after a dodge roll) and, by its row, an area;
/// a keep phase repeats the hit pass at an interval.
#include <vector>

#include "battle/units/skills/HurtInfo.h"
#include "battle/units/skills/Skill.h"

namespace BattleDll {

class CommonSkill : public Skill {
public:
    void PreLoadEffect() override { LoadEffect(false); }
    PlayableEffectObj* LoadEffect(bool show) override;
    /// Gives the area hit list its room, so that a fight's first crowded hit does not allocate.
    void OnSkillRegister(Entity* actor, std::int32_t slot) override;
    void OnEnter() override;
    void Update(std::int32_t dt) override;
    void OnCalHurt() override;
    /// One hit pass.
    virtual void CastSkill();
    virtual void ShowHitEff(Entity* defender) { ShowHitEffOn(defender); }

private:
    void StartCast();

    std::int32_t m_LastCastTime = 0;
    CastEffectRef m_EffObj;
    std::vector<Entity*> m_HitEnemies;
    HitTestData m_HitTestData;
    HurtInfo m_HurtInfo;
    HurtInfo m_AOEHurtInfo;
};

/// Fills an area from the skill row's shape and sizes; an unknown shape leaves centre and sizes unchanged.
void FillHitArea(HitTestData& data, const t_skillBean& row, const VInt3& skillPos, const VInt3& casterPos);

}  // namespace BattleDll
