/*
 * Builds the meshes of UI graphics and holds the state changes of the widgets. A graphic is marked
 * dirty by SetVerticesDirty or by a changed rectangle; LateUpdate then calls Rebuild, which has
 * the virtual OnPopulateMesh refill the stored mesh. Text replaces that step with a layout from
 * its generator. The widget setters share one pattern: return if nothing changes, store the value,
 * then raise the change event.
 */
#include "platform/ui/Graphic.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

#include "platform/core/AuthoredFields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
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
    std::string fontName;
    Authored::Read(fields, "font", fontName);
    // Without a name the label keeps the font it has.
    if (!fontName.empty())
        font = NamedFont(fontName);
    Authored::Read(fields, "fontSize", fontSize);
    Authored::Read(fields, "supportRichText", supportRichText);
    // Read as an integer first, so that a number outside 0 to LowerRight is dropped instead of
    // being cast to an invalid alignment.
    int32_t anchor = static_cast<int32_t>(alignment);
    Authored::Read(fields, "alignment", anchor);
    if (anchor >= 0 && anchor <= static_cast<int32_t>(TextAnchor::LowerRight))
        alignment = static_cast<TextAnchor>(anchor);
    // Goes through the virtual SetText, so a derived label sees the authored text and the mesh is
    // marked for a rebuild.
    if (const auto* value = Authored::Find(fields, "text"); value != nullptr && value->is_string())
        SetText(value->get<std::string>());
}

std::shared_ptr<Font> Text::NamedFont(const std::string& name) {
    static std::map<std::string, std::shared_ptr<Font>> fonts;
    // Indexing adds an empty slot for a new name, filled just below. The map keeps its own
    // reference, so a font outlives the labels that use it.
    auto& found = fonts[name];
    if (!found)
        found = std::make_shared<Font>(name);
    return found;
}

float Text::pixelsPerUnit() const {
    const Canvas* owner = canvas();
    // A scale factor of 0 or less counts as 1, because OnPopulateMesh divides by the result.
    return owner != nullptr && owner->scaleFactor > 0.0f ? owner->scaleFactor : 1.0f;
}

TextGenerationSettings Text::GetGenerationSettings(Vector2 extents) const {
    TextGenerationSettings settings;
    settings.font = font.get();
    settings.fontSize = fontSize;
    settings.richText = supportRichText;
    settings.textAnchor = alignment;
    settings.color = color;
    settings.generationExtents = extents;
    if (const RectTransform* rect = rectTransform())
        settings.pivot = rect->pivot();
    return settings;
}

Vector2 Text::TextAnchorPivotPoint() const {
    const RectTransform* rect = rectTransform();
    const Rect area = rect != nullptr ? rect->rect() : Rect{};
    const auto anchor = static_cast<int>(alignment);
    // The alignment values run in rows of three from the top left. Value 7 has column 1 and row 2,
    // which gives px 0.5 and py 0: the middle of the bottom edge.
    const float px = static_cast<float>(anchor % 3) * 0.5f;
    const float py = 1.0f - static_cast<float>(anchor / 3) * 0.5f;
    return {area.x + area.width * px, area.y + area.height * py};
}

void Text::OnPopulateMesh(VertexHelper& toFill) {
    toFill.Clear();
    // Without a font the mesh is left empty, and the generator keeps its previous layout.
    if (font == nullptr)
        return;
    const RectTransform* rect = rectTransform();
    const Rect area = rect != nullptr ? rect->rect() : Rect{};
    m_Generator.Populate(m_Text, GetGenerationSettings({area.width, area.height}));
    const auto& verts = m_Generator.verts();
    const float unitsPerPixel = 1.0f / pixelsPerUnit();
    std::array<UIVertex, 4> quad;
    const size_t drawn = verts.size() - 4;
    for (size_t i = 0; i < drawn; ++i) {
        // The low two bits of i pick the corner, and every fourth vertex completes a quad. The
        // whole vertex is copied first to keep its other attributes, then the position is scaled:
        // at a scale factor of 2, a generated x of 30 becomes 15.
        quad[i & 3] = verts[i];
        quad[i & 3].position = verts[i].position * unitsPerPixel;
        if ((i & 3) == 3)
            toFill.AddUIVertexQuad(quad);
    }
}

void Graphic::OnPopulateMesh(VertexHelper& toFill) {
    toFill.Clear();
    const RectTransform* rect = rectTransform();
    if (rect == nullptr)
        return;
    const Rect r = rect->rect();
    // Corners run clockwise from the top left, with y pointing up and texture v at 1 along the top
    // edge.
    toFill.AddUIVertexQuad({UIVertex{{r.x, r.y + r.height, 0}, color, {0, 1}, {}},
                            UIVertex{{r.x + r.width, r.y + r.height, 0}, color, {1, 1}, {}},
                            UIVertex{{r.x + r.width, r.y, 0}, color, {1, 0}, {}},
                            UIVertex{{r.x, r.y, 0}, color, {0, 0}, {}}});
}

void Graphic::LateUpdate() {
    const RectTransform* rect = rectTransform();
    const Rect now = rect != nullptr ? rect->rect() : Rect{};
    // Compares with the rectangle of the last build, since the wake-up from the transform says
    // only that it may have changed. Marking through the virtual call lets a graphic that ignores
    // SetVerticesDirty skip this rebuild too.
    if (!(now == m_BuiltRect))
        SetVerticesDirty();
    if (m_VerticesDirty)
        Rebuild();
    SetLateUpdating(m_VerticesDirty);  // the rebuild may have marked the mesh again
}

void Graphic::Rebuild() {
    // Cleared before the mesh is built, so that a mark made inside OnPopulateMesh survives;
    // clearing it afterwards would lose that request.
    m_VerticesDirty = false;
    const RectTransform* rect = rectTransform();
    m_BuiltRect = rect != nullptr ? rect->rect() : Rect{};
    OnPopulateMesh(m_Mesh);
}

Vector2 Graphic::PixelAdjustPoint(Vector2 point) const {
    const Canvas* owner = canvas();
    if (owner == nullptr || !owner->pixelPerfect)
        return point;
    const Transform* own = transform();
    // Rounding happens in world space, so the object's own offset and scale count. With an offset
    // of 0.3 and no scale or rotation, a local x of 10.4 is 10.7 in the world, rounds to 11 and
    // comes back as 10.7.
    const Vector3 world = own->TransformPoint({point.x, point.y, 0});
    const Vector3 snapped = own->InverseTransformPoint({std::round(world.x), std::round(world.y), world.z});
    return {snapped.x, snapped.y};
}

void Slider::Deserialize(const nlohmann::json& fields) {
    // The limits come first because the value is clamped to them: in a range of 10 to 20, an
    // authored 5 becomes 10.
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
    // Stored before the event, so a listener that reads isOn() sees the new state, and one that
    // sets the same state again stops at the check above.
    m_IsOn = value;
    onValueChanged.Invoke(value);
}

void Image::SetNativeSize() {
    const std::shared_ptr<Sprite>& shown = overrideSprite ? overrideSprite : sprite;
    RectTransform* rect = rectTransform();
    if (shown == nullptr || rect == nullptr)
        return;
    rect->SetSizeDelta({shown->rect().width, shown->rect().height});
}

void Slider::SetValueWithoutNotify(float value) {
    // std::clamp requires that minValue is not above maxValue. Changing the limits later does not
    // clamp the stored value again until the next set.
    m_Value = std::clamp(value, minValue, maxValue);
}

void Slider::SetValue(float value) {
    // Clamped before the comparison, so pushing past an end raises no repeated events: at 1 with a
    // maximum of 1, setting 3 does nothing.
    value = std::clamp(value, minValue, maxValue);
    if (m_Value == value)
        return;
    m_Value = value;
    onValueChanged.Invoke(value);
}

void ScrollRect::SetNormalizedPosition(Vector2 position) {
    if (m_Position == position)
        return;
    // The position is stored as given, with no clamping to 0..1.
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
    // Passes the member, because the parameter has been moved from.
    onValueChanged.Invoke(m_Text);
}

}  // namespace Engine
