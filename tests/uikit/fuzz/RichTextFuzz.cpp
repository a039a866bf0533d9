// Fuzz entry of the rich-text widgets. The first byte chooses the widget (emoji and links, links, emoji),
// rich text on or off and the rectangle's width; the rest is the atlas index and the message, split at the
// first zero byte. Each input runs the mark-up scanner, the output text, the mesh build with click boxes, and
// a click on every box, and checks: link ids in 1 to 2147483647; every box inside the bounds of the drawn
// positions; a click in a box raising its own link; and, on short valid UTF-8, the scanner's matches equal to
// those of std::regex on the mark-up's two expressions.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Transform.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Utf8.h"
#include "uikit/EmojiLinkMarkup.h"
#include "uikit/RichText.h"

namespace {

// Aborting turns a failed check into a crash, which is how the fuzzer recognises a finding and
// keeps the input.
[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "rich text fuzz: %s\n", what);
    std::abort();
}

// One runtime and one widget of each kind, reused for all inputs. The runtime is a member, so it
// is already running when the constructor body creates objects.
struct Widgets {
    Widgets() {
        // Random atlas text is full of malformed lines, and a warning for each would flood the
        // output and slow the run.
        Engine::Debug::SetEnabled(false);
        both = Make<UiKit::EmojiAndHyperlinkText>("both");
        links = Make<UiKit::HyperlinkText>("links");
        emoji = Make<UiKit::EmojiText>("emoji");
    }
    template <class T>
    T* Make(const char* name) {
        Engine::GameObject* object = Engine::GameObject::Create(name);
        object->AddComponent<Engine::RectTransform>();
        T* widget = object->AddComponent<T>();
        widget->font = Engine::Text::NamedFont("Fixed");
        widget->fontSize = 10;
        return widget;
    }
    Engine::Runtime runtime{Engine::RuntimeOptions{true, 1.0 / 60.0}};
    UiKit::RichText* both = nullptr;
    UiKit::RichText* links = nullptr;
    UiKit::RichText* emoji = nullptr;
};

// Fills charOfByte with the character index of each byte, plus one entry for the end of the text.
// A two-byte letter followed by "[a]" gives 0, 0, 1, 2, 3 and 4 for the end. On a false result the
// table is only partly filled and must not be used.
bool ValidUtf8(std::string_view text, std::vector<int32_t>& charOfByte) {
    charOfByte.assign(text.size() + 1, 0);
    int32_t chars = 0;
    for (size_t at = 0; at < text.size();) {
        size_t length = 0;
        const char32_t c = Engine::Utf8::Decode(text, at, length);
        // The replacement character itself takes three bytes in UTF-8, so a length of 1 means a
        // bad byte and not that character in the text.
        if (c == Engine::Utf8::kReplacement && length == 1)
            return false;
        for (size_t b = 0; b < length; ++b) charOfByte[at + b] = chars;
        at += length;
        ++chars;
    }
    charOfByte[text.size()] = chars;
    return true;
}

void CheckAgainstRegex(std::string_view message) {
    std::vector<int32_t> charOfByte;
    // std::regex backtracks and can recurse deeply, so long messages are left out. It also works
    // on bytes, and its positions can be translated only where each byte belongs to a valid
    // character.
    if (message.size() > 64 || !ValidUtf8(message, charOfByte))
        return;
    static const std::regex linkTag(R"(\[(\-{0,1}[0-9]{0,})#([\s\S]+?)\])");
    static const std::regex emojiTag(R"(\[[a-z0-9A-Z]+\])");
    std::vector<char32_t> chars;
    Engine::Utf8::DecodeAll(message, chars);
    std::vector<UiKit::LinkTagMatch> links;
    UiKit::EmojiLinkMarkup::FindLinkTags(chars, links);
    const std::string text(message);
    size_t n = 0;
    // Both sides list matches from left to right without overlap, so the n-th of one must be the
    // n-th of the other. The expression's byte positions go through charOfByte first: a tag at
    // byte 2 after a two-byte letter is at character 1.
    for (auto it = std::sregex_iterator(text.begin(), text.end(), linkTag); it != std::sregex_iterator();
         ++it, ++n) {
        const auto& m = *it;
        const auto begin = static_cast<size_t>(m.position(0));
        // The count is tested first, so a scanner that found too few fails here without reading
        // past its list.
        if (n >= links.size() || links[n].index != charOfByte[begin] ||
            links[n].length != charOfByte[begin + static_cast<size_t>(m.length(0))] - charOfByte[begin] ||
            links[n].idLength != charOfByte[static_cast<size_t>(m.position(1) + m.length(1))] -
                                     charOfByte[static_cast<size_t>(m.position(1))] ||
            links[n].nameIndex != charOfByte[static_cast<size_t>(m.position(2))])
            Fail("link tags differ from the expression");
    }
    // The loop ends with the expression's last match, so extra matches of the scanner show up only
    // in the count.
    if (n != links.size())
        Fail("more link tags than the expression finds");
    std::vector<UiKit::MarkupMatch> emoji;
    UiKit::EmojiLinkMarkup::FindEmojiTags(chars, emoji);
    n = 0;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), emojiTag); it != std::sregex_iterator();
         ++it, ++n) {
        const auto begin = static_cast<size_t>(it->position(0));
        if (n >= emoji.size() || emoji[n].index != charOfByte[begin] ||
            emoji[n].length != charOfByte[begin + static_cast<size_t>(it->length(0))] - charOfByte[begin])
            Fail("emoji tags differ from the expression");
    }
    if (n != emoji.size())
        Fail("more emoji tags than the expression finds");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    // Built on the first call and kept, so whatever an input changes on a widget is still there
    // for the next. Switch, width, atlas and text are therefore set anew each time.
    static Widgets widgets;
    if (size == 0)
        return 0;
    const uint8_t choice = data[0];
    const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    const size_t split = rest.find('\0');
    // Without a zero byte the atlas is empty and all the rest is the message.
    const std::string_view atlas =
        split == std::string_view::npos ? std::string_view() : rest.substr(0, split);
    const std::string_view message = split == std::string_view::npos ? rest : rest.substr(split + 1);
    CheckAgainstRegex(message);

    UiKit::RichText* widget = (choice % 3) == 0   ? widgets.both
                              : (choice % 3) == 1 ? widgets.links
                                                  : widgets.emoji;
    widget->supportRichText = (choice & 0x04) != 0;
    // The upper five bits give widths from 20 to 330 in steps of 10. A first byte of 13, for
    // example, picks the links widget (13 % 3 = 1), rich text on (13 & 4) and a width of 30.
    widget->rectTransform()->SetSizeDelta({static_cast<float>(20 + (choice >> 3) * 10), 200.0f});
    widget->EmojiAssets = std::make_shared<Engine::TextAsset>("atlas", std::string(atlas));
    // The index is shared by the class, so without the resets an earlier input's atlas could
    // decide which tags are pictures.
    UiKit::EmojiAndHyperlinkText::ResetEmojiIndex();
    UiKit::EmojiText::ResetEmojiIndex();
    widget->SetText(std::string(message));
    widget->Rebuild();

    const auto& positions = widget->VertexPositions();
    // The first position sets all four bounds. With no positions they stay 0, and a box with any
    // extent then fails the check.
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    for (size_t i = 0; i < positions.size(); ++i) {
        const auto& p = positions[i];
        if (i == 0 || p.x < minX)
            minX = p.x;
        if (i == 0 || p.x > maxX)
            maxX = p.x;
        if (i == 0 || p.y < minY)
            minY = p.y;
        if (i == 0 || p.y > maxY)
            maxY = p.y;
    }
    int clicked = 0;
    int32_t clickedId = 0;
    // The listener of the previous input refers to local variables of a call that has ended, so it
    // must go before this widget is clicked again.
    widget->OnHrefClick.RemoveAllListeners();
    widget->OnHrefClick.AddListener([&](std::string, int32_t id) {
        ++clicked;
        clickedId = id;
    });
    const auto& infos = widget->HrefInfos();
    for (size_t r = 0; r < infos.size(); ++r) {
        if (infos[r].Id < 1)
            Fail("a link id below 1");
        for (const Engine::Rect& box : infos[r].Boxes) {
            if (box.x < minX || box.y < minY || box.x + box.width > maxX || box.y + box.height > maxY)
                Fail("a click box outside the drawn positions");
            if (box.width <= 0 || box.height <= 0)
                continue;  // a box of one edge (a wrapped last glyph) takes no click
            Engine::PointerEventData click;
            // Boxes are in the widget's own space and clicks in screen space, so the box's centre
            // is converted first.
            const Engine::Vector3 world =
                widget->transform()->TransformPoint({box.x + box.width * 0.5f, box.y + box.height * 0.5f, 0});
            click.position = {world.x, world.y};
            // Counted per box, so both a missing and a doubled event are noticed.
            clicked = 0;
            widget->OnPointerClick(click);
            if (clicked != 1)
                Fail("a click inside a box raised no single link event");
            // An earlier record whose box holds the point wins; the id is some record's.
            bool known = false;
            // Boxes may overlap, so the ids of records 0 to r are all accepted. An id from a later
            // record would mean that this record's own box had been passed over.
            for (size_t e = 0; e <= r; ++e) known = known || infos[e].Id == clickedId;
            if (!known)
                Fail("a click raised an id of a later or unknown record");
        }
    }
    return 0;
}
