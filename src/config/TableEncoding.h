#pragma once
/// The encodings of table files: UTF-8, or UTF-16 or UTF-32 in either byte order, told by the byte-order
/// mark.
#include <optional>
#include <string>
#include <string_view>

namespace GameDll {

enum class TableEncoding { Utf8, Utf16LittleEndian, Utf16BigEndian, Utf32LittleEndian, Utf32BigEndian };

/// The encoding named by the byte-order mark at the start of `bytes`; UTF-8 when there is none.
TableEncoding EncodingOfByteOrderMark(std::string_view bytes);
/// A name of the encoding for messages, such as "UTF-16 little-endian".
const char* EncodingName(TableEncoding encoding);
/// The text after the byte-order mark of a UTF-16 or UTF-32 file, as UTF-8; nothing when it does not decode
/// (a truncated code unit, an unpaired surrogate, a value beyond U+10FFFF).
std::optional<std::string> DecodeToUtf8(std::string_view bytes, TableEncoding encoding);

}  // namespace GameDll
