#pragma once
/// The dash: carries its caster in a straight line over walkable cells, one position per logic tick, hitting
/// its target and optionally a circle around the caster, each entity at most once per dash. Unbreakable.
#include <cstdint>
#include <vector>

#include "battle/units/skills/HurtInfo.h"
#include "battle/units/skills/Skill.h"

namespace BattleDll {

class DashSkill : public Skill {
public:
    bool IsSkillCanBreakStatus() const override { return false; }
    void PreLoadEffect() override { LoadEffect(false); }
    PlayableEffectObj* LoadEffect(bool show) override;
    /// Sizes the dash's position and hit lists for its row, so that dashing in a fight never allocates.
    void OnSkillRegister(Entity* actor, std::int32_t slot) override;
    void OnEnter() override;
    void Update(std::int32_t dt) override;
    void OnCalHurt() override;
    /// Only its caster's death breaks a dash: the render object stops dashing where the caster stands.
    void Stop() override;
    /// One movement and hit pass.
    virtual void CastSkill(std::int32_t dt);
    virtual void ShowHitEff(Entity* defender) { ShowHitEffOn(defender); }

    /// The positions of a dash of `times` steps from startPos; a blocked first step stays twice in place.
    void InitDashPosition(const VInt3& startPos, const VInt3& dir, std::int32_t speed, std::int32_t times);
    const std::vector<VInt3>& GetDashPositions() const { return m_DashPositions; }
    std::int32_t GetDashTotalTime() const { return m_DashTotalTime; }

private:
    void StartDash();
    void EndCast();
    /// Hands the caster's model back to the simulation at a position and ends the cast effect.
    void ReleaseRender(const VInt3& at);
    /// Marks an entity hit in this dash; false when it was already.
    bool FirstHit(const Entity* entity);

    CastEffectRef m_EffObj;
    std::vector<std::int32_t> m_LastHurtEnemies;  // ids hit in this dash; kept short, reused
    std::vector<VInt3> m_DashPositions;
    std::int32_t m_MoveIndex = 0;
    std::int32_t m_MoveSpeed = 1000;
    std::int32_t m_DashStartTime = 0;
    std::int32_t m_DashTotalTime = 0;
    std::vector<Entity*> m_HitEnemies;
    HitTestData m_HitTestData;
    HurtInfo m_HurtInfo;
    HurtInfo m_AOEHurtInfo;
    bool m_ShortDashLogged = false;
};

}  // namespace BattleDll
