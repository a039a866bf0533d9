#pragma once
/// A draggable UI element kept inside a container rectangle that shares its parent.
#include <functional>

#include "app/hotfix/HotFixTypeName.h"
#include "platform/core/Component.h"
#include "platform/core/Vector2.h"
#include "platform/ui/EventSystem.h"

namespace Engine {
class RectTransform;
}

namespace UiKit {

class UIDraggableLimit final : public Engine::Component {
public:
    using PointerCall = std::function<void(float x, float y)>;

    /// The rectangle in whose space the pointer is read; the element stays inside it.
    Engine::RectTransform* m_ContainerUI = nullptr;
    PointerCall OnDraggingCall;
    PointerCall OnBeginDragCall;
    std::function<void()> OnBeforeBeginDragCall;
    PointerCall OnEndDragCall;

    void Start() override;
    /// Keeps the element inside the container.
    void Update() override;
    void OnBeginDrag(const Engine::PointerEventData& eventData);
    void OnDrag(const Engine::PointerEventData& eventData);
    void OnEndDrag(const Engine::PointerEventData& eventData);

    /// The element that moves: this object's own rectangle once started.
    Engine::RectTransform* DragUI() const { return m_DragUI; }

private:
    /// The pointer in the container's space, false when it cannot be converted.
    bool PointerInContainer(const Engine::PointerEventData& eventData, Engine::Vector2& point) const;
    Engine::Vector2 offset;
    Engine::RectTransform* m_DragUI = nullptr;
};

}  // namespace UiKit

TM_HOTFIX_TYPE_NAME(UiKit::UIDraggableLimit, "UiKit.UIDraggableLimit");
