#include "platform/ui/RectTransform.h"

#include "platform/core/AuthoredFields.h"
#include "platform/core/Transform.h"

namespace Engine {

void RectTransform::Deserialize(const nlohmann::json& fields) {
    Authored::Read(fields, "anchorMin", anchorMin);
    Authored::Read(fields, "anchorMax", anchorMax);
    Authored::Read(fields, "pivot", pivot);
    Authored::Read(fields, "sizeDelta", sizeDelta);
    if (Authored::Find(fields, "anchoredPosition") != nullptr) {
        Vector2 position;
        Authored::Read(fields, "anchoredPosition", position);
        SetAnchoredPosition(position);
    }
}

RectTransform* RectTransform::parentRect() const {
    if (m_ParentEpoch != Transform::HierarchyEpoch()) {
        const Transform* parent = transform()->parent();
        m_ParentRect = parent != nullptr ? parent->gameObject()->GetComponent<RectTransform>() : nullptr;
        m_ParentEpoch = Transform::HierarchyEpoch();
    }
    return m_ParentRect;
}

Vector2 RectTransform::AnchorReference() const {
    const RectTransform* parent = parentRect();
    if (parent == nullptr)
        return Vector2::zero();
    const Rect area = parent->rect();
    const Vector2 anchor{(anchorMin.x + anchorMax.x) * 0.5f, (anchorMin.y + anchorMax.y) * 0.5f};
    return {area.x + area.width * anchor.x, area.y + area.height * anchor.y};
}

Vector2 RectTransform::anchoredPosition() const {
    const Vector3 local = transform()->localPosition();
    const Vector2 reference = AnchorReference();
    return {local.x - reference.x, local.y - reference.y};
}

void RectTransform::SetAnchoredPosition(Vector2 position) {
    const Vector3 local = transform()->localPosition();
    const Vector2 reference = AnchorReference();
    transform()->SetLocalPosition({position.x + reference.x, position.y + reference.y, local.z});
}

Rect RectTransform::rect() const {
    Vector2 size = sizeDelta;
    if (const RectTransform* parent = parentRect()) {
        const Rect area = parent->rect();
        size.x += area.width * (anchorMax.x - anchorMin.x);
        size.y += area.height * (anchorMax.y - anchorMin.y);
    }
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    const Rect local = rect();
    const Transform* own = transform();
    return {own->TransformPoint({local.xMin(), local.yMin(), 0.0f}),
            own->TransformPoint({local.xMin(), local.yMax(), 0.0f}),
            own->TransformPoint({local.xMax(), local.yMax(), 0.0f}),
            own->TransformPoint({local.xMax(), local.yMin(), 0.0f})};
}

void RectTransform::LateUpdate() {
    const Vector2 size = rect().size();
    if (m_SizeSeen && size == m_LastSize)
        return;
    const bool first = !m_SizeSeen;
    m_SizeSeen = true;
    m_LastSize = size;
    if (first)
        return;  // the first size is the one the rectangle was made with
    for (Component* component : gameObject()->GetAllComponents()) {
        if (component != this && component->isActiveAndEnabled())
            component->OnRectTransformDimensionsChange();
    }
}

}  // namespace Engine
