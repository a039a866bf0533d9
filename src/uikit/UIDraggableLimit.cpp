/*
 * Turns pointer events into drags of a UI element through the shared begin, drag and end steps,
 * with the components differing in which element moves and when callbacks run. Two of them pull
 * the element to their own position at the start; the third drags its own rectangle and pushes it
 * back inside the container on each Update. The button also tells clicks from drags by a flag that
 * lasts from the first OnDrag to OnEndDrag.
 */
#include "uikit/UIDraggableLimit.h"

#include <cmath>

#include "app/hotfix/HotFixSlot.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/RectTransform.h"

namespace UiKit {

namespace {

/// The element's centre coordinate on one axis, clamped so the element stays inside the container.
float ClampAxis(float container, float element, float containerSize, float elementSize) {
    // The centre may stray by half the difference of the sizes. In a container of 400 centred at
    // 0, an element of 100 may reach 150 either way, so 170 becomes 150. Equal sizes pin it to the
    // container's centre.
    if (std::fabs(container - element) < containerSize / 2 - elementSize / 2)
        return element;
    return element < container ? container - containerSize / 2 + elementSize / 2
                               : container + containerSize / 2 - elementSize / 2;
}

}  // namespace

void UIDragButton::OnBeginDrag(const Engine::PointerEventData& eventData) {
    TM_HOTFIX_SLOT(UiKit::UIDragButton, OnBeginDrag, this, &eventData);
    // OnBeginDragCall is passed as the first step, so it runs before the element moves; the final
    // false stops the scheme from calling it again.
    BeginDragScheme(
        eventData,
        [&] {
            if (OnBeginDragCall)
                OnBeginDragCall(eventData.position.x, eventData.position.y);
        },
        true, false);
}

void UIDragButton::OnDrag(const Engine::PointerEventData& eventData) {
    TM_HOTFIX_SLOT(UiKit::UIDragButton, OnDrag, this, &eventData);
    m_IsDragged = true;
    DragScheme(eventData);
}

void UIDragButton::OnEndDrag(const Engine::PointerEventData& eventData) {
    TM_HOTFIX_SLOT(UiKit::UIDragButton, OnEndDrag, this, &eventData);
    m_IsDragged = false;
    EndDragScheme(eventData);
}

void UIDragButton::OnPointerClick(const Engine::PointerEventData& eventData) {
    TM_HOTFIX_SLOT(UiKit::UIDragButton, OnPointerClick, this, &eventData);
    // A click that arrives before OnEndDrag has cleared the flag belongs to a drag and is ignored.
    if (!m_IsDragged && OnClickCall)
        OnClickCall();
}

void UIDraggable::OnBeginDrag(const Engine::PointerEventData& eventData) {
    TM_HOTFIX_SLOT(UiKit::UIDraggable, OnBeginDrag, this, &eventData);
    BeginDragScheme(eventData, OnBeforeBeginDragCall, true, true);
}

void UIDraggable::OnDrag(const Engine::PointerEventData& eventData) {
    TM_HOTFIX_SLOT(UiKit::UIDraggable, OnDrag, this, &eventData);
    DragScheme(eventData);
}

void UIDraggable::OnEndDrag(const Engine::PointerEventData& eventData) {
    TM_HOTFIX_SLOT(UiKit::UIDraggable, OnEndDrag, this, &eventData);
    EndDragScheme(eventData);
}

void UIDraggableLimit::Start() {
    TM_HOTFIX_SLOT(UiKit::UIDraggableLimit, Start, this);
    const Engine::RectTransform* container = m_ContainerUI.Get();
    if (container == nullptr) {
        Engine::Debug::LogError("必须要有容器m_ContainerUI");
        return;
    }
    m_DragUI = gameObject()->GetComponent<Engine::RectTransform>();
    // Update compares the two anchored positions directly, which needs a common parent. A mismatch
    // is only logged, and dragging goes on.
    if (m_DragUI.Get() != nullptr && m_DragUI->transform()->parent() != container->transform()->parent()) {
        Engine::Debug::LogError("拖动对象和容器对象的父节点必须相同,否则计算结果有可能不准确");
    }
}

void UIDraggableLimit::Update() {
    TM_HOTFIX_SLOT(UiKit::UIDraggableLimit, Update, this);
    const Engine::RectTransform* container = m_ContainerUI.Get();
    Engine::RectTransform* element = m_DragUI.Get();
    if (container == nullptr || element == nullptr)
        return;
    const Engine::Vector2 c = container->anchoredPosition();
    const Engine::Vector2 d = element->anchoredPosition();
    const Engine::Rect containerRect = container->rect();
    const Engine::Rect elementRect = element->rect();
    // The correction leaves offset alone, so the element follows at the same distance once the
    // pointer comes back.
    element->SetAnchoredPosition({ClampAxis(c.x, d.x, containerRect.width, elementRect.width),
                                  ClampAxis(c.y, d.y, containerRect.height, elementRect.height)});
}

void UIDraggableLimit::OnBeginDrag(const Engine::PointerEventData& eventData) {
    TM_HOTFIX_SLOT(UiKit::UIDraggableLimit, OnBeginDrag, this, &eventData);
    // There is no move to self, because Start made this object's own rectangle the dragged
    // element.
    BeginDragScheme(eventData, OnBeforeBeginDragCall, false, true);
}

void UIDraggableLimit::OnDrag(const Engine::PointerEventData& eventData) {
    TM_HOTFIX_SLOT(UiKit::UIDraggableLimit, OnDrag, this, &eventData);
    DragScheme(eventData);
}

void UIDraggableLimit::OnEndDrag(const Engine::PointerEventData& eventData) {
    TM_HOTFIX_SLOT(UiKit::UIDraggableLimit, OnEndDrag, this, &eventData);
    EndDragScheme(eventData);
}

}  // namespace UiKit
