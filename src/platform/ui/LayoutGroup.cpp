/*
 * Arranges the active children of a UI object in a grid of equal cells. RebuildLayout fixes the
 * order of the steps: the horizontal input step gathers the children, and the layout steps place
 * them. The grid does all its placing in the vertical step and works from the gathered list, so
 * children added or activated since then are missed until the next rebuild.
 */
#include "platform/ui/LayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "platform/core/AuthoredFields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/RectTransform.h"

namespace Engine {

void LayoutGroup::Deserialize(const nlohmann::json& fields) {
    int32_t alignment = static_cast<int32_t>(childAlignment);
    Authored::Read(fields, "childAlignment", alignment);
    // An out-of-range number leaves the alignment unchanged.
    if (alignment >= 0 && alignment <= static_cast<int32_t>(TextAnchor::LowerRight))
        childAlignment = static_cast<TextAnchor>(alignment);
}

void LayoutGroup::RebuildLayout() {
    CalculateLayoutInputHorizontal();
    CalculateLayoutInputVertical();
    SetLayoutHorizontal();
    SetLayoutVertical();
}

void LayoutGroup::CalculateLayoutInputHorizontal() {
    m_RectChildren.clear();
    Transform* own = transform();
    for (int i = 0; i < own->childCount(); ++i) {
        GameObject* child = own->GetChild(i)->gameObject();
        // Inactive children are left out of the list, so they leave no hole in the layout. Direct
        // children alone are gathered, in sibling order.
        if (!child->activeInHierarchy())
            continue;
        if (RectTransform* rect = child->GetComponent<RectTransform>())
            m_RectChildren.push_back(rect);
    }
}

void GridLayoutGroup::Deserialize(const nlohmann::json& fields) {
    LayoutGroup::Deserialize(fields);
    Authored::Read(fields, "cellSize", cellSize);
    Authored::Read(fields, "spacing", spacing);
    Authored::Read(fields, "constraintCount", constraintCount);
}

// Empty because SetLayoutVertical sets both axes at once.
void GridLayoutGroup::SetLayoutHorizontal() {}

void GridLayoutGroup::SetLayoutVertical() {
    const RectTransform* own = gameObject()->GetComponent<RectTransform>();
    const Rect area = own != nullptr ? own->rect() : Rect{0, 0, 0, 0};
    int columns = constraintCount;
    if (columns <= 0) {
        // A row of n cells has n - 1 gaps, so one spacing is added to the width first: a width of
        // 320 with cells of 100 and gaps of 10 gives 330 / 110 = 3 columns. The result is at least
        // 1, as it is a divisor below.
        const float step = cellSize.x + spacing.x;
        columns =
            step > 0.0f ? std::max(1, static_cast<int>(std::floor((area.width + spacing.x) / step))) : 1;
    }
    const auto& children = rectChildren();
    for (size_t i = 0; i < children.size(); ++i) {
        const int column = static_cast<int>(i) % columns;
        const int row = static_cast<int>(i) / columns;
        RectTransform* child = children[i];
        // Both anchors sit on the parent's top left corner, the origin for the positions below,
        // where rows go down in negative y.
        child->SetAnchorMin({0.0f, 1.0f});
        child->SetAnchorMax({0.0f, 1.0f});
        child->SetSizeDelta(cellSize);
        const Vector2 cellCorner{column * (cellSize.x + spacing.x), -row * (cellSize.y + spacing.y)};
        // The position is that of the pivot, not the corner. With 3 columns, 100 by 100 cells and
        // gaps of 10, child 4 is in column 1, row 1, with its corner at (110, -110); a centred
        // pivot puts it at (160, -160).
        child->SetAnchoredPosition({cellCorner.x + cellSize.x * child->pivot().x,
                                    cellCorner.y - cellSize.y * (1.0f - child->pivot().y)});
    }
}

}  // namespace Engine
