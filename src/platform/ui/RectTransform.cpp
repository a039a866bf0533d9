/*
 * Computes rectangles on demand and keeps them until something they derive from changes. Reading
 * goes up: rect() asks the parent's rectangle, which asks its own parent's. Forgetting goes down,
 * through ForgetRect and ForgetChildRects, and puts each element it reaches back into the late
 * update pass, where LateUpdate reports a changed size once. The anchored position is not stored;
 * it is worked out from the transform's local position and the anchor point.
 */
#include "platform/ui/RectTransform.h"

#include "platform/core/AuthoredFields.h"
#include "platform/core/GameObject.h"
#include "platform/core/SameBits.h"
#include "platform/core/Transform.h"

namespace Engine {

void RectTransform::Deserialize(const nlohmann::json& fields) {
    Authored::Read(fields, "anchorMin", m_AnchorMin);
    Authored::Read(fields, "anchorMax", m_AnchorMax);
    Authored::Read(fields, "pivot", m_Pivot);
    Authored::Read(fields, "sizeDelta", m_SizeDelta);
    // The fields above are written directly, so one call here covers them all. It must precede the
    // anchored position, whose conversion needs the anchor point of the new anchors.
    ForgetRect();
    if (Authored::Find(fields, "anchoredPosition") != nullptr) {
        Vector2 position;
        Authored::Read(fields, "anchoredPosition", position);
        SetAnchoredPosition(position);
    }
}

// As in the other setters, a value that SameBits finds unchanged leaves the kept rectangles alone,
// here and below.
void RectTransform::SetAnchorMin(Vector2 anchor) {
    if (!SameBits(anchor, m_AnchorMin)) {
        m_AnchorMin = anchor;
        ForgetRect();
    }
}

void RectTransform::SetAnchorMax(Vector2 anchor) {
    if (!SameBits(anchor, m_AnchorMax)) {
        m_AnchorMax = anchor;
        ForgetRect();
    }
}

void RectTransform::SetPivot(Vector2 pivot) {
    if (!SameBits(pivot, m_Pivot)) {
        m_Pivot = pivot;
        // The pivot shifts the rectangle without resizing it, yet children read its corner for
        // their anchor points: at width 100, pivot 0 puts x at 0 and pivot 1 puts it at -100.
        ForgetRect();
    }
}

void RectTransform::SetSizeDelta(Vector2 size) {
    if (!SameBits(size, m_SizeDelta)) {
        m_SizeDelta = size;
        ForgetRect();
    }
}

void RectTransform::ForgetRectBelow() {
    // Cleared before the components are told, so one that reads rect() during the call gets a
    // newly computed rectangle.
    m_RectKnown = false;
    SetLateUpdating(true);
    TellComponents(*gameObject(), this);
    ForgetChildRects(*gameObject());
}

// Covers direct children only; each child's ForgetRect carries on from there. A child without a
// rectangle ends the walk, since parentRect() looks no further than the direct parent.
void RectTransform::ForgetChildRects(const GameObject& object) {
    const Transform* own = object.transform();
    for (int i = 0, count = own->childCount(); i < count; ++i) {
        if (RectTransform* child = own->GetChild(i)->gameObject()->m_RectTransform) {
            child->ForgetRect();
        }
    }
}

void RectTransform::TellComponents(const GameObject& object, const Component* except) {
    for (const auto& component : object.m_Components) {
        if (component.get() != except && !component->IsDestroyed()) {
            component->OnRectTransformMayHaveChanged();
        }
    }
}

void RectTransform::NoteReplaced(GameObject& object) {
    if (RectTransform* current = object.m_RectTransform) {
        current->ForgetRect();
    }
    // ForgetRect stops at once on a rectangle that is not kept, as on a newly added one, while the
    // children may still hold values from the former one. So the components and children are
    // handled here as well. A null second argument leaves no component out.
    TellComponents(object, object.m_RectTransform);
    ForgetChildRects(object);
}

RectTransform* RectTransform::parentRect() const {
    // While the epoch stands, the link is returned as kept, a null one included.
    if (m_ParentEpoch != Transform::HierarchyEpoch()) {
        const Transform* parent = transform()->parent();
        m_ParentRect = parent != nullptr ? parent->gameObject()->GetComponent<RectTransform>() : nullptr;
        m_ParentEpoch = Transform::HierarchyEpoch();
    }
    return m_ParentRect;
}

Vector2 RectTransform::AnchorReference() const {
    if (m_ReferenceKnown)
        return m_Reference;
    // Forgotten with the rectangle: the parent link, the parent's rectangle or the anchors changed.
    m_Reference = Vector2::zero();
    if (const RectTransform* parent = parentRect()) {
        const Rect area = parent->rect();
        // Stretched anchors 0 and 1 give 0.5; in a parent with x -50 and width 200 the anchor
        // point is -50 + 200 * 0.5 = 50.
        const Vector2 anchor{(m_AnchorMin.x + m_AnchorMax.x) * 0.5f, (m_AnchorMin.y + m_AnchorMax.y) * 0.5f};
        m_Reference = {area.x + area.width * anchor.x, area.y + area.height * anchor.y};
    }
    m_ReferenceKnown = true;
    return m_Reference;
}

Vector2 RectTransform::anchoredPosition() const {
    const Vector3 local = transform()->localPosition();
    const Vector2 reference = AnchorReference();
    return {local.x - reference.x, local.y - reference.y};
}

void RectTransform::SetAnchoredPosition(Vector2 position) {
    const Vector3 local = transform()->localPosition();
    const Vector2 reference = AnchorReference();
    // The inverse of anchoredPosition(); z is carried over because the anchor point has none.
    transform()->SetLocalPosition({position.x + reference.x, position.y + reference.y, local.z});
}

void RectTransform::SetAnchoredPositionAndScale(Vector2 position, Vector3 scale) {
    const Vector3 local = transform()->localPosition();
    const Vector2 reference = AnchorReference();
    transform()->SetLocalPositionAndScale({position.x + reference.x, position.y + reference.y, local.z},
                                          scale);
}

Rect RectTransform::rect() const {
    if (m_RectKnown)
        return m_Rect;
    Vector2 size = m_SizeDelta;
    if (const RectTransform* parent = parentRect()) {
        const Rect area = parent->rect();
        size.x += area.width * (m_AnchorMax.x - m_AnchorMin.x);
        size.y += area.height * (m_AnchorMax.y - m_AnchorMin.y);
    }
    // With anchors 0 to 1, a size delta of -20 and a parent 200 wide, the width is 180; pivot 0.5
    // then puts x at -90.
    m_Rect = {-m_Pivot.x * size.x, -m_Pivot.y * size.y, size.x, size.y};
    m_RectKnown = true;
    return m_Rect;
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
    // Must come before leaving the pass: rect() marks the rectangle as kept, and only a kept one
    // makes the next ForgetRect put this component back.
    const Vector2 size = rect().size();
    SetLateUpdating(false);  // back when the rectangle is forgotten
    // A change that moved the rectangle but kept its size, such as a new pivot, ends here.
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
