/*
 * Implements the general states of units and the variants for the pass mode, plus the factories
 * that create them. A state's Start sets animation and start time, its Update moves the unit or
 * waits for a time, and its End undoes what is visible. Most exits go through ChangeOwnerState,
 * whose change runs End before the next Start. State objects are reused each time a unit enters
 * them, so whatever must not carry over is reset in Start or End. All timers read the running
 * battle's clock.
 */
#include "battle/units/States.h"

#include <algorithm>

#include "app/hotfix/HotFixSlot.h"
#include "battle/units/BattleUiLink.h"
#include "battle/units/PropertyEntity.h"
#include "config/tables/SkillTables.h"
#include "fixmath/Saturating.h"
#include "space/entity/EntityTypes.h"
#include "space/entity/IBattle.h"
#include "space/move/VMoveAgent.h"
#include "space/registry/ObjectManager.h"
#include "space/tool/BattleTool.h"

namespace BattleDll {

namespace {
constexpr std::int32_t kNormalSpeed = 1000;      // animation speed in thousandths
constexpr std::int32_t kMoveTypeNormal = 1;      // the render object walks by itself
constexpr std::int32_t kTrapEffect = 22;         // dizzy and trap effect row
constexpr std::int32_t kTransportEffect = 18;    // transport effect row
constexpr std::int32_t kTransportDelay = 3000;   // ms before the teleport
constexpr std::int32_t kArrivedDistance = 1000;  // MovePos stops inside this distance
constexpr std::int32_t kEnemyGroup = 1;          // the campaign's enemy side

std::int32_t Now() {
    return IBattle::RunningBattleTime();
}

IRenderObject* RenderOf(const PropertyEntity* owner) {
    return owner ? owner->GetRender() : nullptr;
}

void PlayAnimation(const PropertyEntity* owner, std::string_view name) {
    if (IRenderObject* render = RenderOf(owner))
        render->PlayAnimation(name);
}

void SetAnimationSpeed(const PropertyEntity* owner, std::int32_t speed) {
    if (IRenderObject* render = RenderOf(owner))
        render->SetAnimationSpeed(speed);
}

// "run" when the move speed is at least 1.5 times the design speed, else "walk".
void PlayRunOrWalk(const PropertyEntity* owner) {
    const std::int64_t speed = owner->GetMoveSpeed();
    const std::int64_t design = owner->GetConfigMoveSpeed();
    // Compared in whole numbers: at a design speed of 1000, 1500 gives 3000 >= 3000 and runs,
    // while 1499 gives 2998 and walks. Without a design speed any movement is a run.
    const bool run = design > 0 ? 2 * speed >= 3 * design : speed > 0;
    PlayAnimation(owner, run ? "run" : "walk");
}

void SetMoveType(const PropertyEntity* owner) {
    if (IRenderObject* render = RenderOf(owner))
        render->SetMoveType(kMoveTypeNormal);
}

// Takes position control back from the render object, which State_Move hands over while the unit
// walks.
void StopRenderWalk(const PropertyEntity* owner) {
    if (IRenderObject* render = RenderOf(owner)) {
        render->SetMoveSpeed(0);
        render->SetRenderSelfPosition(false);
    }
}

// Millimetres walked in one tick, truncated toward zero.
std::int32_t StepOf(const PropertyEntity* owner, std::int32_t dt) {
    // The product is taken in 64 bits so that it cannot overflow: 33 ms at speed 3500 is 115500 /
    // 1000, a step of 115.
    return static_cast<std::int32_t>(static_cast<std::int64_t>(dt) * owner->GetMoveSpeed() / 1000);
}

void ChangeOwnerState(PropertyEntity* owner, emEntityState state) {
    if (StateManager* states = owner->GetStateManager())
        states->ChangeState(state);
}
}  // namespace

std::unique_ptr<StateBase> NewGeneralState(emEntityState state) {
    switch (state) {
        case em_EntityState_Idle:
            return std::make_unique<State_Idle>();
        case em_EntityState_Move:
            return std::make_unique<State_Move>();
        case em_EntityState_Attack:
            return std::make_unique<State_Attack>();
        case em_EntityState_Dead:
            return std::make_unique<State_Dead>();
        case em_EntityState_InTrap:
            return std::make_unique<State_InTrap>();
        case em_EntityState_MovePos:
            return std::make_unique<State_MovePos>();
        case em_EntityState_WaypointMove:
            return std::make_unique<State_WaypointMove>();
        case em_EntityState_Transport:
            return std::make_unique<State_Transport>();
        case em_EntityState_Born:
            return std::make_unique<State_Born>();
        // These two have no general object; the null result is ignored by AddState.
        case em_EntityState_SeatWell:
        case em_EntityState_MoveBorn:
            break;
    }
    return nullptr;
}

std::unique_ptr<StateBase> NewPassState(emEntityState state) {
    switch (state) {
        case em_EntityState_Idle:
            return std::make_unique<State_PassIdle>();
        case em_EntityState_Attack:
            return std::make_unique<State_PassAttack>();
        case em_EntityState_Dead:
            return std::make_unique<State_PassDead>();
        case em_EntityState_InTrap:
            return std::make_unique<State_PassInTrap>();
        case em_EntityState_MoveBorn:
            return std::make_unique<State_PassMoveBorn>();
        default:
            return nullptr;
    }
}

// Sets up a whole machine in one call. A type found in both lists ends up with its general state,
// because the later AddState replaces the map entry.
void RegisterPassStates(PropertyEntity& owner, std::span<const emEntityState> passStates,
                        std::span<const emEntityState> generalStates, emEntityState first) {
    StateManager* states = owner.GetStateManager();
    // AddState copies the owner into each state, so it has to be known first.
    states->SetOwner(&owner);
    for (emEntityState state : passStates) states->AddState(state, NewPassState(state));
    for (emEntityState state : generalStates) states->AddState(state, NewGeneralState(state));
    // Played here because a change to Idle on a new machine is refused as no change, and
    // State_Idle::Start would not run.
    PlayAnimation(&owner, "idle");
    states->ChangeState(first);
}

std::int32_t IdleStartTime(const StateManager& states) {
    // Gives 0 when no Idle state is registered or the registered one is not a State_Idle.
    const auto* idle = dynamic_cast<const State_Idle*>(states.GetState(em_EntityState_Idle));
    return idle ? idle->m_StartIdleTime : 0;
}

void State_Idle::Start(emEntityState) {
    SetAnimationSpeed(m_Owner, kNormalSpeed);
    PlayAnimation(m_Owner, "idle");
    m_StartIdleTime = Now();
}

void State_Born::Start(emEntityState) {
    m_StartTime = Now();
}

void State_Born::Update(std::int32_t) {
    if (Now() - m_StartTime >= m_BornTime)
        ChangeOwnerState(m_Owner, em_EntityState_Idle);
}

void State_Dead::Start(emEntityState) {
    PlayAnimation(m_Owner, "dead");
    if (IRenderObject* render = RenderOf(m_Owner))
        render->SetShowHud(false);
    m_AniLength = BattleTool::ConvertFrame2MS(60, 1000, 30);
    m_AniStartTime = Now();
    // The death steps run on entry here, whereas State_PassDead holds them back until the
    // animation has ended.
    m_Owner->OnDead();
    m_Owner->LeaveGrid();
    m_DeadState = 0;
}

void State_Dead::Update(std::int32_t) {
    PropertyEntity* owner = m_Owner;
    // m_DeadState lets this happen once per death: a unit that can revive is hidden and kept, any
    // other is removed from the registry.
    if (m_DeadState == 0 && Now() - m_AniStartTime >= m_AniLength) {
        m_DeadState = 1;
        if (owner->CanAlive()) {
            owner->SetVisiable(false);
        } else if (ObjectManager* registry = IBattle::RunningRegistry()) {
            registry->RemovePropertyEntity(owner, true);
        }
    }
    // The removal above may have destroyed the unit, so that is tested first. This check does not
    // wait for the animation: a revive time already at 0 brings the unit back at once.
    if (!owner->IsDestroy() && owner->CanAlive() && owner->GetAliveTime() <= 0) {
        owner->Alive();
        owner->SetPosition(owner->GetBornPosition());
    }
}

void State_Dead::End(emEntityState) {
    PropertyEntity* owner = m_Owner;
    // Only a unit that can come back is shown again.
    if (owner == nullptr || owner->IsDestroy() || !owner->CanAlive())
        return;
    owner->SetVisiable(true);
    if (IRenderObject* render = RenderOf(owner))
        render->SetShowHud(true);
    // The camera returns to the local player's unit when it leaves death.
    if (BattleUiLink::IsUIUnit(owner->GetId()))
        BattleUiLink::FollowWithCamera(owner);
}

void State_InTrap::Start(emEntityState) {
    SetAnimationSpeed(m_Owner, kNormalSpeed);
}

// Starts or restarts the hit reaction. Its animation is skipped while a trap or dizziness holds
// the unit.
void State_InTrap::Damage() {
    m_DamageState = true;
    m_DamageTime = Saturate::Time32(Now(), m_Owner->GetDamageTime());
    if (!m_TrapState && !m_DizzyState)
        PlayAnimation(m_Owner, "damage");
}

void State_InTrap::Dizzy(std::int32_t dizzyTime) {
    const std::int32_t end = Saturate::Time32(Now(), dizzyTime);
    // A new dizziness can lengthen the running one but not shorten it: with an end at 5000, a new
    // end at 4000 changes nothing.
    if (!m_DizzyState || m_DizzyTime < end)
        m_DizzyTime = end;
    m_DizzyState = true;
    // One effect serves all overlapping dizziness, so it is attached only while no handle is held.
    if (m_DizzyEff == 0 && m_Owner->IsRenderLoaded())
        m_DizzyEff = m_Owner->GetRender()->AttachEffect(kTrapEffect, true);
}

void State_InTrap::Trap(std::int64_t skillId) {
    const auto row = t_skillBean::GetConfig(skillId);
    if (!row)
        return;
    const std::int32_t end = Saturate::Time32(Now(), row->t_trap_time);
    // Traps are timed per skill: the same skill again renews its end and keeps its effect, while
    // another skill adds its own entry, and the unit stays trapped until the last one ends.
    auto found = m_TrapTimes.find(skillId);
    if (found != m_TrapTimes.end()) {
        found->second = end;
    } else {
        m_TrapTimes.emplace(skillId, end);
        if (m_Owner->IsRenderLoaded())
            m_TrapEffs[skillId] = m_Owner->GetRender()->AttachEffect(kTrapEffect, false);
    }
    m_TrapState = true;
}

void State_InTrap::ReleaseDizzyEffect() {
    if (IRenderObject* render = RenderOf(m_Owner))
        render->ReleaseEffect(m_DizzyEff);
    // A zero handle lets the next Dizzy attach the effect again.
    m_DizzyEff = 0;
}

void State_InTrap::Update(std::int32_t) {
    const std::int32_t now = Now();
    if (now >= m_DamageTime)
        m_DamageState = false;
    if (m_TrapState) {
        // Expired traps are collected first, because erasing from m_TrapTimes inside this loop
        // would invalidate its iterator.
        for (const auto& [skillId, end] : m_TrapTimes)
            if (end <= now)
                m_TimeoutTrap.push_back(skillId);
        for (std::int64_t skillId : m_TimeoutTrap) {
            m_TrapTimes.erase(skillId);
            auto effect = m_TrapEffs.find(skillId);
            if (effect != m_TrapEffs.end()) {
                if (IRenderObject* render = RenderOf(m_Owner))
                    render->ReleaseEffect(effect->second);
                m_TrapEffs.erase(effect);
            }
        }
        m_TimeoutTrap.clear();
        if (m_TrapTimes.empty())
            m_TrapState = false;
    }
    if (now >= m_DizzyTime) {
        m_DizzyState = false;
        ReleaseDizzyEffect();
    }
    // Damage, dizziness and traps run side by side; the unit goes free only when all three are
    // over.
    if (!m_DamageState && !m_DizzyState && !m_TrapState)
        ChangeOwnerState(m_Owner, em_EntityState_Idle);
}

void State_InTrap::End(emEntityState) {
    // Start resets none of this, so anything left here would still hold the unit the next time it
    // is trapped.
    m_DamageTime = m_DizzyTime = m_TrapTime = 0;
    m_DamageState = m_DizzyState = m_TrapState = false;
    m_TimeoutTrap.clear();
    m_TrapTimes.clear();
    ReleaseDizzyEffect();
    IRenderObject* render = RenderOf(m_Owner);
    for (const auto& [skillId, handle] : m_TrapEffs)
        if (render)
            render->ReleaseEffect(handle);
    m_TrapEffs.clear();
}

void State_Move::SetForward(std::int32_t x, std::int32_t z) {
    // The height is dropped, so the walking direction is always level.
    VInt3 direction(x, 0, z);
    m_Forward = direction.Normal2D();
}

void State_Move::Start(emEntityState) {
    SetAnimationSpeed(m_Owner, kNormalSpeed);
    PlayRunOrWalk(m_Owner);
    if (IRenderObject* render = RenderOf(m_Owner))
        render->SetMoveSpeed(m_Owner->GetMoveSpeed());
    SetMoveType(m_Owner);
}

void State_Move::Update(std::int32_t dt) {
    TM_HOTFIX_SLOT(BattleDll::State_Move, Update, this, dt);
    // The direction is applied every tick, so a SetForward during the walk turns the unit without
    // a new state change.
    m_Owner->SetForward(m_Forward);
    m_CurForward = m_Forward;
    const std::int32_t speed = m_Owner->GetMoveSpeed();
    const VInt3 displacement = m_CurForward * VInt(StepOf(m_Owner, dt));
    if (m_Owner->CanMove()) {
        if (VMoveAgent* mover = m_Owner->GetMoveAgent()) {
            // Set before every move because State_MovePos uses the same agent with the
            // multiple-building check off.
            mover->SetCheckAttr(true);
            mover->SetCheckMultBuilding(true);
            mover->Move(displacement);
        }
        if (IRenderObject* render = RenderOf(m_Owner)) {
            render->SetMoveSpeed(speed);
            render->SetRenderSelfPosition(true);
        }
        return;
    }
    // When the change goes through, End has already stopped the unit; the two calls after it also
    // cover a refused change.
    ChangeOwnerState(m_Owner, em_EntityState_Idle);
    m_Owner->Stop();
    StopRenderWalk(m_Owner);
}

void State_Move::End(emEntityState) {
    PlayAnimation(m_Owner, "idle");
    m_Owner->Stop();
    StopRenderWalk(m_Owner);
}

void State_MovePos::Start(emEntityState) {
    SetAnimationSpeed(m_Owner, kNormalSpeed);
    PlayRunOrWalk(m_Owner);
    SetMoveType(m_Owner);
}

void State_MovePos::Update(std::int32_t dt) {
    const VInt3 position = m_Owner->GetPosition();
    const std::int32_t d = VInt3::Distance(position, m_DestionPosition).i;
    VMoveAgent* mover = m_Owner->GetMoveAgent();
    // Arrival is tested before any step, so a unit that starts within 1000 of the target goes
    // straight to Idle.
    if (d < kArrivedDistance) {
        if (mover)
            mover->Stop();
        ChangeOwnerState(m_Owner, em_EntityState_Idle);
        return;
    }
    const std::int32_t step = StepOf(m_Owner, dt);
    // Keeps the unit from overshooting: with 1200 left and a step of 1500 it walks 1200.
    const std::int32_t length = d < step ? d : step;
    VInt3 direction = m_DestionPosition - position;
    direction.Normal2D();
    m_Owner->SetForward(direction);
    const VInt3 displacement = direction * VInt(length);
    // A held unit still turns toward the target but stays in this state, so it walks on once it
    // can move.
    if (!m_Owner->CanMove()) {
        m_Owner->Stop();
        return;
    }
    if (mover) {
        mover->SetCheckAttr(true);
        mover->SetCheckMultBuilding(false);
        mover->Move(displacement);
    }
}

void State_MovePos::End(emEntityState) {
    PlayAnimation(m_Owner, "idle");
    m_Owner->Stop();
}

void State_WaypointMove::Start(emEntityState prevState) {
    // Entering from the same type keeps the running animation instead of starting it again.
    if (prevState == GetStateType())
        return;
    SetAnimationSpeed(m_Owner, kNormalSpeed);
    PlayRunOrWalk(m_Owner);
    SetMoveType(m_Owner);
}

void State_WaypointMove::End(emEntityState) {
    PlayAnimation(m_Owner, "idle");
    m_Owner->Stop();
}

void State_Transport::Start(emEntityState) {
    SetAnimationSpeed(m_Owner, kNormalSpeed);
    PlayAnimation(m_Owner, "idle");
    m_StartTransportTime = Now();
    if (IRenderObject* render = RenderOf(m_Owner))
        m_TransportEff = render->AttachEffect(kTransportEffect, false);
}

void State_Transport::Update(std::int32_t) {
    // The target is read only when the delay ends. Leaving the state earlier cancels the teleport,
    // since Update then no longer runs, and End puts the effect away.
    if (Now() - m_StartTransportTime >= kTransportDelay) {
        m_Owner->SetPosition(m_TransportPos);
        ChangeOwnerState(m_Owner, em_EntityState_Idle);
    }
}

void State_Transport::End(emEntityState) {
    if (IRenderObject* render = RenderOf(m_Owner))
        render->ReleaseEffect(m_TransportEff);
    m_TransportEff = 0;
}

void State_PassDead::Start(emEntityState) {
    // The same object serves every death of the unit, so the flags of the last one must be
    // cleared. m_bLeavesRegistry is not touched here.
    m_bWaitAutoAlive = false;
    m_bDeathDone = false;
    m_bLeftGrid = false;
    PlayAnimation(m_Owner, "dead");
    if (IRenderObject* render = RenderOf(m_Owner))
        render->SetShowHud(false);
    m_AniLength = BattleTool::ConvertFrame2MS(kAniFrames, 1000, BattleTool::AniFrameCountPerSec);
    m_AniStartTime = Now();
}

// The end of the animation is handled once per death: the unit's death steps (experience, drops, notices)
// must not repeat while it stays dead.
void State_PassDead::Update(std::int32_t) {
    PropertyEntity* owner = m_Owner;
    // Once the unit waits for its revival, nothing but the remaining time matters.
    if (m_bWaitAutoAlive) {
        if (owner->GetAliveTime() <= 0)
            owner->Alive();
        return;
    }
    if (m_bDeathDone || Now() - m_AniStartTime < m_AniLength)
        return;
    m_bDeathDone = true;
    owner->OnDead();
    // A building stops here: it stays visible, on the grid and in the registry, and does not wait
    // for a revival.
    if (owner->GetObjectType() == em_EntityType_Building)
        return;
    owner->LeaveGrid();
    m_bLeftGrid = true;
    // These units are removed even if they could revive, because this test comes before CanAlive.
    if (owner->GetGroup() == kEnemyGroup || m_bLeavesRegistry) {
        if (ObjectManager* registry = IBattle::RunningRegistry())
            registry->RemovePropertyEntity(owner, true);
        return;
    }
    owner->SetVisiable(false);
    // A unit that cannot revive stays hidden but registered, and later ticks return at
    // m_bDeathDone.
    if (owner->CanAlive()) {
        m_bWaitAutoAlive = true;
        m_AniStartTime = Now();
    }
}

void State_PassDead::End(emEntityState) {
    m_bWaitAutoAlive = false;
    PropertyEntity* owner = m_Owner;
    if (owner == nullptr || owner->IsDestroy())
        return;
    owner->SetVisiable(true);
    // Only a unit that really left the grid is put back, at its present position; one revived
    // before the animation ended, or a building, never left it.
    if (m_bLeftGrid) {
        m_bLeftGrid = false;
        owner->SetGrid(owner->GetPosition());
    }
}

void State_PassMoveBorn::Start(emEntityState) {
    SetAnimationSpeed(m_Owner, kNormalSpeed);
    PlayRunOrWalk(m_Owner);
    SetMoveType(m_Owner);
    m_LastAddHpTime = Now();
}

// Does no walking itself: it waits for the unit to come within 1000 of its birth point and heals
// it on the way.
void State_PassMoveBorn::Update(std::int32_t) {
    PropertyEntity* owner = m_Owner;
    if (VInt3::Distance(owner->GetBornPosition(), owner->GetPosition()).i <= kArrivedDistance) {
        owner->Stop();
        ChangeOwnerState(owner, em_EntityState_Idle);
        return;
    }
    const std::int32_t now = Now();
    if (now - m_LastAddHpTime < kHealInterval)
        return;
    // Set to the current time rather than advanced by one interval, so a long tick gives one heal,
    // not several.
    m_LastAddHpTime = now;
    const std::int64_t hp = owner->GetHP();
    // Adds a tenth of the present hit points, capped at the maximum: 500 of 520 becomes 520, not
    // 550. Whole-number division adds nothing below 10 hit points.
    owner->SetHpRuntime(std::min(hp + hp * 10 / 100, owner->GetMaxHP()));
    owner->GetEvent()->OnActorHPChanged.Raise();
    owner->OnHpChanged();
}

void State_PassMoveBorn::End(emEntityState) {
    PlayAnimation(m_Owner, "idle");
    m_Owner->Stop();
}

}  // namespace BattleDll
