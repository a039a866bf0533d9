#include "uikit/UIDraggableLimit.h"

#include <cmath>

#include "app/hotfix/HotFixSlot.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"

namespace UiKit {

namespace {

/// The element's centre coordinate on one axis, clamped so the element stays inside the container.
float ClampAxis(float container, float element, float containerSize, float elementSize) {
    if (std::fabs(container - element) < containerSize / 2 - elementSize / 2)
        return element;
    return element < container ? container - containerSize / 2 + elementSize / 2
                               : container + containerSize / 2 - elementSize / 2;
}

}  // namespace

void UIDraggableLimit::Start() {
    TM_HOTFIX_SLOT(UiKit::UIDraggableLimit, Start, this);
    if (m_ContainerUI == nullptr) {
        Engine::Debug::LogError("必须要有容器m_ContainerUI");
        return;
    }
    m_DragUI = gameObject()->GetComponent<Engine::RectTransform>();
    if (m_DragUI != nullptr && m_DragUI->transform()->parent() != m_ContainerUI->transform()->parent()) {
        Engine::Debug::LogError("拖动对象和容器对象的父节点必须相同,否则计算结果有可能不准确");
    }
}

void UIDraggableLimit::Update() {
    TM_HOTFIX_SLOT(UiKit::UIDraggableLimit, Update, this);
    if (m_ContainerUI == nullptr || m_DragUI == nullptr)
        return;
    const Engine::Vector2 c = m_ContainerUI->anchoredPosition();
    const Engine::Vector2 d = m_DragUI->anchoredPosition();
    const Engine::Rect containerRect = m_ContainerUI->rect();
    const Engine::Rect elementRect = m_DragUI->rect();
    m_DragUI->SetAnchoredPosition({ClampAxis(c.x, d.x, containerRect.width, elementRect.width),
                                   ClampAxis(c.y, d.y, containerRect.height, elementRect.height)});
}

bool UIDraggableLimit::PointerInContainer(const Engine::PointerEventData& eventData,
                                          Engine::Vector2& point) const {
    return m_ContainerUI != nullptr &&
           Engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(
               *m_ContainerUI, eventData.position, eventData.pressEventCamera, point);
}

void UIDraggableLimit::OnBeginDrag(const Engine::PointerEventData& eventData) {
    TM_HOTFIX_SLOT(UiKit::UIDraggableLimit, OnBeginDrag, this, &eventData);
    if (OnBeforeBeginDragCall)
        OnBeforeBeginDragCall();
    Engine::Vector2 point;
    if (m_DragUI != nullptr && PointerInContainer(eventData, point))
        offset = m_DragUI->anchoredPosition() - point;
    if (OnBeginDragCall)
        OnBeginDragCall(eventData.position.x, eventData.position.y);
}

void UIDraggableLimit::OnDrag(const Engine::PointerEventData& eventData) {
    TM_HOTFIX_SLOT(UiKit::UIDraggableLimit, OnDrag, this, &eventData);
    Engine::Vector2 point;
    if (m_DragUI != nullptr && PointerInContainer(eventData, point))
        m_DragUI->SetAnchoredPosition(offset + point);
    if (OnDraggingCall)
        OnDraggingCall(eventData.position.x, eventData.position.y);
}

void UIDraggableLimit::OnEndDrag(const Engine::PointerEventData& eventData) {
    TM_HOTFIX_SLOT(UiKit::UIDraggableLimit, OnEndDrag, this, &eventData);
    if (OnEndDragCall)
        OnEndDragCall(eventData.position.x, eventData.position.y);
}

}  // namespace UiKit
