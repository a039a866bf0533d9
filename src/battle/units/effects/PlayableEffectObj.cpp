/*
 * Runs timed effects and bullets from play to parking. A plain effect adds up its played time and,
 * once its duration is reached, is removed, pooled or hidden according to m_IsAutoDel. A bullet
 * replaces that timer with its own states: the first update starts the flight, and later ones test
 * for a hit and then move. Whether it hits or runs out of room or time, it ends in OnFinish, which
 * takes it off the registry and pools it. SetPlay has to come before the updates of each use,
 * because it resets the state left by the last one.
 */
#include "battle/units/PlayableEffectObj.h"

#include "battle/units/Entity.h"
#include "battle/units/buffs/BattleBuffTool.h"
#include "battle/units/effects/PlayableEffectObjPool.h"
#include "battle/units/skills/DamageCal.h"
#include "fixmath/VFactor.h"
#include "space/entity/BattleSound.h"
#include "space/entity/IBattle.h"
#include "space/entity/RenderObjectMaker.h"
#include "space/grid/GridEntity.h"
#include "space/grid/GridManager.h"
#include "space/registry/ObjectManager.h"
#include "space/tool/BattleTool.h"

namespace BattleDll {

namespace {
constexpr std::int32_t kBulletTurnRate = 7200;      // degrees per second: the look keeps up with every turn
constexpr std::int32_t kHomingHitDistance = 80;     // mm from the target's hit point
constexpr std::int32_t kStraightHitDistance = 200;  // mm from an enemy's hit point

std::int32_t Distance2D(const VInt3& a, const VInt3& b) {
    return VInt3::Distance2D(a, b).i;
}
}  // namespace

void PlayableEffectObj::Update(std::int32_t dt) {
    if (!m_IsPlay || m_IsFinish)
        return;
    m_PlayUsedTime += dt;
    // With a duration of 100 and ticks of 33 the sums are 33, 66, 99 and 132, so the fourth tick
    // finishes it. A duration of 0 finishes on the first tick.
    if (m_PlayUsedTime >= m_fDuringTime)
        FinishImp();
}

void PlayableEffectObj::SetVisiable(bool visiable) {
    m_Visiable = visiable;
    if (IRenderObject* render = GetRender())
        render->SetActive(visiable);
}

void PlayableEffectObj::SetPosition(const VInt3& position) {
    transform.position(position);
    if (IRenderObject* render = GetRender())
        render->SetPosition(position);
}

void PlayableEffectObj::SetForward(const VInt3& forward) {
    // A zero vector has no direction, so the last facing is kept.
    if (forward == VInt3::zero)
        return;
    transform.forward(forward);
    if (IRenderObject* render = GetRender())
        render->SetForward(forward.normalized());
}

// Unlike SetForward, hands the vector to the render object without normalizing it.
void PlayableEffectObj::SetRawForward(const VInt3& forward) {
    if (forward == VInt3::zero)
        return;
    transform.raw_forward(forward);
    if (IRenderObject* render = GetRender())
        render->SetForward(forward);
}

// Stopping also drops the time played so far but does not mark the effect finished, so no removal
// or pooling follows.
void PlayableEffectObj::SetPlay(bool play) {
    m_PlayUsedTime = 0;
    m_IsPlay = play;
    if (play)
        m_IsFinish = false;
}

void PlayableEffectObj::SetFinish() {
    if (!m_IsFinish)
        FinishImp();
}

// The flags are set first because the object is not touched again after the Del removal.
// RemoveEffObject gets true for Del, but false for Pool, where the pool goes on holding the
// object.
void PlayableEffectObj::FinishImp() {
    m_IsPlay = false;
    m_IsFinish = true;
    ObjectManager* registry = IBattle::RunningRegistry();
    switch (m_IsAutoDel) {
        case PlayableEffectDelType::Del:
            if (registry)
                registry->RemoveEffObject(this, true);
            break;
        case PlayableEffectDelType::Pool:
            if (registry)
                registry->RemoveEffObject(this, false);
            PoolObj();
            break;
        case PlayableEffectDelType::None:
            SetVisiable(false);
            break;
    }
}

void PlayableEffectObj::CreateRender(Engine::GameObject* obj, std::int32_t resType) {
    (void)obj;
    // Effect objects and bullets render with the effect kind (22); their own kind is an effect-object kind.
    SetResource(RenderObjectMaker::Create(resType, em_EntityType_Effect, GetId(), ResPath()));
}

void EffectObj::PoolObj() {
    EffectObjPools::Effects().PoolEffect(m_EffectBean ? m_EffectBean->t_id : 0, this);
    SetVisiable(false);
}

// A bullet from the pool is still in AfterFinish, where Update does nothing; Init lets it fly
// again.
void BulletObj::SetPlay(bool play) {
    PlayableEffectObj::SetPlay(play);
    m_BulletState = BulletState::Init;
}

void BulletObj::PoolObj() {
    EffectObjPools::Bullets().PoolEffect(m_BulletBean ? m_BulletBean->t_id : 0, this);
    SetVisiable(false);
}

// The id is kept beside the pointer so that FlyHoming can check both on each tick. The hit point
// is stored as the place to fly to if the target is lost; a null defender leaves the stored point
// unchanged.
void BulletObj::SetDefender(Entity* defender) {
    m_Defender = defender;
    m_DefenderId = defender ? defender->GetId() : 0;
    if (defender)
        m_LastDefenderPos = defender->GetHitPoint();
}

void BulletObj::Update(std::int32_t dt) {
    switch (m_BulletState) {
        case BulletState::Init:
            m_BulletState = BulletState::Fly;
            OnStartFly();
            break;
        case BulletState::Fly:
            OnFlying(dt);
            break;
        default:
            break;
    }
}

void BulletObj::OnStartFly() {
    // Taken before the render check, since MoveOrEnd measures the flight time from it even for a
    // bullet with no render object.
    m_FlyTime = IBattle::RunningBattleTime();
    IRenderObject* render = GetRender();
    if (render == nullptr)
        return;
    const bool homing = m_HurtInfo.m_NeedTarget != 0;
    render->SetAngularSpeed(kBulletTurnRate);
    render->SetMoveSpeed(GetMoveSpeed());
    render->BulletEmit();
    // A straight bullet is shown flying to where its longest flight would end.
    render->SetTargetPosition(homing || !m_BulletBean
                                  ? m_LastDefenderPos
                                  : GetPosition() + (GetForward() * VFactor(m_BulletBean->t_max_time, 1000)) *
                                                        VFactor(m_BulletBean->t_move_speed, 1000));
    render->SetIsFollow(homing);
}

void BulletObj::OnFlying(std::int32_t dt) {
    if (!m_BulletBean) {
        EndWithoutHit();
        return;
    }
    if (m_HurtInfo.m_NeedTarget != 0)
        FlyHoming(dt);
    else
        FlyStraight(dt);
}

void BulletObj::FlyHoming(std::int32_t dt) {
    // Once the target is no longer valid it is dropped for good. The bullet flies on to the last
    // known hit point and ends there without a hit.
    if (m_Defender != nullptr && !BattleTool::IsEntityValide(m_Defender, m_DefenderId)) {
        m_Defender = nullptr;
        m_DefenderId = 0;
    }
    const VInt3 position = GetPosition();
    VInt3 aim = m_LastDefenderPos;
    if (m_Defender != nullptr) {
        aim = m_Defender->GetHitPoint();
        if (Distance2D(aim, position) < kHomingHitDistance) {
            Hit(m_Defender);
            return;
        }
        // The render object is told only when the aim has moved, so the comparison must come
        // before m_LastDefenderPos is overwritten.
        if (aim != m_LastDefenderPos)
            if (IRenderObject* render = GetRender())
                render->SetTargetPosition(aim);
        m_LastDefenderPos = aim;
    } else if (Distance2D(aim, position) < kHomingHitDistance) {
        EndWithoutHit();
        return;
    }
    const std::int32_t d = Distance2D(aim, position);
    const VInt3 dir = (aim - position).normalized();
    SetForward(dir);
    // With dt 50 and a speed of 5000 the step is 0.05 * 5 * 1000 = 250. The division by 1000 below
    // offsets the length of 1000 that a normalized direction has.
    const VFactor step = VFactor(dt, 1000) * VFactor(m_BulletBean->t_move_speed, 1000) * 1000;
    VInt3 next = position + (dir * step) / 1000;
    // A step of 250 with 180 left would overshoot, so the bullet lands on the aim point, which
    // m_LastDefenderPos equals by now. The hit is then found at the start of the next tick.
    if (step.den != 0 && step.nom / step.den > d)
        next = m_LastDefenderPos;
    MoveOrEnd(next);
}

// Tests for a hit where the bullet stands, then moves it. With a grid only the units in the
// bullet's own cell are tested; without one, all creatures of the registry are.
void BulletObj::FlyStraight(std::int32_t dt) {
    const VInt3 position = GetPosition();
    const GridManager* grid = IBattle::RunningGrid();
    // The first unit in list order that passes takes the hit, not the nearest, and the search ends
    // there.
    const auto tryHit = [this, &position](const std::vector<IEntity*>& list) {
        for (IEntity* unit : list) {
            Entity* entity = AsEntity(unit);
            if (entity != nullptr && BattleTool::IsEntityValide(entity, 0) && !entity->IsInBorn() &&
                DamageCal::BulletHitEnemy(position, m_BulletGroup, entity, kStraightHitDistance)) {
                Hit(entity);
                return true;
            }
        }
        return false;
    };
    if (grid != nullptr) {
        if (const GridEntity* cell = grid->GetEntity(position);
            cell != nullptr && tryHit(cell->GetEntities()))
            return;
    } else if (const ObjectManager* registry = IBattle::RunningRegistry();
               registry != nullptr && tryHit(registry->GetCreatures())) {
        return;
    }
    const VInt3 next =
        position + (GetForward() * VFactor(dt, 1000)) * VFactor(m_BulletBean->t_move_speed, 1000);
    MoveOrEnd(next);
}

// Sets the limit of both kinds of flight. With a grid, a bullet ends when its next position has no
// cell, and t_max_time is not consulted. Without a grid, a bullet started at 10000 with a maximum
// of 2000 ends at 12000. In either case it stays at its last position.
void BulletObj::MoveOrEnd(const VInt3& next) {
    if (const GridManager* grid = IBattle::RunningGrid()) {
        if (grid->GetCell(next) == nullptr) {
            EndWithoutHit();
            return;
        }
    } else if (IBattle::RunningBattleTime() - m_FlyTime >= m_BulletBean->t_max_time) {
        EndWithoutHit();
        return;
    }
    SetPosition(next);
}

// Buffs go on before the damage is worked out. OnFinish comes last because it parks the bullet,
// whose hurt info and position are needed until then.
void BulletObj::Hit(Entity* target) {
    m_BulletState = BulletState::Finish;
    if (IRenderObject* render = GetRender())
        render->BulletBoom(target != nullptr ? target->GetRender() : nullptr);
    BattleBuffTool::AddBuff(m_HurtInfo, target);
    DamageCal::Cal(m_HurtInfo, target);
    BattleSound::Play3D(m_HitSound, GetPosition());
    OnFinish();
}

void BulletObj::EndWithoutHit() {
    m_BulletState = BulletState::Finish;
    OnFinish();
}

// Bullets go to the pool whatever m_IsAutoDel says. m_Defender itself is left set, so the next
// shot has to call SetDefender, with null if it has no target.
void BulletObj::OnFinish() {
    m_DefenderId = 0;
    m_BulletState = BulletState::AfterFinish;
    if (ObjectManager* registry = IBattle::RunningRegistry())
        registry->RemoveEffObject(this, false);
    PoolObj();
}

}  // namespace BattleDll
