#pragma once
/// An integer slider with minus and plus buttons and a number field, kept in step with each other.
#include <functional>
#include <string>

#include "app/hotfix/HotFixTypeName.h"
#include "platform/core/Component.h"
#include "platform/ui/Graphic.h"
#include "uikit/ZUIButton.h"

namespace UiKit {

/// The facade's widget hooks, which the facade installs at start-up: the widget kit sits below the facade
/// and reaches its listeners (with their click sounds) only through them.
struct FacadeWidgetHooks {
    void (*AddButtonClick)(Engine::Button* button, std::function<void()> call) = nullptr;
    void (*AddSliderChanged)(Engine::Slider* slider, std::function<void(float)> call) = nullptr;
    void (*AddInputFieldChanged)(Engine::InputField* field, std::function<void(std::string)> call) = nullptr;
};

class UISliderEx : public Engine::Component {
public:
    static inline FacadeWidgetHooks Hooks;

    std::function<void(float)> OnValueChanged;
    Engine::WeakRef<ZUIButton> m_AddButton;
    Engine::WeakRef<ZUIButton> m_SubButton;
    Engine::WeakRef<Engine::InputField> m_Input;
    Engine::WeakRef<Engine::Slider> m_Slider;
    int32_t m_MaxValue = 0;
    int32_t m_MinValue = 0;

    void Deserialize(const nlohmann::json& fields) override;
    /// Wires the controls through the facade's hooks: minus and plus steps, the slider and the text step.
    void Init();
    /// Shows the value on the slider, at (count - min) / (max - min) (0 when max equals min), and in the
    /// field, neither raising its change event.
    void OnSetComponentValue(int32_t count);
    int32_t CurValue() const { return m_CurValue; }

    void OnSubClick();
    void OnAddClick();
    void OnSliderChanged(float value);
    void OnInputChanged(const std::string& text);

private:
    void Step(int64_t value);
    int32_t m_CurValue = 0;
};

}  // namespace UiKit

TM_HOTFIX_TYPE_NAME(UiKit::UISliderEx, "UiKit.UISliderEx");
