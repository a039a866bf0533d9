#pragma once
// Authored references of the kit's components: {"ref": id} names an object; a component field takes that
// object's component of the field's type. A missing or unresolved reference leaves the field empty.
#include <nlohmann/json.hpp>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/ObjectBuilder.h"

namespace UiKit::Authored {

inline Engine::GameObject* Object(const nlohmann::json& fields, const char* name) {
    if (!fields.is_object() || !fields.contains(name))
        return nullptr;
    return Engine::ObjectBuilder::ResolveReference(fields[name]);
}

template <class T>
T* ComponentOf(Engine::GameObject* object) {
    if (object == nullptr)
        return nullptr;
    if constexpr (std::is_same_v<T, Engine::GameObject>) {
        return object;
    } else {
        return object->GetComponent<T>();
    }
}

/// The referenced object's component of type T (the object itself for T = GameObject).
template <class T>
Engine::WeakRef<T> Ref(const nlohmann::json& fields, const char* name) {
    return ComponentOf<T>(Object(fields, name));
}

/// A list of references; entries that resolve to nothing stay as empty places.
template <class T>
std::vector<Engine::WeakRef<T>> RefList(const nlohmann::json& fields, const char* name) {
    std::vector<Engine::WeakRef<T>> list;
    if (!fields.is_object() || !fields.contains(name) || !fields[name].is_array())
        return list;
    for (const auto& entry : fields[name])
        list.emplace_back(ComponentOf<T>(Engine::ObjectBuilder::ResolveReference(entry)));
    return list;
}

}  // namespace UiKit::Authored
