#pragma once
/// Builds game objects from JSON object descriptions, the form of scenes and object templates:
///
///   {"name": "GameMain", "id": "main", "tag": "Untagged", "layer": 0 or "UI", "active": false,
///    "transform": {"position": [x, y, z], "rotation": [x, y, z] (Euler degrees) or [x, y, z, w],
///                  "scale": [x, y, z]},
///    "components": [{"type": "Main", "enabled": true, "fields": {"m_EnableLog": true}}],
///    "children": [ ...more object descriptions... ]}
///
/// A root of a scene may carry "dontDestroyOnLoad": true, which keeps its tree across later scene loads (on
/// any other object the flag does nothing). Every key is optional. A scene is {"objects": [ ...object
/// descriptions... ]}; a template is one object description. Objects are built first, then each component's
/// Deserialize gets its "fields" (a field may refer to another object of the same description as {"ref":
/// "<id>"}), and only then do Awake and OnEnable run.
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/core/Object.h"

namespace Engine {

class GameObject;
class Transform;

class ObjectBuilder {
public:
    /// Checks the shape of one object description (and its children); "" when it is sound, else the fault.
    static std::string CheckObject(const nlohmann::json& description);
    /// Checks a scene description.
    static std::string CheckScene(const nlohmann::json& scene);

    /// Builds checked descriptions under `parent` (roots when null) in the active scene and returns the
    /// top objects in order.
    static std::vector<GameObject*> Build(const std::vector<const nlohmann::json*>& descriptions,
                                          Transform* parent);
    /// The same, where a reference to an id not among the built objects names one of `knownObjects`.
    static std::vector<GameObject*> Build(const std::vector<const nlohmann::json*>& descriptions,
                                          Transform* parent,
                                          const std::map<std::string, WeakRef<GameObject>>& knownObjects);

    /// The object a {"ref": "<id>"} field value names, among the objects being built; null otherwise.
    /// Valid inside Deserialize.
    static GameObject* ResolveReference(const nlohmann::json& value);
};

}  // namespace Engine
