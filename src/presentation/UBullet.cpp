/*
 * Links a projectile's pushed state to the mover on its model. Follow mode, target and launch
 * requests are stored, so whatever arrives before the model is replayed when it loads; afterwards
 * the setters reach the mover directly. Each frame Update also eases the transform toward the
 * pushed position and facing, until hiding leaves the bullet to its mover.
 */
#include "presentation/UBullet.h"

#include <algorithm>

#include "app/hotfix/HotFixSlot.h"
#include "platform/core/Quaternion.h"
#include "platform/time/Time.h"
#include "presentation/RenderEffManager.h"

namespace GameDll {

namespace {
/// Divisor of the position smoothing of bullets (tuned to simulation speeds).
constexpr float kPositionDivisor = 0.11f;
}  // namespace

bool UBullet::LoadShowObjImp(Engine::GameObject* obj) {
    TM_HOTFIX_SLOT(GameDll::UBullet, LoadShowObjImp, this, obj);
    if (!UEffect::LoadShowObjImp(obj))
        return false;
    m_Mover = obj->GetComponent<ProjectileMover>();
    if (ProjectileMover* mover = m_Mover.Get()) {
        // Set up first, then given the follow mode and target, so a waiting launch starts with
        // both in place.
        mover->Init(RenderEffManager::GetInstance()->GetRenderEffParent());
        mover->SetIsFollow(m_IsFollow);
        mover->SetFollowTargetPosition(m_FollowTargetPosition);
        if (m_NeedEmit) {
            SetPosition(m_Position);
            mover->Emit(m_MoveSpeed / 1000.0f);
        }
    }
    // Cleared even when the model carries no mover, so no launch stays pending after loading.
    m_NeedEmit = false;
    return true;
}

void UBullet::SetIsFollow(bool isFollow) {
    TM_HOTFIX_SLOT(GameDll::UBullet, SetIsFollow, this, isFollow);
    m_IsFollow = isFollow;
    if (ProjectileMover* mover = m_Mover.Get())
        mover->SetIsFollow(isFollow);
}

void UBullet::SetTargetPosition(Engine::Vector3 pos) {
    TM_HOTFIX_SLOT_OF(GameDll::UBullet, SetTargetPosition, void(UBullet::*)(Engine::Vector3), this, pos);
    m_FollowTargetPosition = pos;
    if (ProjectileMover* mover = m_Mover.Get())
        mover->SetFollowTargetPosition(pos);
}

void UBullet::BulletEmit() {
    TM_HOTFIX_SLOT(GameDll::UBullet, BulletEmit, this);
    // Stays set only while there is no mover; LoadShowObjImp then makes the launch.
    m_NeedEmit = true;
    if (ProjectileMover* mover = m_Mover.Get()) {
        m_NeedEmit = false;
        mover->Emit(m_MoveSpeed / 1000.0f);
    }
}

void UBullet::BulletBoom(Engine::Vector3 pos, Engine::Vector3 dir) {
    TM_HOTFIX_SLOT_OF(GameDll::UBullet, BulletBoom, void(UBullet::*)(Engine::Vector3, Engine::Vector3), this,
                      pos, dir);
    // An explosion cancels a launch still waiting for the model.
    m_NeedEmit = false;
    if (ProjectileMover* mover = m_Mover.Get())
        mover->Boom(pos, dir);
}

void UBullet::SetActive(bool bshow) {
    TM_HOTFIX_SLOT(GameDll::UBullet, SetActive, this, bshow);
    m_Active = bshow;
    if (bshow)
        return;
    // A bullet hidden before its model came never launches when the model arrives.
    m_NeedEmit = false;
    if (ProjectileMover* mover = m_Mover.Get())
        mover->DelayHide();
}

void UBullet::Update() {
    TM_HOTFIX_SLOT(GameDll::UBullet, Update, this);
    // Comes before the early return so that attached effects still follow and expire while the
    // bullet is hidden.
    UEffect::Update();
    Engine::Transform* transform = LiveTransform();
    // A hidden bullet is left to its mover, which parks it after the hide delay.
    if (transform == nullptr || !m_Active)
        return;
    const float dt = Engine::Time::deltaTime();
    if (m_Forward.sqrMagnitude() > 0.0f) {
        // Share of the remaining turn taken this frame: 0.02 s at 720 gives 14.4 / 180 = 0.08. The
        // cap at 1 prevents overshooting on a long frame.
        const float turn = std::clamp(dt * static_cast<float>(m_AngularSpeed) / 180.0f, 0.0f, 1.0f);
        transform->SetRotation(Engine::Quaternion::Lerp(transform->rotation(),
                                                        Engine::Quaternion::LookRotation(m_Forward), turn));
    }
    // At speed 1 a 0.02 s frame covers about 0.18 of the remaining distance; from speed 5.5 it
    // reaches the target at once.
    const float k = std::clamp(dt * m_MoveSpeed / kPositionDivisor, 0.0f, 1.0f);
    const Engine::Vector3 current = transform->position();
    transform->SetPosition(current + (m_Position - current) * k);
}

void UBullet::Destroy() {
    TM_HOTFIX_SLOT(GameDll::UBullet, Destroy, this);
    if (ProjectileMover* mover = m_Mover.Get())
        mover->DestroyMover();
    UEffect::Destroy();
}

void UBullet::SetMoveSpeed(float speed) {
    TM_HOTFIX_SLOT_OF(GameDll::UBullet, SetMoveSpeed, void(UBullet::*)(float), this, speed);
    m_MoveSpeed = speed;
}

void UBullet::SetAngularSpeed(std::int32_t speed) {
    TM_HOTFIX_SLOT(GameDll::UBullet, SetAngularSpeed, this, speed);
    m_AngularSpeed = speed;
}

}  // namespace GameDll
