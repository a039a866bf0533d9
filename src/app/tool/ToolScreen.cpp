/*
 * Converts points between world space, the screen and UI rectangles, and casts rays from screen
 * points into the physics scene. Most conversions hand over to TransformTool or
 * RectTransformUtility, and WorldToCanvasPoint chains two of them with the screen point as the
 * middle step. The ray queries need a camera: without one the list versions return an empty list
 * and the single-hit versions a default hit or its point.
 */
#include <algorithm>
#include <limits>

#include "app/hotfix/HotFixSlot.h"
#include "app/tool/Tool.h"
#include "app/tool/TransformTool.h"
#include "platform/core/Transform.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"

namespace GameDll {

Engine::Vector2 Tool::WorldToScreenPoint(Engine::Vector3 worldPos, const Engine::Camera* worldCamera) {
    TM_HOTFIX_SLOT(GameDll::Tool, WorldToScreenPoint, nullptr, worldPos, worldCamera);
    return ZEL::TransformTool::WorldToScreenPoint(worldCamera, worldPos);
}

Engine::Vector2 Tool::ScreenPointToCanvas(const Engine::RectTransform* uiParent, Engine::Vector2 screenPos,
                                          const Engine::Camera* uiCamera) {
    TM_HOTFIX_SLOT(GameDll::Tool, ScreenPointToCanvas, nullptr, uiParent, screenPos, uiCamera);
    Engine::Vector2 local = Engine::Vector2::zero();
    // The success flag is not consulted: a failed conversion leaves the zero point.
    if (uiParent != nullptr) {
        Engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(*uiParent, screenPos, uiCamera,
                                                                         local);
    }
    return local;
}

Engine::Vector2 Tool::CanvasToScreenPoint(const Engine::RectTransform* ui, const Engine::Camera* uiCamera) {
    TM_HOTFIX_SLOT(GameDll::Tool, CanvasToScreenPoint, nullptr, ui, uiCamera);
    // The position is read through ui on the next step, so a null rectangle has to leave here with
    // the zero point.
    if (ui == nullptr)
        return Engine::Vector2::zero();
    return Engine::RectTransformUtility::WorldToScreenPoint(uiCamera, ui->transform()->position());
}

Engine::Vector2 Tool::WorldToCanvasPoint(const Engine::RectTransform* uiParent, Engine::Vector3 worldPos,
                                         const Engine::Camera* worldCamera, const Engine::Camera* uiCamera) {
    TM_HOTFIX_SLOT(GameDll::Tool, WorldToCanvasPoint, nullptr, uiParent, worldPos, worldCamera, uiCamera);
    // The world camera projects onto the screen, then the UI camera maps that screen point into
    // uiParent. The two cameras are not interchangeable, and a null uiParent ends in the zero
    // point.
    return ScreenPointToCanvas(uiParent, WorldToScreenPoint(worldPos, worldCamera), uiCamera);
}

Engine::Vector3 Tool::ScreenToWorldPoint(Engine::Vector2 screenPos, float distFromCamera,
                                         const Engine::Camera* worldCamera) {
    TM_HOTFIX_SLOT(GameDll::Tool, ScreenToWorldPoint, nullptr, screenPos, distFromCamera, worldCamera);
    // The distance travels as the z of the screen point: (100, 200) at distance 10 is passed as
    // (100, 200, 10), and without a camera that vector itself comes back.
    return ZEL::TransformTool::ScreenToWorldPoint(worldCamera, {screenPos.x, screenPos.y, distFromCamera});
}

Engine::Ray Tool::ScreenPointToRay(Engine::Vector3 screenPos, const Engine::Camera* camera) {
    TM_HOTFIX_SLOT(GameDll::Tool, ScreenPointToRay, nullptr, screenPos, camera);
    return ZEL::TransformTool::ScreenPointToRay(camera, screenPos);
}

Engine::Vector2 Tool::ScreenPointToUIPoint(const Engine::RectTransform* tran, Engine::Vector2 screenPoint,
                                           const Engine::Camera* cam) {
    TM_HOTFIX_SLOT(GameDll::Tool, ScreenPointToUIPoint, nullptr, tran, screenPoint, cam);
    // The converted point is left in a static field of TransformTool, so it must be read straight
    // after a successful call, before another conversion replaces it. On failure the field may
    // still hold an older point, which is why zero is returned instead.
    if (ZEL::TransformTool::ScreenPointToLocalPointInRectangle(tran, screenPoint, cam)) {
        return ZEL::TransformTool::GetScreenPointToLocalPointInRectangleLocalPosition();
    }
    return Engine::Vector2::zero();
}

std::vector<Engine::RaycastHit> Tool::ScreenHitWorldObjs(Engine::Vector3 screenPos,
                                                         const Engine::Camera* worldCamera) {
    if (worldCamera == nullptr)
        return {};
    auto hits = Engine::Physics::RaycastAll(worldCamera->ScreenPointToRay(screenPos));
    // Sorted here so that callers can take the first element as the nearest hit.
    SortHits(hits);
    return hits;
}

std::vector<Engine::RaycastHit> Tool::ScreenHitWorldObjs(Engine::Vector3 screenPos,
                                                         const Engine::Camera* worldCamera, int32_t mask) {
    if (worldCamera == nullptr)
        return {};
    // The mask follows the distance in the argument list, so the largest float is passed to leave
    // the ray practically unlimited.
    auto hits = Engine::Physics::RaycastAll(worldCamera->ScreenPointToRay(screenPos),
                                            std::numeric_limits<float>::max(), mask);
    SortHits(hits);
    return hits;
}

// Orders hits from near to far in place. The sort is stable, so hits at equal distance keep the
// order in which they came: 5, 2, 5 becomes 2, then the first 5, then the second.
void Tool::SortHits(std::vector<Engine::RaycastHit>& hits) {
    std::stable_sort(hits.begin(), hits.end(), [](const Engine::RaycastHit& a, const Engine::RaycastHit& b) {
        return a.distance < b.distance;
    });
}

Engine::Vector3 Tool::ScreenHitWorldPos(Engine::Vector3 screenPos, const Engine::Camera* worldCamera,
                                        int32_t mask) {
    TM_HOTFIX_SLOT(GameDll::Tool, ScreenHitWorldPos, nullptr, screenPos, worldCamera, mask);
    // On a miss or a null camera this is the point of a default-constructed RaycastHit.
    return MouseHitWorldObj(screenPos, worldCamera, mask).point;
}

Engine::RaycastHit Tool::MouseHitWorldObj(Engine::Vector3 screenPos, const Engine::Camera* worldCamera,
                                          int32_t mask) {
    Engine::RaycastHit hit;
    // The null test must come first, since the camera is dereferenced to build the ray. A miss
    // returns a fresh RaycastHit, so nothing the query may have written into hit reaches the
    // caller.
    if (worldCamera == nullptr || !Engine::Physics::Raycast(worldCamera->ScreenPointToRay(screenPos), hit,
                                                            std::numeric_limits<float>::max(), mask)) {
        return Engine::RaycastHit{};
    }
    return hit;
}

}  // namespace GameDll
