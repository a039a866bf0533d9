#pragma once
/// The player's gestures on the battle view, read once per frame and handed to a camera controller: presses,
/// one-finger (or left-button) drags, two-finger pinches (or control-drags and the wheel) and releases. A
/// release without drag, not begun or ended over the UI, is a ground click. Phones read the touch list;
/// every other platform reads the mouse.
#include "platform/core/Vector2.h"
#include "platform/core/Vector3.h"
#include "platform/input/Input.h"

namespace BattleDll {

class CameraGestures {
public:
    /// What a controller does with the gestures.
    class Handler {
    public:
        /// No touch this frame, or the button held without moving.
        virtual void OnIdle() = 0;
        /// A press has begun (the flags are set).
        virtual void OnPressBegan() = 0;
        /// The press dragged by `pixels` this frame.
        virtual void OnDrag(Engine::Vector2 pixels) = 0;
        /// A pinch (or control-drag) of `amount` pixels: positive spreads, moving the eye in.
        virtual void OnPinch(float amount) = 0;
        /// A scroll-wheel step of `amount`.
        virtual void OnWheel(float amount) = 0;
        /// The press was released at `screenPos`, after the ground click was decided.
        virtual void OnReleased(Engine::Vector2 screenPos) = 0;

    protected:
        ~Handler() = default;
    };

    /// True on the phone platforms, which read touches; the others read the mouse.
    static bool ReadsTouches();
    /// The frame's gestures in the platform's form.
    void Read(Handler& handler);
    void ReadTouches(Handler& handler);
    void ReadMouse(Handler& handler);

    bool PressDragged() const { return m_bMouseLeftHoldMove; }
    bool PressHeld() const { return m_bMouseLeftHold; }
    bool PressBeganOnUI() const { return m_bStartClickOnUI; }

private:
    void Began(Engine::Vector2 position, Handler& handler);
    void Dragged(Engine::Vector2 pixels, bool zoom, Handler& handler);
    void Release(Engine::Vector2 position, Handler& handler);
    void OneTouch(const Engine::Touch& touch, Handler& handler);
    void TwoTouches(const Engine::Touch& first, const Engine::Touch& second, Handler& handler);

    /// The last single-touch (or mouse) position, pixels.
    Engine::Vector2 m_mobile_screenpos;
    bool m_bMouseLeftHoldMove = false;
    bool m_bMouseLeftHold = false;
    bool m_bStartClickOnUI = false;
    /// The first touch's position and movement, remembered while pinching.
    Engine::Vector2 m_FirstTouchPos;
    Engine::Vector2 m_FirstTouchDelta;
};

}  // namespace BattleDll
