#include "platform/ui/Graphic.h"

#include <algorithm>

#include "platform/core/AuthoredFields.h"
#include "platform/core/GameObject.h"
#include "platform/render/Texture.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace Engine {

void Graphic::Deserialize(const nlohmann::json& fields) {
    Authored::Read(fields, "color", color);
    Authored::Read(fields, "raycastTarget", raycastTarget);
}

void Text::Deserialize(const nlohmann::json& fields) {
    Graphic::Deserialize(fields);
    if (const auto* value = Authored::Find(fields, "text"); value != nullptr && value->is_string())
        SetText(value->get<std::string>());
}

void Slider::Deserialize(const nlohmann::json& fields) {
    Authored::Read(fields, "minValue", minValue);
    Authored::Read(fields, "maxValue", maxValue);
    float authored = m_Value;
    Authored::Read(fields, "value", authored);
    SetValueWithoutNotify(authored);
}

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

void Image::SetNativeSize() {
    const std::shared_ptr<Sprite>& shown = overrideSprite ? overrideSprite : sprite;
    RectTransform* rect = rectTransform();
    if (shown == nullptr || rect == nullptr)
        return;
    rect->sizeDelta = {shown->rect().width, shown->rect().height};
}

void Slider::SetValueWithoutNotify(float value) {
    m_Value = std::clamp(value, minValue, maxValue);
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
