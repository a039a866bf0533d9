#pragma once
/// Screen, world and UI-rectangle conversions with a kept result, and copying of transforms.
#include "app/hotfix/HotFixTypeName.h"
#include "platform/core/Vector2.h"
#include "platform/core/Vector3.h"
#include "platform/physics/Ray.h"

namespace Engine {
class Camera;
class RectTransform;
class Transform;
}  // namespace Engine

namespace ZEL {

class TransformTool {
public:
    /// The result of the last ScreenPointToLocalPointInRectangle.
    static Engine::Vector2 m_ScreenPointToLocalPointInRectangleLocalPosition;

    /// The screen point as a local point of the rectangle, kept in the static field; false when it fails.
    static bool ScreenPointToLocalPointInRectangle(const Engine::RectTransform* tran,
                                                   Engine::Vector2 screenPoint, const Engine::Camera* cam);
    static Engine::Vector2 GetScreenPointToLocalPointInRectangleLocalPosition();
    /// The UI layer's world-to-screen conversion (a null camera: world units are pixels).
    static Engine::Vector2 WorldToScreenPoint(const Engine::Camera* cam, Engine::Vector3 worldPosition);
    /// The world point at (x, y) and depth z; the point itself without a camera.
    static Engine::Vector3 ScreenToWorldPoint(const Engine::Camera* cam, Engine::Vector3 v);
    /// The camera's ray through the point; a forward ray from the point without a camera.
    static Engine::Ray ScreenPointToRay(const Engine::Camera* cam, Engine::Vector3 v);
    /// World position, world rotation and local scale of other onto tr.
    static void CopyTransform(Engine::Transform* tr, const Engine::Transform* other);
    /// The same for rectangles; no size or anchor is copied.
    static void CopyTransform(Engine::RectTransform* tr, const Engine::RectTransform* other);
};

}  // namespace ZEL

TM_HOTFIX_TYPE_NAME(ZEL::TransformTool, "ZEL.TransformTool");
