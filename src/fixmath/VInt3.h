#pragma once
/// Fixed-point vector in millimetres: every position and direction of the simulation (directions have length
/// 1000). x to the right, y up, z forward; the ground is the x/z plane.
#include <cstdint>
#include <string>
#include <string_view>

#include "fixmath/ByteStreamConcepts.h"
#include "fixmath/Rounding.h"
#include "fixmath/Saturating.h"
#include "fixmath/VFactor.h"
#include "fixmath/VInt.h"
#include "fixmath/VInt2.h"
#include "fixmath/Wrapping.h"

/// A three-component single-precision vector: the display side's form of a position.
struct Float3 {
    float x = 0;
    float y = 0;
    float z = 0;
};

struct VInt3 {
    std::int32_t x = 0;  ///< right, mm
    std::int32_t y = 0;  ///< up, mm
    std::int32_t z = 0;  ///< forward, mm

    static constexpr std::int32_t Precision = 1000;
    static constexpr float FloatPrecision = 1000.0f;
    static constexpr float PrecisionFactor = 0.001f;

    static const VInt3 zero;
    static const VInt3 one;
    static const VInt3 half;
    static const VInt3 forward;
    static const VInt3 back;
    static const VInt3 up;
    static const VInt3 down;
    static const VInt3 right;
    static const VInt3 left;

    constexpr VInt3() = default;
    constexpr VInt3(std::int32_t x_, std::int32_t y_, std::int32_t z_) : x(x_), y(y_), z(z_) {}
    /// Each component × 1000 truncated toward zero; values beyond the int32 range saturate, NaN gives 0.
    explicit VInt3(const Float3& f);

    /// (x, y, z) × 0.001 in single precision; display only.
    Float3 vec3() const;
    /// Same as `vec3`.
    Float3 value() const { return vec3(); }
    /// VInt2(x, z).
    constexpr VInt2 xz() const { return VInt2(x, z); }
    /// (x, 0, z).
    constexpr VInt3 To2D() const { return VInt3(x, 0, z); }

    /// 0 is x, 1 is y, any other index is z.
    constexpr std::int32_t& operator[](int index) { return index == 0 ? x : (index == 1 ? y : z); }
    constexpr std::int32_t operator[](int index) const { return index == 0 ? x : (index == 1 ? y : z); }

    /// The length rounded to the nearest millimetre: 32-bit Divide(root(100 × (x² + y² + z²)), 10).
    VInt magnitude() const;
    /// root(x² + z²).
    std::int32_t magnitude2D() const;
    /// x² + z² in 64 bits (at most the int64 maximum).
    constexpr std::int64_t sqrMagnitudeLong2D() const { return Saturate::SquareSum(x, z); }
    /// x² + y² + z² in 32 bits (wraps).
    constexpr std::int32_t unsafeSqrMagnitude() const {
        return Wrap::Add32(Wrap::Add32(Wrap::Mul32(x, x), Wrap::Mul32(y, y)), Wrap::Mul32(z, z));
    }
    /// Magnitudes of the components (the int32 minimum stays as it is).
    VInt3 abs() const;

    /// root of the sum of the squared differences, not rounded.
    static VInt Distance(const VInt3& a, const VInt3& b);
    VInt Distance(const VInt3& pos) const { return Distance(*this, pos); }
    /// root(dx² + dz²).
    static VInt Distance2D(const VInt3& a, const VInt3& b);
    VInt Distance2D(const VInt3& pos) const { return Distance2D(*this, pos); }
    /// (x − rhs.x)² + (z − rhs.z)² in 64 bits.
    constexpr std::int64_t XZSqrMagnitude(const VInt3& rhs) const {
        return Saturate::SquareSum(Wrap::Sub32(x, rhs.x), Wrap::Sub32(z, rhs.z));
    }
    /// x and z equal, y ignored.
    constexpr bool IsEqualXZ(const VInt3& rhs) const { return x == rhs.x && z == rhs.z; }

    /// The unscaled dot product in 64 bits.
    static constexpr std::int64_t DotEx(const VInt3& lhs, const VInt3& rhs) {
        return Wrap::Add64(
            Wrap::Add64(static_cast<std::int64_t>(lhs.x) * rhs.x, static_cast<std::int64_t>(lhs.y) * rhs.y),
            static_cast<std::int64_t>(lhs.z) * rhs.z);
    }
    /// The dot product rescaled by Divide(…, 1000).
    static constexpr std::int32_t Dot(const VInt3& lhs, const VInt3& rhs) {
        return Rounding::Divide64To32(DotEx(lhs, rhs), 1000);
    }
    /// lhs.x·rhs.x + lhs.z·rhs.z in 64 bits.
    static constexpr std::int64_t DotXZLong(const VInt3& lhs, const VInt3& rhs) {
        return Wrap::Add64(static_cast<std::int64_t>(lhs.x) * rhs.x,
                           static_cast<std::int64_t>(lhs.z) * rhs.z);
    }
    /// (dot / 1000 truncated, 1000).
    static constexpr VFactor DotFactor(const VInt3& lhs, const VInt3& rhs) {
        return VFactor(DotEx(lhs, rhs) / 1000, 1000);
    }
    /// The cross product, each component rescaled by Divide(…, 1000).
    static constexpr VInt3 Cross(const VInt3& l, const VInt3& r) {
        const auto term = [](std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d) {
            return Rounding::Divide64To32(
                Wrap::Sub64(static_cast<std::int64_t>(a) * b, static_cast<std::int64_t>(c) * d), 1000);
        };
        return VInt3(term(l.y, r.z, l.z, r.y), term(l.z, r.x, l.x, r.z), term(l.x, r.y, l.y, r.x));
    }
    /// The angle between the two vectors, 0 to π, radians over 10000.
    static VFactor AngleInt(const VInt3& lhs, const VInt3& rhs);

    /// A copy of length 1000; a zero vector stays zero.
    VInt3 normalized() const;
    /// Scales this vector to length 1000 and returns it.
    VInt3 Normalize();
    /// Scales this vector to length m and returns it.
    VInt3 NormalizeTo(std::int32_t m);
    /// Sets this vector to its x/z direction of length 1000 with y = 0 and returns it; zero x and z leave it.
    VInt3 Normal2D();
    /// The x/z direction of length 1000 of this vector turned about the vertical axis.
    VInt3 RotateY(const VFactor& radians) const;
    /// The same with an angle in degrees (pi taken as 31416 / 10000).
    VInt3 RotateY(std::int32_t degrees) const;
    /// Halves each component by an arithmetic right shift and returns the result.
    constexpr VInt3 DivBy2() {
        x >>= 1;
        y >>= 1;
        z >>= 1;
        return *this;
    }

    /// a + Divide((b − a) × f.nom, f.den) per component.
    static VInt3 Lerp(const VInt3& a, const VInt3& b, const VFactor& f);
    /// a + 32-bit Divide((b − a) × nom, den) per component.
    static VInt3 Lerp(const VInt3& a, const VInt3& b, std::int32_t nom, std::int32_t den);

    /// All components equal.
    constexpr bool Equals(const VInt3& other) const { return x == other.x && y == other.y && z == other.z; }
    /// x × 73856093 XOR y × 19349663 XOR z × 83492791.
    constexpr std::int32_t GetHashCode() const {
        return Wrap::Mul32(x, 73856093) ^ Wrap::Mul32(y, 19349663) ^ Wrap::Mul32(z, 83492791);
    }
    /// "( x, y, z)" with the raw integers.
    std::string ToString() const;

    template <Int32Writer Writer>
    void Serialize(Writer& writer) const {
        writer.WriteInt32(x);
        writer.WriteInt32(y);
        writer.WriteInt32(z);
    }
    template <Int32Reader Reader>
    void DeSerialize(Reader& reader) {
        x = reader.ReadInt32();
        y = reader.ReadInt32();
        z = reader.ReadInt32();
    }
    /// Reads "x|y|z"; true when the three parts were read. Any other number of parts leaves the vector
    /// unchanged; a part that is not a decimal int32 logs an error and also leaves the vector unchanged.
    bool DeSerialize(std::string_view text);

    friend constexpr bool operator==(const VInt3& a, const VInt3& b) = default;
};

inline constexpr VInt3 VInt3::zero{0, 0, 0};
inline constexpr VInt3 VInt3::one{1000, 1000, 1000};
inline constexpr VInt3 VInt3::half{500, 500, 500};
inline constexpr VInt3 VInt3::forward{0, 0, 1000};
inline constexpr VInt3 VInt3::back{0, 0, -1000};
inline constexpr VInt3 VInt3::up{0, 1000, 0};
inline constexpr VInt3 VInt3::down{0, -1000, 0};
inline constexpr VInt3 VInt3::right{1000, 0, 0};
inline constexpr VInt3 VInt3::left{-1000, 0, 0};

constexpr VInt3 operator-(const VInt3& a) {
    return VInt3(Wrap::Neg32(a.x), Wrap::Neg32(a.y), Wrap::Neg32(a.z));
}
constexpr VInt3 operator+(const VInt3& a, const VInt3& b) {
    return VInt3(Wrap::Add32(a.x, b.x), Wrap::Add32(a.y, b.y), Wrap::Add32(a.z, b.z));
}
constexpr VInt3 operator-(const VInt3& a, const VInt3& b) {
    return VInt3(Wrap::Sub32(a.x, b.x), Wrap::Sub32(a.y, b.y), Wrap::Sub32(a.z, b.z));
}
/// The VInt2's second component goes to y, not z.
constexpr VInt3 operator+(const VInt3& a, const VInt2& w) {
    return VInt3(Wrap::Add32(a.x, w.x), Wrap::Add32(a.y, w.y), a.z);
}
constexpr VInt3 operator-(const VInt3& a, const VInt2& w) {
    return VInt3(Wrap::Sub32(a.x, w.x), Wrap::Sub32(a.y, w.y), a.z);
}
/// Divide(component × raw s, 1000) per component.
constexpr VInt3 operator*(const VInt3& a, VInt s) {
    const auto scale = [s](std::int32_t c) {
        return Rounding::Divide64To32(static_cast<std::int64_t>(c) * s.i, 1000);
    };
    return VInt3(scale(a.x), scale(a.y), scale(a.z));
}
constexpr VInt3 operator*(VInt s, const VInt3& a) {
    return a * s;
}
/// Raw product per component.
constexpr VInt3 operator*(const VInt3& a, std::int32_t n) {
    return VInt3(Wrap::Mul32(a.x, n), Wrap::Mul32(a.y, n), Wrap::Mul32(a.z, n));
}
/// Raw product of matching components, no rescaling.
constexpr VInt3 operator*(const VInt3& a, const VInt3& b) {
    return VInt3(Wrap::Mul32(a.x, b.x), Wrap::Mul32(a.y, b.y), Wrap::Mul32(a.z, b.z));
}
/// 32-bit Divide(component, n) per component; a zero divisor gives 0.
constexpr VInt3 operator/(const VInt3& a, std::int32_t n) {
    return VInt3(Rounding::Divide32(a.x, n), Rounding::Divide32(a.y, n), Rounding::Divide32(a.z, n));
}
/// Divide(component × 1000, raw s) per component.
constexpr VInt3 operator/(const VInt3& a, VInt s) {
    const auto scale = [s](std::int32_t c) {
        return Rounding::Divide64To32(static_cast<std::int64_t>(c) * 1000, s.i);
    };
    return VInt3(scale(a.x), scale(a.y), scale(a.z));
}
/// Divide(component × f.nom, f.den) per component.
constexpr VInt3 operator*(const VInt3& v, const VFactor& f) {
    const auto scale = [&f](std::int32_t c) { return Rounding::Divide64To32(Wrap::Mul64(c, f.nom), f.den); };
    return VInt3(scale(v.x), scale(v.y), scale(v.z));
}
/// Divide(component × f.den, f.nom) per component.
constexpr VInt3 operator/(const VInt3& v, const VFactor& f) {
    const auto scale = [&f](std::int32_t c) { return Rounding::Divide64To32(Wrap::Mul64(c, f.den), f.nom); };
    return VInt3(scale(v.x), scale(v.y), scale(v.z));
}
/// Divide(component × f.nom, f.den) per component.
constexpr VInt2 operator*(const VInt2& v, const VFactor& f) {
    return VInt2(Rounding::Divide64To32(Wrap::Mul64(v.x, f.nom), f.den),
                 Rounding::Divide64To32(Wrap::Mul64(v.y, f.nom), f.den));
}
/// Divide(component × f.den, f.nom) per component.
constexpr VInt2 operator/(const VInt2& v, const VFactor& f) {
    return VInt2(Rounding::Divide64To32(Wrap::Mul64(v.x, f.den), f.nom),
                 Rounding::Divide64To32(Wrap::Mul64(v.y, f.den), f.nom));
}
