/*
 * Collects hits by running the ray test of each enabled collider on the active objects in the
 * mask, then finds the nearest by scanning that list.
 */
#include "platform/physics/Physics.h"

#include "platform/core/World.h"

namespace Engine {

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask) {
    std::vector<RaycastHit> hits;
    for (GameObject* object : World::Get().LiveObjects()) {
        if (!object->activeInHierarchy() || (layerMask & (1 << object->layer())) == 0)
            continue;
        for (Collider* collider : object->GetComponents<Collider>()) {
            if (!collider->enabled())
                continue;
            if (auto hit = collider->Raycast(ray, maxDistance))
                hits.push_back(*hit);
        }
    }
    return hits;
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask) {
    bool found = false;
    for (const RaycastHit& candidate : RaycastAll(ray, maxDistance, layerMask)) {
        // The strict comparison keeps the earlier of two equal distances; with no candidates, the
        // caller's hit is left unchanged.
        if (!found || candidate.distance < hit.distance) {
            hit = candidate;
            found = true;
        }
    }
    return found;
}

}  // namespace Engine
