/*
 * Turns touches and mouse input into press, hold, pan, zoom and release events. Update picks a
 * reader by the number of touches, DesktopInput reads the mouse, and both feed the same handlers,
 * which raise the events. Two flags carry a gesture across frames: m_bStartClickOnUI holds back
 * the pans and pinches of a press that began on UI, and m_bMouseLeftHoldMove tells a drag from a
 * tap at release. Init subscribes to focus changes with a callback that captures this, so Destroy
 * must remove it before the object goes; the destructor sees to that.
 */
#include "app/tool/InputController.h"

#include "app/hotfix/HotFixSlot.h"
#include "app/tool/Tool.h"
#include "platform/input/ApplicationFocus.h"
#include "platform/input/Input.h"

namespace GameDll {

namespace {

Engine::Vector3 ToPosition(Engine::Vector2 point) {
    return {point.x, point.y, 0.0f};
}

/// Touch movement to pan units.
constexpr float kPanPerPixel = 0.05f;
/// Wheel axis to zoom step.
constexpr float kZoomPerWheel = 200.0f;

}  // namespace

InputController::~InputController() {
    Destroy();
}

void InputController::Init() {
    TM_HOTFIX_SLOT(GameDll::InputController, Init, this);
    Engine::Input::multiTouchEnabled = true;
    // A handle of 0 means not subscribed, so a repeated Init adds no second callback.
    if (m_FocusHandle == 0) {
        m_FocusHandle =
            Engine::ApplicationFocus::Add([this](bool hasFocus) { OnApplicationFocus(hasFocus); });
    }
}

void InputController::Destroy() {
    TM_HOTFIX_SLOT(GameDll::InputController, Destroy, this);
    if (m_FocusHandle != 0) {
        Engine::ApplicationFocus::Remove(m_FocusHandle);
        // Back to 0, so the destructor's call after an explicit Destroy removes nothing and a
        // later Init can subscribe again.
        m_FocusHandle = 0;
    }
}

void InputController::OnApplicationFocus(bool hasFocus) {
    TM_HOTFIX_SLOT(GameDll::InputController, OnApplicationFocus, this, hasFocus);
    // An interrupted press still ends.
    if (!hasFocus)
        OnMouseLeftUp(Engine::Input::mousePosition());
}

void InputController::Update() {
    TM_HOTFIX_SLOT(GameDll::InputController, Update, this);
    const int count = Engine::Input::touchCount();
    if (count == 0) {
        // Raised on each update without a touch, not just when the last finger lifts.
        InputNoneCall.Raise();
    } else if (count == 1) {
        ReadSingleTouch();
    } else {
        // Three or more touches also come here; only the first two are read.
        ReadTwoTouches();
    }
}

void InputController::ReadSingleTouch() {
    TM_HOTFIX_SLOT(GameDll::InputController, ReadSingleTouch, this);
    const Engine::Touch touch = Engine::Input::GetTouch(0);
    const Engine::Vector3 position = ToPosition(touch.position);
    switch (touch.phase) {
        case Engine::TouchPhase::Began:
            // Decided when the finger lands and not re-tested as it moves, so sliding off a panel
            // does not start a pan.
            m_bStartClickOnUI = Tool::IsHitUI(position);
            OnMouseLeftDown(position);
            break;
        case Engine::TouchPhase::Stationary:
            if (!m_bStartClickOnUI)
                OnStatinary(touch.position);
            break;
        case Engine::TouchPhase::Moved:
            // A move without any distance is skipped, or it would turn a tap into a drag.
            if (!m_bStartClickOnUI && !(touch.deltaPosition == Engine::Vector2::zero())) {
                // A movement of 20 pixels gives 20 * 0.05 = 1 pan unit.
                const float dx = touch.deltaPosition.x * kPanPerPixel;
                const float dy = touch.deltaPosition.y * kPanPerPixel;
                OnMouseLeftHoldMove(position, dx, dy);
                CameraPan(dx, dy);
            }
            break;
        default:
            break;
    }
    // Reported even for a touch that began on UI; OnMouseLeftUp decides whether listeners hear of
    // it.
    if (touch.phase == Engine::TouchPhase::Ended)
        OnMouseLeftUp(position);
}

void InputController::ReadTwoTouches() {
    TM_HOTFIX_SLOT(GameDll::InputController, ReadTwoTouches, this);
    Engine::Vector2 firstPosition = Engine::Vector2::zero();
    Engine::Vector2 firstMovement = Engine::Vector2::zero();
    for (int index = 0; index < 2; ++index) {
        const Engine::Touch touch = Engine::Input::GetTouch(index);
        if (touch.phase == Engine::TouchPhase::Began && Tool::IsHitUI(ToPosition(touch.position))) {
            m_bStartClickOnUI = true;
        }
        // Either finger lifting ends the reading, so this frame brings no zoom.
        if (touch.phase == Engine::TouchPhase::Ended)
            return;
        if (touch.phase != Engine::TouchPhase::Moved || m_bStartClickOnUI)
            continue;
        // The first finger is only stored, since the zoom step needs both positions.
        if (index == 0) {
            firstPosition = touch.position;
            firstMovement = touch.deltaPosition;
            continue;
        }
        // Each axis takes the movement of the finger lying further along it, so spreading gives a
        // positive step and pinching a negative one. With the first finger at (300, 200) moving by
        // (4, 1) and the second at (100, 500) moving by (-3, 2), stepX is 4, stepY is 2 and the
        // zoom is 6.
        const float stepX = firstPosition.x > touch.position.x ? firstMovement.x : touch.deltaPosition.x;
        const float stepY = firstPosition.y > touch.position.y ? firstMovement.y : touch.deltaPosition.y;
        CameraZoom(stepX + stepY);
    }
}

void InputController::DesktopInput() {
    TM_HOTFIX_SLOT(GameDll::InputController, DesktopInput, this);
    const Engine::Vector3 mouse = Engine::Input::mousePosition();
    if (Engine::Input::GetMouseButtonDown(0)) {
        OnMouseLeftDown(mouse);
        m_bStartClickOnUI = Tool::IsHitUI(mouse);
    } else if (Engine::Input::GetMouseButton(0) && !m_bStartClickOnUI) {
        const float dx = Engine::Input::GetAxis("Mouse X");
        const float dy = Engine::Input::GetAxis("Mouse Y");
        if (dx != 0.0f || dy != 0.0f) {
            OnMouseLeftHoldMove(mouse, dx, dy);
            // With Left Control held, only the horizontal movement counts, as a zoom step.
            if (Engine::Input::GetKey(Engine::KeyCode::LeftControl)) {
                CameraZoom(dx);
            } else {
                CameraPan(dx, dy);
            }
        } else {
            OnStatinary({mouse.x, mouse.y});
        }
    } else if (Engine::Input::GetMouseButtonUp(0)) {
        OnMouseLeftUp(mouse);
    }
    // Read apart from the button chain, so the wheel works without a press. An axis value of 0.1
    // gives a zoom of 0.1 * 200 = 20.
    const float wheel = Engine::Input::GetAxis("Mouse ScrollWheel");
    if (wheel != 0.0f)
        CameraZoom(wheel * kZoomPerWheel);
}

void InputController::OnMouseLeftDown(Engine::Vector3 position) {
    TM_HOTFIX_SLOT(GameDll::InputController, OnMouseLeftDown, this, position);
    // Cleared at each press, so a drag whose release never arrived cannot make the next tap end as
    // a drag.
    m_bMouseLeftHoldMove = false;
    InputMouseDownCall.Raise({position.x, position.y});
}

void InputController::OnStatinary(Engine::Vector2 point) {
    TM_HOTFIX_SLOT(GameDll::InputController, OnStatinary, this, point);
    InputStatinaryCall.Raise(point);
}

// Only records that the press has become a drag; the readers send the movement itself through
// CameraPan or CameraZoom.
void InputController::OnMouseLeftHoldMove(Engine::Vector3 position, float dx, float dy) {
    TM_HOTFIX_SLOT(GameDll::InputController, OnMouseLeftHoldMove, this, position, dx, dy);
    m_bMouseLeftHoldMove = true;
}

void InputController::OnMouseLeftUp(Engine::Vector3 position) {
    TM_HOTFIX_SLOT(GameDll::InputController, OnMouseLeftUp, this, position);
    // The release of a drag is reported even over UI, so listeners that followed the drag also
    // learn of its end.
    if (m_bMouseLeftHoldMove) {
        m_bMouseLeftHoldMove = false;
        InputMouseUpCall.Raise({position.x, position.y});
        return;
    }
    // A tap released over UI is the UI's.
    if (Tool::IsHitUI(position))
        return;
    InputMouseUpCall.Raise({position.x, position.y});
}

void InputController::CameraPan(float mx, float my) {
    TM_HOTFIX_SLOT(GameDll::InputController, CameraPan, this, mx, my);
    InputMoveCall.Raise({mx, my});
}

void InputController::CameraZoom(float zoom) {
    TM_HOTFIX_SLOT(GameDll::InputController, CameraZoom, this, zoom);
    InputZoomCall.Raise(zoom);
}

}  // namespace GameDll
