#pragma once
/// Holder of the int64 quantities of units (levels, attributes, hit points, money). Behaves as a plain int64;
/// in memory the value is kept with a per-process offset, which never reaches a result or a peer.
#include <cstdint>

#include "fixmath/Wrapping.h"

class Number {
public:
    /// Zero-initialised storage, which reads as −randSeed: give every Number a value before reading it.
    Number() = default;
    /// A Number with that value.
    explicit Number(std::int64_t value) : _value(Wrap::Add64(value, RandSeed())) {}

    /// The value.
    std::int64_t Value() const { return Wrap::Sub64(_value, RandSeed()); }
    /// Stores a new value.
    void Value(std::int64_t value) { _value = Wrap::Add64(value, RandSeed()); }

    /// Equality of the values.
    bool Equals(const Number& other) const { return Value() == other.Value(); }
    /// The int64 hash of the value: its low 32 bits XOR its high 32 bits.
    std::int32_t GetHashCode() const;

    /// The per-process offset, drawn once from 1 to 9999 from the platform's random source.
    static std::int64_t RandSeed();

private:
    std::int64_t _value = 0;
};

namespace NumberDetail {
/// Truncated int64 quotient; a zero divisor gives 0.
constexpr std::int64_t Quotient(std::int64_t a, std::int64_t b) {
    return b == 0 ? 0 : Wrap::Div64(a, b);
}
}  // namespace NumberDetail

inline std::int64_t operator+(const Number& a, const Number& b) {
    return Wrap::Add64(a.Value(), b.Value());
}
inline std::int64_t operator+(const Number& a, std::int64_t n) {
    return Wrap::Add64(a.Value(), n);
}
inline std::int64_t operator+(std::int64_t n, const Number& a) {
    return Wrap::Add64(n, a.Value());
}
inline std::int64_t operator-(const Number& a, const Number& b) {
    return Wrap::Sub64(a.Value(), b.Value());
}
inline std::int64_t operator-(const Number& a, std::int64_t n) {
    return Wrap::Sub64(a.Value(), n);
}
inline std::int64_t operator-(std::int64_t n, const Number& a) {
    return Wrap::Sub64(n, a.Value());
}
inline std::int64_t operator*(const Number& a, const Number& b) {
    return Wrap::Mul64(a.Value(), b.Value());
}
inline std::int64_t operator*(const Number& a, std::int64_t n) {
    return Wrap::Mul64(a.Value(), n);
}
inline std::int64_t operator*(std::int64_t n, const Number& a) {
    return Wrap::Mul64(n, a.Value());
}
inline std::int64_t operator/(const Number& a, const Number& b) {
    return NumberDetail::Quotient(a.Value(), b.Value());
}
inline std::int64_t operator/(const Number& a, std::int64_t n) {
    return NumberDetail::Quotient(a.Value(), n);
}
inline std::int64_t operator/(std::int64_t n, const Number& a) {
    return NumberDetail::Quotient(n, a.Value());
}
inline Number operator-(const Number& a) {
    return Number(Wrap::Neg64(a.Value()));
}
inline bool operator==(const Number& a, const Number& b) {
    return a.Value() == b.Value();
}
