#pragma once
/// Layout groups place the rectangles of their active children. A rebuild runs four passes in order:
/// horizontal input (collects the child rectangles), vertical input, horizontal set, vertical set; the
/// canvas rebuilds every group once per frame, after the updates.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Vector2.h"

namespace Engine {

class RectTransform;

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

class LayoutGroup : public Component {
public:
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    /// Authored "childAlignment" (the anchor's number).
    void Deserialize(const nlohmann::json& fields) override;
    void LateUpdate() override { RebuildLayout(); }
    /// Runs the four passes.
    void RebuildLayout();

    virtual void CalculateLayoutInputHorizontal();
    virtual void CalculateLayoutInputVertical() {}
    virtual void SetLayoutHorizontal() {}
    virtual void SetLayoutVertical() {}

    /// The rectangles of the active children, as the last horizontal input pass found them.
    const std::vector<RectTransform*>& rectChildren() const { return m_RectChildren; }

private:
    std::vector<RectTransform*> m_RectChildren;
};

/// Children in cells of one size, row by row from the upper left, `constraintCount` per row (as many as
/// fit the group's width when 0 or less).
class GridLayoutGroup : public LayoutGroup {
public:
    Vector2 cellSize{100.0f, 100.0f};
    Vector2 spacing;
    int constraintCount = 0;

    void Deserialize(const nlohmann::json& fields) override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;
};

}  // namespace Engine
