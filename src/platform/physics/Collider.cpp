/*
 * Tests a world-space ray by moving it into the object's local space, letting the concrete shape
 * find the distance and normal there, and turning the answer back into a world-space hit. The
 * shared cast sets the range check and fills the hit record, while box, sphere and capsule supply
 * only the local geometry. The world box follows the same pattern, growing around the transformed
 * corners of the shape's local box. The capsule reuses the sphere test for its two ends.
 */
#include "platform/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Transform.h"

namespace Engine {

Transform* RaycastHit::transform() const {
    return collider != nullptr ? collider->transform() : nullptr;
}

std::optional<RaycastHit> Collider::Raycast(const Ray& ray, float maxDistance) const {
    const Matrix4x4 toLocal = transform()->worldToLocalMatrix();
    const Vector3 localOrigin = toLocal.MultiplyPoint3x4(ray.origin);
    // The mapped direction keeps its length. On an object scaled by 2 a unit direction becomes 0.5
    // long, and a face 10 world units away is 5 local units away, so t is still 10.
    const Vector3 localDirection = toLocal.MultiplyVector(ray.direction);
    Vector3 localNormal;
    const auto t = LocalRaycast(localOrigin, localDirection, localNormal);
    if (!t || *t < 0.0f)
        return std::nullopt;
    // The local direction is the world unit direction mapped, so t measures world distance.
    if (*t > maxDistance)
        return std::nullopt;
    RaycastHit hit;
    hit.distance = *t;
    hit.point = ray.GetPoint(*t);
    hit.normal = transform()->TransformDirection(localNormal).normalized();
    hit.collider = const_cast<Collider*>(this);
    return hit;
}

Bounds Collider::bounds() const {
    const Bounds local = LocalBounds();
    const Matrix4x4 toWorld = transform()->localToWorldMatrix();
    // The transformed centre is the midpoint of the transformed corners, so starting there adds no
    // space beyond them.
    Bounds world(toWorld.MultiplyPoint3x4(local.center), Vector3::zero());
    const Vector3 lo = local.min(), hi = local.max();
    for (int corner = 0; corner < 8; ++corner) {
        // Each low bit of the index picks hi or lo on one axis: corner 5 (binary 101) is hi.x,
        // lo.y, hi.z. A rotation can make any corner the extreme one, so all eight are needed.
        world.Encapsulate(toWorld.MultiplyPoint3x4(
            {corner & 1 ? hi.x : lo.x, corner & 2 ? hi.y : lo.y, corner & 4 ? hi.z : lo.z}));
    }
    return world;
}

// Slab test: each axis gives the span of t between its two faces, and the box is hit where all
// three spans overlap, from the latest entry to the earliest exit.
std::optional<float> BoxCollider::LocalRaycast(Vector3 origin, Vector3 direction, Vector3& normal) const {
    const Vector3 lo = center - size * 0.5f, hi = center + size * 0.5f;
    float enter = -std::numeric_limits<float>::infinity();
    float leave = std::numeric_limits<float>::infinity();
    const float o[3] = {origin.x, origin.y, origin.z};
    const float d[3] = {direction.x, direction.y, direction.z};
    const float l[3] = {lo.x, lo.y, lo.z};
    const float h[3] = {hi.x, hi.y, hi.z};
    int enterAxis = 0;
    float enterSign = -1.0f;
    for (int axis = 0; axis < 3; ++axis) {
        // A ray parallel to these faces never crosses them, so only the origin decides, and the
        // division by almost zero is avoided.
        if (std::fabs(d[axis]) < 1e-12f) {
            if (o[axis] < l[axis] || o[axis] > h[axis])
                return std::nullopt;
            continue;
        }
        float t0 = (l[axis] - o[axis]) / d[axis];
        float t1 = (h[axis] - o[axis]) / d[axis];
        float sign = -1.0f;
        // A swap means the ray runs toward lower values and enters by the high face. With faces at
        // -1 and 1, origin 3 and direction -1, t0 = 4 and t1 = 2 swap, giving entry 2 and normal
        // +1.
        if (t0 > t1) {
            std::swap(t0, t1);
            sign = 1.0f;
        }
        if (t0 > enter) {
            enter = t0;
            enterAxis = axis;
            enterSign = sign;
        }
        leave = std::min(leave, t1);
    }
    if (enter > leave || leave < 0.0f)
        return std::nullopt;
    normal = Vector3::zero();
    (enterAxis == 0 ? normal.x : enterAxis == 1 ? normal.y : normal.z) = enterSign;
    // An origin inside the box has a negative entry, which becomes distance 0.
    return std::max(enter, 0.0f);
}

namespace {

// Solves the quadratic for |offset + direction * t| = radius, with b as half the linear term so
// the factors of 2 cancel. Dividing by a allows for a direction that is not unit length. Offset z
// -3, direction z 1 and radius 1 give a = 1, b = -3, c = 8, a discriminant of 1 and t = 2.
std::optional<float> SphereHit(Vector3 origin, Vector3 direction, Vector3 centre, float radius) {
    const Vector3 offset = origin - centre;
    const float a = Vector3::Dot(direction, direction);
    const float b = Vector3::Dot(offset, direction);
    const float c = Vector3::Dot(offset, offset) - radius * radius;
    const float discriminant = b * b - a * c;
    if (a <= 0.0f || discriminant < 0.0f)
        return std::nullopt;
    const float root = std::sqrt(discriminant);
    float t = (-b - root) / a;
    if (t < 0.0f)
        t = (-b + root) / a;
    if (t < 0.0f)
        return std::nullopt;
    // A c of zero or less puts the origin inside or on the sphere, which counts as a hit at
    // distance 0.
    return c <= 0.0f ? 0.0f : t;
}

}  // namespace

std::optional<float> SphereCollider::LocalRaycast(Vector3 origin, Vector3 direction, Vector3& normal) const {
    const auto t = SphereHit(origin, direction, center, radius);
    if (t)
        normal = (origin + direction * *t - center).normalized();
    return t;
}

Bounds CapsuleCollider::LocalBounds() const {
    // A height below the diameter gives a sphere, matching the zero-length segment in
    // LocalRaycast.
    const float half = std::max(height * 0.5f, radius);
    return Bounds(center, {radius * 2, half * 2, radius * 2});
}

std::optional<float> CapsuleCollider::LocalRaycast(Vector3 origin, Vector3 direction, Vector3& normal) const {
    const float halfSegment = std::max(height * 0.5f - radius, 0.0f);
    const Vector3 bottom = center - Vector3::up() * halfSegment;
    const Vector3 top = center + Vector3::up() * halfSegment;
    std::optional<float> best;
    // The side: a cylinder around the y axis, limited to the segment.
    const float a = direction.x * direction.x + direction.z * direction.z;
    const float ox = origin.x - center.x, oz = origin.z - center.z;
    if (a > 1e-12f) {
        const float b = ox * direction.x + oz * direction.z;
        const float c = ox * ox + oz * oz - radius * radius;
        const float discriminant = b * b - a * c;
        if (discriminant >= 0.0f) {
            const float t = c <= 0.0f ? 0.0f : (-b - std::sqrt(discriminant)) / a;
            const float y = origin.y + direction.y * t;
            if (t >= 0.0f && y >= bottom.y && y <= top.y)
                best = t;
        }
    }
    for (const Vector3 cap : {bottom, top}) {
        const auto t = SphereHit(origin, direction, cap, radius);
        if (t && (!best || *t < *best))
            best = t;
    }
    if (best) {
        const Vector3 point = origin + direction * *best;
        // The closest point of the segment gives the normal: level with a hit on the side, so the
        // normal is horizontal, and the sphere's centre for a hit on an end.
        const float y = std::clamp(point.y, bottom.y, top.y);
        normal = (point - Vector3{center.x, y, center.z}).normalized();
    }
    return best;
}

}  // namespace Engine
