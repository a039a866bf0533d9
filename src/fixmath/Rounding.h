#pragma once
/// The rounding division every rescale of the simulation goes through: halves go away from zero.
#include <cstdint>

#include "fixmath/Wrapping.h"

namespace Rounding {

/// (a + sign(a XOR b) × (b / 2)) / b in 64 bits; a zero divisor counts as 1.
constexpr std::int64_t Divide64(std::int64_t a, std::int64_t b) {
    const std::int64_t divisor = b == 0 ? 1 : b;
    const std::int64_t half = divisor / 2;
    const std::int64_t bias = (a ^ divisor) < 0 ? -half : half;
    return Wrap::Div64(Wrap::Add64(a, bias), divisor);
}

/// The same rounding in 32-bit arithmetic; a zero divisor gives 0.
constexpr std::int32_t Divide32(std::int32_t a, std::int32_t b) {
    if (b == 0) {
        return 0;
    }
    const std::int32_t half = b / 2;
    const std::int32_t bias = (a ^ b) < 0 ? -half : half;
    return Wrap::Div32(Wrap::Add32(a, bias), b);
}

/// The 64-bit rounding division narrowed to int32 (the low 32 bits).
constexpr std::int32_t Divide64To32(std::int64_t a, std::int64_t b) {
    return static_cast<std::int32_t>(Divide64(a, b));
}

}  // namespace Rounding
