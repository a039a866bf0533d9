#pragma once
/// Placement components: a layout group that fans its children out on a circle, and a UI element kept over
/// a 3D object.
#include "app/hotfix/HotFixTypeName.h"
#include "platform/core/Component.h"
#include "platform/core/Transform.h"
#include "platform/core/Vector2.h"
#include "platform/ui/LayoutGroup.h"

namespace UiKit {

/// Child i sits at (0, radius) turned by A + m_Sapce x i degrees counter-clockwise, A being the start axis
/// in turns x 360 (with a middle alignment the fan is centred on it), and is turned to face outward when
/// m_RotateChild is set; every child's anchors end at the centre.
class UICircleLayoutGroup : public Engine::LayoutGroup {
public:
    int32_t m_Radius = 165;
    /// Degrees between neighbouring children.
    float m_Sapce = 45.0f;
    /// Start angle in turns.
    float m_StartAxis = 0.0f;
    bool m_RotateChild = true;

    void Deserialize(const nlohmann::json& fields) override;
    void CalculateLayoutInputVertical() override;
};

/// Every frame, the UI element's world position becomes the 3D object's screen point by the main camera
/// plus the offset (right for a canvas drawn straight onto the screen); nothing without a main camera.
class UIPositionBy3D : public Engine::Component {
public:
    Engine::WeakRef<Engine::Transform> m_FromTransform;
    Engine::WeakRef<Engine::Transform> m_SetTransrom;
    Engine::Vector2 m_Offset;

    void Deserialize(const nlohmann::json& fields) override;
    void Update() override;
};

}  // namespace UiKit

TM_HOTFIX_TYPE_NAME(UiKit::UICircleLayoutGroup, "UiKit.UICircleLayoutGroup");
TM_HOTFIX_TYPE_NAME(UiKit::UIPositionBy3D, "UiKit.UIPositionBy3D");
