/*
 * Turns a cast request into a prepared skill that the caster's manager runs. The three entry
 * points differ in how they find the skill, the aim point and the defender, and then share Cast,
 * which prepares first and enters second. Finish is the way out: it releases the current skill and
 * returns the unit to Idle.
 */
#include "battle/units/SkillCasts.h"

#include <limits>

#include "battle/units/Entity.h"
#include "battle/units/SkillManager.h"
#include "battle/units/skills/Skill.h"
#include "space/entity/IBattle.h"
#include "space/registry/ObjectManager.h"

namespace BattleDll {

namespace {
// Marks a point as not set when it stands in x or z.
constexpr std::int32_t kNoPoint = std::numeric_limits<std::int32_t>::min();

// Aims a skill from the caster and hands it to the manager.
void Cast(Entity& caster, SkillManager& skills, SkillCasts::Origin origin, Skill* skill, const VInt3& dir,
          const VInt3& pos, Entity* defender, bool dirCast) {
    const VInt3 from = origin == SkillCasts::Origin::FirePoint ? caster.GetFirePoint() : caster.GetPosition();
    // Preparation has to come first, since EnterSkill runs the skill's OnEnter immediately.
    skill->Prepare(dir, pos, defender, from, &caster, dirCast);
    skills.EnterSkill(skill);
}

void TurnToward(Entity& caster, const VInt3& point) {
    VInt3 toPoint = point - caster.GetPosition();
    caster.SetForward(toPoint.Normal2D());
}
}  // namespace

void SkillCasts::BySlot(Entity& caster, SkillManager& skills, std::int32_t slot, const VInt3& forward,
                        const VInt3& position, std::int32_t targetId, Origin origin) {
    // One unset coordinate is enough to skip the turn. The turn precedes the slot lookup, so an
    // empty slot still turns the caster.
    if (position.x != kNoPoint && position.z != kNoPoint)
        TurnToward(caster, position);
    Skill* skill = skills.GetSkillBySlot(slot);
    if (skill == nullptr)
        return;
    ObjectManager* registry = IBattle::RunningRegistry();
    Entity* target = registry ? AsEntity(registry->GetCreatureById(targetId)) : nullptr;
    Cast(caster, skills, origin, skill, forward, position, target, false);
}

void SkillCasts::ByDirection(Entity& caster, SkillManager& skills, std::int32_t slot, const VInt3& forward,
                             Origin origin) {
    Skill* skill = skills.GetSkillBySlot(slot);
    if (skill == nullptr)
        return;
    const auto row = skill->GetSkillBean();
    // Without a skill row the distance is 0 and the aim point is the caster's own position.
    const VInt3 point = caster.GetPosition() + forward * VInt(row ? row->t_cast_dist : 0);
    Cast(caster, skills, origin, skill, forward, point, nullptr, true);
}

void SkillCasts::BySkill(Entity& caster, SkillManager& skills, Skill* skill, const VInt3& dir,
                         const VInt3& pos, Entity* defender, Origin origin) {
    if (skill == nullptr)
        return;
    // The point is used as given here; the kNoPoint test exists only in BySlot.
    TurnToward(caster, pos);
    Cast(caster, skills, origin, skill, dir, pos, defender, false);
}

void SkillCasts::Finish(Entity& caster, SkillManager& skills, AttackFinishReason reason) {
    if (reason == AttackFinishReason::Success)
        skills.LeaveSkill();
    else
        skills.BreakSkill();
    if (StateManager* states = caster.GetStateManager())
        states->ChangeState(em_EntityState_Idle);
}

}  // namespace BattleDll
