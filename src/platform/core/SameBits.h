#pragma once
/// Bit-for-bit equality of plain float values (vectors, rotations, numbers): unlike ==, 0 and -0 differ and
/// a NaN equals itself, so whatever was computed from one value is exactly what the other would give.
#include <cstring>

namespace Engine {

template <class Value>
bool SameBits(const Value& a, const Value& b) {
    static_assert(sizeof(Value) % sizeof(float) == 0, "float-only values, without padding");
    return std::memcmp(&a, &b, sizeof(Value)) == 0;
}

}  // namespace Engine
