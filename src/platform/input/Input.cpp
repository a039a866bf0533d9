/*
 * Holds one process-wide state of touches, mouse, keys and axes, which the setters overwrite and
 * the getters read without changing it. Nothing here ages that state: a down or up flag stays set
 * until it is fed again, so the feeder has to refresh the per-frame flags each frame.
 */
#include "platform/input/Input.h"

#include <array>
#include <set>

namespace Engine {

namespace {

struct ButtonState {
    bool down = false;
    bool held = false;
    bool up = false;
};

struct InputState {
    std::vector<Touch> touches;
    Vector3 mouse;
    std::array<ButtonState, 3> buttons{};
    std::set<KeyCode> keys;
    std::set<KeyCode> keysUp;
    // The transparent comparator lets GetAxis search with a string_view without building a string.
    std::map<std::string, float, std::less<>> axes;
};

InputState& State() {
    static InputState state;
    return state;
}

// An index outside 0 to 2 yields a shared all-false state, so the three mouse getters need no
// range check of their own.
const ButtonState& Button(int button) {
    static const ButtonState none;
    return button >= 0 && button < 3 ? State().buttons[static_cast<size_t>(button)] : none;
}

}  // namespace

bool Input::multiTouchEnabled = false;

int Input::touchCount() {
    return static_cast<int>(State().touches.size());
}

Touch Input::GetTouch(int index) {
    const auto& touches = State().touches;
    return index >= 0 && index < static_cast<int>(touches.size()) ? touches[static_cast<size_t>(index)]
                                                                  : Touch{};
}

Vector3 Input::mousePosition() {
    return State().mouse;
}
bool Input::GetMouseButtonDown(int button) {
    return Button(button).down;
}
bool Input::GetMouseButton(int button) {
    return Button(button).held;
}
bool Input::GetMouseButtonUp(int button) {
    return Button(button).up;
}
bool Input::GetKey(KeyCode key) {
    return State().keys.count(key) > 0;
}
bool Input::GetKeyUp(KeyCode key) {
    return State().keysUp.count(key) > 0;
}

float Input::GetAxis(std::string_view name) {
    const auto found = State().axes.find(name);
    return found == State().axes.end() ? 0.0f : found->second;
}

void Input::SetTouches(std::vector<Touch> touches) {
    State().touches = std::move(touches);
}
void Input::SetMousePosition(Vector3 position) {
    State().mouse = position;
}

void Input::SetMouseButton(int button, bool down, bool held, bool up) {
    if (button >= 0 && button < 3)
        State().buttons[static_cast<size_t>(button)] = {down, held, up};
}

// The two sets are updated independently: (key, false, true) ends the hold and marks the release,
// and a following (key, false) with the default up clears that mark again.
void Input::SetKey(KeyCode key, bool held, bool up) {
    if (held) {
        State().keys.insert(key);
    } else {
        State().keys.erase(key);
    }
    if (up) {
        State().keysUp.insert(key);
    } else {
        State().keysUp.erase(key);
    }
}

void Input::SetAxis(const std::string& name, float value) {
    State().axes[name] = value;
}

void Input::Reset() {
    State() = InputState{};
    // This flag lives outside InputState, so replacing the state does not reset it.
    multiTouchEnabled = false;
}

}  // namespace Engine
