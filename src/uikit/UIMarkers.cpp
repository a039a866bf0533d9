/*
 * Loads the authored data of the kit's small components and carries out their few actions. The two
 * component holders share one list reader, which keeps authored positions intact for lookups by
 * index. The pointer handlers of the pass-through all end in PassEvent, which ray-casts again and
 * sends a marked copy to the other objects hit. The canvas access looks its objects up on demand,
 * and the camera is reached through the canvas.
 */
#include "uikit/UIMarkers.h"

#include "app/hotfix/HotFixSlot.h"
#include "platform/core/AuthoredFields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "uikit/AuthoredRefs.h"

namespace UiKit {

namespace {

/// A list of {"ref": id, "type": name} (the transform without a type).
std::vector<Engine::WeakRef<Engine::Component>> ComponentList(const nlohmann::json& fields,
                                                              const char* name) {
    std::vector<Engine::WeakRef<Engine::Component>> list;
    if (!fields.contains(name) || !fields[name].is_array())
        return list;
    for (const auto& reference : fields[name]) {
        Engine::GameObject* object = Engine::ObjectBuilder::ResolveReference(reference);
        Engine::Component* component = nullptr;
        if (object != nullptr)
            component = reference.contains("type") && reference["type"].is_string()
                            ? object->GetComponent(reference["type"].get<std::string>())
                            : object->transform();
        // Adds an entry even when the object or component was not found, so later entries keep
        // their authored index. If the second of three references fails, the list still has 3
        // entries, and GetControl(1) returns null while GetControl(2) returns the third.
        list.emplace_back(component);
    }
    return list;
}

}  // namespace

void UIWindow::Deserialize(const nlohmann::json& fields) {
    Engine::Authored::Read(fields, "m_CacheTime", m_CacheTime);
    Engine::Authored::Read(fields, "WindowLayer", WindowLayer);
}

void UITransform::Deserialize(const nlohmann::json& fields) {
    m_ComponentsContainer = ComponentList(fields, "m_ComponentsContainer");
}

void UIRTRenderer::Deserialize(const nlohmann::json& fields) {
    Camera = Authored::Ref<Engine::Camera>(fields, "Camera");
    Engine::Authored::Read(fields, "Width", Width);
    Engine::Authored::Read(fields, "Height", Height);
    Engine::Authored::Read(fields, "Depth", Depth);
    // Starts from the current value, so the cast back has a defined number even if the read stores
    // nothing.
    int32_t format = static_cast<int32_t>(Format);
    Engine::Authored::Read(fields, "Format", format);
    Format = static_cast<Engine::RenderTextureFormat>(format);
}

void ComponentBridge::Deserialize(const nlohmann::json& fields) {
    Engine::Authored::Read(fields, "m_BridgeName", m_BridgeName);
    m_ListComponent = ComponentList(fields, "m_ListComponent");
}

Engine::Component* ComponentBridge::GetControl(int32_t index) const {
    TM_HOTFIX_SLOT(UiKit::ComponentBridge, GetControl, this, index);
    // The sign is tested before the cast, since -1 as size_t would become a huge number.
    if (index < 0 || static_cast<size_t>(index) >= m_ListComponent.size())
        return nullptr;
    return m_ListComponent[static_cast<size_t>(index)].Get();
}

std::vector<Engine::Component*> ComponentBridge::GetAllComponents() const {
    TM_HOTFIX_SLOT(UiKit::ComponentBridge, GetAllComponents, this);
    std::vector<Engine::Component*> all;
    // Null entries are kept, so positions here match those of GetControl and callers must check
    // each pointer.
    for (const auto& entry : m_ListComponent) all.push_back(entry.Get());
    return all;
}

void UIDepth::Deserialize(const nlohmann::json& fields) {
    int32_t type = static_cast<int32_t>(RenderType);
    Engine::Authored::Read(fields, "RenderType", type);
    RenderType = static_cast<UIRenderType>(type);
    Engine::Authored::Read(fields, "Order", Order);
}

void UIDepth::SetOrder(int32_t order) {
    TM_HOTFIX_SLOT(UiKit::UIDepth, SetOrder, this, order);
    Order = order;
    // The UI case ends with the canvas: renderers below the object keep their own order.
    if (RenderType == UIRenderType::UI) {
        Engine::Canvas* canvas = gameObject()->GetComponent<Engine::Canvas>();
        if (canvas == nullptr)
            canvas = gameObject()->AddComponent<Engine::Canvas>();
        canvas->overrideSorting = true;
        canvas->sortingOrder = order;
        return;
    }
    // All renderers get the same number, so differences between them are lost: orders 3 and 5 both
    // become 10 after SetOrder(10).
    for (Engine::Renderer* renderer : gameObject()->GetComponentsInChildren<Engine::Renderer>(true))
        renderer->sortingOrder = order;
}

void UIClickPass::PassEvent(const Engine::PointerEventData& eventData, Engine::PointerEventType type) {
    // A marked event has already been handed on by a pass-through. Without this stop, two of them
    // under the pointer would send the same event back and forth endlessly.
    if (eventData.passedOn)
        return;
    const Engine::EventSystem* system = Engine::EventSystem::current();
    if (system == nullptr)
        return;
    std::vector<Engine::RaycastResult> results;
    system->RaycastAll(eventData, results);
    // The mark goes on a copy, so the caller's event stays unmarked. The copy must be marked
    // before the loop, because a receiver may itself be a pass-through.
    Engine::PointerEventData passed = eventData;
    passed.passedOn = true;
    for (const Engine::RaycastResult& result : results) {
        // Skips its own object, which is among the hits when it lies under the pointer and has
        // already received this event.
        if (result.gameObject != gameObject())
            Engine::ExecuteEvents::Execute(result.gameObject, type, passed);
    }
}

void UIClickPass::OnPointerDown(const Engine::PointerEventData& eventData) {
    TM_HOTFIX_SLOT(UiKit::UIClickPass, OnPointerDown, this, &eventData);
    PassEvent(eventData, Engine::PointerEventType::PointerDown);
}

void UIClickPass::OnPointerUp(const Engine::PointerEventData& eventData) {
    TM_HOTFIX_SLOT(UiKit::UIClickPass, OnPointerUp, this, &eventData);
    PassEvent(eventData, Engine::PointerEventType::PointerUp);
}

void UIClickPass::OnPointerClick(const Engine::PointerEventData& eventData) {
    TM_HOTFIX_SLOT(UiKit::UIClickPass, OnPointerClick, this, &eventData);
    PassEvent(eventData, Engine::PointerEventType::PointerClick);
    // Runs after the objects below have had the click. It also runs when PassEvent returned early,
    // so a click handed on by another pass-through still triggers this callback.
    if (OnClickCall)
        OnClickCall();
}

void UIClickPass::OnBeginDrag(const Engine::PointerEventData& eventData) {
    TM_HOTFIX_SLOT(UiKit::UIClickPass, OnBeginDrag, this, &eventData);
    PassEvent(eventData, Engine::PointerEventType::BeginDrag);
}

void UIClickPass::OnDrag(const Engine::PointerEventData& eventData) {
    TM_HOTFIX_SLOT(UiKit::UIClickPass, OnDrag, this, &eventData);
    PassEvent(eventData, Engine::PointerEventType::Drag);
}

void UIClickPass::OnEndDrag(const Engine::PointerEventData& eventData) {
    TM_HOTFIX_SLOT(UiKit::UIClickPass, OnEndDrag, this, &eventData);
    PassEvent(eventData, Engine::PointerEventType::EndDrag);
}

Engine::Canvas* CanvasRoot::GlobalCanvas() {
    // Searches again on each call while nothing is cached, so a canvas created after the first
    // call is still found.
    if (s_Canvas.Get() == nullptr) {
        if (Engine::GameObject* object = Engine::GameObject::Find("GlobalUI/GlobalCanvas"))
            s_Canvas = object->GetComponent<Engine::Canvas>();
    }
    return s_Canvas.Get();
}

Engine::Camera* CanvasRoot::UICamera() {
    // Once a camera is cached, worldCamera is not read again. After giving the canvas another
    // camera, call Reset to have the new one picked up.
    if (s_Camera.Get() == nullptr) {
        if (Engine::Canvas* canvas = GlobalCanvas())
            s_Camera = canvas->worldCamera;
    }
    return s_Camera.Get();
}

// Both must be cleared together: with only the canvas forgotten, UICamera would go on returning
// the camera of the old one.
void CanvasRoot::Reset() {
    s_Canvas = nullptr;
    s_Camera = nullptr;
}

}  // namespace UiKit
