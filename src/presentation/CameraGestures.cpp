/*
 * Turns the touch or mouse state of a frame into handler calls and, for a press let go without a
 * drag, into a ground click. Read picks the platform's reader, and both readers feed the same
 * Began, Dragged and Release steps. Three flags carry a press from one frame to the next: begun
 * over the UI, dragged, and held still. Began has to come first, since it sets the position and
 * the UI flag that the later steps rely on.
 */
#include "presentation/CameraGestures.h"

#include "app/tool/Tool.h"
#include "platform/core/Application.h"
#include "presentation/ICamera.h"

namespace BattleDll {

namespace {
/// Wheel steps to zoom pixels.
constexpr float kWheelToPixels = 200.0f;

bool OverUI(Engine::Vector2 position) {
    return GameDll::Tool::IsHitUI({position.x, position.y, 0.0f});
}
}  // namespace

bool CameraGestures::ReadsTouches() {
    const Engine::RuntimePlatform platform = Engine::Application::Platform();
    return platform == Engine::RuntimePlatform::Android || platform == Engine::RuntimePlatform::IPhonePlayer;
}

void CameraGestures::Read(Handler& handler) {
    if (ReadsTouches())
        ReadTouches(handler);
    else
        ReadMouse(handler);
}

void CameraGestures::Began(Engine::Vector2 position, Handler& handler) {
    m_mobile_screenpos = position;
    m_bStartClickOnUI = OverUI(position);
    // A new press starts undragged; a flag left from an earlier press would make Release swallow
    // the click.
    m_bMouseLeftHoldMove = false;
    handler.OnPressBegan();
}

void CameraGestures::Dragged(Engine::Vector2 pixels, bool zoom, Handler& handler) {
    m_bMouseLeftHoldMove = true;
    m_bMouseLeftHold = false;
    if (zoom)
        handler.OnPinch(pixels.x);
    else
        handler.OnDrag(pixels);
}

// Decides the click from the flags, then clears them before telling the handler, so PressDragged
// and PressBeganOnUI both read false inside OnReleased.
void CameraGestures::Release(Engine::Vector2 position, Handler& handler) {
    if (m_bMouseLeftHoldMove) {
        m_bMouseLeftHoldMove = false;
        m_bMouseLeftHold = false;
    } else if (!m_bStartClickOnUI && !OverUI(position)) {
        ICamera::RaiseGroundClick({position.x, position.y, 0.0f});
    }
    m_bStartClickOnUI = false;
    handler.OnReleased(position);
}

void CameraGestures::ReadTouches(Handler& handler) {
    const int count = Engine::Input::touchCount();
    if (count == 0)
        handler.OnIdle();
    else if (count == 1)
        OneTouch(Engine::Input::GetTouch(0), handler);
    else
        TwoTouches(Engine::Input::GetTouch(0), Engine::Input::GetTouch(1), handler);
}

void CameraGestures::OneTouch(const Engine::Touch& touch, Handler& handler) {
    switch (touch.phase) {
        case Engine::TouchPhase::Began:
            Began(touch.position, handler);
            break;
        case Engine::TouchPhase::Stationary:
            if (!m_bStartClickOnUI) {
                m_mobile_screenpos = touch.position;
                m_bMouseLeftHold = true;
            }
            break;
        case Engine::TouchPhase::Moved:
            if (!m_bStartClickOnUI)
                Dragged(touch.deltaPosition, false, handler);
            break;
        default:
            break;
    }
    if (touch.phase == Engine::TouchPhase::Ended)
        Release(touch.position, handler);
}

void CameraGestures::TwoTouches(const Engine::Touch& first, const Engine::Touch& second, Handler& handler) {
    for (const Engine::Touch* touch : {&first, &second}) {
        if (touch->phase == Engine::TouchPhase::Began && OverUI(touch->position))
            m_bStartClickOnUI = true;
        if (touch->phase == Engine::TouchPhase::Ended)
            return;
    }
    // A first touch that did not move counts as lying at the screen origin without movement.
    m_FirstTouchPos = Engine::Vector2{};
    m_FirstTouchDelta = Engine::Vector2{};
    if (first.phase == Engine::TouchPhase::Moved) {
        m_FirstTouchPos = first.position;
        m_FirstTouchDelta = first.deltaPosition;
    }
    if (second.phase != Engine::TouchPhase::Moved || m_bStartClickOnUI)
        return;
    const bool secondRight = second.position.x > m_FirstTouchPos.x;
    const bool secondHigher = second.position.y > m_FirstTouchPos.y;
    // Takes the sideways movement of the finger further right and the upward movement of the
    // higher one, so fingers spreading give a positive sum. With the second finger right and
    // above, moving by (5, 4), the pinch is 9; the first finger's movement is then unused.
    const float horizontal = secondRight ? second.deltaPosition.x : m_FirstTouchDelta.x;
    const float vertical = secondHigher ? second.deltaPosition.y : m_FirstTouchDelta.y;
    handler.OnPinch(horizontal + vertical);
}

void CameraGestures::ReadMouse(Handler& handler) {
    const Engine::Vector3 mouse = Engine::Input::mousePosition();
    const Engine::Vector2 position{mouse.x, mouse.y};
    if (Engine::Input::GetMouseButtonDown(0)) {
        Began(position, handler);
    } else if (Engine::Input::GetMouseButton(0) && !m_bStartClickOnUI) {
        // The mouse gives positions, not movements: from (100, 50) to (104, 47) is a drag of (4,
        // -3).
        const Engine::Vector2 moved{position.x - m_mobile_screenpos.x, position.y - m_mobile_screenpos.y};
        m_mobile_screenpos = position;
        if (moved.x != 0.0f || moved.y != 0.0f) {
            Dragged(moved, Engine::Input::GetKey(Engine::KeyCode::LeftControl), handler);
        } else {
            // OnIdle runs before the flag is set, so in the first still frame after a drag the
            // handler still sees PressHeld as false.
            handler.OnIdle();
            m_bMouseLeftHold = true;
        }
    }
    if (Engine::Input::GetMouseButtonUp(0))
        Release(position, handler);
    // Read apart from the buttons and the UI flag; an axis value of 0.1 becomes 20 pixels.
    if (const float wheel = Engine::Input::GetAxis("Mouse ScrollWheel"); wheel != 0.0f)
        handler.OnWheel(wheel * kWheelToPixels);
}

}  // namespace BattleDll
