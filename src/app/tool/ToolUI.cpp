/*
 * Tells whether a screen point lies over UI, and finds the shared event system and canvas scaler.
 * The static checks all go through GetPointerOverUIGameObjects, which raycasts with the object
 * from GetEventSystem; the const member overload asks the raycaster of one canvas instead and
 * needs no event system. The two lookups keep what they find in static weak references and search
 * the scene again when a reference yields null.
 */
#include <algorithm>

#include "app/hotfix/HotFixSlot.h"
#include "app/tool/Tool.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"

namespace GameDll {

Engine::WeakRef<Engine::EventSystem> Tool::s_EventSystem;
Engine::WeakRef<Engine::CanvasScaler> Tool::s_CanvasScaler;

bool Tool::IsHitUI(Engine::Vector3 screenPos, int32_t mask) {
    TM_HOTFIX_SLOT(GameDll::Tool, IsHitUI, nullptr, screenPos, mask);
    return IsPointerOverGameObject(Engine::Vector2{screenPos.x, screenPos.y});
}

std::vector<Engine::RaycastResult> Tool::GetPointerOverUIGameObjects(Engine::Vector2 screenPosition) {
    std::vector<Engine::RaycastResult> results;
    Engine::EventSystem* system = GetEventSystem();
    // Without an event system the list stays empty, so the checks built on it answer that the
    // pointer is not over UI.
    if (system == nullptr)
        return results;
    Engine::PointerEventData eventData;
    eventData.position = screenPosition;
    // Both positions get the same point, so the event describes a pointer that has not moved since
    // it was pressed.
    eventData.pressPosition = screenPosition;
    system->RaycastAll(eventData, results);
    return results;
}

bool Tool::IsPointerOverGameObject(Engine::Vector2 screenPosition) {
    TM_HOTFIX_SLOT_OF(GameDll::Tool, IsPointerOverGameObject, bool (*)(Engine::Vector2), nullptr,
                      screenPosition);
    return !GetPointerOverUIGameObjects(screenPosition).empty();
}

bool Tool::IsPointerOverGameObject() {
    TM_HOTFIX_SLOT_OF(GameDll::Tool, IsPointerOverGameObject, bool (*)(), nullptr);
    const Engine::Vector3 mouse = Engine::Input::mousePosition();
    return IsPointerOverGameObject(Engine::Vector2{mouse.x, mouse.y});
}

bool Tool::IsPointerOverGameObject(float screen_x, float screen_y, const Engine::GameObject* obj) {
    TM_HOTFIX_SLOT_OF(GameDll::Tool, IsPointerOverGameObject,
                      bool (*)(float, float, const Engine::GameObject*), nullptr, screen_x, screen_y, obj);
    const auto results = GetPointerOverUIGameObjects({screen_x, screen_y});
    // The whole list is searched, so obj counts even when another element is hit before it. Only
    // obj itself matches; a hit on one of its children does not.
    return std::any_of(results.begin(), results.end(),
                       [obj](const Engine::RaycastResult& result) { return result.gameObject == obj; });
}

bool Tool::IsPointerOverGameObject(const Engine::Canvas* canvas, Engine::Vector2 screenPosition) const {
    TM_HOTFIX_SLOT_OF(GameDll::Tool, IsPointerOverGameObject,
                      bool(GameDll::Tool::*)(const Engine::Canvas*, Engine::Vector2) const, this, canvas,
                      screenPosition);
    if (canvas == nullptr)
        return false;
    // The raycaster is looked for on the canvas's own object; without one there is nothing to ask
    // and the answer is false.
    const auto* raycaster = canvas->gameObject()->GetComponent<Engine::GraphicRaycaster>();
    if (raycaster == nullptr)
        return false;
    Engine::PointerEventData eventData;
    eventData.position = screenPosition;
    eventData.pressPosition = screenPosition;
    std::vector<Engine::RaycastResult> results;
    raycaster->Raycast(eventData, results);
    return !results.empty();
}

Engine::EventSystem* Tool::GetEventSystem() {
    TM_HOTFIX_SLOT(GameDll::Tool, GetEventSystem, nullptr);
    if (Engine::EventSystem* cached = s_EventSystem.Get())
        return cached;
    // The search by path runs only when the cache yields null. If the object or its component is
    // not there, null is returned and the next call searches again.
    if (Engine::GameObject* object = Engine::GameObject::Find("GlobalUI/EventSystem")) {
        s_EventSystem = object->GetComponent<Engine::EventSystem>();
    }
    return s_EventSystem.Get();
}

Engine::CanvasScaler* Tool::GetCanvasScaler() {
    TM_HOTFIX_SLOT(GameDll::Tool, GetCanvasScaler, nullptr);
    if (Engine::CanvasScaler* cached = s_CanvasScaler.Get())
        return cached;
    // Cached in the same way as the event system, so a null result is not final.
    if (Engine::GameObject* object = Engine::GameObject::Find("GlobalUI/GlobalCanvas")) {
        s_CanvasScaler = object->GetComponent<Engine::CanvasScaler>();
    }
    return s_CanvasScaler.Get();
}

}  // namespace GameDll
