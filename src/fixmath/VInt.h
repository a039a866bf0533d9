#pragma once
/// Fixed-point scalar in thousandths (1000 is one unit; in lengths, one metre).
#include <compare>
#include <cstdint>
#include <string>

#include "fixmath/ByteStreamConcepts.h"
#include "fixmath/Rounding.h"
#include "fixmath/Wrapping.h"

struct VInt {
    std::int32_t i = 0;  ///< the value in thousandths

    static constexpr std::int32_t scaling = 1000;
    static constexpr std::int32_t scalingSquare = 1000000;
    static const VInt one;       ///< raw 1000
    static const VInt MaxValue;  ///< raw 2147483647

    constexpr VInt() = default;
    /// The raw value, no scaling: 5 is 0.005.
    constexpr VInt(std::int32_t raw)
        : i(raw) {}  // NOLINT(google-explicit-constructor): raw ints convert freely
    /// The raw value, sign-extended.
    constexpr explicit operator std::int64_t() const { return i; }

    /// Single-precision i × 0.001; display only.
    float scalar() const { return static_cast<float>(i) * 0.001f; }
    /// Same as `scalar`.
    float Float() const { return scalar(); }

    /// Equality of the raw values.
    constexpr bool Equals(const VInt& other) const { return i == other.i; }
    /// The raw value.
    constexpr std::int32_t GetHashCode() const { return i; }
    /// The single-precision value as decimal text (raw 1500 gives "1.5").
    std::string ToString() const;

    /// Writes i as one little-endian int32 (any writer with WriteInt32).
    template <Int32Writer Writer>
    void Serialize(Writer& writer) const {
        writer.WriteInt32(i);
    }
    /// Reads i as one little-endian int32 (any reader with ReadInt32).
    template <Int32Reader Reader>
    void DeSerialize(Reader& reader) {
        i = reader.ReadInt32();
    }

    friend constexpr bool operator==(const VInt& a, const VInt& b) { return a.i == b.i; }
    friend constexpr std::strong_ordering operator<=>(const VInt& a, const VInt& b) { return a.i <=> b.i; }
};

inline constexpr VInt VInt::one{1000};
inline constexpr VInt VInt::MaxValue{2147483647};

constexpr VInt operator-(VInt a) {
    return VInt(Wrap::Neg32(a.i));
}
constexpr VInt operator+(VInt a, VInt b) {
    return VInt(Wrap::Add32(a.i, b.i));
}
constexpr VInt operator-(VInt a, VInt b) {
    return VInt(Wrap::Sub32(a.i, b.i));
}
/// Product rescaled by the rounding division: Divide(a × b, 1000).
constexpr VInt operator*(VInt a, VInt b) {
    return VInt(Rounding::Divide64To32(static_cast<std::int64_t>(a.i) * b.i, VInt::scaling));
}
/// Raw product, no rescaling.
constexpr VInt operator*(VInt a, std::int32_t n) {
    return VInt(Wrap::Mul32(a.i, n));
}
/// Quotient rescaled: Divide(a × 1000, b); a zero divisor counts as 1.
constexpr VInt operator/(VInt a, VInt b) {
    return VInt(Rounding::Divide64To32(static_cast<std::int64_t>(a.i) * VInt::scaling, b.i));
}
/// n counts as raw thousandths exactly like a VInt: raw 2000 / 2 gives raw 1000000.
constexpr VInt operator/(VInt a, std::int32_t n) {
    return a / VInt(n);
}
