/*
 * Places UI elements by computed positions. The circle group works from angles: it picks a start
 * angle from the alignment, then steps by a fixed spacing per child. The 3D follower has no state
 * between frames and projects its source again on each Update.
 */
#include "uikit/UILayout.h"

#include <cmath>
#include <numbers>

#include "app/hotfix/HotFixSlot.h"
#include "platform/core/AuthoredFields.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"
#include "uikit/AuthoredRefs.h"

namespace UiKit {

void UICircleLayoutGroup::Deserialize(const nlohmann::json& fields) {
    Engine::LayoutGroup::Deserialize(fields);
    Engine::Authored::Read(fields, "m_Radius", m_Radius);
    Engine::Authored::Read(fields, "m_Sapce", m_Sapce);
    Engine::Authored::Read(fields, "m_StartAxis", m_StartAxis);
    Engine::Authored::Read(fields, "m_RotateChild", m_RotateChild);
}

void UICircleLayoutGroup::CalculateLayoutInputVertical() {
    TM_HOTFIX_SLOT(UiKit::UICircleLayoutGroup, CalculateLayoutInputVertical, this);
    const auto& children = rectChildren();
    const float n = static_cast<float>(children.size());
    float startTurns = m_StartAxis;
    // Shifts the start back by half the fan's total angle. With 3 children, 45 degrees apart and a
    // start axis of 0, this gives 45 x 2 / -360 x 0.5 = -0.125 turns, so the children sit at -45,
    // 0 and 45 degrees.
    if (childAlignment == Engine::TextAnchor::MiddleLeft ||
        childAlignment == Engine::TextAnchor::MiddleCenter ||
        childAlignment == Engine::TextAnchor::MiddleRight)
        startTurns += m_Sapce * (n - 1.0f) / -360.0f * 0.5f;
    const float start = startTurns * 360.0f;
    const auto radius = static_cast<float>(m_Radius);
    for (size_t i = 0; i < children.size(); ++i) {
        Engine::RectTransform* child = children[i];
        const float degrees = start + m_Sapce * static_cast<float>(i);
        const float radians = degrees * std::numbers::pi_v<float> / 180.0f;
        child->SetAnchorMin({0.5f, 0.5f});
        child->SetAnchorMax({0.5f, 0.5f});
        // Angle 0 is straight up and positive angles go left, hence the minus on the sine. With
        // radius 165, 0 degrees gives (0, 165) and 90 degrees gives (-165, 0).
        child->SetAnchoredPosition({-radius * std::sin(radians), radius * std::cos(radians)});
        if (m_RotateChild)
            child->transform()->SetLocalEulerAngles({0, 0, m_Sapce * static_cast<float>(i) - start});
    }
}

void UIPositionBy3D::Deserialize(const nlohmann::json& fields) {
    m_FromTransform = Authored::Ref<Engine::Transform>(fields, "m_FromTransform");
    m_SetTransrom = Authored::Ref<Engine::Transform>(fields, "m_SetTransrom");
    Engine::Authored::Read(fields, "m_Offset", m_Offset);
}

void UIPositionBy3D::Update() {
    TM_HOTFIX_SLOT(UiKit::UIPositionBy3D, Update, this);
    Engine::Transform* from = m_FromTransform.Get();
    Engine::Transform* to = m_SetTransrom.Get();
    const Engine::Camera* camera = Engine::Camera::main();
    if (from == nullptr || to == nullptr || camera == nullptr)
        return;
    const Engine::Vector3 screen = camera->WorldToScreenPoint(from->position());
    // The depth in screen.z is dropped, so the element stays at z 0 however far away the object
    // is.
    to->SetPosition({screen.x + m_Offset.x, screen.y + m_Offset.y, 0});
}

}  // namespace UiKit
