/*
 * Keeps one integer in step between minus and plus buttons, a slider and a number field. Each
 * control's handler turns its input into a candidate number and passes it to Step, which limits it
 * to the range, shows it on both controls and then tells the listener. The controls are written
 * without raising their change events, so an update does not come back as new input. The fields
 * must be read before Init, and the facade's hooks must be installed before it too.
 */
#include "uikit/UISliderEx.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "app/hotfix/HotFixSlot.h"
#include "platform/core/AuthoredFields.h"
#include "platform/core/Debug.h"
#include "uikit/AuthoredRefs.h"

namespace UiKit {

void UISliderEx::Deserialize(const nlohmann::json& fields) {
    m_AddButton = Authored::Ref<ZUIButton>(fields, "m_AddButton");
    m_SubButton = Authored::Ref<ZUIButton>(fields, "m_SubButton");
    m_Input = Authored::Ref<Engine::InputField>(fields, "m_Input");
    m_Slider = Authored::Ref<Engine::Slider>(fields, "m_Slider");
    Engine::Authored::Read(fields, "m_MaxValue", m_MaxValue);
    Engine::Authored::Read(fields, "m_MinValue", m_MinValue);
}

void UISliderEx::Init() {
    TM_HOTFIX_SLOT(UiKit::UISliderEx, Init, this);
    // All three hooks are required together: if one is missing, no control is wired, rather than
    // some of them.
    if (Hooks.AddButtonClick == nullptr || Hooks.AddSliderChanged == nullptr ||
        Hooks.AddInputFieldChanged == nullptr) {
        Engine::Debug::LogError("UISliderEx.Init on \"" + gameObject()->name() +
                                "\": the facade's hooks are not installed");
        return;
    }
    // The callbacks hold a weak reference, so one that outlives this component finds nothing and
    // does nothing.
    const Engine::WeakRef<UISliderEx> self(this);
    if (ZUIButton* sub = m_SubButton.Get())
        Hooks.AddButtonClick(sub, [self] {
            if (UISliderEx* slider = self.Get())
                slider->OnSubClick();
        });
    if (ZUIButton* add = m_AddButton.Get())
        Hooks.AddButtonClick(add, [self] {
            if (UISliderEx* slider = self.Get())
                slider->OnAddClick();
        });
    if (Engine::Slider* slider = m_Slider.Get())
        Hooks.AddSliderChanged(slider, [self](float value) {
            if (UISliderEx* owner = self.Get())
                owner->OnSliderChanged(value);
        });
    if (Engine::InputField* input = m_Input.Get())
        Hooks.AddInputFieldChanged(input, [self](std::string text) {
            if (UISliderEx* owner = self.Get())
                owner->OnInputChanged(text);
        });
}

// Stores count as given, without limiting it to the range and without calling OnValueChanged; Step
// does both for user input.
void UISliderEx::OnSetComponentValue(int32_t count) {
    TM_HOTFIX_SLOT(UiKit::UISliderEx, OnSetComponentValue, this, count);
    m_CurValue = count;
    if (Engine::Slider* slider = m_Slider.Get()) {
        // The subtraction is done in 64 bits because the distance between two 32-bit limits can
        // exceed 32 bits. With limits 10 and 20, a count of 15 puts the slider at 5 / 10 = 0.5.
        const int64_t range = static_cast<int64_t>(m_MaxValue) - m_MinValue;
        slider->SetValueWithoutNotify(
            range == 0
                ? 0.0f
                : static_cast<float>(static_cast<double>(count - static_cast<int64_t>(m_MinValue)) / range));
    }
    if (Engine::InputField* input = m_Input.Get())
        input->SetTextWithoutNotify(std::to_string(count));
}

void UISliderEx::Step(int64_t value) {
    // The upper limit is applied last, so it wins if the limits are crossed. The listener below
    // runs even when the limited value equals the old one, as with a plus click at the maximum.
    const auto v = static_cast<int32_t>(std::min<int64_t>(m_MaxValue, std::max<int64_t>(m_MinValue, value)));
    OnSetComponentValue(v);
    if (OnValueChanged)
        OnValueChanged(static_cast<float>(v));
}

void UISliderEx::OnSubClick() {
    TM_HOTFIX_SLOT(UiKit::UISliderEx, OnSubClick, this);
    // Widened before subtracting, so the lowest 32-bit value cannot overflow before Step limits
    // it.
    Step(static_cast<int64_t>(m_CurValue) - 1);
}

void UISliderEx::OnAddClick() {
    TM_HOTFIX_SLOT(UiKit::UISliderEx, OnAddClick, this);
    Step(static_cast<int64_t>(m_CurValue) + 1);
}

void UISliderEx::OnSliderChanged(float value) {
    TM_HOTFIX_SLOT(UiKit::UISliderEx, OnSliderChanged, this, value);
    // Maps the slider's 0 to 1 onto the range and drops the fraction towards zero. With limits 0
    // and 10, a position of 0.57 gives 5.7, then 5, and Step moves the slider back to 0.5.
    const double lerp = m_MinValue + (static_cast<double>(m_MaxValue) - m_MinValue) * value;
    Step(static_cast<int64_t>(std::trunc(lerp)));
}

void UISliderEx::OnInputChanged(const std::string& text) {
    TM_HOTFIX_SLOT(UiKit::UISliderEx, OnInputChanged, this, text);
    int32_t number = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, number);
    // Only text that is a whole 32-bit number counts. Empty text, "12a", a leading plus sign or a
    // number too large is ignored, leaving the value and the field as they are. With a minimum of
    // 10, "5" is accepted but becomes 10 in the field.
    if (text.empty() || error != std::errc() || stop != end)
        return;
    Step(number);
}

}  // namespace UiKit
