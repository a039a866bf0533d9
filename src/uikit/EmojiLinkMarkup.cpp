#include "uikit/EmojiLinkMarkup.h"

namespace UiKit {

namespace {

bool IsDigit(char32_t c) {
    return c >= '0' && c <= '9';
}

bool IsAlnum(char32_t c) {
    return IsDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

}  // namespace

void EmojiLinkMarkup::FindLinkTags(const std::vector<char32_t>& text, std::vector<LinkTagMatch>& out) {
    out.clear();
    const size_t n = text.size();
    // The only choices of the expression are the optional sign and the digit count; the sign, the digits
    // and "#" are distinct, so each start has at most one way to reach "#". The lazy name then ends at the
    // first "]" after its first character. With no "]" left there can be no later match either.
    size_t at = 0;
    while (at < n) {
        if (text[at] != '[') {
            ++at;
            continue;
        }
        size_t i = at + 1;
        const size_t idStart = i;
        if (i < n && text[i] == '-')
            ++i;
        while (i < n && IsDigit(text[i])) ++i;
        if (i >= n || text[i] != '#') {
            ++at;
            continue;
        }
        const size_t idEnd = i;
        const size_t nameStart = i + 1;
        size_t close = nameStart + 1;
        while (close < n && text[close] != ']') ++close;
        if (nameStart >= n || close >= n)
            return;
        LinkTagMatch match;
        match.index = static_cast<int32_t>(at);
        match.length = static_cast<int32_t>(close + 1 - at);
        match.idIndex = static_cast<int32_t>(idStart);
        match.idLength = static_cast<int32_t>(idEnd - idStart);
        match.nameIndex = static_cast<int32_t>(nameStart);
        match.nameLength = static_cast<int32_t>(close - nameStart);
        out.push_back(match);
        at = close + 1;
    }
}

void EmojiLinkMarkup::FindEmojiTags(const std::vector<char32_t>& text, std::vector<MarkupMatch>& out) {
    out.clear();
    const size_t n = text.size();
    size_t at = 0;
    while (at < n) {
        if (text[at] != '[') {
            ++at;
            continue;
        }
        size_t i = at + 1;
        while (i < n && IsAlnum(text[i])) ++i;
        if (i > at + 1 && i < n && text[i] == ']') {
            out.push_back({static_cast<int32_t>(at), static_cast<int32_t>(i + 1 - at)});
            at = i + 1;
        } else {
            // The letters passed over hold no "[": the next start is at i.
            at = i;
        }
    }
}

int32_t EmojiLinkMarkup::LinkId(const char32_t* idText, int32_t length) {
    if (length < 2 || idText[0] != '-')
        return 0;
    int64_t value = 0;
    for (int32_t i = 1; i < length; ++i) {
        if (!IsDigit(idText[i]))
            return 0;
        value = value * 10 + (idText[i] - '0');
        if (value > INT32_MAX)
            return 0;
    }
    return static_cast<int32_t>(value);
}

std::string EmojiLinkMarkup::EscapeMarkup(std::string_view text) {
    static constexpr std::string_view kZeroWidthSpace = "\xE2\x80\x8B";
    std::string out;
    out.reserve(text.size() + text.size() / 4);
    for (char c : text) {
        out.push_back(c);
        if (c == '[' || c == '<')
            out.append(kZeroWidthSpace);
    }
    return out;
}

}  // namespace UiKit
