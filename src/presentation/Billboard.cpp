/*
 * Each frame the billboard picks a camera, tests whether its position falls on the screen, reports
 * a change of that, and only then turns, if it is near enough. The delayed hide is separate: Play
 * arms a countdown that Update runs down before switching the target off. Both keep their progress
 * in plain flags, so repeated frames cause no repeated calls.
 */
#include "presentation/Billboard.h"

#include "app/hotfix/HotFixSlot.h"
#include "platform/core/AuthoredFields.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Transform.h"
#include "platform/time/Time.h"
#include "uikit/AuthoredRefs.h"

namespace ZEL {

void Billboard::SetFarDist(float dist) {
    TM_HOTFIX_SLOT(ZEL::Billboard, SetFarDist, this, dist);
    m_FarDist = dist;
}

void Billboard::SetUsePosition(bool usePosition) {
    TM_HOTFIX_SLOT(ZEL::Billboard, SetUsePosition, this, usePosition);
    m_UsePosition = usePosition;
}

// A callback has no module-side form, so this setter carries no patch slot; the module sets the field.
void Billboard::SetVisiableChangedCall(std::function<void(bool)> call) {
    m_VisiableChangedCall = std::move(call);
}

void Billboard::SetLookAtCamera(Engine::Camera* camera) {
    TM_HOTFIX_SLOT(ZEL::Billboard, SetLookAtCamera, this, camera);
    m_LookAtCamera = camera;
}

// Makes no callback. If the object is still off the screen, the next LateUpdate reports false
// again.
void Billboard::Reset() {
    TM_HOTFIX_SLOT(ZEL::Billboard, Reset, this);
    m_LastVisable = true;
}

void Billboard::LateUpdate() {
    TM_HOTFIX_SLOT(ZEL::Billboard, LateUpdate, this);
    Engine::Camera* camera = m_LookAtCamera.Get();
    if (camera == nullptr)
        camera = Engine::Camera::main();
    if (camera == nullptr)
        return;
    Engine::Transform* own = transform();
    const Engine::Vector3 screen = camera->WorldToScreenPoint(own->position());
    // Tests only the object's own point, not its size; a point exactly on the border counts as
    // inside.
    const bool outside = screen.x < 0.0f || screen.x > static_cast<float>(camera->pixelWidth()) ||
                         screen.y < 0.0f || screen.y > static_cast<float>(camera->pixelHeight());
    if (outside) {
        // Only changes are reported. As the flag starts true, an object that begins on the screen
        // reports nothing, while one that begins outside reports false.
        if (m_LastVisable) {
            m_LastVisable = false;
            if (m_VisiableChangedCall)
                m_VisiableChangedCall(false);
        }
        return;
    }
    if (!m_LastVisable) {
        m_LastVisable = true;
        if (m_VisiableChangedCall)
            m_VisiableChangedCall(true);
    }
    const Engine::Transform* eye = camera->transform();
    const Engine::Vector3 toObject = own->position() - eye->position();
    // Squared lengths avoid a square root: a m_FarDist of 100 compares against 10000. The
    // visibility report above has already been made, so distance does not affect it.
    if (toObject.sqrMagnitude() > m_FarDist * m_FarDist)
        return;
    own->SetRotation(m_UsePosition ? Engine::Quaternion::LookRotation(toObject) : eye->rotation());
}

void Billboard::Deserialize(const nlohmann::json& fields) {
    Engine::Authored::Read(fields, "m_UsePosition", m_UsePosition);
    Engine::Authored::Read(fields, "m_FarDist", m_FarDist);
    m_LookAtCamera = UiKit::Authored::Ref<Engine::Camera>(fields, "m_LookAtCamera");
}

void DelayHide::Play(bool mustShow) {
    // Play is overloaded, so the slot needs the full signature to name the right one.
    TM_HOTFIX_SLOT_OF(ZEL::DelayHide, Play, void(ZEL::DelayHide::*)(bool), this, mustShow);
    Play(DelayTime, mustShow);
}

void DelayHide::Play(float time, bool mustShow) {
    TM_HOTFIX_SLOT_OF(ZEL::DelayHide, Play, void(ZEL::DelayHide::*)(float, bool), this, time, mustShow);
    // A call during a running countdown restarts it. Without mustShow the target keeps its present
    // active state but is still hidden at the end.
    _DelayTime = time;
    _IsStart = true;
    if (mustShow) {
        if (Engine::GameObject* target = HideObj.Get())
            target->SetActive(true);
    }
}

void DelayHide::Update() {
    TM_HOTFIX_SLOT(ZEL::DelayHide, Update, this);
    if (!_IsStart)
        return;
    // With 0.05 s left and frames of 0.02 s this gives 0.03, 0.01 and -0.01, so the target is
    // hidden in the third Update.
    _DelayTime -= Engine::Time::deltaTime();
    if (_DelayTime > 0.0f)
        return;
    _IsStart = false;
    if (Engine::GameObject* target = HideObj.Get())
        target->SetActive(false);
}

void DelayHide::Deserialize(const nlohmann::json& fields) {
    Engine::Authored::Read(fields, "DelayTime", DelayTime);
    HideObj = UiKit::Authored::Ref<Engine::GameObject>(fields, "HideObj");
}

}  // namespace ZEL
