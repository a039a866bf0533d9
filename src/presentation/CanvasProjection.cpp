#include "presentation/CanvasProjection.h"

#include <cmath>

#include "app/hotfix/HotFixSlot.h"
#include "app/tool/Tool.h"
#include "app/tool/TransformTool.h"
#include "platform/core/Mathf.h"
#include "platform/core/Transform.h"
#include "platform/physics/Ray.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"

namespace GameDll {

namespace {

float SafeDivide(float value, float by) {
    return std::fabs(by) > 1e-12f ? value / by : 0.0f;
}

}  // namespace

bool CanvasProjection::ToolboxPatched() {
    return HotFix::SlotOf<Tool, decltype(&Tool::WorldToCanvasPoint), "WorldToCanvasPoint">().IsSet() ||
           HotFix::SlotOf<Tool, decltype(&Tool::WorldToScreenPoint), "WorldToScreenPoint">().IsSet() ||
           HotFix::SlotOf<Tool, decltype(&Tool::ScreenPointToCanvas), "ScreenPointToCanvas">().IsSet() ||
           HotFix::SlotOf<ZEL::TransformTool, decltype(&ZEL::TransformTool::WorldToScreenPoint),
                          "WorldToScreenPoint">()
               .IsSet();
}

bool CanvasProjection::PoseChain::Matches(const Engine::Transform* transform) const {
    if (!m_Taken)
        return false;
    auto level = m_Levels.begin();
    for (; transform != nullptr; transform = transform->parent(), ++level) {
        if (level == m_Levels.end() || level->position != transform->localPosition() ||
            level->rotation != transform->localRotation() || level->scale != transform->localScale())
            return false;
    }
    return level == m_Levels.end();
}

void CanvasProjection::PoseChain::Take(const Engine::Transform* transform) {
    m_Levels.clear();
    for (; transform != nullptr; transform = transform->parent())
        m_Levels.push_back({transform->localPosition(), transform->localRotation(), transform->localScale()});
    m_Taken = true;
}

Engine::Vector3 CanvasProjection::PoseChain::InverseTransformPoint(Engine::Vector3 point) const {
    for (auto level = m_Levels.rbegin(); level != m_Levels.rend(); ++level) {
        const Engine::Vector3 unrotated =
            Engine::Quaternion::Inverse(level->rotation) * (point - level->position);
        point = {SafeDivide(unrotated.x, level->scale.x), SafeDivide(unrotated.y, level->scale.y),
                 SafeDivide(unrotated.z, level->scale.z)};
    }
    return point;
}

CanvasProjection::Lens CanvasProjection::LensOf(const Engine::Camera& camera) {
    return {camera.fieldOfView,      camera.nearClipPlane, camera.orthographic,
            camera.orthographicSize, camera.pixelWidth(),  camera.pixelHeight()};
}

void CanvasProjection::View::Read(const Engine::Camera& camera, const Lens& cameraLens) {
    lens = cameraLens;
    const Engine::Transform* pose = camera.transform();
    eye = pose->position();
    rotation = pose->rotation();
    forward = rotation * Engine::Vector3::forward();
    const float aspect = static_cast<float>(lens.pixelWidth) / static_cast<float>(lens.pixelHeight);
    halfHeight = lens.orthographic ? lens.orthographicSize
                                   : std::tan(lens.fieldOfView * 0.5f * Engine::Mathf::Deg2Rad);
    halfWidth = halfHeight * aspect;
}

Engine::Vector3 CanvasProjection::View::ScreenToWorldPoint(Engine::Vector3 screen) const {
    const float nx = screen.x / static_cast<float>(lens.pixelWidth) * 2.0f - 1.0f;
    const float ny = screen.y / static_cast<float>(lens.pixelHeight) * 2.0f - 1.0f;
    const float scale = lens.orthographic ? 1.0f : screen.z;
    const Engine::Vector3 view{nx * halfWidth * scale, ny * halfHeight * scale, screen.z};
    return eye + rotation * view;
}

void CanvasProjection::Aim(const Engine::Camera& world, const Engine::Camera* ui,
                           const Engine::RectTransform& canvas) {
    const Lens worldLens = LensOf(world);
    if (worldLens != m_World.lens || !m_WorldPose.Matches(world.transform())) {
        m_WorldPose.Take(world.transform());
        m_World.Read(world, worldLens);
    }
    if (ui == nullptr) {
        m_HasUI = false;
    } else if (const Lens uiLens = LensOf(*ui);
               !m_HasUI || uiLens != m_UI.lens || !m_UIPose.Matches(ui->transform())) {
        m_UIPose.Take(ui->transform());
        m_UI.Read(*ui, uiLens);
        m_HasUI = true;
    }
    const Engine::Transform* plane = canvas.transform();
    if (!m_CanvasPose.Matches(plane)) {
        m_CanvasPose.Take(plane);
        m_CanvasNormal = plane->TransformDirection(Engine::Vector3::forward());
        m_CanvasPosition = plane->position();
    }
}

Engine::Vector3 CanvasProjection::WorldToScreen(Engine::Vector3 world) const {
    const Engine::Vector3 view = Engine::Quaternion::Inverse(m_World.rotation) * (world - m_World.eye);
    const float depth = view.z;
    const float scale = m_World.lens.orthographic ? 1.0f : (std::fabs(depth) > 1e-12f ? 1.0f / depth : 0.0f);
    const float nx = view.x * scale / m_World.halfWidth;
    const float ny = view.y * scale / m_World.halfHeight;
    return {(nx + 1.0f) * 0.5f * static_cast<float>(m_World.lens.pixelWidth),
            (ny + 1.0f) * 0.5f * static_cast<float>(m_World.lens.pixelHeight), depth};
}

Engine::Vector3 CanvasProjection::WorldToViewport(Engine::Vector3 world) const {
    const Engine::Vector3 screen = WorldToScreen(world);
    return {screen.x / static_cast<float>(m_World.lens.pixelWidth),
            screen.y / static_cast<float>(m_World.lens.pixelHeight), screen.z};
}

Engine::Vector2 CanvasProjection::ScreenToCanvas(Engine::Vector2 screen) const {
    Engine::Ray ray({screen.x, screen.y, -100.0f}, Engine::Vector3::forward());
    if (m_HasUI && m_UI.lens.orthographic) {
        ray =
            Engine::Ray(m_UI.ScreenToWorldPoint({screen.x, screen.y, m_UI.lens.nearClipPlane}), m_UI.forward);
    } else if (m_HasUI) {
        const Engine::Vector3 direction =
            (m_UI.ScreenToWorldPoint({screen.x, screen.y, 1.0f}) - m_UI.eye).normalized();
        // The ray starts on the near plane, as the camera's own does.
        const float alongForward = Engine::Vector3::Dot(direction, m_UI.forward);
        ray = Engine::Ray(
            m_UI.eye + direction * (alongForward > 0 ? m_UI.lens.nearClipPlane / alongForward : 0.0f),
            direction);
    }
    const float facing = Engine::Vector3::Dot(ray.direction, m_CanvasNormal);
    if (std::fabs(facing) < 1e-6f)
        return Engine::Vector2::zero();
    const float distance = Engine::Vector3::Dot(m_CanvasPosition - ray.origin, m_CanvasNormal) / facing;
    if (distance < 0.0f && m_HasUI)
        return Engine::Vector2::zero();
    const Engine::Vector3 local = m_CanvasPose.InverseTransformPoint(ray.GetPoint(distance));
    return {local.x, local.y};
}

}  // namespace GameDll
