#pragma once
/// Arithmetic that clamps at the range of its type instead of wrapping: a length far beyond any battle map
/// must come out huge, never negative or zero, and so must a product or an end time of extreme table values.
/// Below the clamp the values are exact.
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

/// a × b, clamped to the int64 range instead of wrapping.
constexpr std::int64_t Product(std::int64_t a, std::int64_t b) {
    std::int64_t product = 0;
    if (!__builtin_mul_overflow(a, b, &product))
        return product;
    return (a < 0) != (b < 0) ? std::numeric_limits<std::int64_t>::min()
                              : std::numeric_limits<std::int64_t>::max();
}

/// a + b, clamped to the int64 range instead of wrapping.
constexpr std::int64_t Sum(std::int64_t a, std::int64_t b) {
    std::int64_t sum = 0;
    if (!__builtin_add_overflow(a, b, &sum))
        return sum;
    return b < 0 ? std::numeric_limits<std::int64_t>::min() : std::numeric_limits<std::int64_t>::max();
}

/// a − b, clamped to the int64 range instead of wrapping.
constexpr std::int64_t Difference(std::int64_t a, std::int64_t b) {
    std::int64_t difference = 0;
    if (!__builtin_sub_overflow(a, b, &difference))
        return difference;
    return b > 0 ? std::numeric_limits<std::int64_t>::min() : std::numeric_limits<std::int64_t>::max();
}

/// A value clamped to the int32 range.
constexpr std::int32_t To32(std::int64_t value) {
    constexpr std::int64_t low = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t high = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(value < low ? low : value > high ? high : value);
}

/// A battle time plus a duration, clamped to the int32 range: an end time beyond the battle's clock stays
/// at the maximum (never reached) instead of wrapping into the past.
constexpr std::int32_t Time32(std::int32_t time, std::int64_t duration) {
    return To32(Sum(time, duration));
}

}  // namespace Saturate
