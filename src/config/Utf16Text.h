#pragma once
/// UTF-8 text as UTF-16 code units, the unit in which the word filter counts characters.
#include <string>
#include <string_view>

namespace GameDll {

/// UTF-8 to UTF-16; a malformed byte sequence becomes U+FFFD.
std::u16string ToUtf16(std::string_view text);
/// UTF-16 to UTF-8; a lone surrogate becomes U+FFFD.
std::string ToUtf8(std::u16string_view text);
/// Upper case of one code unit by the invariant rules for the Latin, Greek, Cyrillic and full-width Latin
/// letters; every other unit is returned unchanged.
char16_t ToUpperInvariant(char16_t unit);
/// Every code unit upper-cased.
std::u16string ToUpperInvariant(std::u16string_view text);

}  // namespace GameDll
