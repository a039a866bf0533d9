#pragma once
/// UTF-8 text as characters (code points). A byte that does not start a well-formed sequence (a stray
/// continuation byte, an overlong or surrogate form, a code point past U+10FFFF, a cut sequence) is one
/// character of its own, drawn as U+FFFD.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Engine::Utf8 {

inline constexpr char32_t kReplacement = 0xFFFD;

/// The character at `at` and its length in bytes (1 for an invalid byte, which reads as U+FFFD).
inline char32_t Decode(std::string_view text, size_t at, size_t& length) {
    const auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
    const uint8_t lead = byte(at);
    length = 1;
    if (lead < 0x80)
        return lead;
    size_t count = 0;
    char32_t value = 0;
    char32_t minimum = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        count = 2, value = lead & 0x1Fu, minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        count = 3, value = lead & 0x0Fu, minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        count = 4, value = lead & 0x07u, minimum = 0x10000;
    } else {
        return kReplacement;
    }
    if (at + count > text.size())
        return kReplacement;
    for (size_t i = 1; i < count; ++i) {
        const uint8_t next = byte(at + i);
        if ((next & 0xC0u) != 0x80u)
            return kReplacement;
        value = (value << 6) | (next & 0x3Fu);
    }
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return kReplacement;
    length = count;
    return value;
}

/// Appends the UTF-8 form of a code point.
inline void Append(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

/// The characters of a text, replacing what it holds (so a caller can reuse the buffer).
inline void DecodeAll(std::string_view text, std::vector<char32_t>& out) {
    out.clear();
    for (size_t at = 0; at < text.size();) {
        size_t length = 0;
        out.push_back(Decode(text, at, length));
        at += length;
    }
}

/// The text with every invalid byte replaced by U+FFFD, so that it is well-formed.
inline std::string Sanitize(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t at = 0; at < text.size();) {
        size_t length = 0;
        const char32_t c = Decode(text, at, length);
        if (c == kReplacement && length == 1)
            Append(out, c);
        else
            out.append(text.substr(at, length));
        at += length;
    }
    return out;
}

}  // namespace Engine::Utf8
