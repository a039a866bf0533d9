#pragma once
/// What a component implements to receive pointer events: one interface per event kind, so an event goes to
/// the first object (from the hit upward) that handles its kind and other kinds pass through.
#include <string>
#include <vector>

#include "platform/ui/EventSystem.h"

namespace Engine {

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& eventData) = 0;
};

class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& eventData) = 0;
};

class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(const PointerEventData& eventData) = 0;
};

class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& eventData) = 0;
};

class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(const PointerEventData& eventData) = 0;
};

class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(const PointerEventData& eventData) = 0;
};

class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(const PointerEventData& eventData) = 0;
};

enum class PointerEventType { PointerDown, PointerUp, PointerExit, PointerClick, BeginDrag, Drag, EndDrag };

/// Sends typed pointer events to objects.
class ExecuteEvents {
public:
    /// Sends the event to every enabled handler of its kind on the object itself (in component order);
    /// true when there was one.
    static bool Execute(GameObject* object, PointerEventType type, const PointerEventData& eventData);
    /// The object itself or its nearest ancestor with an enabled handler of the kind, null when none.
    static GameObject* GetEventHandler(GameObject* object, PointerEventType type);
    /// Sends the event to GetEventHandler(object); returns the object that took it, null when none.
    static GameObject* ExecuteHierarchy(GameObject* object, PointerEventType type,
                                        const PointerEventData& eventData);

    /// One event handed to an object by Execute: the object's name and the kind.
    struct Record {
        std::string object;
        PointerEventType type;
    };
    /// Events executed since the last ClearJournal, in order (the latest `JournalLimit` at most).
    static const std::vector<Record>& Journal();
    static void ClearJournal();
};

}  // namespace Engine
