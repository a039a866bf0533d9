/*
 * Measures distances, nearest points and segment crossings for the navigation mesh. Most of the
 * work is done in x and z, while the nearest point on a triangle is found in full space. The
 * functions keep no state; IntersectLine hands its result back through its parameter.
 */
#include "navmesh/GroundGeometry.h"

#include <cmath>

namespace GroundGeometry {

float Distance(Vector3 a, Vector3 b) {
    const float dx = a.x - b.x, dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

Vector3 NearestPointOnEdge(Vector3 p, Vector3 a, Vector3 b) {
    const float ex = b.x - a.x, ez = b.z - a.z;
    const float lengthSquared = ex * ex + ez * ez;
    Vector3 foot = a;
    // An edge with no length on the ground skips the division and keeps `a` as the foot. Otherwise
    // t is the share of the way from a to b: for a (0, 0), b (10, 0) and p (3, 4) it is 0.3.
    if (lengthSquared > 0.0f) {
        const float t = ((p.x - a.x) * ex + (p.z - a.z) * ez) / lengthSquared;
        if (t >= 1.0f) {
            foot = b;
        } else if (t > 0.0f) {
            foot = Vector3{a.x + ex * t, 0.0f, a.z + ez * t};
        }
    }
    return a + (b - a).normalized() * Distance(a, foot);
}

bool IntersectLine(IntersectLineParam& param) {
    const Vector3 r = param.vRay;
    const Vector3 s = param.triangle_vertex_point2 - param.triangle_vertex_point;
    const float denominator = r.x * s.z - r.z * s.x;
    if (std::fabs(denominator) <= 0.001f) {
        return false;
    }
    const float qx = param.triangle_vertex_point.x - param.vStart.x;
    const float qz = param.triangle_vertex_point.z - param.vStart.z;
    // t is the share along the ray and u the share along the edge. A ray (4, 0) from (0, 0)
    // against the edge (2, -1) to (2, 1) has denominator 8 and gives t = u = 0.5, so they cross at
    // (2, 0).
    const float t = (qx * s.z - qz * s.x) / denominator;
    const float u = (qx * r.z - qz * r.x) / denominator;
    // On a miss IntersectLinePoint keeps its old value.
    if (t < 0.0f || t > 1.0f || u < 0.0f || u > 1.0f) {
        return false;
    }
    param.IntersectLinePoint.x = param.vStart.x + r.x * t;
    param.IntersectLinePoint.z = param.vStart.z + r.z * t;
    return true;
}

namespace {
Vector3 ClosestPointOnSegment(Vector3 p, Vector3 a, Vector3 b) {
    const Vector3 ab = b - a;
    const float lengthSquared = ab.sqrMagnitude();
    if (!(lengthSquared > 0.0f)) {
        return a;
    }
    const float t = Vector3::Dot(p - a, ab) / lengthSquared;
    return a + ab * (t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t));
}
}  // namespace

Vector3 ClosestPointOnTriangle(Vector3 p, Vector3 a, Vector3 b, Vector3 c) {
    // Voronoi regions of the vertices, edges and face in turn.
    const Vector3 ab = b - a, ac = c - a, ap = p - a;
    const float d1 = Vector3::Dot(ab, ap), d2 = Vector3::Dot(ac, ap);
    if (d1 <= 0.0f && d2 <= 0.0f) {
        return a;
    }
    const Vector3 bp = p - b;
    const float d3 = Vector3::Dot(ab, bp), d4 = Vector3::Dot(ac, bp);
    if (d3 >= 0.0f && d4 <= d3) {
        return b;
    }
    const float vc = d1 * d4 - d3 * d2;
    // d1 - d3 equals the squared length of ab, so the quotient is the share of the way from a to
    // b.
    if (vc <= 0.0f && d1 >= 0.0f && d3 <= 0.0f) {
        return a + ab * (d1 / (d1 - d3));
    }
    const Vector3 cp = p - c;
    const float d5 = Vector3::Dot(ab, cp), d6 = Vector3::Dot(ac, cp);
    if (d6 >= 0.0f && d5 <= d6) {
        return c;
    }
    const float vb = d5 * d2 - d1 * d6;
    if (vb <= 0.0f && d2 >= 0.0f && d6 <= 0.0f) {
        return a + ac * (d2 / (d2 - d6));
    }
    const float va = d3 * d6 - d5 * d4;
    if (va <= 0.0f && (d4 - d3) >= 0.0f && (d5 - d6) >= 0.0f) {
        return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    }
    const float sum = va + vb + vc;
    if (!(std::fabs(sum) > 0.0f)) {
        // A flat (collinear) triangle has no face: the nearest of its three sides.
        Vector3 best = ClosestPointOnSegment(p, a, b);
        for (const Vector3 candidate : {ClosestPointOnSegment(p, b, c), ClosestPointOnSegment(p, c, a)}) {
            if ((candidate - p).sqrMagnitude() < (best - p).sqrMagnitude()) {
                best = candidate;
            }
        }
        return best;
    }
    // vb and vc, divided by the sum, are the weights of b and c. For a (0, 0, 0), b (4, 0, 0), c
    // (0, 0, 4) and p (1, 5, 1), they are 64 of 256 each, which gives (1, 0, 1).
    return a + ab * (vb / sum) + ac * (vc / sum);
}

}  // namespace GroundGeometry
