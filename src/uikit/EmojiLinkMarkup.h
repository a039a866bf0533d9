#pragma once
/// The mark-up of the rich-text widgets, read in one linear scan over the text's characters (code points;
/// an invalid UTF-8 byte is one character, U+FFFD).
///
/// Link tag: "[" id "#" name "]", exactly the matches of the expression \[(\-{0,1}\d{0,})#(.+?)\] with a dot
/// that also matches a line feed and ASCII digits: the id is an optional minus sign and any digits, the name
/// one or more characters up to the first "]" after its first character. Matches do not overlap; the search
/// goes on after a match's end.
///   - Only an id that reads as -1 to -2147483647 makes a link; its link id is the absolute value.
///   - Any other link tag (empty, "-", zero, positive, beyond 32 bits, -2147483648) makes no link: the tag is
///     left out of the output and the text around it is kept.
/// Emoji tag: "[" letters or digits (ASCII) "]", the matches of \[[a-z0-9A-Z]+\]; it becomes a picture only
/// when the whole tag is a key of the atlas index, else it is plain text.
/// Everything else is plain text.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace UiKit {

/// A match in characters.
struct MarkupMatch {
    int32_t index = 0;
    int32_t length = 0;
};

struct LinkTagMatch {
    int32_t index = 0;
    int32_t length = 0;
    /// Group 1 (the id text) and group 2 (the name), as character ranges.
    int32_t idIndex = 0;
    int32_t idLength = 0;
    int32_t nameIndex = 0;
    int32_t nameLength = 0;
};

class EmojiLinkMarkup {
public:
    /// Every link tag of the text, in order (replacing what `out` holds).
    static void FindLinkTags(const std::vector<char32_t>& text, std::vector<LinkTagMatch>& out);
    /// Every emoji-shaped tag of the text, in order (replacing what `out` holds).
    static void FindEmojiTags(const std::vector<char32_t>& text, std::vector<MarkupMatch>& out);
    /// The link id a tag's id text gives: 1 to 2147483647 for "-1" to "-2147483647" (leading zeros allowed),
    /// else 0, which makes no link.
    static int32_t LinkId(const char32_t* idText, int32_t length);
    /// Another player's text shown as typed: a zero-width space after every "[" and "<" keeps it from
    /// reading as a link, an emoji or a rich-text tag; nothing else changes.
    static std::string EscapeMarkup(std::string_view text);
};

}  // namespace UiKit
