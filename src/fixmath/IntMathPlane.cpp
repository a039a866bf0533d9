// Vector forms of the rounding division and the segment and polygon operations of the plane.
#include "fixmath/IntMath.h"

// Multiplies before dividing so that rounding happens once: 5 with m = 3 and b = 2 gives 15 / 2,
// rounded to 8, whereas rounding 5 / 2 first would end at 9.
VInt3 IntMath::Divide(const VInt3& a, std::int64_t m, std::int64_t b) {
    return VInt3(Rounding::Divide64To32(Wrap::Mul64(a.x, m), b),
                 Rounding::Divide64To32(Wrap::Mul64(a.y, m), b),
                 Rounding::Divide64To32(Wrap::Mul64(a.z, m), b));
}

VInt2 IntMath::Divide(const VInt2& a, std::int64_t m, std::int64_t b) {
    return VInt2(Rounding::Divide64To32(Wrap::Mul64(a.x, m), b),
                 Rounding::Divide64To32(Wrap::Mul64(a.y, m), b));
}

VInt3 IntMath::Divide(const VInt3& a, std::int64_t b) {
    return VInt3(Rounding::Divide64To32(a.x, b), Rounding::Divide64To32(a.y, b),
                 Rounding::Divide64To32(a.z, b));
}

VInt2 IntMath::Divide(const VInt2& a, std::int64_t b) {
    return VInt2(Rounding::Divide64To32(a.x, b), Rounding::Divide64To32(a.y, b));
}

// The type of the divisor selects this form, and with it the result for zero: an int32 zero gives
// 0, while an int64 zero counts as 1.
VInt3 IntMath::Divide(const VInt3& a, std::int32_t b) {
    return a / b;
}

void IntMath::SegvecToLinegen(const VInt2& segSrc, const VInt2& segVec, std::int64_t& a, std::int64_t& b,
                              std::int64_t& c) {
    a = segVec.y;
    // Widened before the negation, so the int32 minimum has a positive counterpart. Start (1, 2)
    // with vector (3, 4) gives a = 4, b = -3, c = 2, and 4 - 6 + 2 = 0.
    b = -static_cast<std::int64_t>(segVec.x);
    c = Wrap::Sub64(static_cast<std::int64_t>(segSrc.y) * segVec.x,
                    static_cast<std::int64_t>(segVec.y) * segSrc.x);
}

bool IntMath::IsPointOnSegment(const VInt2& segSrc, const VInt2& segVec, std::int64_t x, std::int64_t y) {
    const std::int64_t dx = Wrap::Sub64(x, segSrc.x);
    const std::int64_t dy = Wrap::Sub64(y, segSrc.y);
    const std::int64_t along = Wrap::Add64(Wrap::Mul64(dx, segVec.x), Wrap::Mul64(dy, segVec.y));
    // A negative dot product puts the point behind the start. With the squared distance below it
    // bounds both ends, inclusively: on (0, 0) + (10, 0), x = -1 fails here, 10 passes with 100 <=
    // 100, and 11 fails with 121.
    if (along < 0) {
        return false;
    }
    return Wrap::Add64(Wrap::Mul64(dx, dx), Wrap::Mul64(dy, dy)) <= segVec.sqrMagnitudeLong();
}

bool IntMath::IntersectSegment(const VInt2& seg1Src, const VInt2& seg1Vec, const VInt2& seg2Src,
                               const VInt2& seg2Vec, VInt2& interPoint) {
    const std::int64_t det = VInt2::DetLong(seg1Vec, seg2Vec);
    // Parallel segments end here, including overlapping ones on the same line and any of zero
    // length.
    if (det == 0) {
        interPoint = VInt2::zero;
        return false;
    }
    const std::int64_t c1 = Wrap::Sub64(static_cast<std::int64_t>(seg1Src.y) * seg1Vec.x,
                                        static_cast<std::int64_t>(seg1Src.x) * seg1Vec.y);
    const std::int64_t c2 = Wrap::Sub64(static_cast<std::int64_t>(seg2Src.y) * seg2Vec.x,
                                        static_cast<std::int64_t>(seg2Src.x) * seg2Vec.y);
    // Cramer's rule on the two lines. For (0, 2) + (10, 0) and (4, 0) + (0, 10), c1 = 20, c2 = -40
    // and det = 100, which gives (4, 2).
    const std::int64_t ix = Divide(Wrap::Sub64(Wrap::Mul64(c1, seg2Vec.x), Wrap::Mul64(c2, seg1Vec.x)), det);
    const std::int64_t iy = Divide(Wrap::Sub64(Wrap::Mul64(c1, seg2Vec.y), Wrap::Mul64(c2, seg1Vec.y)), det);
    interPoint = VInt2(static_cast<std::int32_t>(ix), static_cast<std::int32_t>(iy));
    // The rounded crossing is tested, at 64 bits. interPoint is already set when this fails, so it
    // alone does not prove a hit.
    return IsPointOnSegment(seg1Src, seg1Vec, ix, iy) && IsPointOnSegment(seg2Src, seg2Vec, ix, iy);
}

bool IntMath::PointInPolygon(const VInt2& pnt, std::span<const VInt2> plg) {
    if (plg.size() < 3) {
        return false;
    }
    bool inside = false;
    // j trails i by one corner; starting at the last corner includes the closing edge.
    std::size_t j = plg.size() - 1;
    for (std::size_t i = 0; i < plg.size(); j = i++) {
        const VInt2& pi = plg[i];
        const VInt2& pj = plg[j];
        // The lower end of an edge counts and the upper does not, so a corner at the point's
        // height is not counted twice on a rising outline. At y = 5, the edge from 0 to 5 is
        // skipped and the one from 5 to 10 counts. Horizontal edges never count.
        const bool counted = (pi.y <= pnt.y && pnt.y < pj.y) || (pj.y <= pnt.y && pnt.y < pi.y);
        if (!counted) {
            continue;
        }
        const std::int64_t t =
            Wrap::Sub64(static_cast<std::int64_t>(Wrap::Sub32(pj.x, pi.x)) * Wrap::Sub32(pnt.y, pi.y),
                        static_cast<std::int64_t>(Wrap::Sub32(pnt.x, pi.x)) * Wrap::Sub32(pj.y, pi.y));
        // The sign of t, read with the edge's direction, tells whether the crossing lies strictly
        // to the right, without a division. Edge (10, 0) to (10, 10) and point (5, 5) give t = 50,
        // a toggle.
        if ((pj.y > pi.y && t > 0) || (pj.y < pi.y && t < 0)) {
            inside = !inside;
        }
    }
    return inside;
}

bool IntMath::SegIntersectPlg(const VInt2& segSrc, const VInt2& segVec, std::span<const VInt2> plg,
                              VInt2& nearPoint, VInt2& projectVec) {
    // Cleared first, so a false result leaves both outputs at zero.
    nearPoint = VInt2::zero;
    projectVec = VInt2::zero;
    if (plg.size() < 2) {
        return false;
    }
    bool found = false;
    std::size_t bestEdge = 0;
    std::int64_t bestKey = 0;
    for (std::size_t i = 0; i < plg.size(); ++i) {
        const VInt2 edgeVec = plg[(i + 1) % plg.size()] - plg[i];
        VInt2 point;
        if (!IntersectSegment(segSrc, segVec, plg[i], edgeVec, point)) {
            continue;
        }
        const std::int64_t key = (point - segSrc).sqrMagnitudeLong();
        // The strict comparison keeps the earlier edge on a tie, as when the segment hits a shared
        // corner.
        if (!found || key < bestKey) {
            found = true;
            bestKey = key;
            bestEdge = i;
            nearPoint = point;
        }
    }
    if (!found) {
        return false;
    }
    VInt2 edge = plg[(bestEdge + 1) % plg.size()] - plg[bestEdge];
    const VInt2 beyond = (segSrc + segVec) - nearPoint;
    std::int64_t k = Wrap::Add64(static_cast<std::int64_t>(edge.x) * beyond.x,
                                 static_cast<std::int64_t>(edge.y) * beyond.y);
    // Turns the edge to the side of the remaining movement; flipping both k and edge leaves their
    // product unchanged. Edge (10, 0) with beyond (-3, 4) has k = -30, becomes (-10, 0) with 30,
    // and slides by (-3, 0).
    if (k < 0) {
        k = Wrap::Neg64(k);
        edge = -edge;
    }
    // Not zero: an edge of zero length has a zero determinant and is never chosen.
    const std::int64_t length = edge.sqrMagnitudeLong();
    projectVec = VInt2(Rounding::Divide64To32(Wrap::Mul64(edge.x, k), length),
                       Rounding::Divide64To32(Wrap::Mul64(edge.y, k), length));
    return true;
}
