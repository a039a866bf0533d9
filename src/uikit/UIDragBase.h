#pragma once
/// The one drag scheme of the kit's drag components. Begin drag: a first callback, the element moved as
/// the component says, then, when the pointer converts into the container's space, the offset taken
/// (element position minus pointer point), then a second callback. Drag: the element follows the pointer
/// by that offset, then OnDraggingCall. End drag: OnEndDragCall. Callbacks get the pointer's screen x, y.
#include <functional>

#include "platform/core/Component.h"
#include "platform/core/Vector2.h"
#include "platform/ui/PointerHandlers.h"
#include "platform/ui/RectTransform.h"

namespace UiKit {

class UIDragBase : public Engine::Component,
                   public Engine::IBeginDragHandler,
                   public Engine::IDragHandler,
                   public Engine::IEndDragHandler {
public:
    using PointerCall = std::function<void(float x, float y)>;

    /// The rectangle in whose space the pointer is read.
    Engine::WeakRef<Engine::RectTransform> m_ContainerUI;
    PointerCall OnDraggingCall;
    PointerCall OnBeginDragCall;
    PointerCall OnEndDragCall;

    /// Authored "m_ContainerUI" (and "m_DragUI" where the element is authored).
    void Deserialize(const nlohmann::json& fields) override;

protected:
    /// The begin-drag scheme; `moveToSelf` moves the element to this object's world position first.
    void BeginDragScheme(const Engine::PointerEventData& eventData, const std::function<void()>& first,
                         bool moveToSelf, bool beginCallAfter);
    void DragScheme(const Engine::PointerEventData& eventData);
    void EndDragScheme(const Engine::PointerEventData& eventData);
    /// The pointer in the container's space, false when it cannot be converted.
    bool PointerInContainer(const Engine::PointerEventData& eventData, Engine::Vector2& point) const;

    Engine::Vector2 offset;
    Engine::WeakRef<Engine::RectTransform> m_DragUI;
};

}  // namespace UiKit
