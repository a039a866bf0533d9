#pragma once
/// Two's-complement wrapping arithmetic: every sum and product of the simulation wraps at its width, the same
/// on every machine, instead of being undefined on overflow.
#include <cstdint>

namespace Wrap {

/// 32-bit wrapping sum.
constexpr std::int32_t Add32(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
/// 32-bit wrapping difference.
constexpr std::int32_t Sub32(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}
/// 32-bit wrapping product.
constexpr std::int32_t Mul32(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}
/// 32-bit wrapping negation (the minimum stays the minimum).
constexpr std::int32_t Neg32(std::int32_t a) {
    return static_cast<std::int32_t>(0u - static_cast<std::uint32_t>(a));
}

/// 64-bit wrapping sum.
constexpr std::int64_t Add64(std::int64_t a, std::int64_t b) {
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(a) + static_cast<std::uint64_t>(b));
}
/// 64-bit wrapping difference.
constexpr std::int64_t Sub64(std::int64_t a, std::int64_t b) {
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(a) - static_cast<std::uint64_t>(b));
}
/// 64-bit wrapping product.
constexpr std::int64_t Mul64(std::int64_t a, std::int64_t b) {
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(a) * static_cast<std::uint64_t>(b));
}
/// 64-bit wrapping negation.
constexpr std::int64_t Neg64(std::int64_t a) {
    return static_cast<std::int64_t>(0ull - static_cast<std::uint64_t>(a));
}

/// Quotient truncated toward zero; the one overflowing case (minimum / −1) wraps to the minimum.
constexpr std::int32_t Div32(std::int32_t a, std::int32_t b) {
    return b == -1 ? Neg32(a) : a / b;
}
/// Quotient truncated toward zero; minimum / −1 wraps to the minimum.
constexpr std::int64_t Div64(std::int64_t a, std::int64_t b) {
    return b == -1 ? Neg64(a) : a / b;
}
/// Remainder with the sign of the dividend; x % −1 is 0 without trapping.
constexpr std::int32_t Rem32(std::int32_t a, std::int32_t b) {
    return b == -1 ? 0 : a % b;
}

}  // namespace Wrap
