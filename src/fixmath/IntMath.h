#pragma once
/// Static integer maths of the simulation: rounding division, bounds, interpolation, table trigonometry,
/// integer square roots from the native library, and the segment and polygon operations of the plane.
#include <concepts>
#include <cstdint>
#include <span>

#include "fixmath/Rounding.h"
#include "fixmath/VFactor.h"
#include "fixmath/VInt.h"
#include "fixmath/VInt2.h"
#include "fixmath/VInt3.h"

namespace BattleDll {
struct VQuaternion;
}

class IntMath {
public:
    /// 31415 / 10000: the pi of Deg2Rad and of the callers that halve or quarter it (VFactor::pi is 31416).
    static const VFactor PI;
    /// Name of the native library of the roots.
    static constexpr const char* INTMATHDLL = "test_c_dll";

    /// Rounding division, halves away from zero; a zero divisor counts as 1.
    static constexpr std::int64_t Divide(std::int64_t a, std::int64_t b) { return Rounding::Divide64(a, b); }
    /// Rounding division in 32 bits; a zero divisor gives 0.
    static constexpr std::int32_t Divide(std::int32_t a, std::int32_t b) { return Rounding::Divide32(a, b); }
    /// Integer operands of other types take the 64-bit form as soon as one of them is wider than 32 bits
    /// (int64 with int32, long long, ...), as they would convert implicitly.
    template <std::integral A, std::integral B>
    requires(sizeof(A) > 4 || sizeof(B) > 4) static constexpr std::int64_t Divide(A a, B b) {
        return Rounding::Divide64(static_cast<std::int64_t>(a), static_cast<std::int64_t>(b));
    }

    /// Per component Divide(c × m, b), narrowed to int32.
    static VInt3 Divide(const VInt3& a, std::int64_t m, std::int64_t b);
    static VInt2 Divide(const VInt2& a, std::int64_t m, std::int64_t b);
    /// Per component Divide(c, b).
    static VInt3 Divide(const VInt3& a, std::int64_t b);
    static VInt2 Divide(const VInt2& a, std::int64_t b);
    /// Per component 32-bit Divide(c, b); a zero divisor gives 0.
    static VInt3 Divide(const VInt3& a, std::int32_t b);

    /// The magnitude; the int32 minimum stays the minimum.
    static constexpr std::int32_t Abs(std::int32_t a) { return a < 0 ? Wrap::Neg32(a) : a; }
    static constexpr std::int32_t Min(std::int32_t a, std::int32_t b) { return a < b ? a : b; }
    static constexpr std::int32_t Max(std::int32_t a, std::int32_t b) { return a > b ? a : b; }
    static constexpr std::int64_t Max(std::int64_t a, std::int64_t b) { return a > b ? a : b; }
    /// Mixed operands with one wider than 32 bits take the 64-bit form.
    template <std::integral A, std::integral B>
    requires(sizeof(A) > 4 || sizeof(B) > 4) static constexpr std::int64_t Max(A a, B b) {
        return Max(static_cast<std::int64_t>(a), static_cast<std::int64_t>(b));
    }
    /// a when a < b, else b.
    static constexpr VFactor Min(const VFactor& a, const VFactor& b) { return a < b ? a : b; }
    /// b when a < b, else a (a on a tie).
    static constexpr VFactor Max(const VFactor& a, const VFactor& b) { return a < b ? b : a; }
    static constexpr std::int64_t Clamp(std::int64_t a, std::int64_t min, std::int64_t max) {
        return a < min ? min : (a > max ? max : a);
    }
    /// Divide(src × den + (dest − src) × nom, den) in 32 bits.
    static constexpr std::int32_t Lerp(std::int32_t src, std::int32_t dest, std::int32_t nom,
                                       std::int32_t den) {
        return Divide(Wrap::Add32(Wrap::Mul32(src, den), Wrap::Mul32(Wrap::Sub32(dest, src), nom)), den);
    }
    /// Divide(src × den + (dest − src) × nom, den) in 64 bits.
    static constexpr std::int64_t Lerp(std::int64_t src, std::int64_t dest, std::int64_t nom,
                                       std::int64_t den) {
        return Divide(Wrap::Add64(Wrap::Mul64(src, den), Wrap::Mul64(Wrap::Sub64(dest, src), nom)), den);
    }
    /// x AND (x − 1) is 0 (0 counts).
    static constexpr bool IsPowerOfTwo(std::int32_t x) { return (x & Wrap::Sub32(x, 1)) == 0; }
    /// The smallest power of two at least x; 0 for 0 and for negative x.
    static constexpr std::int32_t CeilPowerOfTwo(std::int32_t x) {
        x = Wrap::Sub32(x, 1);
        x |= x >> 1;
        x |= x >> 2;
        x |= x >> 4;
        x |= x >> 8;
        x |= x >> 16;
        return Wrap::Add32(x, 1);
    }

    /// Table sine of nom / den radians, over 10000.
    static VFactor sin(std::int64_t nom, std::int64_t den);
    /// Table cosine of nom / den radians, over 10000.
    static VFactor cos(std::int64_t nom, std::int64_t den);
    /// Sine and cosine from one table index.
    static void sincos(VFactor& s, VFactor& c, std::int64_t nom, std::int64_t den);
    static void sincos(VFactor& s, VFactor& c, const VFactor& angle);
    /// Arccosine of nom / den, radians over 10000; cosines beyond ±1 clamp.
    static VFactor acos(std::int64_t nom, std::int64_t den);
    /// (31415 × deg, 1800000).
    static constexpr VFactor Deg2Rad(std::int32_t deg) { return VFactor(31415LL * deg, 1800000); }
    /// (31415 × deg.nom, 1800000 × deg.den).
    static constexpr VFactor Deg2Rad(const VFactor& deg) {
        return VFactor(Wrap::Mul64(31415, deg.nom), Wrap::Mul64(1800000, deg.den));
    }
    /// The angle of (x, y) as the native library gives it.
    static VFactor atan2(std::int32_t y, std::int32_t x);

    /// Native integer square root narrowed to int32.
    static std::int32_t Sqrt(std::int64_t a);
    static std::int64_t SqrtLong(std::int64_t a);
    static std::uint32_t Sqrt32(std::uint32_t a);
    static std::uint64_t Sqrt64(std::uint64_t a);
    /// Square root of a ratio: (root(n), root(d)) of the magnitudes, both scaled by 10000 unless both exceed
    /// 9999; zero for a ratio at most 0.
    static VFactor Sqrt(const VFactor& a);
    /// Diagnostic: logs the two terms the native "Test_VF" returns for a and b.
    static void Test_VF_Core(std::int64_t a, std::int64_t b);

    /// The line a·x + b·y + c = 0 through a segment given by start and vector.
    static void SegvecToLinegen(const VInt2& segSrc, const VInt2& segVec, std::int64_t& a, std::int64_t& b,
                                std::int64_t& c);
    /// Whether (x, y), known to lie on the segment's line, lies on the segment.
    static bool IsPointOnSegment(const VInt2& segSrc, const VInt2& segVec, std::int64_t x, std::int64_t y);
    /// Whether the two segments cross; interPoint gets the crossing of their lines ((0, 0) when parallel).
    static bool IntersectSegment(const VInt2& seg1Src, const VInt2& seg1Vec, const VInt2& seg2Src,
                                 const VInt2& seg2Vec, VInt2& interPoint);
    /// Even-odd crossing test; fewer than 3 corners give false.
    static bool PointInPolygon(const VInt2& pnt, std::span<const VInt2> plg);
    /// First crossing of a moving segment with a polygon's edges, and the slide along the crossed edge.
    static bool SegIntersectPlg(const VInt2& segSrc, const VInt2& segVec, std::span<const VInt2> plg,
                                VInt2& nearPoint, VInt2& projectVec);

    /// The rotation that turns the forward axis toward the given facing vector.
    static BattleDll::VQuaternion GetQuaternion(const VInt3& forward);
};

inline constexpr VFactor IntMath::PI{31415, 10000};
