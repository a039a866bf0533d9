/*
 * Builds the mesh for text with inline emoji pictures and links, and finds which link a click
 * hits. OnPopulateMesh fixes the order: output text, then emoji tags found in it, then the glyph
 * walk that fills the position list, then link boxes measured from those positions. The link
 * records go through these steps, holding character ranges, then position ranges, then the boxes
 * that OnPointerClick tests. Character indices count code points, each taken as four layout
 * vertices.
 */
#include "uikit/RichText.h"

#include <array>

#include "app/hotfix/HotFixSlot.h"
#include "platform/assets/Resources.h"
#include "platform/core/AuthoredFields.h"
#include "platform/core/Debug.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"
#include "platform/ui/Utf8.h"

namespace UiKit {

// The first widget of a class to build fills its map, and later ones use it even if their
// EmojiAssets differ.
std::unique_ptr<EmojiIndexMap> EmojiAndHyperlinkText::EmojiIndex;
std::unique_ptr<EmojiIndexMap> EmojiText::EmojiIndex;

// This slot stays empty, because OnPopulateMesh fills a slot only when m_Emoji is set, and it is
// false here.
std::unique_ptr<EmojiIndexMap>& HyperlinkText::IndexSlot() const {
    static std::unique_ptr<EmojiIndexMap> none;
    return none;
}

namespace {

// Indexed by the numeric value of EColor, so the order must match the enum.
constexpr const char* kColorNames[] = {"Cyan", "Green", "Red",   "Black", "Yellow", "Blue", "Magenta",
                                       "Gray", "White", "Clear", "Grey",  "Linear", "Gamma"};

void AppendChars(std::string& out, const std::vector<char32_t>& chars, size_t begin, size_t end) {
    for (size_t i = begin; i < end; ++i) Engine::Utf8::Append(out, chars[i]);
}

}  // namespace

void RichText::Deserialize(const nlohmann::json& fields) {
    Engine::Text::Deserialize(fields);
    int32_t color = static_cast<int32_t>(LColor);
    Engine::Authored::Read(fields, "LColor", color);
    if (color >= 0 && color <= static_cast<int32_t>(EColor::Gamma))
        LColor = static_cast<EColor>(color);
    Engine::Authored::Read(fields, "UnderLineColor", UnderLineColor);
    std::string assets;
    Engine::Authored::Read(fields, "EmojiAssets", assets);
    if (!assets.empty()) {
        // A failed load leaves EmojiAssets null, and an emoji widget then draws nothing, since
        // OnPopulateMesh stops early.
        EmojiAssets = Engine::Resources::LoadText(assets);
        if (EmojiAssets == nullptr)
            Engine::Debug::LogError("emoji index \"" + assets + "\" not found for \"" + gameObject()->name() +
                                    "\"");
    }
}

std::string RichText::GetLinkColor() const {
    return kColorNames[static_cast<size_t>(LColor) % std::size(kColorNames)];
}

// Copies the text between link tags and replaces each tag that has a non-zero id by its bracketed
// name inside a colour tag, counting characters as it writes. For "Hi " followed by a Blue link
// named Bob, the opening colour tag takes 12 characters, so CharStart is 15, CharEnd 20,
// StartIndex 60 and EndIndex 78.
std::string RichText::GetOutputText() {
    TM_HOTFIX_SLOT(UiKit::RichText, GetOutputText, this);
    if (!m_Links)
        return text();
    // The records are rebuilt in place, so that their storage is reused from one build to the next.
    size_t records = 0;
    Engine::Utf8::DecodeAll(text(), m_Chars);
    EmojiLinkMarkup::FindLinkTags(m_Chars, m_LinkTags);
    std::string out;
    out.reserve(text().size() + m_LinkTags.size() * 24);
    int32_t outChars = 0;
    auto append = [&](size_t begin, size_t end) {
        AppendChars(out, m_Chars, begin, end);
        outChars += static_cast<int32_t>(end - begin);
    };
    // Bytes are counted as characters, so this takes ASCII only.
    auto appendAscii = [&](std::string_view ascii) {
        out.append(ascii);
        outChars += static_cast<int32_t>(ascii.size());
    };
    const std::string_view colorName = kColorNames[static_cast<size_t>(LColor) % std::size(kColorNames)];
    size_t copy = 0;
    for (const LinkTagMatch& tag : m_LinkTags) {
        append(copy, static_cast<size_t>(tag.index));
        // Moving past the tag before testing its id makes a tag with id 0 vanish from the output,
        // name included.
        copy = static_cast<size_t>(tag.index + tag.length);
        const int32_t id = EmojiLinkMarkup::LinkId(m_Chars.data() + tag.idIndex, tag.idLength);
        if (id == 0)
            continue;
        if (records == _listHrefInfos.size())
            _listHrefInfos.emplace_back();
        HrefInfo& info = _listHrefInfos[records++];
        appendAscii("<color=");
        appendAscii(colorName);
        appendAscii(">");
        info.Id = id;
        info.CharStart = outChars;
        appendAscii("[");
        const size_t nameBegin = out.size();
        append(static_cast<size_t>(tag.nameIndex), static_cast<size_t>(tag.nameIndex + tag.nameLength));
        info.Name.assign(out, nameBegin);
        appendAscii("]");
        info.CharEnd = outChars;
        // These values assume one quad per character. BuildGlyphs replaces them, because an emoji
        // tag collapses to a single quad.
        info.StartIndex = 4 * info.CharStart;
        info.EndIndex = 4 * info.CharEnd - 2;
        info.Boxes.clear();
        appendAscii("</color>");
    }
    append(copy, m_Chars.size());
    _listHrefInfos.resize(records);
    return out;
}

// An equal entry counts: the list 3, 7, 9 with startIndex 7 gives 2.
int32_t RichText::GetEmojiNum(const std::vector<int32_t>* emojiList, int32_t startIndex) {
    if (emojiList == nullptr)
        return 0;
    int32_t count = 0;
    for (int32_t end : *emojiList) count += end <= startIndex ? 1 : 0;
    return count;
}

// index is 0 both for a match on the first record and for no match, so test the return value.
bool RichText::Contains(int32_t startIndex, int32_t& index) const {
    for (size_t i = 0; i < _listHrefInfos.size(); ++i) {
        if (_listHrefInfos[i].StartIndex == startIndex) {
            index = static_cast<int32_t>(i);
            return true;
        }
    }
    index = 0;
    return false;
}

// Entries hold character indices into _outPutText, so this must run after that is refreshed. A tag
// whose key is not in the index gets no entry and is drawn as ordinary glyphs.
void RichText::FillEmojiTable() {
    m_EmojiTable.clear();
    const EmojiIndexMap* index = IndexSlot().get();
    if (!m_Emoji || !supportRichText || index == nullptr)
        return;
    Engine::Utf8::DecodeAll(_outPutText, m_Chars);
    EmojiLinkMarkup::FindEmojiTags(m_Chars, m_EmojiTags);
    for (const MarkupMatch& tag : m_EmojiTags) {
        m_Key.clear();
        AppendChars(m_Key, m_Chars, static_cast<size_t>(tag.index),
                    static_cast<size_t>(tag.index + tag.length));
        const auto found = index->find(std::string_view(m_Key));
        if (found == index->end())
            continue;
        // Copied, because len is set per tag while the map is shared.
        EmojiInfo info = found->second;
        info.len = tag.length;
        m_EmojiTable.push_back({tag.index, info});
    }
}

void RichText::OnPopulateMesh(Engine::VertexHelper& toFill) {
    toFill.Clear();
    m_Positions.clear();
    if (font == nullptr || (m_Emoji && EmojiAssets == nullptr))
        return;
    std::unique_ptr<EmojiIndexMap>& index = IndexSlot();
    if (m_Emoji && index == nullptr)
        index =
            std::make_unique<EmojiIndexMap>(EmojiAtlasIndex::Read(EmojiAssets->text(), EmojiAssets->name()));
    _outPutText = GetOutputText();
    FillEmojiTable();
    BuildGlyphs(toFill);
    if (m_Links) {
        const Engine::RectTransform* rect = rectTransform();
        const Engine::Rect area = rect != nullptr ? rect->rect() : Engine::Rect{};
        CalcBoundsInfo(m_Positions, toFill, GetGenerationSettings({area.width, area.height}));
    }
}

// Walks ordinary glyphs vertex by vertex and emoji a whole tag at a time. shift is how far glyphs
// on the current line move left, and carry is the shift kept for the next line when a tag wraps.
// Both are in layout units, since place scales only after the shift is taken off.
void RichText::BuildGlyphs(Engine::VertexHelper& toFill) {
    using Engine::UIVertex;
    const Engine::RectTransform* rect = rectTransform();
    const Engine::Rect area = rect != nullptr ? rect->rect() : Engine::Rect{};
    Engine::TextGenerator& layout = cachedTextGenerator();
    layout.Populate(_outPutText, GetGenerationSettings({area.width, area.height}));
    const std::vector<UIVertex>& verts = layout.verts();
    const size_t total = verts.size();
    // The layout's last quad is not drawn, but its position is still read below to measure the
    // blank when a wrapped tag ends the text.
    const size_t count = total - 4;
    const Engine::Vector2 reference = TextAnchorPivotPoint();
    const Engine::Vector2 rounding = PixelAdjustPoint(reference) - reference;
    const Engine::Vector3 offset{rounding.x, rounding.y, 0};
    const float unitsPerPixel = 1.0f / pixelsPerUnit();
    m_CharPositions.assign(count / 4, 0);

    float lineBottom = count > 0 ? verts[3].position.y : 0.0f;
    float shift = 0.0f;
    float carry = 0.0f;
    size_t emoji = 0;
    std::array<UIVertex, 4> quad;
    auto place = [&](UIVertex vertex) {
        vertex.position = vertex.position * unitsPerPixel + offset;
        m_Positions.push_back(vertex.position);
        return vertex;
    };
    for (size_t i = 0; i < count;) {
        // Entries behind k belong to tags already passed. The cursor only moves forward, so
        // m_EmojiTable must be in ascending index order.
        const size_t k = i / 4;
        while (emoji < m_EmojiTable.size() && static_cast<size_t>(m_EmojiTable[emoji].index) < k) ++emoji;
        const bool tagHere =
            i % 4 == 0 && emoji < m_EmojiTable.size() && static_cast<size_t>(m_EmojiTable[emoji].index) == k;
        if (!tagHere) {
            UIVertex vertex = verts[i];
            if (i % 4 == 0) {
                // A glyph whose top is below the bottom of the line's first glyph starts a new
                // line, where the carried shift replaces the old one.
                if (vertex.position.y < lineBottom) {
                    lineBottom = verts[i + 3].position.y;
                    shift = carry;
                    carry = 0.0f;
                }
                m_CharPositions[k] = static_cast<int32_t>(m_Positions.size());
            }
            vertex.position.x -= shift;
            quad[i % 4] = place(vertex);
            if (i % 4 == 3)
                toFill.AddUIVertexQuad(quad);
            ++i;
            continue;
        }
        const EmojiInfo& info = m_EmojiTable[emoji].info;
        const size_t length = static_cast<size_t>(info.len);
        const UIVertex& g0 = verts[i];
        const UIVertex& g1 = verts[i + 1];
        const UIVertex& g3 = verts[i + 3];
        // Reversed to run from the bottom-left corner round to the top-left, the same order as
        // uv1.
        std::array<UIVertex, 4> q{verts[i + 3], verts[i + 2], verts[i + 1], verts[i]};
        // Three glyph widths are added, then the excess over the height is removed, so the quad
        // ends up as wide as it is tall. With a "[" 6 wide and 20 high, the width becomes 24,
        // square is 4, and the result is 20.
        const float glyphs = 3.0f * (g1.position.x - g0.position.x);
        q[2].position.x += glyphs;
        q[1].position.x += glyphs;
        const float square = (q[2].position.x - q[3].position.x) - (q[2].position.y - q[1].position.y);
        q[2].position.x -= square;
        q[1].position.x -= square;
        if (g0.position.y < lineBottom) {
            lineBottom = g3.position.y;
            shift = carry;
            carry = 0.0f;
        }
        float shiftAfter = shift;
        size_t earliestWrapped = 0;
        bool wrapped = false;
        // Searches back from the tag's end for the last glyph on the line of "[", counting lower
        // glyphs as wrapped. If that glyph ends at x 50 and the picture at 30, shiftAfter grows by
        // 20, so a following glyph at 50 is drawn at 30.
        for (size_t n = length - 1; n >= 1; --n) {
            const size_t glyph = 4 * (k + n);
            if (verts[glyph + 3].position.y < g3.position.y) {
                earliestWrapped = glyph;
                wrapped = true;
                continue;
            }
            shiftAfter = shift + verts[glyph + 1].position.x - q[2].position.x;
            break;
        }
        // The wrapped part leaves a blank on the next line: if it begins at 0 and the next
        // character at 30, that line moves left by 30.
        if (wrapped && i + 4 * length < total)
            carry = verts[i + 4 * length].position.x - verts[earliestWrapped].position.x;
        // Insets the cell by a 64th of its size on each side, which keeps sampling off its edges;
        // size 0.125 gives about 0.002.
        const float d = info.size * 0.03125f * 0.5f;
        const Engine::Vector2 uv1[4] = {{info.x + d, info.y + d},
                                        {info.x + info.size - d, info.y + d},
                                        {info.x + info.size - d, info.y + info.size - d},
                                        {info.x + d, info.y + info.size - d}};
        const auto first = static_cast<int32_t>(m_Positions.size());
        for (size_t v = 0; v < 4; ++v) {
            q[v].position.x -= shift;
            q[v].color = g0.color;
            q[v].uv0 = g0.uv0;
            q[v].uv1 = uv1[v];
            q[v] = place(q[v]);
        }
        toFill.AddUIVertexQuad(q);
        // The whole tag maps to the picture's first position, so a link name containing an emoji
        // still resolves.
        for (size_t c = k; c < k + length; ++c) m_CharPositions[c] = first;
        i += 4 * length;
        shift = shiftAfter;
    }
    // The records index the positions drawn for their names.
    for (HrefInfo& info : _listHrefInfos) {
        const auto chars = static_cast<int32_t>(m_CharPositions.size());
        // A name the layout did not reach gets an empty range at the end of the positions, which
        // CalcBoundsInfo skips.
        if (info.CharStart >= chars || info.CharEnd <= info.CharStart) {
            info.StartIndex = static_cast<int32_t>(m_Positions.size());
            info.EndIndex = info.StartIndex;
            continue;
        }
        info.StartIndex = m_CharPositions[static_cast<size_t>(info.CharStart)];
        info.EndIndex = m_CharPositions[static_cast<size_t>(std::min(info.CharEnd, chars) - 1)] + 2;
    }
}

void RichText::CalcBoundsInfo(const std::vector<Engine::Vector3>& listVertsPos, Engine::VertexHelper& toFill,
                              const Engine::TextGenerationSettings& settings) {
    const auto size = static_cast<int32_t>(listVertsPos.size());
    for (HrefInfo& info : _listHrefInfos) {
        info.Boxes.clear();
        if (info.StartIndex >= size || info.StartIndex < 0)
            continue;
        const Engine::Vector3 first = listVertsPos[static_cast<size_t>(info.StartIndex)];
        float minX = first.x, minY = first.y, maxX = first.x, maxY = first.y;
        for (int32_t i = info.StartIndex; i < info.EndIndex && i < size; ++i) {
            const Engine::Vector3 p = listVertsPos[static_cast<size_t>(i)];
            // A position left of the current box is taken as the start of a new line. A name drawn
            // from x 40 to 90 and then from 0 closes a box at 40 with width 50 and opens another
            // at 0.
            if (p.x < minX) {
                info.Boxes.push_back({minX, minY, maxX - minX, maxY - minY});
                minX = maxX = p.x;
                minY = maxY = p.y;
            } else {
                minX = std::min(minX, p.x);
                maxX = std::max(maxX, p.x);
                minY = std::min(minY, p.y);
                maxY = std::max(maxY, p.y);
            }
        }
        info.Boxes.push_back({minX, minY, maxX - minX, maxY - minY});
    }
    // A separate generator leaves the text's cached layout alone. The underscore supplies texture
    // coordinates, while colour and position are replaced below.
    m_Underscore.Populate("_", settings);
    const auto& underscore = m_Underscore.verts();
    // Boxes rise from their bottom edge, so at font size 20 the band covers the lowest 4 units.
    const float band = 0.2f * static_cast<float>(fontSize);
    for (const HrefInfo& info : _listHrefInfos) {
        for (const Engine::Rect& box : info.Boxes) {
            std::array<Engine::UIVertex, 4> quad{underscore[0], underscore[1], underscore[2], underscore[3]};
            const Engine::Vector3 corners[4] = {{box.x, box.y + band, 0},
                                                {box.x + box.width, box.y + band, 0},
                                                {box.x + box.width, box.y, 0},
                                                {box.x, box.y, 0}};
            for (size_t v = 0; v < 4; ++v) {
                quad[v].color = UnderLineColor;
                quad[v].position = corners[v];
            }
            toFill.AddUIVertexQuad(quad);
        }
    }
}

void RichText::OnPointerClick(const Engine::PointerEventData& eventData) {
    TM_HOTFIX_SLOT(UiKit::RichText, OnPointerClick, this, &eventData);
    const Engine::RectTransform* rect = rectTransform();
    Engine::Vector2 point;
    if (rect == nullptr || !Engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(
                               *rect, eventData.position, eventData.pressEventCamera, point))
        return;
    for (const HrefInfo& info : _listHrefInfos) {
        for (const Engine::Rect& box : info.Boxes) {
            if (box.Contains(point)) {
                Engine::Debug::Log(info.Name + "      " + std::to_string(info.Id));
                OnHrefClick.Invoke(info.Name, info.Id);
                // One click raises one link, even where boxes overlap.
                return;
            }
        }
    }
}

}  // namespace UiKit
