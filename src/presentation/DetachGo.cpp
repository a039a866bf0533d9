/*
 * Keeps a child object in step with a parent it may no longer hang under, and removes it some time
 * after the parent ends. The parent side compares its transform with the last seen values late in
 * each frame and calls the child when position or rotation changed; the child then recomputes its
 * own world placement from the parent's transform. The child's local placement, recorded once
 * before any detaching, serves both as the offset while following and as the placement to restore
 * on attaching. The parent's end only starts a countdown, which the child's own updates carry to
 * its destruction.
 */
#include "presentation/DetachGo.h"

#include "app/hotfix/HotFixSlot.h"
#include "platform/core/AuthoredFields.h"
#include "platform/core/Debug.h"
#include "platform/core/Transform.h"
#include "platform/time/Time.h"
#include "uikit/AuthoredRefs.h"

namespace ZEL {

void DetachGoParent::Destroy() {
    TM_HOTFIX_SLOT(ZEL::DetachGoParent, Destroy, this);
    if (DetachGoChild* child = m_DetachGoChild.Get())
        child->OnParentDestroyed();
}

void DetachGoParent::Awake() {
    TM_HOTFIX_SLOT(ZEL::DetachGoParent, Awake, this);
    m_Position = transform()->position();
    m_Rotation = transform()->eulerAngles();
    m_Scale = transform()->localScale();
    // The values stored above are the baseline for LateUpdate, so a parent that stays still makes
    // no follow calls. Detach places the child itself.
    if (DetachGoChild* child = m_DetachGoChild.Get(); child != nullptr && child->m_DetachFromParent)
        child->Detach();
}

void DetachGoParent::LateUpdate() {
    TM_HOTFIX_SLOT(ZEL::DetachGoParent, LateUpdate, this);
    DetachGoChild* child = m_DetachGoChild.Get();
    const Engine::Vector3 position = transform()->position();
    if (position != m_Position) {
        m_Position = position;
        if (child != nullptr)
            child->OnParentMoved();
    }
    const Engine::Vector3 rotation = transform()->eulerAngles();
    if (rotation != m_Rotation) {
        m_Rotation = rotation;
        if (child != nullptr)
            child->OnParentRotated();
    }
    // A new scale is only remembered: the child keeps its own.
    m_Scale = transform()->localScale();
}

void DetachGoParent::OnDestroy() {
    TM_HOTFIX_SLOT(ZEL::DetachGoParent, OnDestroy, this);
    Destroy();
}

void DetachGoParent::Deserialize(const nlohmann::json& fields) {
    m_DetachGoChild = UiKit::Authored::Ref<DetachGoChild>(fields, "m_DetachGoChild");
}

// The first call wins. Detach needs it before SetParent: once the object has no parent, its local
// values are world values and the offset would be lost.
void DetachGoChild::RecordInit() {
    if (m_Recorded)
        return;
    m_Recorded = true;
    m_LocalPositionInit = transform()->localPosition();
    m_LocalEulerAnglesInit = transform()->localEulerAngles();
    m_LocalScaleInit = transform()->localScale();
}

void DetachGoChild::Detach() {
    TM_HOTFIX_SLOT(ZEL::DetachGoChild, Detach, this);
    RecordInit();
    transform()->SetParent(nullptr, true);
    OnParentMoved();
    OnParentRotated();
}

void DetachGoChild::Attach() {
    TM_HOTFIX_SLOT(ZEL::DetachGoChild, Attach, this);
    DetachGoParent* parent = m_DetachGoParent.Get();
    if (parent == nullptr) {
        Engine::Debug::LogError("attach parent is null");
        return;
    }
    // The recorded values are local to the parent, so they are set only after the object is under
    // it.
    transform()->SetParent(parent->transform(), false);
    transform()->SetLocalPosition(m_LocalPositionInit);
    transform()->SetLocalEulerAngles(m_LocalEulerAnglesInit);
    transform()->SetLocalScale(m_LocalScaleInit);
}

void DetachGoChild::OnParentMoved() {
    TM_HOTFIX_SLOT(ZEL::DetachGoChild, OnParentMoved, this);
    if (DetachGoParent* parent = m_DetachGoParent.Get())
        transform()->SetPosition(m_LocalPositionInit + parent->transform()->position());
}

void DetachGoChild::OnParentRotated() {
    TM_HOTFIX_SLOT(ZEL::DetachGoChild, OnParentRotated, this);
    if (DetachGoParent* parent = m_DetachGoParent.Get())
        transform()->SetEulerAngles(m_LocalEulerAnglesInit + parent->transform()->eulerAngles());
}

void DetachGoChild::OnParentDestroyed() {
    TM_HOTFIX_SLOT(ZEL::DetachGoChild, OnParentDestroyed, this);
    // A parent's Destroy call is followed by another from its OnDestroy; the second must not
    // restart a running countdown.
    if (m_InDestroyProgress)
        return;
    m_InDestroyProgress = true;
    m_InDestroyPastTime = 0.0f;
}

void DetachGoChild::Awake() {
    TM_HOTFIX_SLOT(ZEL::DetachGoChild, Awake, this);
    RecordInit();
    m_InDestroyProgress = false;
    m_InDestroyPastTime = 0.0f;
}

void DetachGoChild::Update() {
    TM_HOTFIX_SLOT(ZEL::DetachGoChild, Update, this);
    if (!m_InDestroyProgress)
        return;
    // With a delay of 1 and frames of 0.4, the sum goes 0.4, 0.8, 1.2 and the third update
    // destroys the object. A delay of 0 or less destroys it on the first update.
    if (m_DelayTime > 0.0f) {
        m_InDestroyPastTime += Engine::Time::deltaTime();
        if (m_InDestroyPastTime < m_DelayTime)
            return;
    }
    m_InDestroyProgress = false;
    Engine::Object::Destroy(gameObject());
}

void DetachGoChild::Deserialize(const nlohmann::json& fields) {
    m_DetachGoParent = UiKit::Authored::Ref<DetachGoParent>(fields, "m_DetachGoParent");
    Engine::Authored::Read(fields, "m_DetachFromParent", m_DetachFromParent);
    Engine::Authored::Read(fields, "m_DelayDestroy", m_DelayDestroy);
    Engine::Authored::Read(fields, "m_DelayTime", m_DelayTime);
}

}  // namespace ZEL
