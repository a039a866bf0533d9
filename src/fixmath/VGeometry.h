#pragma once
/// Integer intersection and containment tests that answer the same on every client: every division of the
/// usual real-number forms is a ratio compared by cross-multiplication or a rescale by the rounding division.
/// Coordinates in millimetres; stateless.
#include <cstdint>

#include "fixmath/VFactor.h"
#include "fixmath/VInt.h"
#include "fixmath/VInt2.h"
#include "fixmath/VInt3.h"

namespace BattleDll {

class VGeometry {
public:
    /// The bounds of the ratio range (named apart from the C library's FLT_MIN and FLT_MAX macros).
    static const VFactor FltMin;  ///< VFactor::min
    static const VFactor FltMax;  ///< VFactor::max

    /// p in the triangle by dot products, p taken to lie in its plane; edges and vertices count as inside.
    static bool PointInTriangle_2(const VInt3& p, const VInt3& a, const VInt3& b, const VInt3& c);
    /// p in the triangle by barycentric weights in the plane of largest projection; edges count as inside.
    static bool PointInTriangle(const VInt3& p, const VInt3& a, const VInt3& b, const VInt3& c);
    /// Signed distance in mm of x from the plane with unit normal planeN (length 1000) and offset planeD.
    static VInt PointDistancePlane(const VInt3& x, const VInt3& planeN, VInt planeD);
    /// Whether the segment sa–sb enters the side of the cylinder with axis p–q and radius r (no end caps), or
    /// starts inside it. On a hit: t the fraction along the segment, normal the outward direction, hitPoint.
    static bool IntersectSegmentCylinderUnBottom(const VInt3& sa, const VInt3& sb, const VInt3& p,
                                                 const VInt3& q, VInt r, VFactor& t, VInt3& normal,
                                                 VInt3& hitPoint);
    /// Whether the segment sp–sq crosses the triangle from its front side; t the fraction from sp.
    static bool IntersectSegmentTriangle(const VInt3& sp, const VInt3& sq, const VInt3& a, const VInt3& b,
                                         const VInt3& c, VFactor& t);
    /// Twice the signed area, positive for counter-clockwise points.
    static constexpr std::int64_t TriArea2D(std::int64_t x1, std::int64_t y1, std::int64_t x2,
                                            std::int64_t y2, std::int64_t x3, std::int64_t y3) {
        return Wrap::Sub64(Wrap::Mul64(Wrap::Sub64(x1, x2), Wrap::Sub64(y2, y3)),
                           Wrap::Mul64(Wrap::Sub64(x2, x3), Wrap::Sub64(y1, y2)));
    }
    /// Whether the line through p and q meets the box.
    static bool checkOverlapSegment(const VInt2& p, const VInt2& q, const VInt2& bmin, const VInt2& bmax);
    /// Whether the segment from p to q meets the box grown by r on every side; touching counts.
    static bool checkOverlapSegment(const VInt2& p, const VInt2& q, std::int32_t r, const VInt2& bmin,
                                    const VInt2& bmax);
};

inline constexpr VFactor VGeometry::FltMin = VFactor::min;
inline constexpr VFactor VGeometry::FltMax = VFactor::max;

}  // namespace BattleDll
