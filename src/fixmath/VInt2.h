#pragma once
/// Fixed-point vector in a plane, in millimetres: x/z pairs of the ground, segments and polygons.
#include <array>
#include <cstdint>
#include <string>

#include "fixmath/ByteStreamConcepts.h"
#include "fixmath/Saturating.h"
#include "fixmath/VInt.h"
#include "fixmath/Wrapping.h"

struct VInt3;

struct VInt2 {
    std::int32_t x = 0;
    std::int32_t y = 0;

    static const VInt2 zero;
    /// Four 2 × 2 matrices row by row, for quarter turns 0 to 3.
    static constexpr std::array<std::int32_t, 16> Rotations = {1,  0, 0, 1,  0, 1,  -1, 0,
                                                               -1, 0, 0, -1, 0, -1, 1,  0};

    constexpr VInt2() = default;
    constexpr VInt2(std::int32_t x_, std::int32_t y_) : x(x_), y(y_) {}
    /// From the raw values of two VInt.
    constexpr VInt2(VInt x_, VInt y_) : x(x_.i), y(y_.i) {}

    /// (o.x, o.z).
    static VInt2 FromInt3XZ(const VInt3& o);
    /// VInt3(o.x, 0, o.y).
    static VInt3 ToInt3XZ(const VInt2& o);

    /// Reading: 0 is x, any other index is y.
    constexpr std::int32_t operator[](int index) const { return index == 0 ? x : y; }
    /// Writing: 0 sets x, 1 sets y, any other index changes nothing.
    void Set(int index, std::int32_t value);

    /// x² + y² in 32 bits.
    constexpr std::int32_t sqrMagnitude() const { return Wrap::Add32(Wrap::Mul32(x, x), Wrap::Mul32(y, y)); }
    /// x² + y² in 64 bits (at most the int64 maximum).
    constexpr std::int64_t sqrMagnitudeLong() const { return Saturate::SquareSum(x, y); }
    /// The integer root of x² + y².
    std::int32_t magnitude() const;
    /// Scales this vector to length 1000 at a hundredfold working scale; a zero vector stays zero.
    void Normalize();
    /// A copy scaled to length 1000.
    VInt2 normalized() const;

    /// v itself when no longer than maxLength, else v scaled to maxLength.
    static VInt2 ClampMagnitude(VInt2 v, std::int32_t maxLength);
    /// v turned by r quarter turns, r taken modulo 4 (−1 is 3): 1 gives (y, −x).
    static VInt2 Rotate(VInt2 v, std::int32_t r);

    /// a.x·b.x + a.y·b.y in 32 bits, no rescaling.
    static constexpr std::int32_t Dot(VInt2 a, VInt2 b) {
        return Wrap::Add32(Wrap::Mul32(a.x, b.x), Wrap::Mul32(a.y, b.y));
    }
    /// The same in 64 bits.
    static constexpr std::int64_t DotLong(const VInt2& a, const VInt2& b) {
        return Wrap::Add64(static_cast<std::int64_t>(a.x) * b.x, static_cast<std::int64_t>(a.y) * b.y);
    }
    /// a.x·b.y − a.y·b.x in 64 bits.
    static constexpr std::int64_t DetLong(const VInt2& a, const VInt2& b) {
        return Wrap::Sub64(static_cast<std::int64_t>(a.x) * b.y, static_cast<std::int64_t>(a.y) * b.x);
    }

    /// Both components equal.
    constexpr bool Equals(const VInt2& other) const { return x == other.x && y == other.y; }
    /// x × 49157 + y × 98317 in 32 bits.
    constexpr std::int32_t GetHashCode() const {
        return Wrap::Add32(Wrap::Mul32(x, 49157), Wrap::Mul32(y, 98317));
    }
    /// "(x, y)" with the raw integers.
    std::string ToString() const;

    /// x, y as two little-endian int32.
    template <Int32Writer Writer>
    void Serialize(Writer& writer) const {
        writer.WriteInt32(x);
        writer.WriteInt32(y);
    }
    template <Int32Reader Reader>
    void DeSerialize(Reader& reader) {
        x = reader.ReadInt32();
        y = reader.ReadInt32();
    }

    friend constexpr bool operator==(const VInt2& a, const VInt2& b) = default;
};

inline constexpr VInt2 VInt2::zero{0, 0};

constexpr VInt2 operator-(VInt2 a) {
    return VInt2(Wrap::Neg32(a.x), Wrap::Neg32(a.y));
}
constexpr VInt2 operator+(VInt2 a, VInt2 b) {
    return VInt2(Wrap::Add32(a.x, b.x), Wrap::Add32(a.y, b.y));
}
constexpr VInt2 operator-(VInt2 a, VInt2 b) {
    return VInt2(Wrap::Sub32(a.x, b.x), Wrap::Sub32(a.y, b.y));
}
/// Raw product per component, no rescaling.
constexpr VInt2 operator*(VInt2 a, std::int32_t n) {
    return VInt2(Wrap::Mul32(a.x, n), Wrap::Mul32(a.y, n));
}
