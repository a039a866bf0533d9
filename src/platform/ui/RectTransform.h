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

class RectTransform final : public Component {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 sizeDelta{100.0f, 100.0f};

    /// Authored "anchorMin", "anchorMax", "pivot", "sizeDelta" and "anchoredPosition" ([x, y] each).
    void Deserialize(const nlohmann::json& fields) override;

    Vector2 anchoredPosition() const;
    void SetAnchoredPosition(Vector2 position);
    /// The rectangle in the element's local space (the pivot at the origin).
    Rect rect() const;
    /// The rectangle transform of the parent object, null when it has none.
    RectTransform* parentRect() const;
    /// The rectangle's corners in world space: lower left, upper left, upper right, lower right.
    std::array<Vector3, 4> GetWorldCorners() const;
    /// Tells the object's components when the rectangle's size differs from the one last seen.
    void LateUpdate() override;

private:
    Vector2 m_LastSize;
    bool m_SizeSeen = false;
    /// The parent's rectangle transform as of `m_ParentEpoch` (see Transform::HierarchyEpoch): every
    /// rectangle asks for its parent's, up to the canvas, so the link is kept rather than looked up.
    mutable RectTransform* m_ParentRect = nullptr;
    mutable uint64_t m_ParentEpoch = 0;
    /// The anchor point in the parent's local space (the anchors' centre for stretched anchors).
    Vector2 AnchorReference() const;
};

}  // namespace Engine
