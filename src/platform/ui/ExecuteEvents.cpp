/*
 * Delivers pointer events to the components that implement the matching handler interface, and
 * journals each send to an object. Walk has two uses: with event data it sends, and with null it
 * only asks whether a handler exists. GetEventHandler climbs the parents with the asking form, and
 * ExecuteHierarchy follows that search with a send to the object found.
 */
#include "platform/core/BoundedJournal.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/PointerHandlers.h"

namespace Engine {

namespace {

std::vector<ExecuteEvents::Record>& MutableJournal() {
    static std::vector<ExecuteEvents::Record> journal;
    return journal;
}

/// Calls the handler of the kind when the component is one; true when it is.
bool Dispatch(Component* component, PointerEventType type, const PointerEventData* eventData) {
    // The handler type is deduced from the method pointer, so each case below names just the
    // method. Widgets inherit Component and the interfaces side by side, so getting from one to
    // the other takes a dynamic cast.
    auto send = [&]<class Handler>(void (Handler::*method)(const PointerEventData&)) {
        auto* handler = dynamic_cast<Handler*>(component);
        if (handler == nullptr)
            return false;
        // Null data makes this a query: the match is reported but no handler runs.
        if (eventData != nullptr)
            (handler->*method)(*eventData);
        return true;
    };
    switch (type) {
        case PointerEventType::PointerDown:
            return send(&IPointerDownHandler::OnPointerDown);
        case PointerEventType::PointerUp:
            return send(&IPointerUpHandler::OnPointerUp);
        case PointerEventType::PointerExit:
            return send(&IPointerExitHandler::OnPointerExit);
        case PointerEventType::PointerClick:
            return send(&IPointerClickHandler::OnPointerClick);
        case PointerEventType::BeginDrag:
            return send(&IBeginDragHandler::OnBeginDrag);
        case PointerEventType::Drag:
            return send(&IDragHandler::OnDrag);
        case PointerEventType::EndDrag:
            return send(&IEndDragHandler::OnEndDrag);
    }
    return false;
}

/// Walks the enabled components of the object, sending the event when given; true when one handles it.
bool Walk(GameObject* object, PointerEventType type, const PointerEventData* eventData) {
    if (object == nullptr || !object->activeInHierarchy())
        return false;
    bool handled = false;
    // A handler may add or remove components: walk a copy.
    for (Component* component : object->GetComponents<Component>()) {
        // The state is checked again for each component, since an earlier handler may have
        // disabled this one or deactivated the object.
        if (component->isActiveAndEnabled() && Dispatch(component, type, eventData)) {
            handled = true;
            // A query can stop at the first match, while a send goes on to reach the object's
            // other handlers.
            if (eventData == nullptr)
                return true;
        }
    }
    return handled;
}

}  // namespace

bool ExecuteEvents::Execute(GameObject* object, PointerEventType type, const PointerEventData& eventData) {
    // Recorded before the send, whether or not a handler takes it, so events that a handler sends
    // in turn are recorded after this one.
    if (object != nullptr)
        AppendToJournal(MutableJournal(), Record{object->name(), type});
    return Walk(object, type, &eventData);
}

const std::vector<ExecuteEvents::Record>& ExecuteEvents::Journal() {
    // This refers to the live journal, so later sends and ClearJournal change what the caller
    // sees.
    return MutableJournal();
}

void ExecuteEvents::ClearJournal() {
    MutableJournal().clear();
}

GameObject* ExecuteEvents::GetEventHandler(GameObject* object, PointerEventType type) {
    // Starts at the object itself: for a click on a label inside a button, the label has no click
    // handler and its parent is returned. An inactive object does not match, but the climb goes on
    // past it.
    for (Transform* at = object != nullptr ? object->transform() : nullptr; at != nullptr;
         at = at->parent()) {
        if (Walk(at->gameObject(), type, nullptr))
            return at->gameObject();
    }
    return nullptr;
}

GameObject* ExecuteEvents::ExecuteHierarchy(GameObject* object, PointerEventType type,
                                            const PointerEventData& eventData) {
    // Without a handler, nothing is sent or recorded and the result is null.
    GameObject* handler = GetEventHandler(object, type);
    if (handler != nullptr)
        Execute(handler, type, eventData);
    return handler;
}

}  // namespace Engine
