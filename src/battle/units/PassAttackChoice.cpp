/*
 * Picks and starts an attack in one pass: measure the distance, collect the ready skills, keep
 * those that reach, then cast one. Whenever the defender is too far for the step at hand, control
 * goes to the unit's MoveActor2Enemy and the result is false.
 */
#include "battle/units/PassAttackChoice.h"

#include "battle/units/MoveableCreature.h"
#include "battle/units/SkillManager.h"
#include "fixmath/ZRandom.h"

namespace BattleDll {

// The two lists must be different objects, since one is read while the other grows.
bool ChoosePassAttack(MoveableCreature& unit, Entity* defender, std::vector<Skill*>& ready,
                      std::vector<Skill*>& inRange) {
    if (defender == nullptr)
        return false;
    const VInt3 own = unit.GetPosition();
    const VInt3 target = defender->GetPosition();
    const std::int32_t d = VInt3::Distance2D(own, target).i;
    if (d >= unit.GetWarningDist()) {
        unit.MoveActor2Enemy(&unit, defender);
        return false;
    }
    ready.clear();
    if (const SkillManager* skills = unit.GetSkillManager()) {
        for (std::int32_t slot = 0; slot < skills->GetSkillCount(); ++slot) {
            Skill* skill = skills->GetSkillBySlot(slot);
            // A true IsCooldown counts as ready here.
            if (skill != nullptr && skill->IsCooldown())
                ready.push_back(skill);
        }
    }
    StateManager* states = unit.GetStateManager();
    if (ready.empty()) {
        if (unit.GetSkillCastDist(unit.GetNormalSkill()) < d) {
            unit.MoveActor2Enemy(&unit, defender);
        } else if (states->GetCurrentStateType() == em_EntityState_Move) {
            unit.Stop();
            states->ChangeState(em_EntityState_Idle);
        }
        return false;
    }
    inRange.clear();
    for (Skill* skill : ready)
        if (unit.GetSkillCastDist(skill) >= d)
            inRange.push_back(skill);
    Skill* chosen = nullptr;
    // A single candidate uses no random draw; three candidates ask for an index from 0 to 2.
    if (inRange.size() == 1) {
        chosen = inRange.front();
    } else if (inRange.size() > 1) {
        const auto last = static_cast<std::int32_t>(inRange.size()) - 1;
        chosen = inRange[static_cast<std::size_t>(ZRandom::Random(0, last))];
    }
    if (chosen == nullptr) {
        unit.MoveActor2Enemy(&unit, defender);
        return false;
    }
    unit.SetDefender(defender);
    // Points from the unit to the defender, using the positions the range check used.
    VInt3 direction = target - own;
    direction.Normal2D();
    unit.Attack(chosen, direction, target, defender);
    states->ChangeState(em_EntityState_Attack);
    return true;
}

}  // namespace BattleDll
