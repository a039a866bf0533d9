/*
 * Turns numbers and strings into wire bytes and back. The numeric overloads funnel through
 * PutBigEndian and TakeBigEndian, which check the room, move the bytes through a uint64_t and
 * advance the caller's offset, so consecutive calls walk along a message. Strings are checked as a
 * whole, and on the way in pass through RepairUtf8, so decoded text is well-formed even when the
 * wire bytes are not.
 */
#include "framework/net/ZBitConverter.h"

#include <bit>
#include <cstring>
#include <stdexcept>

namespace {

void RequireRoom(size_t size, int32_t offset, int64_t count) {
    // The sum is taken in 64 bits, so an offset near the int32 maximum cannot wrap into range.
    // Ending exactly at size is allowed: 4 bytes at offset 4 fit in 8, at offset 5 they do not.
    if (offset < 0 || count < 0 || static_cast<int64_t>(offset) + count > static_cast<int64_t>(size)) {
        throw std::out_of_range("wire value of " + std::to_string(count) + " bytes at offset " +
                                std::to_string(offset) + " does not fit in " + std::to_string(size) +
                                " bytes");
    }
}

/// Length of the well-formed UTF-8 sequence at the front of `rest`, or 0 when it is malformed.
size_t ValidSequenceLength(std::string_view rest) {
    // rest must not be empty, since the lead byte is read at once.
    const auto byte = [&](size_t i) { return static_cast<uint8_t>(rest[i]); };
    const uint8_t lead = byte(0);
    if (lead < 0x80) {
        return 1;
    }
    size_t length = 0;
    // low and high bound the second byte, whose range some leads narrow. After E0 it starts at A0
    // and after F0 at 90, which rules out overlong forms; after ED it ends at 9F, which rules out
    // surrogates; after F4 it ends at 8F, which keeps the code point at or below U+10FFFF.
    uint8_t low = 0x80;
    uint8_t high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    // The size test comes first, so a sequence cut off by the end is refused before byte(1) is
    // read.
    if (rest.size() < length || byte(1) < low || byte(1) > high) {
        return 0;
    }
    for (size_t i = 2; i < length; ++i) {
        if (byte(i) < 0x80 || byte(i) > 0xBF) {
            return 0;
        }
    }
    return length;
}

}  // namespace

std::string RepairUtf8(std::string_view bytes) {
    std::string text;
    text.reserve(bytes.size());
    while (!bytes.empty()) {
        const size_t length = ValidSequenceLength(bytes);
        if (length == 0) {
            text += "\xEF\xBF\xBD";
            // Only one byte is dropped, so a valid character right after a bad byte survives. A
            // truncated E2 82 gives two replacement characters, one per byte, and the text can
            // outgrow the reserved size.
            bytes.remove_prefix(1);
        } else {
            text.append(bytes.substr(0, length));
            bytes.remove_prefix(length);
        }
    }
    return text;
}

void ZBitConverter::PutBigEndian(uint64_t value, int32_t width, std::span<uint8_t> bytes, int32_t& offset) {
    RequireRoom(bytes.size(), offset, width);
    for (int32_t i = 0; i < width; ++i) {
        // The highest byte goes first: 0x0102 with width 2 is shifted by 8, then by 0, giving 01
        // 02.
        bytes[static_cast<size_t>(offset + i)] = static_cast<uint8_t>(value >> (8 * (width - 1 - i)));
    }
    offset += width;
}

uint64_t ZBitConverter::TakeBigEndian(int32_t width, std::span<const uint8_t> bytes, int32_t& offset) {
    RequireRoom(bytes.size(), offset, width);
    uint64_t value = 0;
    for (int32_t i = 0; i < width; ++i) {
        value = (value << 8) | bytes[static_cast<size_t>(offset + i)];
    }
    offset += width;
    return value;
}

void ZBitConverter::GetBytes(bool value, std::span<uint8_t> bytes, int32_t& offset) {
    PutBigEndian(value ? 1 : 0, 1, bytes, offset);
}
void ZBitConverter::GetBytes(uint8_t value, std::span<uint8_t> bytes, int32_t& offset) {
    PutBigEndian(value, 1, bytes, offset);
}
void ZBitConverter::GetBytes(int8_t value, std::span<uint8_t> bytes, int32_t& offset) {
    PutBigEndian(static_cast<uint8_t>(value), 1, bytes, offset);
}
void ZBitConverter::GetBytes(int16_t value, std::span<uint8_t> bytes, int32_t& offset) {
    // The unsigned cast keeps the two's-complement bits: -2 goes out as FF FE, and ToInt16 turns
    // those bytes back into -2.
    PutBigEndian(static_cast<uint16_t>(value), 2, bytes, offset);
}
void ZBitConverter::GetBytes(uint16_t value, std::span<uint8_t> bytes, int32_t& offset) {
    PutBigEndian(value, 2, bytes, offset);
}
void ZBitConverter::GetBytes(int32_t value, std::span<uint8_t> bytes, int32_t& offset) {
    PutBigEndian(static_cast<uint32_t>(value), 4, bytes, offset);
}
void ZBitConverter::GetBytes(uint32_t value, std::span<uint8_t> bytes, int32_t& offset) {
    PutBigEndian(value, 4, bytes, offset);
}
void ZBitConverter::GetBytes(int64_t value, std::span<uint8_t> bytes, int32_t& offset) {
    PutBigEndian(static_cast<uint64_t>(value), 8, bytes, offset);
}
void ZBitConverter::GetBytes(uint64_t value, std::span<uint8_t> bytes, int32_t& offset) {
    PutBigEndian(value, 8, bytes, offset);
}
void ZBitConverter::GetBytes(float value, std::span<uint8_t> bytes, int32_t& offset) {
    PutBigEndian(std::bit_cast<uint32_t>(value), 4, bytes, offset);
}
void ZBitConverter::GetBytes(double value, std::span<uint8_t> bytes, int32_t& offset) {
    PutBigEndian(std::bit_cast<uint64_t>(value), 8, bytes, offset);
}

void ZBitConverter::GetBytes(std::string_view value, std::span<uint8_t> bytes, int32_t& offset) {
    // The whole string is checked first, so a string that does not fit leaves no count behind.
    RequireRoom(bytes.size(), offset, 4 + static_cast<int64_t>(value.size()));
    std::memcpy(bytes.data() + offset + 4, value.data(), value.size());
    int32_t countOffset = offset;
    // The count goes in front of the text through a local offset. "hi" at offset 8 puts 00 00 00
    // 02 at 8 to 11 and the letters at 12 and 13, leaving offset at 14.
    PutBigEndian(static_cast<uint32_t>(value.size()), 4, bytes, countOffset);
    offset = countOffset + static_cast<int32_t>(value.size());
}

bool ZBitConverter::ToBoolean(std::span<const uint8_t> bytes, int32_t& offset) {
    return TakeBigEndian(1, bytes, offset) != 0;
}
uint8_t ZBitConverter::ToByte(std::span<const uint8_t> bytes, int32_t& offset) {
    return static_cast<uint8_t>(TakeBigEndian(1, bytes, offset));
}
int8_t ZBitConverter::ToSByte(std::span<const uint8_t> bytes, int32_t& offset) {
    return static_cast<int8_t>(TakeBigEndian(1, bytes, offset));
}
int16_t ZBitConverter::ToInt16(std::span<const uint8_t> bytes, int32_t& offset) {
    return static_cast<int16_t>(TakeBigEndian(2, bytes, offset));
}
uint16_t ZBitConverter::ToUInt16(std::span<const uint8_t> bytes, int32_t& offset) {
    return static_cast<uint16_t>(TakeBigEndian(2, bytes, offset));
}
int32_t ZBitConverter::ToInt32(std::span<const uint8_t> bytes, int32_t& offset) {
    return static_cast<int32_t>(TakeBigEndian(4, bytes, offset));
}
uint32_t ZBitConverter::ToUInt32(std::span<const uint8_t> bytes, int32_t& offset) {
    return static_cast<uint32_t>(TakeBigEndian(4, bytes, offset));
}
int64_t ZBitConverter::ToInt64(std::span<const uint8_t> bytes, int32_t& offset) {
    return static_cast<int64_t>(TakeBigEndian(8, bytes, offset));
}
uint64_t ZBitConverter::ToUInt64(std::span<const uint8_t> bytes, int32_t& offset) {
    return TakeBigEndian(8, bytes, offset);
}
float ZBitConverter::ToSingle(std::span<const uint8_t> bytes, int32_t& offset) {
    // Narrowed to 32 bits first because std::bit_cast needs types of equal size.
    return std::bit_cast<float>(static_cast<uint32_t>(TakeBigEndian(4, bytes, offset)));
}
double ZBitConverter::ToDouble(std::span<const uint8_t> bytes, int32_t& offset) {
    return std::bit_cast<double>(TakeBigEndian(8, bytes, offset));
}

std::string ZBitConverter::ToString(std::span<const uint8_t> bytes, int32_t& offset, int32_t length) {
    RequireRoom(bytes.size(), offset, length);
    const auto* first = reinterpret_cast<const char*>(bytes.data() + offset);
    std::string text = RepairUtf8(std::string_view(first, static_cast<size_t>(length)));
    // Advances by the wire length, not text.size(), which repair can make larger; using that would
    // misplace the next read.
    offset += length;
    return text;
}
