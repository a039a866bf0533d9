#pragma once
/// Drag components on the kit's one drag scheme (UIDragBase.h):
/// - `UIDragButton`: a button that can be dragged: begin drag runs OnBeginDragCall and moves the element
/// (when
///   set) to this object; a click runs OnClickCall only when no drag is under way.
/// - `UIDraggable`: OnBeforeBeginDragCall, the element moved to this object, then OnBeginDragCall.
/// - `UIDraggableLimit`: this object's own rectangle, not moved at begin, kept inside a container that
///   shares its parent.
#include <functional>

#include "app/hotfix/HotFixTypeName.h"
#include "uikit/UIDragBase.h"

namespace UiKit {

class UIDragButton : public UIDragBase, public Engine::IPointerClickHandler {
public:
    std::function<void()> OnClickCall;
    void SetDragUI(Engine::RectTransform* element) { m_DragUI = element; }
    void OnBeginDrag(const Engine::PointerEventData& eventData) override;
    void OnDrag(const Engine::PointerEventData& eventData) override;
    void OnEndDrag(const Engine::PointerEventData& eventData) override;
    void OnPointerClick(const Engine::PointerEventData& eventData) override;
    bool IsDragged() const { return m_IsDragged; }

private:
    bool m_IsDragged = false;
};

class UIDraggable : public UIDragBase {
public:
    std::function<void()> OnBeforeBeginDragCall;
    void SetDragUI(Engine::RectTransform* element) { m_DragUI = element; }
    void OnBeginDrag(const Engine::PointerEventData& eventData) override;
    void OnDrag(const Engine::PointerEventData& eventData) override;
    void OnEndDrag(const Engine::PointerEventData& eventData) override;
};

class UIDraggableLimit : public UIDragBase {
public:
    std::function<void()> OnBeforeBeginDragCall;

    void Start() override;
    /// Keeps the element inside the container.
    void Update() override;
    void OnBeginDrag(const Engine::PointerEventData& eventData) override;
    void OnDrag(const Engine::PointerEventData& eventData) override;
    void OnEndDrag(const Engine::PointerEventData& eventData) override;

    /// The element that moves: this object's own rectangle once started.
    Engine::RectTransform* DragUI() const { return m_DragUI.Get(); }
};

}  // namespace UiKit

TM_HOTFIX_TYPE_NAME(UiKit::UIDragButton, "UiKit.UIDragButton");
TM_HOTFIX_TYPE_NAME(UiKit::UIDraggable, "UiKit.UIDraggable");
TM_HOTFIX_TYPE_NAME(UiKit::UIDraggableLimit, "UiKit.UIDraggableLimit");
