/*
 * Copies an object tree by describing it as JSON and building that description again. Describe
 * walks the live tree, names each object by its instance id and rewrites resolved references to
 * such ids, gathering their targets in `known`. ObjectBuilder then prefers the newly built objects
 * over `known`, so inner references move to the copies and outer ones keep their target.
 */
#include "platform/core/ObjectCloner.h"

#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObjectBuilder.h"
#include "platform/core/Transform.h"

namespace Engine {

namespace {
using nlohmann::json;
using KnownObjects = std::map<std::string, WeakRef<GameObject>>;

/// Ids of the copy's description are built from instance ids, so they never collide.
std::string CloneId(const GameObject& object) {
    std::string id = "#";
    id += std::to_string(object.GetInstanceID());
    return id;
}

json Vector(Vector3 v) {
    return json::array({v.x, v.y, v.z});
}

/// Rewrites every {"ref": id} the component resolved into the id of the object it resolved to.
void RewriteReferences(json& value, const std::map<std::string, WeakRef<GameObject>>& resolved,
                       KnownObjects& known) {
    if (value.is_object()) {
        // A reference is replaced as a whole, without visiting its other members. If its id was
        // not resolved or its target is destroyed, the text stays as it is.
        if (value.contains("ref") && value["ref"].is_string()) {
            const auto found = resolved.find(value["ref"].get<std::string>());
            if (found != resolved.end() && found->second.Get() != nullptr) {
                GameObject* target = found->second.Get();
                // Say "main" resolved to object 42: the copy's field says "#42". If that copy is
                // object 57, its own map leads "#42" to 57, so a copy of the copy says "#57".
                const std::string id = CloneId(*target);
                known.emplace(id, WeakRef<GameObject>(target));
                value["ref"] = id;
            }
            return;
        }
        for (auto& [key, member] : value.items()) {
            RewriteReferences(member, resolved, known);
        }
    } else if (value.is_array()) {
        for (auto& element : value) {
            RewriteReferences(element, resolved, known);
        }
    }
}
}  // namespace

class ObjectDescriber {
public:
    // Takes placement and flags from the live object, but component fields as authored: values
    // changed since Deserialize do not reach the copy.
    static json Describe(const GameObject& object, KnownObjects& known) {
        const Transform& transform = *object.transform();
        const Quaternion rotation = transform.localRotation();
        json description = {
            {"name", object.name()},
            {"id", CloneId(object)},
            {"tag", object.tag()},
            {"layer", object.layer()},
            {"active", object.activeSelf()},
            {"transform",
             {{"position", Vector(transform.localPosition())},
              {"rotation", json::array({rotation.x, rotation.y, rotation.z, rotation.w})},
              {"scale", Vector(transform.localScale())}}},
        };
        json components = json::array();
        for (Component* component : object.GetAllComponents()) {
            // The builder's new object already has a transform, which is filled from the
            // "transform" key instead.
            if (component == object.transform()) {
                continue;
            }
            const std::string& type = ComponentRegistry::NameOf(*component);
            if (type.empty()) {
                Debug::LogWarning("Copy of \"" + object.name() +
                                  "\" leaves out a component of a type that is not registered");
                continue;
            }
            json entry = {{"type", type}, {"enabled", component->enabled()}};
            if (const json* fields = component->authoredFields()) {
                // Rewriting works on a copy, since the authored fields still belong to the
                // original component.
                json copied = *fields;
                RewriteReferences(copied, component->m_ResolvedReferences, known);
                entry["fields"] = std::move(copied);
            }
            components.push_back(std::move(entry));
        }
        description["components"] = std::move(components);
        json children = json::array();
        for (int i = 0; i < object.ChildCount(); ++i) {
            children.push_back(Describe(*object.ChildObject(i), known));
        }
        description["children"] = std::move(children);
        return description;
    }
};

GameObject* ObjectCloner::Clone(const GameObject& original, Transform* parent) {
    KnownObjects known;
    json description = ObjectDescriber::Describe(original, known);
    // Local placement is relative to a parent the copy will not have. A child at local (1, 0, 0)
    // under an unrotated, unscaled parent at (10, 0, 0) is therefore placed at (11, 0, 0). The
    // scale stays local.
    if (parent == nullptr) {
        const Quaternion rotation = original.transform()->rotation();
        description["transform"]["position"] = Vector(original.transform()->position());
        description["transform"]["rotation"] = json::array({rotation.x, rotation.y, rotation.z, rotation.w});
    }
    // One description yields one top object, so front() is valid. `description` and `known`
    // outlive the call that borrows them.
    return ObjectBuilder::Build({&description}, parent, known).front();
}

}  // namespace Engine
