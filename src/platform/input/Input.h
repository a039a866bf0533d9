#pragma once
/// Touches, mouse, keys and axes of the current frame. The platform layer (or a test) feeds the state;
/// game code reads it.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Vector2.h"
#include "platform/core/Vector3.h"

namespace Engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position;
    /// Movement since the previous frame, in pixels.
    Vector2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
};

enum class KeyCode { LeftControl, RightControl, LeftShift, Escape, Space, Return, G, J, K, L, Semicolon };

class Input {
public:
    static bool multiTouchEnabled;

    static int touchCount();
    /// Touch by index; a default touch when out of range.
    static Touch GetTouch(int index);
    static Vector3 mousePosition();
    /// Button 0 is the left button.
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);
    static bool GetKey(KeyCode key);
    /// Released this frame.
    static bool GetKeyUp(KeyCode key);
    /// "Mouse X", "Mouse Y", "Mouse ScrollWheel"; 0 for unknown names.
    static float GetAxis(std::string_view name);

    /// Feeding the state (platform layer and tests).
    static void SetTouches(std::vector<Touch> touches);
    static void SetMousePosition(Vector3 position);
    /// down: pressed this frame; held: is down; up: released this frame.
    static void SetMouseButton(int button, bool down, bool held, bool up);
    /// held: is down; up: released this frame.
    static void SetKey(KeyCode key, bool held, bool up = false);
    static void SetAxis(const std::string& name, float value);
    /// Clears everything (tests).
    static void Reset();
};

}  // namespace Engine
