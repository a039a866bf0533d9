#pragma once
/// Drawn UI elements and the widgets built on them. Each sits on an object with a rectangle transform.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Rect.h"
#include "platform/core/Vector2.h"
#include "platform/render/Material.h"
#include "platform/render/Texture.h"
#include "platform/ui/PointerHandlers.h"
#include "platform/ui/TextGenerator.h"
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

    /// Builds the graphic's mesh; the base draws its rectangle as one quad in its colour.
    virtual void OnPopulateMesh(VertexHelper& toFill);
    /// Marks the mesh for a rebuild; a graphic that draws nothing may ignore it.
    virtual void SetVerticesDirty() {
        m_VerticesDirty = true;
        SetLateUpdating(true);
    }
    /// Marks the material for a refresh; a graphic may ignore it.
    virtual void SetMaterialDirty() {}
    /// The canvas step after the updates: rebuilds the mesh when it was marked or the rectangle changed.
    /// Then the graphic waits out of the pass until one of the two happens again.
    void LateUpdate() override;
    /// Builds the mesh now.
    void Rebuild();
    /// The mesh of the last build.
    const VertexHelper& mesh() const { return m_Mesh; }
    /// The local point snapped to whole screen pixels when the canvas is pixel perfect, else unchanged.
    Vector2 PixelAdjustPoint(Vector2 point) const;

private:
    void OnRectTransformMayHaveChanged() override { SetLateUpdating(true); }

    std::shared_ptr<Material> m_Material;
    VertexHelper m_Mesh;
    Rect m_BuiltRect;
    bool m_VerticesDirty = true;
};

/// A text label, laid out with the stand-in's fixed glyph metrics.
class Text : public Graphic {
public:
    virtual ~Text() = default;
    /// The graphic's fields, "text", "font" (a name), "fontSize", "supportRichText" and "alignment".
    void Deserialize(const nlohmann::json& fields) override;
    const std::string& text() const { return m_Text; }
    /// Copied into the kept text's own storage: a text no longer than one shown before allocates nothing.
    virtual void SetText(const std::string& text) {
        if (text == m_Text)
            return;
        m_Text = text;
        SetVerticesDirty();
    }
    /// Takes the given text's storage.
    virtual void SetText(std::string&& text) {
        if (text == m_Text)
            return;
        m_Text = std::move(text);
        SetVerticesDirty();
    }

    std::shared_ptr<Font> font;
    int fontSize = 14;
    bool supportRichText = true;
    TextAnchor alignment = TextAnchor::UpperLeft;
    /// Pixels per unit of the canvas (1 without one).
    float pixelsPerUnit() const;
    /// The layout settings for a rectangle of that size.
    TextGenerationSettings GetGenerationSettings(Vector2 extents) const;
    /// The point of the rectangle at the alignment's pivot.
    Vector2 TextAnchorPivotPoint() const;
    /// The layout of the last build.
    TextGenerator& cachedTextGenerator() { return m_Generator; }
    /// Lays the text out and adds every glyph quad but the trailing one.
    void OnPopulateMesh(VertexHelper& toFill) override;

    /// The font of a name; one object per name.
    static std::shared_ptr<Font> NamedFont(const std::string& name);

private:
    std::string m_Text;
    TextGenerator m_Generator;
};

/// A sprite on the UI; the override sprite, when set, is shown instead.
class Image : public Graphic {
public:
    std::shared_ptr<Sprite> sprite;
    std::shared_ptr<Sprite> overrideSprite;
    /// Share of a filled image shown, 0 to 1.
    float fillAmount = 1.0f;
    /// Sizes the rectangle to the shown sprite's own size in pixels; nothing without a sprite.
    void SetNativeSize();
};

/// A texture on the UI.
class RawImage : public Graphic {
public:
    std::shared_ptr<Texture2D> texture;
    /// The part of the texture shown, in 0..1 texture coordinates.
    Rect uvRect{0.0f, 0.0f, 1.0f, 1.0f};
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
