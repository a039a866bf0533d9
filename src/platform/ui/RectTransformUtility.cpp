/*
 * Finds where a screen point meets a rectangle by casting a ray through the point onto the
 * rectangle's plane, then taking the hit into local space and testing it against rect(). Each step
 * builds on the one before, so a ray that misses the plane fails them all.
 */
#include "platform/ui/RectTransformUtility.h"

#include <cmath>

#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"

namespace Engine {

Vector2 RectTransformUtility::WorldToScreenPoint(const Camera* camera, Vector3 world) {
    if (camera == nullptr)
        return {world.x, world.y};
    const Vector3 screen = camera->WorldToScreenPoint(world);
    return {screen.x, screen.y};
}

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vector2 screen,
                                                              const Camera* camera, Vector3& world) {
    const Transform* plane = rect.transform();
    const Vector3 normal = plane->forward();
    const Ray ray = camera != nullptr ? camera->ScreenPointToRay({screen.x, screen.y, 0.0f})
                                      : Ray({screen.x, screen.y, -100.0f}, Vector3::forward());
    const float facing = Vector3::Dot(ray.direction, normal);
    // A ray almost parallel to the plane has no usable crossing, and the division below would blow
    // up.
    if (std::fabs(facing) < 1e-6f)
        return false;
    const float distance = Vector3::Dot(plane->position() - ray.origin, normal) / facing;
    // Planes behind a camera are not hit. Without a camera the ray's start depth is just a chosen
    // value, so a negative distance still counts.
    if (distance < 0.0f && camera != nullptr)
        return false;
    world = ray.GetPoint(distance);
    return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screen,
                                                              const Camera* camera, Vector2& local) {
    Vector3 world;
    if (!ScreenPointToWorldPointInRectangle(rect, screen, camera, world)) {
        local = Vector2::zero();
        return false;
    }
    const Vector3 point = rect.transform()->InverseTransformPoint(world);
    local = {point.x, point.y};
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screen,
                                                        const Camera* camera) {
    Vector2 local;
    // The result is checked first because a miss leaves zero in `local`, which is the pivot and
    // usually lies inside the rectangle.
    return ScreenPointToLocalPointInRectangle(rect, screen, camera, local) && rect.rect().Contains(local);
}

}  // namespace Engine
