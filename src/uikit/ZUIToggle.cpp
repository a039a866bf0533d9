/*
 * Adds a real-time click cooldown to the engine's toggle and offers one call to set a toggle with
 * or without its change event. The time is recorded only for clicks that pass, so dropped clicks
 * do not lengthen the wait.
 */
#include "uikit/ZUIToggle.h"

#include "app/hotfix/HotFixSlot.h"
#include "platform/core/AuthoredFields.h"
#include "platform/time/Time.h"

namespace UiKit {

void ZUIToggle::Deserialize(const nlohmann::json& fields) {
    Engine::Authored::Read(fields, "Cooldown", Cooldown);
    bool isOn = false;
    Engine::Authored::Read(fields, "isOn", isOn);
    // Set without notifying, so loading the authored state does not look like a user's change to
    // listeners.
    SetIsOnWithoutNotify(isOn);
}

void ZUIToggle::OnPointerClick(const Engine::PointerEventData& eventData) {
    TM_HOTFIX_SLOT(UiKit::ZUIToggle, OnPointerClick, this, &eventData);
    const float now = Engine::Time::realtimeSinceStartup();
    if (now - m_LastClickTime < Cooldown)
        return;
    m_LastClickTime = now;
    Engine::Toggle::OnPointerClick(eventData);
}

void ZUIToggle::SetIsOn(Engine::Toggle* self, bool isToggle, bool sendCallback) {
    TM_HOTFIX_SLOT(UiKit::ZUIToggle, SetIsOn, nullptr, self, isToggle, sendCallback);
    if (self == nullptr)
        return;
    if (sendCallback) {
        self->SetIsOn(isToggle);
    } else {
        self->SetIsOnWithoutNotify(isToggle);
    }
}

}  // namespace UiKit
