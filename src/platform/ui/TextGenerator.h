#pragma once
/// Text layout with fixed glyph metrics and no font files: every character is a glyph half the font size
/// wide and the font size high (a line feed and U+200B are zero wide), lines 1.2 font sizes apart. The layout
/// gives four vertices per character (top-left, top-right, bottom-right, bottom-left) and four more for a
/// trailing empty quad, which mesh builds leave undrawn. With rich text on, the tags <color=...>, </color>,
/// <b>, </b>, <i>, </i> take no width and colour tags colour the glyphs between them. Lines wrap at spaces
/// to the rectangle's width, and inside a word longer than a line.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Rect.h"
#include "platform/core/Vector2.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/VertexHelper.h"

namespace Engine {

/// A font of the stand-in: only a name; the metrics are fixed.
class Font {
public:
    explicit Font(std::string name) : m_Name(std::move(name)) {}
    const std::string& name() const { return m_Name; }

private:
    std::string m_Name;
};

struct TextGenerationSettings {
    const Font* font = nullptr;
    int fontSize = 14;
    bool richText = true;
    TextAnchor textAnchor = TextAnchor::UpperLeft;
    Color color = Color::white();
    /// The rectangle's size; text wraps to its width.
    Vector2 generationExtents;
    /// The rectangle's pivot, in fractions.
    Vector2 pivot{0.5f, 0.5f};
    bool wrap = true;
};

class TextGenerator {
public:
    /// Lays the text out; the vertices are in the rectangle's local space (pivot at the origin).
    void Populate(std::string_view text, const TextGenerationSettings& settings);
    /// Four per character plus the trailing four.
    const std::vector<UIVertex>& verts() const { return m_Verts; }
    int vertexCount() const { return static_cast<int>(m_Verts.size()); }

    /// The advance of a character at a font size.
    static float Advance(char32_t c, int fontSize);
    /// Length in characters of the rich-text tag starting at `at`, 0 when none starts there; sets the colour
    /// a colour tag opens (or `closes` for a closing colour tag).
    static size_t TagLength(const std::vector<char32_t>& chars, size_t at, Color& opens, bool& isColor,
                            bool& closes);

private:
    std::vector<char32_t> m_Chars;
    std::vector<float> m_Advances;
    std::vector<Color> m_Colors;
    std::vector<size_t> m_LineStarts;
    std::vector<UIVertex> m_Verts;
};

}  // namespace Engine
