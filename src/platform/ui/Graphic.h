#pragma once
/// Drawn UI elements and the widgets built on them. Each sits on an object with a rectangle transform.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Vector2.h"
#include "platform/render/Material.h"
#include "platform/render/Texture.h"
#include "platform/ui/PointerHandlers.h"
#include "platform/ui/UIEvent.h"

namespace Engine {

class Canvas;
class RectTransform;

class Graphic : public Component {
public:
    Color color = Color::white();
    /// Hit by pointer ray casts.
    bool raycastTarget = true;

    /// Authored "color" ([r, g, b, a]) and "raycastTarget".
    void Deserialize(const nlohmann::json& fields) override;

    /// The graphic's own material; null means the default one.
    const std::shared_ptr<Material>& material() const { return m_Material; }
    void SetMaterial(std::shared_ptr<Material> material) { m_Material = std::move(material); }
    RectTransform* rectTransform() const;
    /// The nearest canvas at or above this object.
    Canvas* canvas() const;

private:
    std::shared_ptr<Material> m_Material;
};

/// A text label.
class Text : public Graphic {
public:
    virtual ~Text() = default;
    /// The graphic's fields and "text".
    void Deserialize(const nlohmann::json& fields) override;
    const std::string& text() const { return m_Text; }
    virtual void SetText(std::string text) { m_Text = std::move(text); }

private:
    std::string m_Text;
};

/// A sprite on the UI; the override sprite, when set, is shown instead.
class Image : public Graphic {
public:
    std::shared_ptr<Sprite> sprite;
    std::shared_ptr<Sprite> overrideSprite;
    /// Sizes the rectangle to the shown sprite's own size in pixels; nothing without a sprite.
    void SetNativeSize();
};

/// A texture on the UI.
class RawImage : public Graphic {
public:
    std::shared_ptr<Texture2D> texture;
};

/// A clickable widget. The pointer handlers are virtual so that derived widgets replace them; the base
/// click raises the click event.
class Button : public Component,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IPointerExitHandler,
               public IPointerClickHandler {
public:
    UIEvent<> onClick;
    void OnPointerDown(const PointerEventData&) override {}
    void OnPointerUp(const PointerEventData&) override {}
    void OnPointerExit(const PointerEventData&) override {}
    void OnPointerClick(const PointerEventData&) override { onClick.Invoke(); }
};

/// An on-off switch; a click flips it.
class Toggle : public Component,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IPointerExitHandler,
               public IPointerClickHandler {
public:
    bool isOn() const { return m_IsOn; }
    /// Changes the state; the change event runs when the state differs.
    void SetIsOn(bool value);
    /// Changes the state without raising the change event.
    void SetIsOnWithoutNotify(bool value) { m_IsOn = value; }
    UIEvent<bool> onValueChanged;
    void OnPointerDown(const PointerEventData&) override {}
    void OnPointerUp(const PointerEventData&) override {}
    void OnPointerExit(const PointerEventData&) override {}
    void OnPointerClick(const PointerEventData&) override { SetIsOn(!m_IsOn); }

private:
    bool m_IsOn = false;
};

class Slider : public Component {
public:
    /// Authored "minValue", "maxValue" and "value" (set without the change event).
    void Deserialize(const nlohmann::json& fields) override;
    float minValue = 0.0f;
    float maxValue = 1.0f;
    float value() const { return m_Value; }
    /// Clamps to the range; the change event runs when the value differs.
    void SetValue(float value);
    /// Clamps to the range without raising the change event.
    void SetValueWithoutNotify(float value);
    UIEvent<float> onValueChanged;

private:
    float m_Value = 0.0f;
};

class ScrollRect final : public Component {
public:
    Vector2 normalizedPosition() const { return m_Position; }
    void SetNormalizedPosition(Vector2 position);
    UIEvent<Vector2> onValueChanged;

private:
    Vector2 m_Position;
};

class Dropdown final : public Component {
public:
    int value() const { return m_Value; }
    void SetValue(int value);
    UIEvent<int> onValueChanged;

private:
    int m_Value = 0;
};

class InputField : public Component {
public:
    const std::string& text() const { return m_Text; }
    /// Changes the text; the change event runs when the text differs.
    void SetText(std::string text);
    /// Changes the text without raising the change event.
    void SetTextWithoutNotify(std::string text) { m_Text = std::move(text); }
    /// Ends editing: the end-of-edit event runs with the text.
    void EndEdit() { onEndEdit.Invoke(m_Text); }
    UIEvent<std::string> onValueChanged;
    UIEvent<std::string> onEndEdit;

private:
    std::string m_Text;
};

}  // namespace Engine
