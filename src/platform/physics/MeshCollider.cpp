/*
 * Tests a local-space ray against each triangle of the shared mesh and keeps the smallest distance
 * with its normal. The scan is linear, with no spatial index, so the cost grows with the triangle
 * count. The local box comes from the vertices alone, whether or not a triangle uses them.
 */
#include "platform/physics/MeshCollider.h"

#include <cmath>
#include <cstddef>

namespace Engine {

std::optional<float> MeshCollider::LocalRaycast(Vector3 origin, Vector3 direction, Vector3& normal) const {
    if (!sharedMesh) {
        return std::nullopt;
    }
    const std::vector<Vector3>& vertices = sharedMesh->vertices;
    const std::vector<int32_t>& indices = sharedMesh->triangles;
    std::optional<float> nearest;
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        const int32_t ia = indices[i], ib = indices[i + 1], ic = indices[i + 2];
        const auto count = static_cast<int32_t>(vertices.size());
        // A triangle with an index outside the vertex list is skipped, and the rest can still be
        // hit.
        if (ia < 0 || ib < 0 || ic < 0 || ia >= count || ib >= count || ic >= count) {
            continue;
        }
        // Moeller-Trumbore, both faces.
        const Vector3 a = vertices[static_cast<std::size_t>(ia)];
        const Vector3 e1 = vertices[static_cast<std::size_t>(ib)] - a;
        const Vector3 e2 = vertices[static_cast<std::size_t>(ic)] - a;
        const Vector3 p = Vector3::Cross(direction, e2);
        const float determinant = Vector3::Dot(e1, p);
        // A determinant near zero means the ray is parallel to the triangle or the triangle has no
        // area. Its sign is ignored, which is what lets both faces count.
        if (std::fabs(determinant) < 1e-12f) {
            continue;
        }
        const float inverse = 1.0f / determinant;
        const Vector3 s = origin - a;
        const float u = Vector3::Dot(s, p) * inverse;
        if (u < 0.0f || u > 1.0f) {
            continue;
        }
        const Vector3 q = Vector3::Cross(s, e1);
        const float v = Vector3::Dot(direction, q) * inverse;
        if (v < 0.0f || u + v > 1.0f) {
            continue;
        }
        const float t = Vector3::Dot(e2, q) * inverse;
        // Equal distances keep the earlier triangle, so the normal always belongs to the stored
        // distance.
        if (t < 0.0f || (nearest && t >= *nearest)) {
            continue;
        }
        nearest = t;
        Vector3 face = Vector3::Cross(e1, e2).normalized();
        // Turns the normal against the ray, whatever the winding order.
        normal = Vector3::Dot(face, direction) > 0.0f ? -face : face;
    }
    return nearest;
}

Bounds MeshCollider::LocalBounds() const {
    if (!sharedMesh || sharedMesh->vertices.empty()) {
        return Bounds(Vector3::zero(), Vector3::zero());
    }
    // Starts at a real vertex, because a start at the origin would stretch the box to include it.
    Bounds bounds(sharedMesh->vertices.front(), Vector3::zero());
    for (const Vector3& vertex : sharedMesh->vertices) {
        bounds.Encapsulate(vertex);
    }
    return bounds;
}

}  // namespace Engine
