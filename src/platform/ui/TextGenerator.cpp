/*
 * Turns text into coloured quads with a simple metric in which visible characters are half the
 * font size wide. Populate works in passes over arrays indexed by character: decode, then widths
 * and colours with the tags read out, then line starts, then vertices. Tags keep their places in
 * the arrays with zero width, so character i owns the four vertices from 4 * i. The arrays are
 * members, refilled by each call.
 */
#include "platform/ui/TextGenerator.h"

#include <algorithm>
#include <cctype>

#include "platform/ui/Utf8.h"

namespace Engine {

namespace {

/// Longest colour value a tag may carry ("#RRGGBBAA" and the names are shorter).
constexpr size_t kMaxColorValue = 16;

// Only the characters are lowered, so `text` must be lower case; tags and colour names then match
// in either case. Characters beyond ASCII fail before they reach tolower.
bool StartsWith(const std::vector<char32_t>& chars, size_t at, std::string_view text) {
    if (at + text.size() > chars.size())
        return false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char32_t c = chars[at + i];
        if (c >= 0x80 || std::tolower(static_cast<int>(c)) != text[i])
            return false;
    }
    return true;
}

int HexDigit(char32_t c) {
    if (c >= '0' && c <= '9')
        return static_cast<int>(c - '0');
    if (c >= 'a' && c <= 'f')
        return static_cast<int>(c - 'a' + 10);
    if (c >= 'A' && c <= 'F')
        return static_cast<int>(c - 'A' + 10);
    return -1;
}

// `color` is written only on success.
bool ParseColor(const std::vector<char32_t>& chars, size_t begin, size_t end, Color& color) {
    if (begin < end && chars[begin] == '#') {
        const size_t digits = end - begin - 1;
        if (digits != 6 && digits != 8)
            return false;
        // Alpha starts at 1 for the six-digit form: "#FF8000" fills three parts with 1, 128 / 255
        // and 0 and leaves the fourth.
        float parts[4] = {0, 0, 0, 1};
        for (size_t p = 0; p < digits / 2; ++p) {
            const int high = HexDigit(chars[begin + 1 + 2 * p]);
            const int low = HexDigit(chars[begin + 2 + 2 * p]);
            if (high < 0 || low < 0)
                return false;
            parts[p] = static_cast<float>(high * 16 + low) / 255.0f;
        }
        color = {parts[0], parts[1], parts[2], parts[3]};
        return true;
    }
    struct Named {
        std::string_view name;
        Color color;
    };
    static const Named names[] = {
        {"black", {0, 0, 0, 1}},    {"blue", {0, 0, 1, 1}},          {"cyan", {0, 1, 1, 1}},
        {"aqua", {0, 1, 1, 1}},     {"gray", {0.5f, 0.5f, 0.5f, 1}}, {"grey", {0.5f, 0.5f, 0.5f, 1}},
        {"green", {0, 0.5f, 0, 1}}, {"magenta", {1, 0, 1, 1}},       {"fuchsia", {1, 0, 1, 1}},
        {"red", {1, 0, 0, 1}},      {"white", {1, 1, 1, 1}},         {"yellow", {1, 1, 0, 1}},
        {"clear", {0, 0, 0, 0}},
    };
    for (const Named& named : names) {
        // The length is compared too, so "redder" does not pass for "red".
        if (end - begin == named.name.size() && StartsWith(chars, begin, named.name)) {
            color = named.color;
            return true;
        }
    }
    return false;
}

}  // namespace

float TextGenerator::Advance(char32_t c, int fontSize) {
    // Line feeds and zero width spaces take no room; at font size 20 other characters advance by
    // 10.
    if (c == '\n' || c == 0x200B)
        return 0.0f;
    return static_cast<float>(fontSize) * 0.5f;
}

// Returns how many characters the tag at `at` takes, or 0 when it is none; the caller then lays
// out the '<' as ordinary text. That includes a colour tag with an unknown value or without a '>'
// in reach. `opens` matters only when `isColor` is set and `closes` is not.
size_t TextGenerator::TagLength(const std::vector<char32_t>& chars, size_t at, Color& opens, bool& isColor,
                                bool& closes) {
    isColor = false;
    closes = false;
    if (chars[at] != '<')
        return 0;
    for (std::string_view plain : {"<b>", "</b>", "<i>", "</i>"}) {
        if (StartsWith(chars, at, plain))
            return plain.size();
    }
    if (StartsWith(chars, at, "</color>")) {
        isColor = closes = true;
        return 8;
    }
    if (!StartsWith(chars, at, "<color="))
        return 0;
    const size_t begin = at + 7;
    // The extra one is for the '>': a value of 16 characters has it at begin + 16, the last index
    // tried.
    const size_t limit = std::min(chars.size(), begin + kMaxColorValue + 1);
    for (size_t end = begin; end < limit; ++end) {
        if (chars[end] == '>') {
            if (!ParseColor(chars, begin, end, opens))
                return 0;
            isColor = true;
            return end + 1 - at;
        }
    }
    return 0;
}

void TextGenerator::Populate(std::string_view text, const TextGenerationSettings& settings) {
    Utf8::DecodeAll(text, m_Chars);
    const size_t n = m_Chars.size();
    // A negative size counts as 0, so widths and heights cannot turn negative.
    const int fontSize = std::max(settings.fontSize, 0);
    m_Advances.assign(n, 0.0f);
    m_Colors.assign(n, settings.color);
    // Colours and widths; tags are zero wide.
    {
        // Holds the colours to return to, one for each open colour tag.
        Color stack[16];
        size_t depth = 0;
        Color current = settings.color;
        for (size_t i = 0; i < n;) {
            Color opens;
            bool isColor = false;
            bool closes = false;
            const size_t tag = settings.richText ? TagLength(m_Chars, i, opens, isColor, closes) : 0;
            if (tag == 0) {
                m_Advances[i] = Advance(m_Chars[i], fontSize);
                m_Colors[i] = current;
                ++i;
                continue;
            }
            for (size_t k = i; k < i + tag; ++k) m_Colors[k] = current;
            if (isColor && closes) {
                // A closing tag without an open one leaves the colour as it is.
                if (depth > 0)
                    current = stack[--depth];
            } else if (isColor) {
                if (depth < std::size(stack))
                    stack[depth++] = current;
                current = opens;
            }
            i += tag;
        }
    }
    // Line breaks: at line feeds; at the last space of a line that overflows, else before the character.
    const float width = settings.generationExtents.x;
    m_LineStarts.assign(1, 0);
    {
        float pen = 0.0f;
        size_t lastBreak = 0;
        for (size_t i = 0; i < n; ++i) {
            const float advance = m_Advances[i];
            // The pen check lets a line take at least one visible character however narrow the
            // width is, so no line start is added twice. Spaces do not trigger a break and may
            // hang over the edge, and zero-wide tags and line feeds do not either.
            if (settings.wrap && advance > 0.0f && m_Chars[i] != ' ' && pen > 0.0f && pen + advance > width) {
                const size_t lineStart = m_LineStarts.back();
                // At width 50 and advance 10, "abc defg" overflows at 'e'. The break goes after
                // the space, at index 4, and the pen restarts at 10 for the 'd' that moves down. A
                // break point at or before the line's start belongs to an earlier line and cannot
                // be used.
                if (lastBreak > lineStart) {
                    m_LineStarts.push_back(lastBreak);
                    pen = 0.0f;
                    for (size_t k = lastBreak; k < i; ++k) pen += m_Advances[k];
                } else {
                    m_LineStarts.push_back(i);
                    pen = 0.0f;
                }
            }
            pen += advance;
            if (m_Chars[i] == ' ')
                lastBreak = i + 1;
            if (m_Chars[i] == '\n') {
                // Text that ends in a line feed gets an empty last line, which counts in the
                // height.
                m_LineStarts.push_back(i + 1);
                pen = 0.0f;
            }
        }
    }
    // Placement by the alignment inside the rectangle.
    const auto anchor = static_cast<int>(settings.textAnchor);
    // Anchors number three columns per row: 5 is column 2 and row 1, giving 1.0 and 0.5, the right
    // edge at middle height.
    const float alignX = static_cast<float>(anchor % 3) * 0.5f;
    const float alignY = static_cast<float>(anchor / 3) * 0.5f;
    const Vector2 extents = settings.generationExtents;
    // The pivot is the origin and y points up: extents of 100 with pivot 0.5 put the left edge at
    // -50 and the top at 50.
    const float left = -settings.pivot.x * extents.x;
    const float top = (1.0f - settings.pivot.y) * extents.y;
    const float glyphHeight = static_cast<float>(fontSize);
    // Lines are 1.2 font sizes apart, so size 20 gives 120 / 5 = 24.
    const float lineHeight = static_cast<float>(fontSize * 6) / 5.0f;
    const float textHeight = lineHeight * static_cast<float>(m_LineStarts.size());
    // With top 50, extents of 100 and two lines of 24, middle alignment starts at 50 - 0.5 * 52 =
    // 24. Text taller than the rectangle makes the difference negative and spills over both edges.
    const float textTop = top - alignY * (extents.y - textHeight);
    m_Verts.clear();
    // Exactly four vertices per character and the closing four, so the pushes below do not
    // reallocate.
    m_Verts.reserve(4 * n + 4);
    float pen = left;
    float lineTop = textTop;
    for (size_t line = 0; line < m_LineStarts.size(); ++line) {
        const size_t begin = m_LineStarts[line];
        const size_t end = line + 1 < m_LineStarts.size() ? m_LineStarts[line + 1] : n;
        float lineWidth = 0.0f;
        for (size_t i = begin; i < end; ++i) lineWidth += m_Advances[i];
        // Spaces at the line's end count in its width and so shift centred and right-aligned
        // lines.
        pen = left + alignX * (extents.x - lineWidth);
        lineTop = textTop - lineHeight * static_cast<float>(line);
        for (size_t i = begin; i < end; ++i) {
            const float x1 = pen + m_Advances[i];
            const Color color = m_Colors[i];
            m_Verts.push_back({{pen, lineTop, 0}, color, {0, 1}, {}});
            m_Verts.push_back({{x1, lineTop, 0}, color, {1, 1}, {}});
            m_Verts.push_back({{x1, lineTop - glyphHeight, 0}, color, {1, 0}, {}});
            m_Verts.push_back({{pen, lineTop - glyphHeight, 0}, color, {0, 0}, {}});
            pen = x1;
        }
    }
    // A closing quad of zero width at the final pen position, so even empty text yields four
    // vertices, placed by the alignment.
    for (int k = 0; k < 4; ++k)
        m_Verts.push_back({{pen, k < 2 ? lineTop : lineTop - glyphHeight, 0}, settings.color, {}, {}});
}

}  // namespace Engine
