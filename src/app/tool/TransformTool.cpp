/*
 * Wraps camera and rectangle conversions with fallbacks for null arguments, and copies placement
 * between transforms. The rectangle conversion works in two steps: the bool call leaves its point
 * in a static field and the getter reads it. The getter is therefore meaningful only after a call
 * that returned true and before the next conversion.
 */
#include "app/tool/TransformTool.h"

#include "app/hotfix/HotFixSlot.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"

namespace ZEL {

// One field serves all callers, so a later conversion can replace the point an earlier caller has
// not yet read.
Engine::Vector2 TransformTool::m_ScreenPointToLocalPointInRectangleLocalPosition;

bool TransformTool::ScreenPointToLocalPointInRectangle(const Engine::RectTransform* tran,
                                                       Engine::Vector2 screenPoint,
                                                       const Engine::Camera* cam) {
    TM_HOTFIX_SLOT(ZEL::TransformTool, ScreenPointToLocalPointInRectangle, nullptr, tran, screenPoint, cam);
    // Returns before the field is touched, so the field still holds the previous result.
    if (tran == nullptr)
        return false;
    return Engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(
        *tran, screenPoint, cam, m_ScreenPointToLocalPointInRectangleLocalPosition);
}

Engine::Vector2 TransformTool::GetScreenPointToLocalPointInRectangleLocalPosition() {
    TM_HOTFIX_SLOT(ZEL::TransformTool, GetScreenPointToLocalPointInRectangleLocalPosition, nullptr);
    return m_ScreenPointToLocalPointInRectangleLocalPosition;
}

Engine::Vector2 TransformTool::WorldToScreenPoint(const Engine::Camera* cam, Engine::Vector3 worldPosition) {
    TM_HOTFIX_SLOT(ZEL::TransformTool, WorldToScreenPoint, nullptr, cam, worldPosition);
    // A null camera is passed on as it is; the two methods below must test for null because they
    // call the camera directly.
    return Engine::RectTransformUtility::WorldToScreenPoint(cam, worldPosition);
}

Engine::Vector3 TransformTool::ScreenToWorldPoint(const Engine::Camera* cam, Engine::Vector3 v) {
    TM_HOTFIX_SLOT(ZEL::TransformTool, ScreenToWorldPoint, nullptr, cam, v);
    return cam != nullptr ? cam->ScreenToWorldPoint(v) : v;
}

Engine::Ray TransformTool::ScreenPointToRay(const Engine::Camera* cam, Engine::Vector3 v) {
    TM_HOTFIX_SLOT(ZEL::TransformTool, ScreenPointToRay, nullptr, cam, v);
    return cam != nullptr ? cam->ScreenPointToRay(v) : Engine::Ray(v, Engine::Vector3::forward());
}

void TransformTool::CopyTransform(Engine::Transform* tr, const Engine::Transform* other) {
    TM_HOTFIX_SLOT_OF(ZEL::TransformTool, CopyTransform,
                      void (*)(Engine::Transform*, const Engine::Transform*), nullptr, tr, other);
    if (tr == nullptr || other == nullptr)
        return;
    tr->SetPosition(other->position());
    tr->SetRotation(other->rotation());
    // Position and rotation are matched in world space, but scale is local: a scale of 2 looks
    // like 6 under a parent scaled by 3, so objects under different parents may differ in size.
    tr->SetLocalScale(other->localScale());
}

void TransformTool::CopyTransform(Engine::RectTransform* tr, const Engine::RectTransform* other) {
    TM_HOTFIX_SLOT_OF(ZEL::TransformTool, CopyTransform,
                      void (*)(Engine::RectTransform*, const Engine::RectTransform*), nullptr, tr, other);
    if (tr == nullptr || other == nullptr)
        return;
    // Goes to the Transform overload above, which does the actual copying.
    CopyTransform(tr->transform(), other->transform());
}

}  // namespace ZEL
