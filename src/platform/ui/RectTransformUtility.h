#pragma once
/// Conversions between screen points and UI rectangles. A null camera means a canvas drawn straight onto
/// the screen, whose world units are screen pixels.
#include "platform/core/Vector2.h"
#include "platform/core/Vector3.h"

namespace Engine {

class Camera;
class RectTransform;

class RectTransformUtility {
public:
    /// Screen point of a world point.
    static Vector2 WorldToScreenPoint(const Camera* camera, Vector3 world);
    /// The world point on the rectangle's plane under the screen point; false when the view ray misses the
    /// plane.
    static bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vector2 screen,
                                                   const Camera* camera, Vector3& world);
    /// The same point in the rectangle's local space.
    static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screen,
                                                   const Camera* camera, Vector2& local);
    /// True when the screen point falls inside the rectangle.
    static bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screen, const Camera* camera);
};

}  // namespace Engine
