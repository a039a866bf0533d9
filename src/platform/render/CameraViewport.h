#pragma once
/// Viewport coordinates of a camera: (0, 0) at the lower left of its view, (1, 1) at the upper right, z the
/// depth in front of the camera (negative behind it).
#include "platform/core/Vector3.h"
#include "platform/render/Camera.h"

namespace Engine {

inline Vector3 WorldToViewportPoint(const Camera& camera, Vector3 world) {
    const Vector3 screen = camera.WorldToScreenPoint(world);
    return {screen.x / static_cast<float>(camera.pixelWidth()),
            screen.y / static_cast<float>(camera.pixelHeight()), screen.z};
}

}  // namespace Engine
