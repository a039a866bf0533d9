#pragma once
/// Lookup of components by type across every live object, in creation order.
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace Engine {

/// The first component of type T on an active object (inactive ones too when asked), or null.
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    const World& world = World::Get();
    for (size_t slot = 0; slot < world.SlotCount(); ++slot) {
        const GameObject* object = world.At(slot);
        if (object != nullptr && (includeInactive || object->activeInHierarchy())) {
            if (T* found = object->GetComponent<T>()) {
                return found;
            }
        }
    }
    return nullptr;
}

/// Every component of type T on active objects (inactive ones too when asked), in creation order.
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> found;
    for (const GameObject* object : World::Get().LiveObjects()) {
        if (includeInactive || object->activeInHierarchy()) {
            for (T* component : object->GetComponents<T>()) {
                found.push_back(component);
            }
        }
    }
    return found;
}

}  // namespace Engine
