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
    Vector2 position;
    Vector2 pressPosition;
    const Camera* pressEventCamera = nullptr;
    int clickCount = 1;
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
    /// The enabled event system on an active object, null when there is none.
    static EventSystem* current();
    /// Results of every active ray caster, top-most first (canvases by sorting order).
    void RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results) const;
};

}  // namespace Engine
