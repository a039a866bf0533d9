#pragma once
/// Shapes that ray casts hit: boxes, spheres and capsules in their object's space.
#include <limits>
#include <optional>

#include "platform/core/Bounds.h"
#include "platform/core/Component.h"
#include "platform/physics/Ray.h"

namespace Engine {

class Collider;

/// One ray-cast hit.
struct RaycastHit {
    Vector3 point;
    Vector3 normal;
    float distance = 0.0f;
    Collider* collider = nullptr;

    /// Transform of the hit collider, null for an empty record.
    Transform* transform() const;
};

class Collider : public Component {
public:
    /// The nearest hit of the ray within maxDistance, in world units.
    std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance) const;
    /// World-space box around the shape.
    Bounds bounds() const;

protected:
    /// Hit distance along a local-space ray whose direction is not normalised (distance in those units),
    /// with the local normal.
    virtual std::optional<float> LocalRaycast(Vector3 origin, Vector3 direction, Vector3& normal) const = 0;
    /// The shape's box in local space.
    virtual Bounds LocalBounds() const = 0;
};

class BoxCollider final : public Collider {
public:
    Vector3 center;
    Vector3 size = Vector3::one();

protected:
    std::optional<float> LocalRaycast(Vector3 origin, Vector3 direction, Vector3& normal) const override;
    Bounds LocalBounds() const override { return Bounds(center, size); }
};

class SphereCollider final : public Collider {
public:
    Vector3 center;
    float radius = 0.5f;

protected:
    std::optional<float> LocalRaycast(Vector3 origin, Vector3 direction, Vector3& normal) const override;
    Bounds LocalBounds() const override { return Bounds(center, Vector3::one() * (radius * 2)); }
};

/// A capsule standing along the local y axis.
class CapsuleCollider final : public Collider {
public:
    Vector3 center;
    float radius = 0.5f;
    float height = 2.0f;

protected:
    std::optional<float> LocalRaycast(Vector3 origin, Vector3 direction, Vector3& normal) const override;
    Bounds LocalBounds() const override;
};

}  // namespace Engine
