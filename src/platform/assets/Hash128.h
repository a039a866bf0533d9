#pragma once
/// A 128-bit content hash (the MD5 of a bundle file), written as 32 lower-case hex digits.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

struct Hash128 {
    std::array<uint8_t, 16> bytes{};

    /// False for the all-zero hash, which stands for "no hash".
    bool isValid() const;
    std::string ToString() const;
    /// Parses 32 hex digits; nothing for any other text.
    static std::optional<Hash128> Parse(std::string_view hex);
    /// MD5 of the data.
    static Hash128 Compute(std::string_view data);
    bool operator==(const Hash128&) const = default;
};

}  // namespace Engine
