/*
 * Follows an entity through its id: GetTarget, SetTarget and Update resolve it through LiveTarget,
 * which forgets an id that no longer leads to a living entity. A found target goes to PinTo, which
 * moves the rig's foot and then places the eye. Without a live target the rig is left alone. A
 * target set while the rig has no foot is kept, and a later Update pins it.
 */
#include "presentation/FollowCamera.h"

#include "app/hotfix/HotFixSlot.h"
#include "battle/units/Entity.h"
#include "platform/core/GameObject.h"
#include "platform/core/Quaternion.h"
#include "presentation/CameraUnits.h"
#include "presentation/UResource.h"

namespace BattleDll {

namespace {
/// Where the entity is seen: its shown model, else its simulation position.
Engine::Vector3 ShownPosition(Entity& entity) {
    // The cast gives null for a missing render object or one of another class, and both cases fall
    // through to the simulation position.
    if (auto* render = dynamic_cast<GameDll::UResource*>(entity.GetRender()))
        if (const Engine::GameObject* shown = render->GetShowObj())
            return shown->transform()->position();
    return CameraUnits::ToWorld(entity.GetPosition());
}
}  // namespace

void FollowCamera::Init() {
    TM_HOTFIX_SLOT(BattleDll::FollowCamera, Init, this);
    m_Rig.Start("FollowCamera", m_Offset * m_OffsetScale, m_bLookAtFoot, m_LookAngle, m_Fov);
}

void FollowCamera::OnLoadMap() {
    TM_HOTFIX_SLOT(BattleDll::FollowCamera, OnLoadMap, this);
    Init();
}

Engine::Camera* FollowCamera::GetCurrentCamera() {
    TM_HOTFIX_SLOT(BattleDll::FollowCamera, GetCurrentCamera, this);
    return m_Rig.Camera();
}

Entity* FollowCamera::GetTarget() {
    TM_HOTFIX_SLOT(BattleDll::FollowCamera, GetTarget, this);
    return LiveTarget();
}

void FollowCamera::SetTarget(Entity* target) {
    TM_HOTFIX_SLOT(BattleDll::FollowCamera, SetTarget, this, target);
    // Only the id is kept; looking it up again at once means a target already dead or destroyed is
    // dropped here instead of pinned.
    m_Target = target != nullptr ? target->GetId() : 0;
    if (Entity* live = LiveTarget())
        PinTo(*live);
}

Engine::Vector3 FollowCamera::GetViewPosition() {
    TM_HOTFIX_SLOT(BattleDll::FollowCamera, GetViewPosition, this);
    return m_Rig.ViewPosition();
}

float FollowCamera::GetHigh() {
    TM_HOTFIX_SLOT(BattleDll::FollowCamera, GetHigh, this);
    return m_Rig.High();
}

void FollowCamera::Update() {
    TM_HOTFIX_SLOT(BattleDll::FollowCamera, Update, this);
    if (Entity* live = LiveTarget())
        PinTo(*live);
}

// Stores the flag without touching the rig: the eye takes it up at the next pin, while GetYRot
// answers by it at once.
void FollowCamera::SetEnableLookAt(bool lookAt) {
    TM_HOTFIX_SLOT(BattleDll::FollowCamera, SetEnableLookAt, this, lookAt);
    m_bLookAtFoot = lookAt;
}

float FollowCamera::GetYRot() {
    TM_HOTFIX_SLOT(BattleDll::FollowCamera, GetYRot, this);
    if (!m_bLookAtFoot)
        return m_LookAngle.y;
    const Engine::Transform* eye = m_Rig.Eye();
    return eye != nullptr ? eye->localEulerAngles().y : 0.0f;
}

// Clearing the id makes the drop final: an entity that becomes valid again is not followed until
// SetTarget names it anew.
Entity* FollowCamera::LiveTarget() {
    Entity* target = CameraUnits::RunningEntity(m_Target);
    if (target == nullptr || target->IsDestroy() || target->IsDead()) {
        m_Target = 0;
        return nullptr;
    }
    return target;
}

void FollowCamera::PinTo(Entity& target) {
    Engine::Transform* foot = m_Rig.Foot();
    if (foot == nullptr)
        return;
    foot->SetPosition(ShownPosition(target));
    m_Rig.PlaceEye(m_Offset * m_OffsetScale, m_bLookAtFoot, m_LookAngle);
}

}  // namespace BattleDll
