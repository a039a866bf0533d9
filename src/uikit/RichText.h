#pragma once
/// The rich-text widgets: one implementation of text with inline emoji pictures and clickable links (see
/// EmojiLinkMarkup.h for the mark-up). `EmojiAndHyperlinkText` does both, `HyperlinkText` the links alone and
/// `EmojiText` the emoji alone; each of the emoji widgets' classes reads its own atlas index, once, from the
/// first widget that builds.
///
/// Mesh build: the output text (links replaced by their coloured, bracketed names) is laid out; each emoji
/// tag whose key is in the index is drawn as one square quad on its "[" glyph with the atlas cell in the
/// second texture coordinates, and the glyphs after it on its line move left over the blank the rest of the
/// tag left (onto the next line too, when the tag wrapped). A pixel-snap offset is added to every position.
/// Each link gets click boxes over the positions drawn for its bracketed name (one per line it covers) and an
/// underline band per box.
#include <memory>
#include <string>
#include <vector>

#include "app/hotfix/HotFixTypeName.h"
#include "platform/assets/Asset.h"
#include "platform/core/Rect.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UIEvent.h"
#include "uikit/EmojiAtlasIndex.h"
#include "uikit/EmojiLinkMarkup.h"

namespace UiKit {

class RichText : public Engine::Text, public Engine::IPointerClickHandler {
public:
    enum class EColor : int32_t {
        Cyan = 0,
        Green = 1,
        Red = 2,
        Black = 3,
        Yellow = 4,
        Blue = 5,
        Magenta = 6,
        Gray = 7,
        White = 8,
        Clear = 9,
        Grey = 10,
        Linear = 11,
        Gamma = 12
    };

    struct HrefInfo {
        int32_t Id = 0;
        /// Index of the first position of the "[" and of the third of the "]" in the position list.
        int32_t StartIndex = 0;
        int32_t EndIndex = 0;
        std::string Name;
        /// Click areas in the widget's local space.
        std::vector<Engine::Rect> Boxes;
        /// The bracketed name's characters [first, end) in the output text.
        int32_t CharStart = 0;
        int32_t CharEnd = 0;
    };

    using HrefClickEvent = Engine::UIEvent<std::string, int32_t>;

    /// Colour name of link text.
    EColor LColor = EColor::Blue;
    Engine::Color UnderLineColor = Engine::Color::red();
    /// The atlas index text (emoji widgets).
    std::shared_ptr<Engine::TextAsset> EmojiAssets;
    /// Raised with (name, id) on a link click.
    HrefClickEvent OnHrefClick;

    /// Authored "LColor", "UnderLineColor" and "EmojiAssets" (a built-in text resource path), and the text's.
    void Deserialize(const nlohmann::json& fields) override;
    /// The name of LColor.
    std::string GetLinkColor() const;
    /// The text to lay out, refreshing the link records (links only; else the widget's text).
    std::string GetOutputText();
    /// How many entries of the list are at or below startIndex.
    static int32_t GetEmojiNum(const std::vector<int32_t>* emojiList, int32_t startIndex);
    /// True and the position of the first record starting at startIndex; else false and 0.
    bool Contains(int32_t startIndex, int32_t& index) const;
    /// Click boxes from the positions and their underlines added to the mesh.
    void CalcBoundsInfo(const std::vector<Engine::Vector3>& listVertsPos, Engine::VertexHelper& toFill,
                        const Engine::TextGenerationSettings& settings);
    void OnPopulateMesh(Engine::VertexHelper& toFill) override;
    /// The first box under the pointer raises OnHrefClick with its link's name and id.
    void OnPointerClick(const Engine::PointerEventData& eventData) override;

    const std::vector<HrefInfo>& HrefInfos() const { return _listHrefInfos; }
    const std::string& OutputText() const { return _outPutText; }
    const std::vector<Engine::Vector3>& VertexPositions() const { return m_Positions; }

protected:
    RichText(bool emoji, bool links) : m_Emoji(emoji), m_Links(links) {}
    /// The class's own atlas index.
    virtual std::unique_ptr<EmojiIndexMap>& IndexSlot() const = 0;

    std::vector<HrefInfo> _listHrefInfos;
    std::string _outPutText;

private:
    struct EmojiAt {
        int32_t index;
        EmojiInfo info;
    };
    void FillEmojiTable();
    /// Lays out the output and walks its vertices into the mesh and the position list.
    void BuildGlyphs(Engine::VertexHelper& toFill);

    const bool m_Emoji;
    const bool m_Links;
    // Scratch kept between builds, so a rebuild of an unchanged text allocates nothing.
    std::vector<char32_t> m_Chars;
    std::vector<LinkTagMatch> m_LinkTags;
    std::vector<MarkupMatch> m_EmojiTags;
    std::vector<EmojiAt> m_EmojiTable;
    std::vector<Engine::Vector3> m_Positions;
    std::vector<int32_t> m_CharPositions;
    std::string m_Key;
    Engine::TextGenerator m_Underscore;
};

class EmojiAndHyperlinkText : public RichText {
public:
    EmojiAndHyperlinkText() : RichText(true, true) {}
    /// The class's atlas index (null before the first build).
    static std::unique_ptr<EmojiIndexMap> EmojiIndex;
    /// Forgets the index (tests).
    static void ResetEmojiIndex() { EmojiIndex.reset(); }

protected:
    std::unique_ptr<EmojiIndexMap>& IndexSlot() const override { return EmojiIndex; }
};

class HyperlinkText : public RichText {
public:
    HyperlinkText() : RichText(false, true) { UnderLineColor = Engine::Color::blue(); }

protected:
    std::unique_ptr<EmojiIndexMap>& IndexSlot() const override;
};

class EmojiText : public RichText {
public:
    EmojiText() : RichText(true, false) {}
    static std::unique_ptr<EmojiIndexMap> EmojiIndex;
    static void ResetEmojiIndex() { EmojiIndex.reset(); }

protected:
    std::unique_ptr<EmojiIndexMap>& IndexSlot() const override { return EmojiIndex; }
};

}  // namespace UiKit

using EmojiAndHyperlinkText = UiKit::EmojiAndHyperlinkText;
using HyperlinkText = UiKit::HyperlinkText;
using EmojiText = UiKit::EmojiText;

TM_HOTFIX_TYPE_NAME(UiKit::RichText, "UiKit.RichText");
TM_HOTFIX_TYPE_NAME(UiKit::EmojiAndHyperlinkText, "EmojiAndHyperlinkText");
TM_HOTFIX_TYPE_NAME(UiKit::HyperlinkText, "HyperlinkText");
TM_HOTFIX_TYPE_NAME(UiKit::EmojiText, "EmojiText");
