#pragma once
/// The rectangle of a UI element, kept beside its transform: anchors in the parent's rectangle, pivot and
/// size. The anchored position is the pivot's offset from the anchor point, stored in the transform's
/// local position.
#include <array>
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Rect.h"
#include "platform/core/Vector2.h"
#include "platform/core/Vector3.h"

namespace Engine {

class GameObject;

class RectTransform final : public Component {
public:
    /// The anchors in the parent's rectangle, 0 to 1 on each axis.
    Vector2 anchorMin() const { return m_AnchorMin; }
    void SetAnchorMin(Vector2 anchor);
    Vector2 anchorMax() const { return m_AnchorMax; }
    void SetAnchorMax(Vector2 anchor);
    /// The point the rectangle turns and scales about, 0 to 1 on each axis.
    Vector2 pivot() const { return m_Pivot; }
    void SetPivot(Vector2 pivot);
    /// The size beyond the part of the parent's rectangle the anchors span.
    Vector2 sizeDelta() const { return m_SizeDelta; }
    void SetSizeDelta(Vector2 size);

    /// Authored "anchorMin", "anchorMax", "pivot", "sizeDelta" and "anchoredPosition" ([x, y] each).
    void Deserialize(const nlohmann::json& fields) override;

    Vector2 anchoredPosition() const;
    void SetAnchoredPosition(Vector2 position);
    /// The anchored position and the local scale in one change of the transform.
    void SetAnchoredPositionAndScale(Vector2 position, Vector3 scale);
    /// Asks for the lines a placement reads here (the link to the transform and the kept anchor point), for
    /// a caller with other work to do first.
    void PrefetchPlacement() const {
        __builtin_prefetch(&m_Transform);
        __builtin_prefetch(&m_Reference);
    }
    /// The rectangle in the element's local space (the pivot at the origin).
    Rect rect() const;
    /// The rectangle transform of the parent object, null when it has none.
    RectTransform* parentRect() const;
    /// The rectangle's corners in world space: lower left, upper left, upper right, lower right.
    std::array<Vector3, 4> GetWorldCorners() const;
    /// Tells the object's components when the rectangle's size differs from the one last seen; then
    /// waits out of the pass until the rectangle changes again.
    void LateUpdate() override;
    /// The object's first rectangle transform came or went: what its components and its children's
    /// rectangles read from it is looked up again.
    static void NoteReplaced(GameObject& object);
    /// Drops the kept rectangle here and below (the parent link or a value it is computed from changed).
    /// A rectangle not kept has none kept below it (a child's is computed from its parent's), so the walk
    /// stops there.
    void ForgetRect() {
        m_ReferenceKnown = false;
        if (m_RectKnown)
            ForgetRectBelow();
    }

private:
    void ForgetRectBelow();
    static void ForgetChildRects(const GameObject& object);
    /// Tells the object's other components that the rectangle may have changed.
    static void TellComponents(const GameObject& object, const Component* except);

    Vector2 m_AnchorMin{0.5f, 0.5f};
    Vector2 m_AnchorMax{0.5f, 0.5f};
    Vector2 m_Pivot{0.5f, 0.5f};
    Vector2 m_SizeDelta{100.0f, 100.0f};
    /// The rectangle as last computed, kept because layout and hit tests read it far more often than
    /// anything changes it.
    mutable Rect m_Rect;
    /// The anchor point as last computed: it reads the parent's rectangle, so it is kept (and forgotten)
    /// like a rectangle, without making this one's rectangle kept.
    mutable Vector2 m_Reference;
    mutable bool m_RectKnown = false;
    mutable bool m_ReferenceKnown = false;
    bool m_SizeSeen = false;
    Vector2 m_LastSize;
    /// The parent's rectangle transform as of `m_ParentEpoch` (see Transform::HierarchyEpoch): every
    /// rectangle asks for its parent's, up to the canvas, so the link is kept rather than looked up.
    mutable RectTransform* m_ParentRect = nullptr;
    mutable uint64_t m_ParentEpoch = 0;
    /// The anchor point in the parent's local space (the anchors' centre for stretched anchors).
    Vector2 AnchorReference() const;
};

}  // namespace Engine
