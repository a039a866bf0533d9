#pragma once
/// Ground-plane (x, z) geometry of the navigation mesh; heights only where a function says so.
#include "navmesh/PathMeshData.h"

namespace GroundGeometry {

using Engine::Vector3;

/// (a.x - o.x)(b.z - o.z) - (a.z - o.z)(b.x - o.x).
inline float Area(Vector3 o, Vector3 a, Vector3 b) {
    return (a.x - o.x) * (b.z - o.z) - (a.z - o.z) * (b.x - o.x);
}

/// At most 0 when p lies on the right of, or on, the edge a->b (the inner side of a clockwise triangle).
inline float InnerSide(Vector3 p, Vector3 a, Vector3 b) {
    return (p.z - a.z) * (b.x - a.x) - (p.x - a.x) * (b.z - a.z);
}

/// At most 0 when p lies on the left of, or on, the edge a->b (its outer side).
inline float OuterSide(Vector3 p, Vector3 a, Vector3 b) {
    return (a.x - b.x) * (p.z - b.z) - (p.x - b.x) * (a.z - b.z);
}

/// p lies inside or on the clockwise triangle (a, b, c).
inline bool IsInside(Vector3 p, Vector3 a, Vector3 b, Vector3 c) {
    return InnerSide(p, a, b) <= 0.0f && InnerSide(p, b, c) <= 0.0f && InnerSide(p, c, a) <= 0.0f;
}

float Distance(Vector3 a, Vector3 b);

/// The point of edge (a, b) nearest to p in the ground plane, lifted onto the edge.
Vector3 NearestPointOnEdge(Vector3 p, Vector3 a, Vector3 b);

/// Crossing of the segment vStart -> vStart + vRay with the edge, ends included; near-parallel lines
/// (cross product of size 0.001 or less) never cross. Writes x and z of IntersectLinePoint.
bool IntersectLine(IntersectLineParam& param);

/// The point of triangle (a, b, c) nearest to p in space.
Vector3 ClosestPointOnTriangle(Vector3 p, Vector3 a, Vector3 b, Vector3 c);

}  // namespace GroundGeometry
