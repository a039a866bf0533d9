#pragma once
/// An exact ratio of two int64, never reduced: angles in radians, trigonometric results and fractions.
#include <cstdint>
#include <string>

#include "fixmath/Rounding.h"
#include "fixmath/VInt.h"
#include "fixmath/Wrapping.h"

struct VFactor {
    std::int64_t nom = 0;  ///< numerator
    std::int64_t den = 1;  ///< denominator

    /// Every bit but the sign; `strip` masks with it.
    static constexpr std::int64_t mask_ = 0x7FFFFFFFFFFFFFFFLL;
    /// The limit below which `strip` stops shrinking.
    static constexpr std::int64_t upper_ = 0xFFFFFF;

    static const VFactor max;    ///< 2147483647 / 1
    static const VFactor min;    ///< −2147483648 / 1
    static const VFactor zero;   ///< 0 / 1
    static const VFactor one;    ///< 1 / 1
    static const VFactor pi;     ///< 31416 / 10000
    static const VFactor twoPi;  ///< 62832 / 10000

    constexpr VFactor() = default;
    /// The ratio n / d as given.
    constexpr VFactor(std::int64_t n, std::int64_t d) : nom(n), den(d) {}
    /// The ratio n / 1.
    constexpr explicit VFactor(std::int64_t n) : nom(n), den(1) {}

    /// The value rounded half away from zero, narrowed to int32.
    constexpr std::int32_t roundInt() const { return Rounding::Divide64To32(nom, den); }
    /// The value truncated toward zero, narrowed to int32; a zero denominator gives 0.
    constexpr std::int32_t integer() const {
        return den == 0 ? 0 : static_cast<std::int32_t>(Wrap::Div64(nom, den));
    }
    /// The value as raw thousandths of a VInt, rounded.
    constexpr std::int32_t vint() const { return Rounding::Divide64To32(Wrap::Mul64(nom, 1000), den); }
    /// Single-precision value; display only.
    float single() const;

    constexpr bool IsZero() const { return nom == 0; }
    constexpr bool IsPositive() const { return nom != 0 && ((nom > 0 && den > 0) || (nom < 0 && den <= 0)); }
    constexpr bool IsNegative() const { return nom != 0 && ((nom < 0 && den > 0) || (nom > 0 && den <= 0)); }
    /// The reciprocal (den, nom).
    constexpr VFactor Inverse() const { return VFactor(den, nom); }

    /// Shrinks both terms by halving while both are above `upper_` (negative terms count as above). Stops
    /// when halving no longer changes either term, so a ratio of two negative terms ends at (−1, −1).
    void strip();

    /// Equality of the values (cross-multiplied), as `==`.
    constexpr bool Equals(const VFactor& other) const;
    /// A hash of the stored terms; equal ratios with different terms may hash differently.
    std::int32_t GetHashCode() const;
    /// The single-precision value in the general number format.
    std::string ToString() const;
};

inline constexpr VFactor VFactor::max{2147483647, 1};
inline constexpr VFactor VFactor::min{-2147483648LL, 1};
inline constexpr VFactor VFactor::zero{0, 1};
inline constexpr VFactor VFactor::one{1, 1};
inline constexpr VFactor VFactor::pi{31416, 10000};
inline constexpr VFactor VFactor::twoPi{62832, 10000};

namespace VFactorDetail {
/// Compares p with q in the sense given by the two denominators: reversed when exactly one is positive.
constexpr bool SameSense(std::int64_t denA, std::int64_t denB) {
    return (denA > 0) == (denB > 0);
}
}  // namespace VFactorDetail

constexpr bool operator<(const VFactor& a, const VFactor& b) {
    const std::int64_t p = Wrap::Mul64(a.nom, b.den);
    const std::int64_t q = Wrap::Mul64(b.nom, a.den);
    return VFactorDetail::SameSense(a.den, b.den) ? p < q : p > q;
}
constexpr bool operator<=(const VFactor& a, const VFactor& b) {
    const std::int64_t p = Wrap::Mul64(a.nom, b.den);
    const std::int64_t q = Wrap::Mul64(b.nom, a.den);
    return VFactorDetail::SameSense(a.den, b.den) ? p <= q : p >= q;
}
constexpr bool operator>(const VFactor& a, const VFactor& b) {
    const std::int64_t p = Wrap::Mul64(a.nom, b.den);
    const std::int64_t q = Wrap::Mul64(b.nom, a.den);
    return VFactorDetail::SameSense(a.den, b.den) ? p > q : p < q;
}
constexpr bool operator>=(const VFactor& a, const VFactor& b) {
    const std::int64_t p = Wrap::Mul64(a.nom, b.den);
    const std::int64_t q = Wrap::Mul64(b.nom, a.den);
    return VFactorDetail::SameSense(a.den, b.den) ? p >= q : p <= q;
}

// Against an int64 n: nom is compared with den × n, reversed when den ≤ 0.
constexpr bool operator<(const VFactor& a, std::int64_t n) {
    const std::int64_t q = Wrap::Mul64(a.den, n);
    return a.den > 0 ? a.nom < q : a.nom > q;
}
constexpr bool operator<=(const VFactor& a, std::int64_t n) {
    const std::int64_t q = Wrap::Mul64(a.den, n);
    return a.den > 0 ? a.nom <= q : a.nom >= q;
}
constexpr bool operator>(const VFactor& a, std::int64_t n) {
    const std::int64_t q = Wrap::Mul64(a.den, n);
    return a.den > 0 ? a.nom > q : a.nom < q;
}
constexpr bool operator>=(const VFactor& a, std::int64_t n) {
    const std::int64_t q = Wrap::Mul64(a.den, n);
    return a.den > 0 ? a.nom >= q : a.nom <= q;
}

constexpr bool operator==(const VFactor& a, const VFactor& b) {
    return Wrap::Mul64(a.nom, b.den) == Wrap::Mul64(b.nom, a.den);
}
constexpr bool operator==(const VFactor& a, std::int64_t n) {
    return a.nom == Wrap::Mul64(a.den, n);
}

constexpr bool VFactor::Equals(const VFactor& other) const {
    return *this == other;
}

constexpr VFactor operator+(const VFactor& a, const VFactor& b) {
    if (a.den == b.den) {
        return VFactor(Wrap::Add64(a.nom, b.nom), a.den);
    }
    return VFactor(Wrap::Add64(Wrap::Mul64(a.nom, b.den), Wrap::Mul64(b.nom, a.den)),
                   Wrap::Mul64(a.den, b.den));
}
constexpr VFactor operator+(const VFactor& a, std::int64_t n) {
    return VFactor(Wrap::Add64(a.nom, Wrap::Mul64(a.den, n)), a.den);
}
constexpr VFactor operator-(const VFactor& a, const VFactor& b) {
    if (a.den == b.den) {
        return VFactor(Wrap::Sub64(a.nom, b.nom), a.den);
    }
    return VFactor(Wrap::Sub64(Wrap::Mul64(a.nom, b.den), Wrap::Mul64(b.nom, a.den)),
                   Wrap::Mul64(a.den, b.den));
}
constexpr VFactor operator-(const VFactor& a, std::int64_t n) {
    return VFactor(Wrap::Sub64(a.nom, Wrap::Mul64(a.den, n)), a.den);
}
constexpr VFactor operator*(const VFactor& a, std::int64_t n) {
    return VFactor(Wrap::Mul64(a.nom, n), a.den);
}
constexpr VFactor operator*(const VFactor& a, const VFactor& b) {
    return VFactor(Wrap::Mul64(a.nom, b.nom), Wrap::Mul64(a.den, b.den));
}
constexpr VFactor operator/(const VFactor& a, const VFactor& b) {
    if (a.den == b.den) {
        return VFactor(a.nom, b.nom);
    }
    return VFactor(Wrap::Mul64(a.nom, b.den), Wrap::Mul64(a.den, b.nom));
}
constexpr VFactor operator/(const VFactor& a, std::int64_t n) {
    return VFactor(a.nom, Wrap::Mul64(a.den, n));
}
/// int32 × ratio gives the rounded int32 Divide(k × nom, den).
constexpr std::int32_t operator*(std::int32_t k, const VFactor& a) {
    return Rounding::Divide64To32(Wrap::Mul64(k, a.nom), a.den);
}
/// VInt × ratio gives the ratio (raw v × nom, den).
constexpr VFactor operator*(VInt v, const VFactor& a) {
    return VFactor(Wrap::Mul64(v.i, a.nom), a.den);
}
constexpr VFactor operator-(const VFactor& a) {
    return VFactor(Wrap::Neg64(a.nom), a.den);
}
