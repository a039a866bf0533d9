// Handlers that steer a unit: move, stop, the two skill casts, AI and target.
#include "battle/host/InputEventProcess.h"
#include "battle/units/BattleUiLink.h"
#include "battle/units/MoveableCreature.h"
#include "battle/units/SkillManager.h"
#include "space/entity/IBattle.h"
#include "space/tool/BattleTool.h"

namespace BattleDll {

namespace {

constexpr const char* kInSkillTip = "is_inskill_tips";

bool IsValid(const Entity* entity) {
    return BattleTool::IsEntityValide(entity, 0);
}

// Breaks the running skill when it may be broken; false when one runs that may not. The tip goes only to
// the player whose unit it is: every client applies the command, but only that player asked.
bool BreakRunningSkill(MoveableCreature& actor, bool tipWhenBusy) {
    // An actor without a skill manager counts as having nothing to break, so the caller may go on.
    SkillManager* skills = actor.GetSkillManager();
    Skill* current = skills != nullptr ? skills->GetCurrentSkill() : nullptr;
    if (current == nullptr)
        return true;
    if (!current->IsSkillCanBreakStatus()) {
        if (tipWhenBusy && BattleUiLink::IsUIUnit(actor.GetId()))
            BattleUiLink::Events().OnShowTipLanId.Raise(kInSkillTip);
        return false;
    }
    skills->BreakSkill();
    return true;
}

// A skill is ready when IsCooldown returns true; read it here as "cooldown is over". A missing
// manager or an empty slot gives null, the same as a skill that is not ready.
Skill* ReadySkill(const MoveableCreature& actor, int32_t slot) {
    const SkillManager* skills = actor.GetSkillManager();
    Skill* skill = skills != nullptr ? skills->GetSkillBySlot(slot) : nullptr;
    return skill != nullptr && skill->IsCooldown() ? skill : nullptr;
}

// Works on a copy because Normal2D changes its vector in place; the caller's value stays as it
// was.
VInt3 PlanarDirection(VInt3 vector) {
    vector.Normal2D();
    return vector;
}

}  // namespace

// A player's move outranks the AI: it is switched off, its target dropped and its wait extended,
// so that it does not pull the unit back. A skill that may not be broken refuses the move before
// any of this changes.
void InputEventProcess::Handle_Move(int32_t entId, int32_t x, int32_t z) {
    MoveableCreature* actor = FindActor(entId);
    if (actor == nullptr || actor->IsBeingControlled() || actor->IsDead())
        return;
    if (!BreakRunningSkill(*actor, true))
        return;
    actor->SetEnableAI(false);
    actor->SetDefender(nullptr);
    // Counted from the current battle time: a move at 12000 makes the AI wait until 42000.
    actor->SetWaitAITime(m_Battle->GetBattleTime() + kMoveWaitAITime);
    actor->Move(x, z);
}

// Unlike Handle_Move, this does not ask BreakRunningSkill and leaves the defender and the AI wait
// as they are.
void InputEventProcess::Handle_StopMove(int32_t entId) {
    MoveableCreature* actor = FindActor(entId);
    if (actor == nullptr || actor->IsBeingControlled() || actor->IsDead())
        return;
    actor->SetEnableAI(false);
    actor->GetStateManager()->ChangeState(em_EntityState_Idle);
    actor->Stop();
}

void InputEventProcess::Handle_UseKeySkill(int32_t entId, uint8_t slot, int32_t targetId) {
    MoveableCreature* actor = FindActor(entId);
    if (!IsValid(actor))
        return;
    Skill* skill = ReadySkill(*actor, slot);
    if (skill == nullptr || actor->IsBeingControlled())
        return;
    // Comes after the readiness test, so a press on a skill that is not ready does not interrupt
    // the running one. This path gives no busy tip; the joystick path does.
    if (!BreakRunningSkill(*actor, false))
        return;
    actor->SetEnableAI(false);
    const int32_t reach = actor->GetSkillCastDist(skill);
    Entity* target = FindCreature(targetId);
    if (IsValid(target)) {
        const int32_t distance = VInt3::Distance2D(target->GetPosition(), actor->GetPosition()).i;
        const VInt3 toward = PlanarDirection(target->GetPosition() - actor->GetPosition());
        // The limit is included: with a reach of 6000, a target at 6000 is attacked directly, and
        // one at 6001 only sets the direction of the cast.
        if (reach >= distance) {
            actor->Attack(slot, toward, target->GetPosition(), targetId);
        } else {
            actor->AttackDir(slot, toward);
        }
    } else {
        // Without a valid target the skill goes where the actor is facing.
        actor->AttackDir(slot, actor->GetForward());
    }
    // The cast is handed to the actor before the Attack state is entered; keep this order.
    actor->GetStateManager()->ChangeState(em_EntityState_Attack);
}

void InputEventProcess::Handle_UseJoystickSkill(int32_t entId, uint8_t slot, int32_t f_p_x, int32_t f_p_z) {
    MoveableCreature* actor = FindActor(entId);
    if (!IsValid(actor) || actor->IsBeingControlled())
        return;
    Skill* skill = ReadySkill(*actor, slot);
    if (skill == nullptr)
        return;
    if (!BreakRunningSkill(*actor, true))
        return;
    actor->SetEnableAI(false);
    const auto row = skill->GetSkillBean();
    const VInt3 aim(f_p_x, 0, f_p_z);
    // The stick values mean two things. For this operation type they are a map position, so an
    // actor at x 1000 aiming at x 4000 on the same z casts along +x from the difference. For the
    // others they are themselves the direction, the actor's position plays no part, and the actor
    // also turns that way.
    if (row != nullptr && row->t_skill_op_type == 3) {
        actor->Attack(slot, PlanarDirection(aim - actor->GetPosition()), aim, kNoTargetId);
    } else {
        const VInt3 direction = PlanarDirection(aim);
        actor->SetForward(direction);
        actor->AttackDir(slot, direction);
    }
    actor->GetStateManager()->ChangeState(em_EntityState_Attack);
}

// Not bound to the actor's condition: a dead or controlled unit gets the new setting too.
void InputEventProcess::Handle_SetEnableAI(int32_t entId, bool enable) {
    if (MoveableCreature* actor = FindActor(entId))
        actor->SetEnableAI(enable);
}

// Both units are looked up before anything changes. The target goes through FindActor, so a
// building cannot be chosen with this command.
void InputEventProcess::Handle_SetTarget(int32_t entId, int32_t target) {
    MoveableCreature* defender = FindActor(target);
    if (defender == nullptr)
        return;
    MoveableCreature* actor = FindActor(entId);
    if (actor == nullptr)
        return;
    actor->SetDefender(defender);
    actor->SetForward(PlanarDirection(defender->GetPosition() - actor->GetPosition()));
    actor->GetStateManager()->ChangeState(em_EntityState_Attack);
}

void InputEventProcess::OnUseSkillDir(int32_t /*slot*/, MoveableCreature* actor, const VInt3& /*dir*/) {
    if (actor != nullptr)
        actor->GetStateManager()->ChangeState(em_EntityState_Attack);
}

}  // namespace BattleDll
