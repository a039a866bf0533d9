#pragma once
/// Touch and mouse gestures of the 3D model view: press, hold, pan, pinch zoom and release, ignoring
/// gestures that begin over a UI element.
#include <functional>
#include <vector>

#include "app/hotfix/HotFixTypeName.h"
#include "platform/core/Vector2.h"
#include "platform/core/Vector3.h"

namespace GameDll {

/// Handlers run in the order they were added; an empty callback is simply not raised.
template <class... Args>
class GestureCallback {
public:
    void Add(std::function<void(Args...)> handler) { m_Handlers.push_back(std::move(handler)); }
    void Clear() { m_Handlers.clear(); }
    bool Empty() const { return m_Handlers.empty(); }
    void Raise(Args... args) const {
        for (const auto& handler : m_Handlers) handler(args...);
    }

private:
    std::vector<std::function<void(Args...)>> m_Handlers;
};

class InputController {
public:
    GestureCallback<> InputNoneCall;
    GestureCallback<Engine::Vector2> InputMouseDownCall;
    GestureCallback<Engine::Vector2> InputStatinaryCall;
    GestureCallback<Engine::Vector2> InputMoveCall;
    GestureCallback<Engine::Vector2> InputMouseUpCall;
    GestureCallback<float> InputZoomCall;
    /// The current press has moved.
    bool m_bMouseLeftHoldMove = false;
    /// The current press began over a UI element.
    bool m_bStartClickOnUI = false;

    InputController() = default;
    ~InputController();
    InputController(const InputController&) = delete;
    InputController& operator=(const InputController&) = delete;

    /// Turns on multi-touch input and follows the application's focus.
    void Init();
    /// The touch reader; once per frame.
    void Update();
    /// Stops following focus changes.
    void Destroy();
    /// The mouse reader.
    void DesktopInput();

    void OnMouseLeftDown(Engine::Vector3 position);
    void OnStatinary(Engine::Vector2 point);
    void OnMouseLeftHoldMove(Engine::Vector3 position, float dx, float dy);
    void OnMouseLeftUp(Engine::Vector3 position);
    void CameraPan(float mx, float my);
    void CameraZoom(float zoom);

private:
    void OnApplicationFocus(bool hasFocus);
    void ReadSingleTouch();
    void ReadTwoTouches();
    int m_FocusHandle = 0;
};

}  // namespace GameDll

TM_HOTFIX_TYPE_NAME(GameDll::InputController, "GameDll.InputController");
