#pragma once
/// UTF-8 text as UTF-16 code units, the unit in which the word filter counts characters.
#include <string>
#include <string_view>

namespace GameDll {

/// UTF-8 to UTF-16; a malformed byte sequence becomes U+FFFD.
std::u16string ToUtf16(std::string_view text);
/// Appends one code point (at most U+10FFFF, not a surrogate) as UTF-8.
void AppendUtf8(char32_t code, std::string& out);
/// UTF-16 to UTF-8; a lone surrogate becomes U+FFFD.
std::string ToUtf8(std::u16string_view text);
/// Every character by its simple upper-case mapping of the Unicode character database, the same for every
/// language; a surrogate pair maps as its code point, a lone surrogate stays. The result has as many code
/// units as the text, so positions in it are positions in the text.
std::u16string ToUpperInvariant(std::u16string_view text);

}  // namespace GameDll
