#include "platform/ui/Graphic.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace Engine {

RectTransform* Graphic::rectTransform() const {
    return gameObject()->GetComponent<RectTransform>();
}

Canvas* Graphic::canvas() const {
    return gameObject()->GetComponentInParent<Canvas>();
}

void Toggle::SetIsOn(bool value) {
    if (m_IsOn == value)
        return;
    m_IsOn = value;
    onValueChanged.Invoke(value);
}

void Slider::SetValue(float value) {
    value = std::clamp(value, minValue, maxValue);
    if (m_Value == value)
        return;
    m_Value = value;
    onValueChanged.Invoke(value);
}

void ScrollRect::SetNormalizedPosition(Vector2 position) {
    if (m_Position == position)
        return;
    m_Position = position;
    onValueChanged.Invoke(position);
}

void Dropdown::SetValue(int value) {
    if (m_Value == value)
        return;
    m_Value = value;
    onValueChanged.Invoke(value);
}

void InputField::SetText(std::string text) {
    if (m_Text == text)
        return;
    m_Text = std::move(text);
    onValueChanged.Invoke(m_Text);
}

}  // namespace Engine
