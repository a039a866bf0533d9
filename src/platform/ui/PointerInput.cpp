/*
 * Each step feeds the mouse and then the touches through the same transitions, Press, Move and
 * Release, on a state kept per pointer id between steps. Press settles which objects will get the
 * up, click and drag events, and Move and Release send to those objects whatever lies under the
 * pointer by then. Hovering is separate: it follows the newest ray cast. One PointerEventData per
 * pointer is updated in place, so its fields must be set before the event that reports them is
 * sent.
 */
#include "platform/ui/PointerInput.h"

#include <map>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/time/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/PointerHandlers.h"

namespace Engine {

namespace {

// Lives from one step to the next: the press position, the drag flag and the click count in `data`
// are read again by later steps.
struct PointerState {
    PointerEventData data;
    bool pressed = false;
    WeakRef<GameObject> hovered;
    WeakRef<GameObject> pressTarget;
    WeakRef<GameObject> clickTarget;
    WeakRef<GameObject> dragTarget;
    WeakRef<GameObject> lastClickTarget;
    double lastClickTime = -1.0;
};

// Looking up an unknown id inserts a fresh state. A std::map keeps references to its elements
// valid while others are inserted.
std::map<int, PointerState>& Pointers() {
    static std::map<int, PointerState> pointers;
    return pointers;
}

/// The top-most hit under the position and the camera of its canvas.
GameObject* TopHit(const EventSystem& system, PointerEventData& data) {
    static std::vector<RaycastResult> results;
    system.RaycastAll(data, results);
    if (results.empty())
        return nullptr;
    // The first result counts as the top-most, so this relies on the order RaycastAll leaves. With
    // no hit at all, the camera of the last hit stays in the data.
    const Canvas* canvas = results.front().gameObject->GetComponentInParent<Canvas>();
    data.pressEventCamera = canvas != nullptr ? canvas->eventCamera() : nullptr;
    return results.front().gameObject;
}

void Hover(PointerState& state, GameObject* hit) {
    GameObject* previous = state.hovered.Get();
    if (previous == hit)
        return;
    // Stored before the exit event goes out, so the state already names the new hit while handlers
    // run.
    state.hovered = hit;
    if (previous != nullptr)
        ExecuteEvents::ExecuteHierarchy(previous, PointerEventType::PointerExit, state.data);
}

void Press(const EventSystem& system, PointerState& state, Vector2 position) {
    state.data.position = position;
    state.data.pressPosition = position;
    state.data.delta = Vector2::zero();
    state.data.dragging = false;
    GameObject* hit = TopHit(system, state.data);
    Hover(state, hit);
    state.pressed = true;
    // Each kind is looked up by itself, so a press on one hit can click an inner object and drag
    // an outer one. All three are settled before pointer down is sent, so its handlers cannot
    // change them.
    state.pressTarget = ExecuteEvents::GetEventHandler(hit, PointerEventType::PointerDown);
    state.clickTarget = ExecuteEvents::GetEventHandler(hit, PointerEventType::PointerClick);
    state.dragTarget = ExecuteEvents::GetEventHandler(hit, PointerEventType::Drag);
    if (GameObject* target = state.pressTarget.Get())
        ExecuteEvents::Execute(target, PointerEventType::PointerDown, state.data);
}

void Move(const EventSystem& system, PointerState& state, Vector2 position) {
    state.data.delta = position - state.data.position;
    state.data.position = position;
    Hover(state, TopHit(system, state.data));
    GameObject* dragTarget = state.dragTarget.Get();
    if (dragTarget == nullptr || state.data.delta == Vector2::zero())
        return;
    if (!state.data.dragging) {
        const Vector2 moved = position - state.data.pressPosition;
        const float threshold = static_cast<float>(system.pixelDragThreshold);
        // Squared lengths save the root. With a threshold of 10, a move of (6, 8) gives 100, which
        // is not below 100, so the drag begins.
        if (moved.x * moved.x + moved.y * moved.y < threshold * threshold)
            return;
        state.data.dragging = true;
        ExecuteEvents::ExecuteHierarchy(dragTarget, PointerEventType::BeginDrag, state.data);
    }
    // The move that crosses the threshold sends begin drag and this event; later moves send only
    // this one.
    ExecuteEvents::Execute(dragTarget, PointerEventType::Drag, state.data);
}

void Release(const EventSystem& system, PointerState& state, Vector2 position, bool leaves) {
    // The last position is handled as a move first, so a jump past the threshold at the release
    // still becomes a drag and rules out the click.
    Move(system, state, position);
    state.pressed = false;
    if (GameObject* target = state.pressTarget.Get())
        ExecuteEvents::Execute(target, PointerEventType::PointerUp, state.data);
    GameObject* clickTarget = state.clickTarget.Get();
    // Handlers are compared, not hits: pressing one child of a button and releasing over another
    // still clicks the button.
    GameObject* over = ExecuteEvents::GetEventHandler(state.hovered.Get(), PointerEventType::PointerClick);
    if (clickTarget != nullptr && clickTarget == over && !state.data.dragging) {
        const double now = Time::RealtimeSeconds();
        // Clicks on one object at 1.0, 1.2 and 1.6 s count 1, 2, 1, as the last gap of 0.4 s is
        // too long.
        const bool series = clickTarget == state.lastClickTarget.Get() &&
                            now - state.lastClickTime < PointerInput::kMultiClickSeconds;
        state.data.clickCount = series ? state.data.clickCount + 1 : 1;
        ExecuteEvents::Execute(clickTarget, PointerEventType::PointerClick, state.data);
        state.lastClickTarget = clickTarget;
        state.lastClickTime = now;
    }
    if (state.data.dragging) {
        if (GameObject* dragTarget = state.dragTarget.Get())
            ExecuteEvents::ExecuteHierarchy(dragTarget, PointerEventType::EndDrag, state.data);
    }
    // Cleared only after end drag, whose handlers still see the flag set.
    state.data.dragging = false;
    state.pressTarget = nullptr;
    state.dragTarget = nullptr;
    state.clickTarget = nullptr;
    if (leaves)
        Hover(state, nullptr);
}

void StepMouse(const EventSystem& system) {
    PointerState& state = Pointers()[-1];
    state.data.pointerId = -1;
    const Vector3 mouse = Input::mousePosition();
    const Vector2 position{mouse.x, mouse.y};
    if (Input::GetMouseButtonDown(0) && !state.pressed) {
        Press(system, state, position);
    } else if (state.pressed && (Input::GetMouseButtonUp(0) || !Input::GetMouseButton(0))) {
        Release(system, state, position, false);
    } else if (state.pressed) {
        Move(system, state, position);
    } else {
        state.data.position = position;
        Hover(state, TopHit(system, state.data));
    }
}

void StepTouches(const EventSystem& system) {
    for (int i = 0; i < Input::touchCount(); ++i) {
        const Touch touch = Input::GetTouch(i);
        PointerState& state = Pointers()[touch.fingerId];
        state.data.pointerId = touch.fingerId;
        switch (touch.phase) {
            case TouchPhase::Began:
                if (!state.pressed)
                    Press(system, state, touch.position);
                break;
            case TouchPhase::Moved:
            case TouchPhase::Stationary:
                // A touch whose start was not taken as a press, such as one under way at a Reset,
                // is ignored until it begins anew.
                if (state.pressed)
                    Move(system, state, touch.position);
                break;
            case TouchPhase::Ended:
            case TouchPhase::Canceled:
                if (state.pressed)
                    Release(system, state, touch.position, true);
                break;
        }
    }
}

}  // namespace

void PointerInput::Step() {
    const EventSystem* system = EventSystem::current();
    if (system == nullptr)
        return;
    StepMouse(*system);
    StepTouches(*system);
}

// Only drops the states; no pointer up, end drag or exit is sent for them.
void PointerInput::Reset() {
    Pointers().clear();
}

}  // namespace Engine
