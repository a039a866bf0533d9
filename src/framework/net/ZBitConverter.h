#pragma once
/// Encoder and decoder of the wire form's values at a moving offset: multi-byte values big-endian, strings as
/// an int32 byte count followed by UTF-8. Every operation checks the span it is given and throws
/// std::out_of_range instead of touching a byte outside it; the offset moves only on success.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

class ZBitConverter {
public:
    static void GetBytes(bool value, std::span<uint8_t> bytes, int32_t& offset);
    static void GetBytes(uint8_t value, std::span<uint8_t> bytes, int32_t& offset);
    static void GetBytes(int8_t value, std::span<uint8_t> bytes, int32_t& offset);
    static void GetBytes(int16_t value, std::span<uint8_t> bytes, int32_t& offset);
    static void GetBytes(uint16_t value, std::span<uint8_t> bytes, int32_t& offset);
    static void GetBytes(int32_t value, std::span<uint8_t> bytes, int32_t& offset);
    static void GetBytes(uint32_t value, std::span<uint8_t> bytes, int32_t& offset);
    static void GetBytes(int64_t value, std::span<uint8_t> bytes, int32_t& offset);
    static void GetBytes(uint64_t value, std::span<uint8_t> bytes, int32_t& offset);
    /// The IEEE-754 bit pattern.
    static void GetBytes(float value, std::span<uint8_t> bytes, int32_t& offset);
    static void GetBytes(double value, std::span<uint8_t> bytes, int32_t& offset);
    /// Byte count, then the bytes as given (the caller passes UTF-8).
    static void GetBytes(std::string_view value, std::span<uint8_t> bytes, int32_t& offset);

    /// Any non-zero byte is true.
    static bool ToBoolean(std::span<const uint8_t> bytes, int32_t& offset);
    static uint8_t ToByte(std::span<const uint8_t> bytes, int32_t& offset);
    static int8_t ToSByte(std::span<const uint8_t> bytes, int32_t& offset);
    static int16_t ToInt16(std::span<const uint8_t> bytes, int32_t& offset);
    static uint16_t ToUInt16(std::span<const uint8_t> bytes, int32_t& offset);
    static int32_t ToInt32(std::span<const uint8_t> bytes, int32_t& offset);
    static uint32_t ToUInt32(std::span<const uint8_t> bytes, int32_t& offset);
    static int64_t ToInt64(std::span<const uint8_t> bytes, int32_t& offset);
    static uint64_t ToUInt64(std::span<const uint8_t> bytes, int32_t& offset);
    static float ToSingle(std::span<const uint8_t> bytes, int32_t& offset);
    static double ToDouble(std::span<const uint8_t> bytes, int32_t& offset);
    /// `length` bytes of UTF-8; malformed sequences become U+FFFD. A negative length is refused.
    static std::string ToString(std::span<const uint8_t> bytes, int32_t& offset, int32_t length);

private:
    static void PutBigEndian(uint64_t value, int32_t width, std::span<uint8_t> bytes, int32_t& offset);
    static uint64_t TakeBigEndian(int32_t width, std::span<const uint8_t> bytes, int32_t& offset);
};

/// The text with every malformed UTF-8 sequence replaced by U+FFFD.
std::string RepairUtf8(std::string_view bytes);
