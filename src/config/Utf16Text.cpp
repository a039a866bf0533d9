/*
 * Converts text between UTF-8 and UTF-16 and upper-cases UTF-16, going through single code points
 * each time. ToUtf16 pairs DecodeOne with AppendUtf16, ToUtf8 joins surrogates and passes them to
 * AppendUtf8, and ToUpperInvariant takes its mappings from utf8proc. The conversions do not fail:
 * malformed input becomes U+FFFD and the work goes on. No state is kept between calls.
 */
#include "config/Utf16Text.h"

#include <utf8proc.h>

namespace GameDll {

namespace {
constexpr char32_t kReplacement = 0xFFFD;

// Code points from 0x10000 up are split into a surrogate pair: 0x1F600 leaves 0xF600, whose upper
// bits give D83D and whose lower ten give DE00.
void AppendUtf16(char32_t code, std::u16string& out) {
    if (code >= 0x10000) {
        code -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
    } else {
        out.push_back(static_cast<char16_t>(code));
    }
}

/// Decodes one UTF-8 sequence at `i`, advancing `i`; malformed input gives U+FFFD and skips one byte.
char32_t DecodeOne(std::string_view text, std::size_t& i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    int extra = 0;
    char32_t code = 0;
    // The smallest code point that needs this many bytes. It exposes overlong forms: C0 80 decodes
    // to 0, which is below 0x80, and is refused.
    char32_t minimum = 0;
    if (lead < 0x80) {
        ++i;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        code = lead & 0x1F;
        minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        code = lead & 0x0F;
        minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        code = lead & 0x07;
        minimum = 0x10000;
    } else {
        ++i;
        return kReplacement;
    }
    // The last byte needed is at i + extra. A text ending in E4 B8 lacks one, so E4 gives U+FFFD,
    // and B8 gives another on the next call.
    if (i + static_cast<std::size_t>(extra) >= text.size()) {
        ++i;
        return kReplacement;
    }
    for (int k = 1; k <= extra; ++k) {
        const auto next = static_cast<unsigned char>(text[i + k]);
        // Only the lead byte is skipped, because the byte that broke the sequence may start a
        // character: C3 41 gives U+FFFD and then "A".
        if ((next & 0xC0) != 0x80) {
            ++i;
            return kReplacement;
        }
        code = (code << 6) | (next & 0x3F);
    }
    if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        ++i;
        return kReplacement;
    }
    i += static_cast<std::size_t>(extra) + 1;
    return code;
}
}  // namespace

// Range and surrogates are not checked here. 0x20AC takes the three-byte branch and becomes E2 82
// AC.
void AppendUtf8(char32_t code, std::string& out) {
    if (code < 0x80) {
        out.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (code >> 6)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (code >> 12)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (code >> 18)));
        out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
}

std::u16string ToUtf16(std::string_view text) {
    std::u16string out;
    // Enough for any input: a sequence never gives more units than it has bytes.
    out.reserve(text.size());
    // The loop has no step of its own; DecodeOne moves i forward by at least one byte, which
    // guarantees the end.
    for (std::size_t i = 0; i < text.size();) {
        AppendUtf16(DecodeOne(text, i), out);
    }
    return out;
}

std::string ToUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            AppendUtf8(0x10000 + ((char32_t(unit) - 0xD800) << 10) + (char32_t(text[i + 1]) - 0xDC00), out);
            // The low surrogate has been used as part of the pair and must not be seen again as a
            // lone one.
            ++i;
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            AppendUtf8(kReplacement, out);
        } else {
            AppendUtf8(unit, out);
        }
    }
    return out;
}

std::u16string ToUpperInvariant(std::u16string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool pair = text[i] >= 0xD800 && text[i] <= 0xDBFF && i + 1 < text.size() &&
                          text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF;
        const char32_t code =
            pair ? 0x10000 + ((char32_t(text[i]) - 0xD800) << 10) + (char32_t(text[i + 1]) - 0xDC00)
                 : text[i];
        const auto upper = static_cast<char32_t>(utf8proc_toupper(static_cast<utf8proc_int32_t>(code)));
        // Positions in the upper-cased text must stay those of the text: a mapping that would change the
        // number of code units (none does today) keeps the character as it is.
        AppendUtf16((upper >= 0x10000) == pair ? upper : code, out);
        // Steps over the second half of a pair, already covered by its code point.
        i += pair ? 1 : 0;
    }
    return out;
}

}  // namespace GameDll
