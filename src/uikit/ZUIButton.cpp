/*
 * Filters pointer events into clicks, long presses and double clicks. The plain button compares
 * real time with the last click that passed. The press button records a pointer down, lets Update
 * turn it into a long press on game time, and ends it on pointer up or exit. Its click handler
 * then reads the flags left by that press to decide whether the click still counts.
 */
#include "uikit/ZUIButton.h"

#include "app/hotfix/HotFixSlot.h"
#include "platform/core/AuthoredFields.h"
#include "platform/time/Time.h"

namespace UiKit {

void ZUIButton::Deserialize(const nlohmann::json& fields) {
    Engine::Authored::Read(fields, "Cooldown", Cooldown);
}

void ZUIButton::OnPointerClick(const Engine::PointerEventData& eventData) {
    TM_HOTFIX_SLOT(UiKit::ZUIButton, OnPointerClick, this, &eventData);
    const float now = Engine::Time::realtimeSinceStartup();
    // A dropped click does not restart the wait. With a cooldown of 0.1 and a click passed at
    // 5.00, one at 5.05 is dropped and one at 5.12 passes.
    if (now - m_LastClickTime < Cooldown)
        return;
    m_LastClickTime = now;
    Engine::Button::OnPointerClick(eventData);
}

void ZUIPressButton::Deserialize(const nlohmann::json& fields) {
    ZUIButton::Deserialize(fields);
    Engine::Authored::Read(fields, "m_LongPressTime", m_LongPressTime);
}

void ZUIPressButton::Update() {
    TM_HOTFIX_SLOT(UiKit::ZUIPressButton, Update, this);
    if (m_IsCancelPress || !m_IsStartPress)
        return;
    // Tested before the threshold, so the frame that starts the long press runs only the start
    // call and repeats begin on the next frame. For a press at 2.0 with a time of 0.6, the start
    // call comes on the first frame later than 2.6.
    if (m_LongPressTrigger) {
        if (m_LongPressCall)
            m_LongPressCall();
        return;
    }
    if (Engine::Time::time() > m_CurPointDownTime + m_LongPressTime) {
        m_LongPressTrigger = true;
        if (m_LongPressStartCall)
            m_LongPressStartCall();
    }
}

void ZUIPressButton::OnPointerDown(const Engine::PointerEventData& eventData) {
    TM_HOTFIX_SLOT(UiKit::ZUIPressButton, OnPointerDown, this, &eventData);
    ZUIButton::OnPointerDown(eventData);
    m_CurPointDownTime = Engine::Time::time();
    m_IsStartPress = true;
    m_LongPressTrigger = false;
    m_IsCancelPress = false;
    // A long press ended by the pointer leaving may get no click to use up this flag; left set, it
    // would swallow the next short click.
    m_EndedLongPress = false;
}

void ZUIPressButton::OnPointerUp(const Engine::PointerEventData& eventData) {
    TM_HOTFIX_SLOT(UiKit::ZUIPressButton, OnPointerUp, this, &eventData);
    ZUIButton::OnPointerUp(eventData);
    EndPress();
}

void ZUIPressButton::OnPointerExit(const Engine::PointerEventData& eventData) {
    TM_HOTFIX_SLOT(UiKit::ZUIPressButton, OnPointerExit, this, &eventData);
    ZUIButton::OnPointerExit(eventData);
    EndPress();
}

// Exit and up can both arrive for one press. The first clears m_LongPressTrigger, so the release
// call runs once.
void ZUIPressButton::EndPress() {
    if (m_LongPressTrigger) {
        m_EndedLongPress = true;
        if (m_LongPressUpCall)
            m_LongPressUpCall();
    }
    m_IsStartPress = false;
    m_LongPressTrigger = false;
}

void ZUIPressButton::OnPointerClick(const Engine::PointerEventData& eventData) {
    TM_HOTFIX_SLOT(UiKit::ZUIPressButton, OnPointerClick, this, &eventData);
    if (m_IsCancelPress) {
        m_IsCancelPress = false;
        return;
    }
    if (m_LongPressTrigger || m_EndedLongPress) {
        m_EndedLongPress = false;
        return;
    }
    // Raises the event directly instead of through ZUIButton, whose cooldown could drop the second
    // click of a quick pair. A count of three or more does nothing.
    if (eventData.clickCount == 1) {
        onClick.Invoke();
    } else if (eventData.clickCount == 2) {
        if (m_DoubleClickCall)
            m_DoubleClickCall();
    }
}

void ZUIPressButton::SetCancelPress(bool cancel) {
    TM_HOTFIX_SLOT(UiKit::ZUIPressButton, SetCancelPress, this, cancel);
    m_IsCancelPress = cancel;
}

}  // namespace UiKit
