/*
 * Stores 32-bit integers low byte first by shifting, so the layout does not depend on the host;
 * writes append while reads advance a separate position.
 */
#pragma once
// A little-endian byte buffer for the binary-form tests.
#include <cstdint>
#include <vector>

namespace FixmathTest {

struct ByteStream {
    std::vector<std::uint8_t> bytes;
    std::size_t readPos = 0;

    void WriteInt32(std::int32_t value) {
        const auto bits = static_cast<std::uint32_t>(value);
        for (int shift = 0; shift < 32; shift += 8) {
            bytes.push_back(static_cast<std::uint8_t>(bits >> shift));
        }
    }
    // Reading past the last byte throws std::out_of_range from at().
    std::int32_t ReadInt32() {
        std::uint32_t bits = 0;
        for (int shift = 0; shift < 32; shift += 8) {
            bits |= static_cast<std::uint32_t>(bytes.at(readPos++)) << shift;
        }
        return static_cast<std::int32_t>(bits);
    }
};

}  // namespace FixmathTest
