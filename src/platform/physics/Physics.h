#pragma once
/// Ray casts against every enabled collider on an active object, filtered by layer masks.
#include <limits>
#include <vector>

#include "platform/physics/Collider.h"

namespace Engine {

class Physics {
public:
    /// Every layer but "Ignore Raycast" (layer 2).
    static constexpr int DefaultRaycastLayers = ~(1 << 2);

    /// Every hit of the ray, in no particular order.
    static std::vector<RaycastHit> RaycastAll(const Ray& ray,
                                              float maxDistance = std::numeric_limits<float>::infinity(),
                                              int layerMask = DefaultRaycastLayers);
    /// The nearest hit; false when nothing is hit.
    static bool Raycast(const Ray& ray, RaycastHit& hit,
                        float maxDistance = std::numeric_limits<float>::infinity(),
                        int layerMask = DefaultRaycastLayers);
};

}  // namespace Engine
