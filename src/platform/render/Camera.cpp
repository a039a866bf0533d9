/*
 * Converts between world space and pixel coordinates for perspective and orthographic cameras.
 * Both directions share one cached half size of the view, taken at depth 1 for perspective, so
 * they stay inverse to each other. Screen points carry the view depth in z, which is what allows
 * the way back. Rays for screen points are built on the screen-to-world conversion.
 */
#include "platform/render/Camera.h"

#include <bit>
#include <cmath>

#include "platform/core/AuthoredFields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Mathf.h"
#include "platform/core/Transform.h"

namespace Engine {

// Returns the first enabled camera on a tagged object or its children, or null when there is none.
Camera* Camera::main() {
    for (GameObject* object : GameObject::FindGameObjectsWithTag("MainCamera")) {
        for (Camera* camera : object->GetComponentsInChildren<Camera>()) {
            if (camera->enabled())
                return camera;
        }
    }
    return nullptr;
}

void Camera::Deserialize(const nlohmann::json& fields) {
    Authored::Read(fields, "fieldOfView", fieldOfView);
    Authored::Read(fields, "nearClipPlane", nearClipPlane);
    Authored::Read(fields, "farClipPlane", farClipPlane);
    Authored::Read(fields, "orthographic", orthographic);
    Authored::Read(fields, "orthographicSize", orthographicSize);
}

void Camera::SetPixelSize(int width, int height) {
    m_PixelWidth = width;
    m_PixelHeight = height;
}

void Camera::ViewHalfSize(float& halfWidth, float& halfHeight) const {
    // The floats are compared as bits, so even a NaN matches its stored copy and the tangent is
    // not computed again.
    const ViewShape shape{std::bit_cast<uint32_t>(fieldOfView), std::bit_cast<uint32_t>(orthographicSize),
                          pixelWidth(), pixelHeight(), orthographic};
    // Pixel sizes are at least 1, so a shape of zeros is never current.
    if (!(shape == m_ViewShape)) {
        const float aspect = static_cast<float>(shape.pixelWidth) / static_cast<float>(shape.pixelHeight);
        // The field of view is the vertical angle: 90 degrees gives a half height of tan(45) = 1
        // at depth 1, and the width follows from the aspect.
        m_HalfHeight = orthographic ? orthographicSize : std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
        m_HalfWidth = m_HalfHeight * aspect;
        m_ViewShape = shape;
    }
    halfWidth = m_HalfWidth;
    halfHeight = m_HalfHeight;
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    const Vector3 view = transform()->InverseTransformDirection(world - transform()->position());
    float halfWidth = 0, halfHeight = 0;
    ViewHalfSize(halfWidth, halfHeight);
    const float depth = view.z;
    // Perspective divides by depth; a point level with the eye would divide by zero, so it gets
    // scale 0 and lands at the screen centre.
    const float scale = orthographic ? 1.0f : (std::fabs(depth) > 1e-12f ? 1.0f / depth : 0.0f);
    const float nx = view.x * scale / halfWidth;
    const float ny = view.y * scale / halfHeight;
    // Maps -1..1 to 0..size: on a width of 800, nx = 0.5 gives pixel 600.
    return {(nx + 1.0f) * 0.5f * static_cast<float>(pixelWidth()),
            (ny + 1.0f) * 0.5f * static_cast<float>(pixelHeight()), depth};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    float halfWidth = 0, halfHeight = 0;
    ViewHalfSize(halfWidth, halfHeight);
    const float nx = screen.x / static_cast<float>(pixelWidth()) * 2.0f - 1.0f;
    const float ny = screen.y / static_cast<float>(pixelHeight()) * 2.0f - 1.0f;
    // Undoes the perspective division, so at depth 0 every pixel maps to the camera position.
    const float scale = orthographic ? 1.0f : screen.z;
    const Vector3 view{nx * halfWidth * scale, ny * halfHeight * scale, screen.z};
    return transform()->position() + transform()->TransformDirection(view);
}

Ray Camera::ScreenPointToRay(Vector3 screen) const {
    if (orthographic) {
        // Orthographic rays are parallel, so the pixel moves the start point and not the
        // direction.
        const Vector3 start = ScreenToWorldPoint({screen.x, screen.y, nearClipPlane});
        return Ray(start, transform()->forward());
    }
    const Vector3 through = ScreenToWorldPoint({screen.x, screen.y, 1.0f});
    const Vector3 eye = transform()->position();
    const Vector3 direction = (through - eye).normalized();
    // The ray starts on the near plane, as the engine's does.
    const float alongForward = Vector3::Dot(direction, transform()->forward());
    // The near distance is measured along forward, so a slanted ray must travel further to reach
    // the plane: near 0.3 at a cosine of 0.5 starts 0.6 from the eye.
    return Ray(eye + direction * (alongForward > 0 ? nearClipPlane / alongForward : 0.0f), direction);
}

}  // namespace Engine
