/*
 * Tells a table's encoding from its first bytes and turns UTF-16 and UTF-32 text into UTF-8. A
 * caller asks EncodingOfByteOrderMark first and hands its answer, with the same bytes, to
 * DecodeToUtf8, which cuts off the mark and picks the decoder. Decoding is strict: one bad unit
 * discards the whole result.
 */
#include "config/TableEncoding.h"

#include <cstdint>

#include "config/Utf16Text.h"

namespace GameDll {

namespace {
// Puts the most significant byte in first, so little-endian input is indexed from its far end:
// bytes 41 00 are taken as 00, then 41, giving 0x41. The caller must keep at + size within the
// bytes.
uint32_t ReadUnit(std::string_view bytes, std::size_t at, std::size_t size, bool littleEndian) {
    uint32_t value = 0;
    for (std::size_t k = 0; k < size; ++k) {
        const auto byte = static_cast<uint8_t>(bytes[at + (littleEndian ? size - 1 - k : k)]);
        value = (value << 8) | byte;
    }
    return value;
}

bool IsHighSurrogate(uint32_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool IsLowSurrogate(uint32_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

std::optional<std::string> DecodeUtf16(std::string_view units, bool littleEndian) {
    if (units.size() % 2 != 0) {
        return std::nullopt;
    }
    std::string out;
    out.reserve(units.size());
    for (std::size_t at = 0; at < units.size(); at += 2) {
        const uint32_t unit = ReadUnit(units, at, 2, littleEndian);
        // A low surrogate met here has no high one before it, since a valid pair is consumed whole
        // below.
        if (IsLowSurrogate(unit)) {
            return std::nullopt;
        }
        if (!IsHighSurrogate(unit)) {
            AppendUtf8(unit, out);
            continue;
        }
        at += 2;
        // A high surrogate at the very end gets 0 as its partner, which fails the next test
        // instead of reading past the text.
        const uint32_t low = at < units.size() ? ReadUnit(units, at, 2, littleEndian) : 0;
        if (!IsLowSurrogate(low)) {
            return std::nullopt;
        }
        // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        AppendUtf8(0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00), out);
    }
    return out;
}

std::optional<std::string> DecodeUtf32(std::string_view units, bool littleEndian) {
    if (units.size() % 4 != 0) {
        return std::nullopt;
    }
    std::string out;
    out.reserve(units.size() / 2);
    for (std::size_t at = 0; at < units.size(); at += 4) {
        const uint32_t code = ReadUnit(units, at, 4, littleEndian);
        // Surrogate values are no characters in UTF-32, and AppendUtf8 relies on its callers to
        // keep them out.
        if (code > 0x10FFFF || IsHighSurrogate(code) || IsLowSurrogate(code)) {
            return std::nullopt;
        }
        AppendUtf8(code, out);
    }
    return out;
}
}  // namespace

TableEncoding EncodingOfByteOrderMark(std::string_view bytes) {
    // The UTF-32 little-endian mark begins with the UTF-16 one, so it is tested first.
    if (bytes.substr(0, 4) == std::string_view("\xFF\xFE\0\0", 4)) {
        return TableEncoding::Utf32LittleEndian;
    }
    // The explicit length keeps the leading zero bytes; measured as a C string, this literal would
    // be empty.
    if (bytes.substr(0, 4) == std::string_view("\0\0\xFE\xFF", 4)) {
        return TableEncoding::Utf32BigEndian;
    }
    if (bytes.substr(0, 2) == "\xFF\xFE") {
        return TableEncoding::Utf16LittleEndian;
    }
    if (bytes.substr(0, 2) == "\xFE\xFF") {
        return TableEncoding::Utf16BigEndian;
    }
    return TableEncoding::Utf8;
}

const char* EncodingName(TableEncoding encoding) {
    switch (encoding) {
        case TableEncoding::Utf8:
            return "UTF-8";
        case TableEncoding::Utf16LittleEndian:
            return "UTF-16 little-endian";
        case TableEncoding::Utf16BigEndian:
            return "UTF-16 big-endian";
        case TableEncoding::Utf32LittleEndian:
            return "UTF-32 little-endian";
        case TableEncoding::Utf32BigEndian:
            return "UTF-32 big-endian";
    }
    return "UTF-8";
}

std::optional<std::string> DecodeToUtf8(std::string_view bytes, TableEncoding encoding) {
    switch (encoding) {
        case TableEncoding::Utf8:
            return std::string(bytes);
        case TableEncoding::Utf16LittleEndian:
            // The encoding must have been detected on these same bytes: substr throws when they
            // are shorter than the mark.
            return DecodeUtf16(bytes.substr(2), true);
        case TableEncoding::Utf16BigEndian:
            return DecodeUtf16(bytes.substr(2), false);
        case TableEncoding::Utf32LittleEndian:
            return DecodeUtf32(bytes.substr(4), true);
        case TableEncoding::Utf32BigEndian:
            return DecodeUtf32(bytes.substr(4), false);
    }
    return std::nullopt;
}

}  // namespace GameDll
