// Rich text: the mark-up scanner, the output text, the atlas index, the mesh with emoji, and link boxes and
// clicks, on the stand-in's fixed glyph metrics (font size 10: glyphs 5 wide and 10 high).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Utf8.h"
#include "uikit/EmojiAtlasIndex.h"
#include "uikit/EmojiLinkMarkup.h"
#include "uikit/RichText.h"

namespace {

using UiKit::EmojiLinkMarkup;
using UiKit::RichText;

// A heading line, then tab-separated rows: the bracketed tag is the key, and the last three
// columns are the x, y and size of its cell. The two keys differ in length, three and seven
// characters, so a test can show that a tag's length does not leak into the layout after it.
constexpr const char* kAtlas =
    "id\tkey\tname\tx\ty\tsize\n"
    "1\t[a]\t-\t0.25\t0.5\t0.125\n"
    "2\t[smile]\t-\t0\t0\t0.25\n";

class RichTextTest : public ::testing::Test {
protected:
    // The emoji index is held per widget class, not per widget, so it outlives the widgets of a
    // test. It is reset here and again in TearDown, so that no test draws with an atlas that an
    // earlier one loaded.
    void SetUp() override {
        UiKit::EmojiAndHyperlinkText::ResetEmojiIndex();
        UiKit::EmojiText::ResetEmojiIndex();
    }
    void TearDown() override {
        UiKit::EmojiAndHyperlinkText::ResetEmojiIndex();
        UiKit::EmojiText::ResetEmojiIndex();
        runtime.Shutdown();
    }
    /// A widget of w x 100 centred on the origin, upper-left aligned.
    template <class T>
    T* Make(float width = 400) {
        Engine::GameObject* object = Engine::GameObject::Create("rich");
        // The default width of 400 holds 80 glyphs of 5 on a line, so text wraps only in tests
        // that ask for a narrower widget. With the centre on the origin the first glyph starts at
        // x = -200 and the first line's top is y = 50, which the expected positions below build
        // on.
        object->AddComponent<Engine::RectTransform>()->SetSizeDelta({width, 100});
        T* widget = object->AddComponent<T>();
        widget->font = Engine::Text::NamedFont("Fixed");
        widget->fontSize = 10;
        widget->EmojiAssets = std::make_shared<Engine::TextAsset>("atlas", kAtlas);
        return widget;
    }
    static std::vector<char32_t> Chars(std::string_view text) {
        std::vector<char32_t> chars;
        Engine::Utf8::DecodeAll(text, chars);
        return chars;
    }
    Engine::Runtime runtime{Engine::RuntimeOptions{true, 1.0 / 60.0}};
};

TEST_F(RichTextTest, ScannerCountsCodePointsAndFindsLazyNames) {
    struct Case {
        std::string text;
        std::vector<std::pair<int, int>> links;  // index, length
        std::vector<std::pair<int, int>> emoji;
    };
    // Positions and lengths count decoded characters, and a bad byte counts as one: in the second
    // case the byte 0x80 is 0, "[ab]" is 1 to 4, 0xFF is 5 and the link starts at 6. A name needs
    // at least one character and then ends at the first "]", so "[-1#]]" is one link named "]"
    // while "[-1#]" is none. A name may hold "[" or a line break.
    const Case cases[] = {
        {"\xE4\xB8\xAD[-1#a]", {{1, 6}}, {}},
        {"\x80[ab]\xFF[-2#x]", {{6, 6}}, {{1, 4}}},
        {"[-1#]]", {{0, 6}}, {}},
        {"[-1#]", {}, {}},
        {"[-1#[-2#a]", {{0, 10}}, {}},
        {"[--1#a][1-#a]", {}, {}},
        {"[a[b][]", {}, {{2, 3}}},
        {"[-1#a\nb][x]", {{0, 8}}, {{8, 3}}},
    };
    for (const Case& c : cases) {
        std::vector<UiKit::LinkTagMatch> links;
        std::vector<UiKit::MarkupMatch> emoji;
        // The two scans run separately over the same text, so neither depends on what the other
        // has found.
        EmojiLinkMarkup::FindLinkTags(Chars(c.text), links);
        EmojiLinkMarkup::FindEmojiTags(Chars(c.text), emoji);
        std::vector<std::pair<int, int>> seenLinks, seenEmoji;
        for (const auto& m : links) seenLinks.emplace_back(m.index, m.length);
        for (const auto& m : emoji) seenEmoji.emplace_back(m.index, m.length);
        EXPECT_EQ(seenLinks, c.links) << c.text;
        EXPECT_EQ(seenEmoji, c.emoji) << c.text;
    }
}

TEST_F(RichTextTest, OutputTextRecordsAndKeptText) {
    struct Case {
        std::string text;
        std::string output;
        std::vector<std::pair<int, std::string>> records;
    };
    const std::string open = "<color=Blue>", close = "</color>";
    // A link shows when its number is negative and its negation fits in a signed 32-bit id:
    // -2147483647 is kept as 2147483647, while -2147483648 has no positive counterpart. A tag with
    // zero, a positive number, no digits or too large a number vanishes together with its name.
    // Without a closing "]" there is no tag, and the text stays as typed. Bad bytes come out as
    // the replacement character, in the text and in the record alike.
    const std::vector<Case> cases = {
        {"a[-12#Shop]b", "a" + open + "[Shop]" + close + "b", {{12, "Shop"}}},
        {"a[#x]b", "ab", {}},
        {"a[-#x]b", "ab", {}},
        {"a[0#x]b", "ab", {}},
        {"a[7#x]b", "ab", {}},
        {"[-007#x]", open + "[x]" + close, {{7, "x"}}},
        {"[-2147483647#m]", open + "[m]" + close, {{2147483647, "m"}}},
        {"<[-2147483648#m]>", "<>", {}},
        {"<[-99999999999#m]>", "<>", {}},
        {"[-1#a#b]", open + "[a#b]" + close, {{1, "a#b"}}},
        {"[-2#[x]", open + "[[x]" + close, {{2, "[x"}}},
        {"[-3#l\nf]", open + "[l\nf]" + close, {{3, "l\nf"}}},
        {"x[-1#abc", "x[-1#abc", {}},
        {"keep[5#no]this[-1#y]end", "keepthis" + open + "[y]" + close + "end", {{1, "y"}}},
        {"\x80[-4#\xFF]", "\xEF\xBF\xBD" + open + "[\xEF\xBF\xBD]" + close, {{4, "\xEF\xBF\xBD"}}},
    };
    auto* widget = Make<UiKit::HyperlinkText>();
    for (const Case& c : cases) {
        widget->SetText(c.text);
        // The second pass asks again without a new text. The records must come out the same, so
        // building the output must replace them and not add to them.
        for (int build = 0; build < 2; ++build) {
            EXPECT_EQ(widget->GetOutputText(), c.output) << c.text;
            std::vector<std::pair<int, std::string>> records;
            for (const auto& info : widget->HrefInfos()) records.emplace_back(info.Id, info.Name);
            EXPECT_EQ(records, c.records) << c.text << " (build " << build << ")";
        }
    }
    EXPECT_EQ(widget->GetLinkColor(), "Blue");
}

TEST_F(RichTextTest, AtlasIndexSkipsBadLinesAndKeepsTheFirstKey) {
    // The capture has to exist before Read runs, or the warnings counted at the end would be
    // missed.
    Engine::LogCapture log;
    const UiKit::EmojiIndexMap index = UiKit::EmojiAtlasIndex::Read(
        "header\n"
        "1\t[a]\t-\t0.25\t0.5\t0.125\r\n"
        "2\t[short]\t-\t1\t2\n"
        "\n"
        "3\t[nan]\t-\tnan\t0\t1\n"
        "4\t[word]\t-\t0.1x\t0\t1\n"
        "5\t[a]\t-\t0.9\t0.9\t0.9\n"
        "6\t[late]\t-\t1e-1\t0\t1\t extra",
        "test");
    // Just "[a]" and "[late]" survive. Of the lines between them one has too few columns, one is
    // blank, one holds "nan", one has a letter after its number and one repeats "[a]". The last
    // line shows that reading goes on after all of these, and accepts an exponent, an extra column
    // and a missing final line break.
    ASSERT_EQ(index.size(), 2u);
    EXPECT_EQ(index.at("[a]").x, 0.25f);
    // The size is the last column of a line ending in "\r\n", so the carriage return must not
    // spoil the number. The value is also that of the first "[a]", not the 0.9 of the later one.
    EXPECT_EQ(index.at("[a]").size, 0.125f);
    EXPECT_EQ(index.at("[late]").x, 0.1f);
    // Five lines after the heading add no key, but just three of them warn.
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "emoji index test line"), 3);
}

TEST_F(RichTextTest, EmojiQuadIsSquareOnItsBracketAndTheRestMovesLeft) {
    auto* widget = Make<UiKit::EmojiText>();
    widget->SetText("[a]x");
    widget->Rebuild();
    const auto& verts = widget->mesh().vertices();
    // Four vertices for the picture and four for "x"; the hidden "a]" adds none.
    ASSERT_EQ(verts.size(), 8u);
    // Left edge -200, top 50; "[" spans -200..-195, the tag 15 wide, the quad as wide as high (10).
    const Engine::Vector3 quad[4] = {{-200, 40, 0}, {-190, 40, 0}, {-190, 50, 0}, {-200, 50, 0}};
    // Each edge of the atlas cell is pulled inwards by d = 0.001953125. The cell of "[a]" runs
    // from 0.25 to 0.375 and from 0.5 to 0.625, its origin plus its size. These values are exact
    // in binary, so plain equality works.
    const float d = 0.125f * 0.03125f * 0.5f;
    const Engine::Vector2 uv1[4] = {
        {0.25f + d, 0.5f + d}, {0.375f - d, 0.5f + d}, {0.375f - d, 0.625f - d}, {0.25f + d, 0.625f - d}};
    for (int v = 0; v < 4; ++v) {
        // The picture's corners start at the bottom left and run by way of the bottom right, while
        // a glyph's start at the top left and go on to the top right. That is why vertex 0 is at y
        // = 40 but vertex 4 at y = 50.
        EXPECT_EQ(verts[v].position, quad[v]) << v;
        EXPECT_EQ(verts[v].uv1, uv1[v]) << v;
    }
    // "x" laid out at -185 is drawn right after the picture, at -190.
    EXPECT_EQ(verts[4].position, Engine::Vector3(-190, 50, 0));
    EXPECT_EQ(verts[5].position, Engine::Vector3(-185, 50, 0));
    // A tag that is not a key is plain text.
    widget->SetText("[zz]");
    widget->Rebuild();
    // Four glyphs of four vertices; the closing bracket and the letters stay visible.
    EXPECT_EQ(widget->mesh().currentVertCount(), 16);
}

TEST_F(RichTextTest, TagWrappedAfterItsBracketHidesItsRestAndTheNextLineMovesLeft) {
    // Ten glyphs per line: "abcdefghi[" on the first, "a]bc" laid out on the second.
    auto* widget = Make<UiKit::EmojiText>(50);
    widget->SetText("abcdefghi[a]bc");
    widget->Rebuild();
    const auto& verts = widget->mesh().vertices();
    // Nine glyphs before the tag, one picture, then "b" and "c". The "a]" carried over to the
    // second line leaves no vertices.
    ASSERT_EQ(verts.size(), 4u * 9 + 4 + 8);
    // The bracket is the tenth glyph, at -25 + 9 * 5 = 20. The picture stays there although it is
    // 10 wide and reaches past the right edge at 25.
    EXPECT_EQ(verts[36].position, Engine::Vector3(20, 40, 0)) << "the picture on the first line";
    // "b" after the tag, laid out at -15 on the second line (top 38), moves left by the hidden "a]".
    EXPECT_EQ(verts[40].position, Engine::Vector3(-25, 38, 0));
    EXPECT_EQ(verts[44].position, Engine::Vector3(-20, 38, 0));
}

TEST_F(RichTextTest, LinkBoxesCoverTheDrawnNameWhateverEmojiPrecedeIt) {
    struct Case {
        std::string prefix;
        bool richText;
        float boxX;
    };
    // The name "[L]" is 15 wide: the box runs from its "[" to the top-right of its "]".
    const Case cases[] = {
        {"[a]", true, -190},      // a three-character picture, 10 wide
        {"[smile]", true, -190},  // a seven-character one
        {"[zz]", true, -180},     // emoji-shaped but no key: plain text
        {"[a]", false, -125},     // rich text off: tags are glyphs, no picture
    };
    for (const Case& c : cases) {
        UiKit::EmojiAndHyperlinkText::ResetEmojiIndex();
        auto* widget = Make<UiKit::EmojiAndHyperlinkText>();
        widget->supportRichText = c.richText;
        widget->SetText(c.prefix + "[-1#L]");
        widget->Rebuild();
        ASSERT_EQ(widget->HrefInfos().size(), 1u);
        const auto& boxes = widget->HrefInfos()[0].Boxes;
        ASSERT_EQ(boxes.size(), 1u) << c.prefix;
        EXPECT_EQ(boxes[0], (Engine::Rect{c.boxX, 40, 15, 10})) << c.prefix << " rich " << c.richText;
        // One underline band per box after the glyphs, from the box's bottom up to a fifth of the font size.
        const auto& verts = widget->mesh().vertices();
        const auto& band = verts[verts.size() - 4];
        // The band's first vertex is its top left: the box's bottom at 40 plus 10 / 5 = 42.
        EXPECT_EQ(band.position, Engine::Vector3(c.boxX, 42, 0));
        EXPECT_EQ(band.color, Engine::Color::red());
    }
}

TEST_F(RichTextTest, WrappedLinkHasTwoBoxesAndEitherClickRaisesItOnce) {
    auto* widget = Make<UiKit::HyperlinkText>(50);
    widget->SetText("abcdefg[-9#hijk]");
    widget->Rebuild();
    ASSERT_EQ(widget->HrefInfos().size(), 1u);
    // Ten glyphs fit on a line, so "abcdefg[hi" fills the first and "jk]" goes to the second, with
    // one box for each part. The boxes are copied, so the loop does not lean on the widget's
    // records while clicks are handled.
    const auto boxes = widget->HrefInfos()[0].Boxes;
    ASSERT_EQ(boxes.size(), 2u);
    std::vector<std::pair<std::string, int>> clicks;
    widget->OnHrefClick.AddListener([&](std::string name, int32_t id) { clicks.emplace_back(name, id); });
    for (const Engine::Rect& box : boxes) {
        Engine::PointerEventData click;
        // The widget sits at the origin without a canvas, so a point in its own space can serve as
        // a screen position.
        click.position = box.center();
        widget->OnPointerClick(click);
    }
    Engine::PointerEventData outside;
    // This point is inside the rectangle but below both lines of text, so it must raise nothing.
    outside.position = {0, -40};
    widget->OnPointerClick(outside);
    EXPECT_EQ(clicks, (std::vector<std::pair<std::string, int>>{{"hijk", 9}, {"hijk", 9}}));
}

TEST_F(RichTextTest, PixelSnapOffsetMovesEveryPositionAndKeepsEmoji) {
    Engine::GameObject* canvas = Engine::GameObject::Create("canvas");
    canvas->AddComponent<Engine::Canvas>()->pixelPerfect = true;
    auto* widget = Make<UiKit::EmojiAndHyperlinkText>();
    widget->SetText("[a][-1#L]");
    widget->Rebuild();
    // A copy, because the next Rebuild changes the widget's positions and both sets are compared
    // afterwards.
    const std::vector<Engine::Vector3> plain = widget->VertexPositions();
    widget->transform()->SetParent(canvas->transform(), false);
    // A quarter pixel puts the widget off the pixel grid, and snapping takes that quarter back
    // from the mesh.
    widget->transform()->SetLocalPosition({0.25f, 0, 0});
    widget->Rebuild();
    const auto& snapped = widget->VertexPositions();
    ASSERT_EQ(snapped.size(), plain.size());
    for (size_t i = 0; i < plain.size(); ++i) EXPECT_EQ(snapped[i], plain[i] + Engine::Vector3(-0.25f, 0, 0));
    // The link box follows the mesh: without snapping it starts at -190, after the 10 wide
    // picture.
    EXPECT_EQ(widget->HrefInfos()[0].Boxes[0].x, -190.25f);
}

TEST_F(RichTextTest, MissingFontOrIndexBuildsNothingAndEmptyTextGetsNoBox) {
    auto* widget = Make<UiKit::EmojiAndHyperlinkText>();
    widget->SetText("[-1#a]");
    widget->EmojiAssets = nullptr;
    widget->Rebuild();
    EXPECT_EQ(widget->mesh().currentVertCount(), 0);
    // The atlas comes back before the font is taken away, and the font before the text is emptied,
    // so each empty mesh has a single cause.
    widget->EmojiAssets = std::make_shared<Engine::TextAsset>("atlas", kAtlas);
    widget->font = nullptr;
    widget->Rebuild();
    EXPECT_EQ(widget->mesh().currentVertCount(), 0);
    widget->font = Engine::Text::NamedFont("Fixed");
    widget->SetText("");
    widget->Rebuild();
    EXPECT_EQ(widget->mesh().currentVertCount(), 0);
    EXPECT_TRUE(widget->HrefInfos().empty());
}

TEST_F(RichTextTest, EscapedTextShowsAsTypedWithNoLinkOrEmoji) {
    auto* widget = Make<UiKit::EmojiAndHyperlinkText>();
    const std::string typed = "[-1#x][a]<b>";
    widget->SetText(EmojiLinkMarkup::EscapeMarkup(typed));
    widget->Rebuild();
    EXPECT_TRUE(widget->HrefInfos().empty());
    // Every typed character is a glyph; the three zero-width spaces take no room.
    const int chars = static_cast<int>(typed.size()) + 3;
    EXPECT_EQ(widget->mesh().currentVertCount(), 4 * chars);
    // Vertex 57 is the top right of the last glyph. It lies at -200 + 12 * 5 = -140, which holds
    // only if the inserted characters have no width.
    EXPECT_EQ(widget->VertexPositions()[4 * (chars - 1) + 1].x,
              -200.0f + 5.0f * static_cast<float>(typed.size()));
}

}  // namespace
