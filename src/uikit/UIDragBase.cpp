/*
 * Provides the shared steps for moving a UI element with the pointer. BeginDragScheme stores the
 * gap between element and pointer, and DragScheme adds it back to each new pointer point, so a
 * drag needs the begin step first. Callbacks are optional and run even when the element cannot be
 * moved.
 */
#include "uikit/UIDragBase.h"

#include "platform/core/Transform.h"
#include "platform/ui/RectTransformUtility.h"
#include "uikit/AuthoredRefs.h"

namespace UiKit {

void UIDragBase::Deserialize(const nlohmann::json& fields) {
    m_ContainerUI = Authored::Ref<Engine::RectTransform>(fields, "m_ContainerUI");
    // An absent field leaves m_DragUI alone, for components that set it themselves.
    if (fields.contains("m_DragUI"))
        m_DragUI = Authored::Ref<Engine::RectTransform>(fields, "m_DragUI");
}

bool UIDragBase::PointerInContainer(const Engine::PointerEventData& eventData, Engine::Vector2& point) const {
    const Engine::RectTransform* container = m_ContainerUI.Get();
    return container != nullptr && Engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(
                                       *container, eventData.position, eventData.pressEventCamera, point);
}

void UIDragBase::BeginDragScheme(const Engine::PointerEventData& eventData,
                                 const std::function<void()>& first, bool moveToSelf, bool beginCallAfter) {
    if (first)
        first();
    Engine::RectTransform* element = m_DragUI.Get();
    if (element != nullptr && moveToSelf)
        element->transform()->SetPosition(transform()->position());
    // Measured after the move above, so the offset matches where the element now is. An element at
    // (100, 50) with the pointer at (90, 45) gives (10, 5), and a later pointer at (120, 60) puts
    // it at (130, 65). If conversion fails, the previous offset stays.
    Engine::Vector2 point;
    if (element != nullptr && PointerInContainer(eventData, point))
        offset = element->anchoredPosition() - point;
    if (beginCallAfter && OnBeginDragCall)
        OnBeginDragCall(eventData.position.x, eventData.position.y);
}

void UIDragBase::DragScheme(const Engine::PointerEventData& eventData) {
    Engine::Vector2 point;
    Engine::RectTransform* element = m_DragUI.Get();
    if (element != nullptr && PointerInContainer(eventData, point))
        element->SetAnchoredPosition(offset + point);
    if (OnDraggingCall)
        OnDraggingCall(eventData.position.x, eventData.position.y);
}

void UIDragBase::EndDragScheme(const Engine::PointerEventData& eventData) {
    if (OnEndDragCall)
        OnEndDragCall(eventData.position.x, eventData.position.y);
}

}  // namespace UiKit
