#pragma once
/// Sums of squares that clamp at the int64 maximum instead of wrapping: a length far beyond any battle map
/// must come out huge, never negative or zero. Below the clamp the values are exact.
#include <cstdint>
#include <limits>

namespace Saturate {

/// a² + b² + c² of int32 values, at most the int64 maximum (three squares fit in uint64 exactly).
constexpr std::int64_t SquareSum(std::int32_t a, std::int32_t b, std::int32_t c = 0) {
    const auto square = [](std::int32_t v) {
        const std::uint64_t m = v < 0 ? 0ull - static_cast<std::uint64_t>(static_cast<std::int64_t>(v))
                                      : static_cast<std::uint64_t>(v);
        return m * m;
    };
    const std::uint64_t sum = square(a) + square(b) + square(c);
    constexpr std::uint64_t limit = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    return static_cast<std::int64_t>(sum > limit ? limit : sum);
}

/// factor × a for a non-negative a and a positive factor, at most the int64 maximum.
constexpr std::int64_t Scale(std::int64_t factor, std::int64_t a) {
    constexpr std::int64_t limit = std::numeric_limits<std::int64_t>::max();
    return a > limit / factor ? limit : factor * a;
}

}  // namespace Saturate
