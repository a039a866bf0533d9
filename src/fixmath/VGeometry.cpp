/*
 * Tests points, segments and lines against triangles, planes, cylinders and boxes in integer
 * arithmetic. Where a sign or a comparison of products decides, nothing is divided; a fraction
 * along a segment stays a VFactor, and the cylinder test rescales its large products with
 * Rounding::Divide64. No state is kept between calls.
 */
#include "fixmath/VGeometry.h"

#include <utility>

#include "fixmath/IntMath.h"

namespace BattleDll {

namespace {

using I = std::int64_t;

/// The component of v along the axis d, scaled by along / dd: (Divide(d.c × along, dd)) per component.
VInt3 AlongAxis(const VInt3& d, I along, I dd) {
    return VInt3(Rounding::Divide64To32(Wrap::Mul64(d.x, along), dd),
                 Rounding::Divide64To32(Wrap::Mul64(d.y, along), dd),
                 Rounding::Divide64To32(Wrap::Mul64(d.z, along), dd));
}

I Square(I v) {
    return Wrap::Mul64(v, v);
}

}  // namespace

bool VGeometry::PointInTriangle_2(const VInt3& p, const VInt3& a, const VInt3& b, const VInt3& c) {
    const VInt3 pa = a - p;
    const VInt3 pb = b - p;
    const VInt3 pc = c - p;
    const I ab = VInt3::DotEx(pa, pb);
    const I ac = VInt3::DotEx(pa, pc);
    const I bc = VInt3::DotEx(pb, pc);
    const I cc = VInt3::DotEx(pc, pc);
    // This is the dot product of the normals pb × pc and pc × pa; a negative value means they
    // point opposite ways, so p is outside. The last line does the same for pb × pc and pa × pb.
    if (Wrap::Sub64(Wrap::Mul64(bc, ac), Wrap::Mul64(cc, ab)) < 0) {
        return false;
    }
    const I bb = VInt3::DotEx(pb, pb);
    return Wrap::Sub64(Wrap::Mul64(ab, bc), Wrap::Mul64(ac, bb)) >= 0;
}

bool VGeometry::PointInTriangle(const VInt3& p, const VInt3& a, const VInt3& b, const VInt3& c) {
    const VInt3 m = VInt3::Cross(b - a, c - a);
    const std::int32_t ax = IntMath::Abs(m.x);
    const std::int32_t ay = IntMath::Abs(m.y);
    const std::int32_t az = IntMath::Abs(m.z);
    int uAxis = 0;
    int vAxis = 1;
    I den = 0;
    // The axis with the largest normal component is dropped, so a thin projection does not
    // collapse the triangle to a line.
    if (ax >= ay && ax >= az) {
        uAxis = 1;
        vAxis = 2;
        den = m.x;
    } else if (ay >= ax && ay >= az) {
        uAxis = 0;
        vAxis = 2;
        // Taking x before z reverses the winding, so the sign is flipped to agree with nu and nv.
        den = -static_cast<I>(m.y);
    } else {
        uAxis = 0;
        vAxis = 1;
        den = m.z;
    }
    const I nu = TriArea2D(p[uAxis], p[vAxis], b[uAxis], b[vAxis], c[uAxis], c[vAxis]);
    const I nv = TriArea2D(p[uAxis], p[vAxis], c[uAxis], c[vAxis], a[uAxis], a[vAxis]);
    const I d = Wrap::Mul64(den, 1000000);
    const I u = Wrap::Mul64(nu, 1000);
    const I v = Wrap::Mul64(nv, 1000);
    const I w = Wrap::Sub64(Wrap::Sub64(d, u), v);
    // The weights are not divided by d; inside, they share its sign, whichever way the triangle
    // winds. With d at 0, w is -(u + v), so only u = v = 0 passes.
    if (d > 0) {
        return v >= 0 && w >= 0 && u >= 0;
    }
    return v <= 0 && w <= 0 && u <= 0;
}

VInt VGeometry::PointDistancePlane(const VInt3& x, const VInt3& planeN, VInt planeD) {
    return VInt(Wrap::Sub32(VInt3::Dot(x, planeN), planeD.i));
}

// Rejects by the two end planes, then handles a start inside, then solves a quadratic for the
// entry. On false, t may already be overwritten, while normal and hitPoint are written only on a
// hit.
bool VGeometry::IntersectSegmentCylinderUnBottom(const VInt3& sa, const VInt3& sb, const VInt3& p,
                                                 const VInt3& q, VInt r, VFactor& t, VInt3& normal,
                                                 VInt3& hitPoint) {
    const VInt3 d = q - p;
    const VInt3 m = sa - p;
    const VInt3 n = sb - sa;
    const I md = VInt3::DotEx(m, d);
    const I nd = VInt3::DotEx(n, d);
    const I dd = VInt3::DotEx(d, d);
    const I mdEnd = Wrap::Add64(md, nd);
    // The sign bit survives the AND only when both values are negative.
    if ((md & mdEnd) < 0) {
        return false;  // wholly beyond the p end
    }
    if (md > dd && mdEnd > dd) {
        return false;  // wholly beyond the q end
    }
    if (md >= 0 && md <= dd) {
        // Taking away the part along the axis leaves the radial offset of the start. With r 500
        // and length 300, the start lies 200 beneath the side.
        const VInt3 offset = m - AlongAxis(d, md, dd);
        const VInt length = offset.magnitude();
        if (length <= r) {
            normal = offset.normalized();
            hitPoint = sa + normal * (r - length);
            t = VFactor::zero;
            return true;
        }
    }
    const I nn = VInt3::DotEx(n, n);
    const I mn = VInt3::DotEx(m, n);
    const I mm = VInt3::DotEx(m, m);
    const I a = Rounding::Divide64(Wrap::Sub64(Wrap::Mul64(dd, nn), Square(nd)), 1000000);
    // Squared in int32 arithmetic, which is exact for r up to 46340.
    const I rr = Wrap::Mul32(r.i, r.i);
    const I c = Rounding::Divide64(Wrap::Sub64(Wrap::Mul64(Wrap::Sub64(mm, rr), dd), Square(md)), 1000000);
    const auto quadratic = static_cast<std::int32_t>(a / 1000);
    // A magnitude of a below 1000 also truncates to 0, which takes in nearly parallel and
    // zero-length segments and keeps 0 out of the denominator of t.
    if (quadratic == 0) {
        return false;  // parallel to the axis
    }
    const I b = Rounding::Divide64(Wrap::Sub64(Wrap::Mul64(mn, dd), Wrap::Mul64(nd, md)), 1000000);
    const I disc = Rounding::Divide64(Wrap::Sub64(Square(b), Wrap::Mul64(a, c)), 1000000);
    if (disc < 0) {
        return false;
    }
    const std::int32_t root = IntMath::Sqrt(disc);
    // The smaller root, (-b - √(b² - ac)) / a, is the entry. disc was divided by 1000000, so root
    // matches b / 1000 and a / 1000, and the factor cancels.
    t = VFactor(Wrap::Sub64(Wrap::Neg64(b) / 1000, root), quadratic);
    if (t < 0 || t > 1) {
        return false;
    }
    const I k = VFactor(Wrap::Mul64(t.nom, nd), t.den).roundInt();
    if (Wrap::Add64(md, k) < 0 || Wrap::Add64(md, k) > dd) {
        return false;  // the entry lies beyond an end, and there are no caps
    }
    hitPoint = sa + n * t;
    const VInt3 e = hitPoint - p;
    normal = (e - AlongAxis(d, VInt3::DotEx(e, d), dd)).normalized();
    return true;
}

bool VGeometry::IntersectSegmentTriangle(const VInt3& sp, const VInt3& sq, const VInt3& a, const VInt3& b,
                                         const VInt3& c, VFactor& t) {
    const VInt3 ab = b - a;
    const VInt3 ac = c - a;
    const VInt3 qp = sp - sq;
    const VInt3 normalOfTriangle = VInt3::Cross(ab, ac);
    // qp runs from sq back to sp, so d is positive only when the segment runs against the normal.
    // tt, v and w below are left undivided and compared with d.
    const I d = VInt3::DotEx(qp, normalOfTriangle);
    if (d <= 0) {
        return false;  // parallel, or entering from the back side
    }
    const VInt3 ap = sp - a;
    const I tt = VInt3::DotEx(ap, normalOfTriangle);
    if (tt < 0 || tt > d) {
        return false;
    }
    const VInt3 e = VInt3::Cross(qp, ap);
    const I v = VInt3::DotEx(ac, e);
    if (v < 0 || v > d) {
        return false;
    }
    const I w = VInt3::DotEx(ab, e);
    // w has the opposite sign of its barycentric weight, so 0 or less is valid and v - w is the
    // sum of two weights.
    if (w > 0 || Wrap::Sub64(v, w) > d) {
        return false;
    }
    t = VFactor(tt, d);
    return true;
}

bool VGeometry::checkOverlapSegment(const VInt2& p, const VInt2& q, const VInt2& bmin, const VInt2& bmax) {
    VFactor tmin = VFactor::min;
    VFactor tmax = VFactor::max;
    const VInt2 dir = q - p;
    for (int axis = 0; axis < 2; ++axis) {
        if (dir[axis] == 0) {
            if (p[axis] < bmin[axis] || p[axis] > bmax[axis]) {
                return false;
            }
            continue;
        }
        const I e1 = static_cast<I>(Wrap::Sub32(bmin[axis], p[axis])) * 1000;
        const I e2 = static_cast<I>(Wrap::Sub32(bmax[axis], p[axis])) * 1000;
        // Only the numerators carry the factor 1000, so both axes measure in thousandths of p to
        // q: from 0 with a step of 10, a bound at 20 gives 2000.
        VFactor t1(e1, dir[axis]);
        VFactor t2(e2, dir[axis]);
        // Multiplying by the divisor orders the quotients correctly for either sign, so t1 becomes
        // the entry and t2 the exit.
        if (Wrap::Mul64(e1, dir[axis]) > Wrap::Mul64(e2, dir[axis])) {
            std::swap(t1, t2);
        }
        if (t1 > tmin) {
            tmin = t1;
        }
        if (t2 < tmax) {
            tmax = t2;
        }
        if (tmin > tmax) {
            return false;
        }
    }
    return true;
}

bool VGeometry::checkOverlapSegment(const VInt2& p, const VInt2& q, std::int32_t r, const VInt2& bmin,
                                    const VInt2& bmax) {
    // The grown box keeps square corners, so a segment near a corner can count although it is
    // farther from the box than r.
    const VInt2 low = bmin - VInt2(r, r);
    const VInt2 high = bmax + VInt2(r, r);
    VFactor tmin = VFactor::zero;
    VFactor tmax = VFactor::one;
    const VInt2 dir = q - p;
    for (int axis = 0; axis < 2; ++axis) {
        if (dir[axis] == 0) {
            if (p[axis] < low[axis] || p[axis] > high[axis]) {
                return false;
            }
            continue;
        }
        const I e1 = static_cast<I>(Wrap::Sub32(low[axis], p[axis])) * 1000;
        const I e2 = static_cast<I>(Wrap::Sub32(high[axis], p[axis])) * 1000;
        // The factor 1000 has to cancel here because t1 and t2 meet the bounds 0 and 1: a step of
        // 10 and a bound 5 away give 5000 / 10000.
        const I den = static_cast<I>(dir[axis]) * 1000;
        VFactor t1(e1, den);
        VFactor t2(e2, den);
        if (Wrap::Mul64(e1, den) > Wrap::Mul64(e2, den)) {
            std::swap(t1, t2);
        }
        tmin = IntMath::Max(tmin, t1);
        tmax = IntMath::Min(tmax, t2);
        if (tmin > tmax) {
            return false;
        }
    }
    return true;
}

}  // namespace BattleDll
