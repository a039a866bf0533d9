#pragma once
/// Buttons of the kit: a button that drops clicks closer together than a real-time cooldown, and a press
/// button with long press, repeat, release and double click on game time.
#include <functional>

#include "app/hotfix/HotFixTypeName.h"
#include "platform/ui/Graphic.h"

namespace UiKit {

class ZUIButton : public Engine::Button {
public:
    /// Shortest real time between two clicks that pass.
    float Cooldown = 0.1f;

    void Deserialize(const nlohmann::json& fields) override;
    /// Passes the click on (raising the click event) when the cooldown has run out since the last one.
    void OnPointerClick(const Engine::PointerEventData& eventData) override;

protected:
    /// Real time since start-up of the last click that passed.
    float m_LastClickTime = 0.0f;
};

class ZUIPressButton : public ZUIButton {
public:
    using Call = std::function<void()>;
    /// Run once when a press becomes a long press.
    Call m_LongPressStartCall;
    /// Run every frame while the long press lasts, from the frame after it began.
    Call m_LongPressCall;
    /// Run when a long press ends (release or pointer leaving).
    Call m_LongPressUpCall;
    Call m_DoubleClickCall;

    void Deserialize(const nlohmann::json& fields) override;
    void Update() override;
    void OnPointerDown(const Engine::PointerEventData& eventData) override;
    void OnPointerUp(const Engine::PointerEventData& eventData) override;
    void OnPointerExit(const Engine::PointerEventData& eventData) override;
    /// One click raises the click event at once (no cooldown), a double click runs the double-click call;
    /// nothing after a long press or while the press is cancelled.
    void OnPointerClick(const Engine::PointerEventData& eventData) override;
    /// While set, the press neither becomes a long press nor repeats and the next click is swallowed.
    void SetCancelPress(bool cancel);

    bool IsLongPress() const { return m_LongPressTrigger; }

private:
    /// Pointer up and exit: the end of a long press.
    void EndPress();

    bool m_IsStartPress = false;
    /// Game time of the last pointer down.
    float m_CurPointDownTime = 0.0f;
    float m_LongPressTime = 0.6f;
    bool m_LongPressTrigger = false;
    bool m_IsCancelPress = false;
    /// The press that just ended was a long press: its click is swallowed. Pointer up comes before the
    /// click and clears m_LongPressTrigger, so the click cannot test that flag.
    bool m_EndedLongPress = false;
};

}  // namespace UiKit

TM_HOTFIX_TYPE_NAME(UiKit::ZUIButton, "UiKit.ZUIButton");
TM_HOTFIX_TYPE_NAME(UiKit::ZUIPressButton, "UiKit.ZUIPressButton");
