#pragma once
/// Pointer ray casts against the UI: each canvas's graphic ray caster finds the graphics under a screen
/// point; the event system asks every ray caster.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Vector2.h"

namespace Engine {

class Camera;
class GameObject;
class Graphic;

/// A pointer event: press and current position on the screen, and the camera of the press.
struct PointerEventData {
    /// -1 for the left mouse button, else the touch's finger id.
    int pointerId = -1;
    Vector2 position;
    /// Movement since the previous frame.
    Vector2 delta;
    Vector2 pressPosition;
    const Camera* pressEventCamera = nullptr;
    /// Clicks in a row, each within 0.3 s of real time of the one before.
    int clickCount = 1;
    /// A drag began during this press.
    bool dragging = false;
    /// Handed on by a pass-through component; a pass-through does not hand it on again.
    bool passedOn = false;
};

struct RaycastResult {
    GameObject* gameObject = nullptr;
    /// Draw order: higher is drawn later, on top.
    int depth = 0;
};

class GraphicRaycaster final : public Component {
public:
    /// The graphics of this canvas under the pointer that take ray casts, top-most first.
    void Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) const;
};

class EventSystem final : public Component {
public:
    EventSystem();
    ~EventSystem() override;
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    /// The enabled event system on an active object (the first made), null when there is none.
    static EventSystem* current();
    /// Movement in pixels after which a press becomes a drag.
    int pixelDragThreshold = 10;
    /// The object selected when the UI starts; none unless authored or set.
    WeakRef<GameObject> firstSelectedGameObject;
    /// Results of every active ray caster, top-most first (canvases by sorting order).
    void RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results) const;
};

}  // namespace Engine
