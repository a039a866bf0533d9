/*
 * Turns JSON object descriptions into live game objects in two passes, with separate shape checks
 * that return a fault text or an empty string. BuildOne creates a tree and queues its components'
 * fields; Build then hands the queued fields to Deserialize, when the objects of the whole call
 * exist and can be named by id. While that runs, g_Current lets ResolveReference find the build it
 * is called from. Descriptions must already have the shape CheckObject demands, since the building
 * code reads values without testing their types.
 */
#include "platform/core/ObjectBuilder.h"

#include <map>

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"

namespace Engine {

namespace {
using nlohmann::json;

// Component fields held back until the objects exist. `fields` points into the caller's JSON,
// which must stay alive and unchanged until Build returns. The weak reference covers a component
// destroyed before its turn, for instance by another component's Deserialize.
struct PendingFields {
    WeakRef<Component> component;
    const json* fields;
};

// Working data of one Build call; a nested call gets its own.
struct BuildState {
    std::map<std::string, GameObject*> byId;
    std::vector<PendingFields> fields;
    // Borrowed from Build's argument and searched after byId.
    const std::map<std::string, WeakRef<GameObject>>* knownObjects = nullptr;
    /// The component whose fields are being applied, so resolved references can be remembered.
    Component* deserializing = nullptr;
};

// The innermost running build, null outside Build. It points at a local variable of Build, so it
// has to be put back before that call returns.
BuildState* g_Current = nullptr;

// Returns an empty string for a good array. With sizes 3 and 4, a "rotation" of two numbers gives:
// "rotation" must be an array of 3 or 4 numbers.
std::string CheckVector(const json& value, const char* what, size_t minSize, size_t maxSize) {
    if (!value.is_array() || value.size() < minSize || value.size() > maxSize) {
        return std::string("\"") + what + "\" must be an array of " + std::to_string(minSize) +
               (minSize == maxSize ? "" : " or " + std::to_string(maxSize)) + " numbers";
    }
    for (const auto& number : value) {
        if (!number.is_number()) {
            return std::string("\"") + what + "\" must hold numbers only";
        }
    }
    return {};
}

// Reads three elements untested, so CheckVector must have passed the value first.
Vector3 ToVector3(const json& value) {
    return {value[0].get<float>(), value[1].get<float>(), value[2].get<float>()};
}

void ApplyTransform(Transform& transform, const json& description) {
    if (description.contains("position")) {
        transform.SetLocalPosition(ToVector3(description["position"]));
    }
    if (description.contains("rotation")) {
        const json& rotation = description["rotation"];
        // The length picks the form: four numbers are a quaternion in x, y, z, w order, while
        // three such as [0, 90, 0] are Euler degrees, here a quarter turn about y.
        if (rotation.size() == 4) {
            transform.SetLocalRotation({rotation[0].get<float>(), rotation[1].get<float>(),
                                        rotation[2].get<float>(), rotation[3].get<float>()});
        } else {
            transform.SetLocalEulerAngles(ToVector3(rotation));
        }
    }
    if (description.contains("scale")) {
        transform.SetLocalScale(ToVector3(description["scale"]));
    }
}

// Falls back to layer 0 with an error instead of failing the build: 5 gives 5, while 32 or an
// unknown name is logged and gives 0. CheckObject tests only the type of the value, so the range
// is enforced here.
int LayerOf(const json& layer, const std::string& objectName) {
    if (layer.is_number_integer()) {
        const int64_t number = layer.get<int64_t>();
        if (number >= 0 && number < 32) {
            return static_cast<int>(number);
        }
    } else if (layer.is_string()) {
        const int number = LayerMask::NameToLayer(layer.get<std::string>());
        if (number >= 0) {
            return number;
        }
    }
    Debug::LogError("Object \"" + objectName + "\" names an unknown layer " + layer.dump() +
                    "; using Default");
    return 0;
}

// Creates one object and, depth first, its children. Parents come before children and siblings
// follow description order. Fields are only queued here, so a reference may name an object that is
// built later.
GameObject* BuildOne(const json& description, Transform* parent, BuildState& state) {
    GameObject* object = GameObject::Create(description.value("name", std::string("GameObject")));
    if (parent != nullptr) {
        object->transform()->SetParent(parent, false);
    }
    if (description.contains("id")) {
        // A repeated id overwrites the earlier entry, so references reach the object built last.
        state.byId[description["id"].get<std::string>()] = object;
    }
    if (description.contains("tag")) {
        object->SetTag(description["tag"].get<std::string>());
    }
    if (description.contains("layer")) {
        object->SetLayer(LayerOf(description["layer"], object->name()));
    }
    if (description.contains("transform")) {
        ApplyTransform(*object->transform(), description["transform"]);
    }
    if (description.contains("active")) {
        object->SetActive(description["active"].get<bool>());
    }
    if (description.contains("components")) {
        for (const auto& entry : description["components"]) {
            Component* component = object->AddComponent(entry["type"].get<std::string>());
            // A null component is skipped along with its flag and fields; the rest of the object
            // is still built.
            if (component != nullptr && entry.contains("enabled")) {
                component->SetEnabled(entry["enabled"].get<bool>());
            }
            if (component != nullptr && entry.contains("fields")) {
                state.fields.push_back({WeakRef<Component>(component), &entry["fields"]});
            }
        }
    }
    if (description.contains("children")) {
        for (const auto& child : description["children"]) {
            BuildOne(child, object->transform(), state);
        }
    }
    return object;
}
}  // namespace

std::string ObjectBuilder::CheckObject(const json& d) {
    if (!d.is_object()) {
        return "an object description must be a JSON object";
    }
    // The name may itself have the wrong type, so it is read with care; "?" stands in for it in
    // messages.
    const std::string name = d.contains("name") && d["name"].is_string() ? d["name"].get<std::string>() : "?";
    auto fault = [&name](const std::string& what) { return "object \"" + name + "\": " + what; };
    for (const char* key : {"name", "id", "tag"}) {
        if (d.contains(key) && !d[key].is_string()) {
            return fault(std::string("\"") + key + "\" must be a string");
        }
    }
    if (d.contains("active") && !d["active"].is_boolean()) {
        return fault("\"active\" must be true or false");
    }
    if (d.contains("dontDestroyOnLoad") && !d["dontDestroyOnLoad"].is_boolean()) {
        return fault("\"dontDestroyOnLoad\" must be true or false");
    }
    if (d.contains("layer") && !d["layer"].is_number_integer() && !d["layer"].is_string()) {
        return fault("\"layer\" must be a number or a layer name");
    }
    if (d.contains("transform")) {
        const json& t = d["transform"];
        if (!t.is_object()) {
            return fault("\"transform\" must be an object");
        }
        std::string error;
        // CheckVector runs only when the key is present, and its message is kept in `error` for
        // the return below.
        if (t.contains("position") && !(error = CheckVector(t["position"], "position", 3, 3)).empty()) {
            return fault(error);
        }
        if (t.contains("rotation") && !(error = CheckVector(t["rotation"], "rotation", 3, 4)).empty()) {
            return fault(error);
        }
        if (t.contains("scale") && !(error = CheckVector(t["scale"], "scale", 3, 3)).empty()) {
            return fault(error);
        }
    }
    if (d.contains("components")) {
        if (!d["components"].is_array()) {
            return fault("\"components\" must be an array");
        }
        for (const auto& c : d["components"]) {
            if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
                return fault("every component needs a \"type\" string");
            }
            if (c.contains("fields") && !c["fields"].is_object()) {
                return fault("component \"" + c["type"].get<std::string>() +
                             "\": \"fields\" must be an object");
            }
            if (c.contains("enabled") && !c["enabled"].is_boolean()) {
                return fault("component \"" + c["type"].get<std::string>() +
                             "\": \"enabled\" must be true or false");
            }
        }
    }
    if (d.contains("children")) {
        if (!d["children"].is_array()) {
            return fault("\"children\" must be an array");
        }
        for (const auto& child : d["children"]) {
            std::string error = CheckObject(child);
            if (!error.empty()) {
                // Passed on unwrapped, because the message already names the child at fault.
                return error;
            }
        }
    }
    return {};
}

// Unlike the keys of an object, "objects" is required here; an empty array passes. The first
// faulty object ends the check.
std::string ObjectBuilder::CheckScene(const json& scene) {
    if (!scene.is_object() || !scene.contains("objects") || !scene["objects"].is_array()) {
        return "a scene description must be a JSON object with an \"objects\" array";
    }
    for (const auto& object : scene["objects"]) {
        std::string error = CheckObject(object);
        if (!error.empty()) {
            return error;
        }
    }
    return {};
}

std::vector<GameObject*> ObjectBuilder::Build(const std::vector<const json*>& descriptions,
                                              Transform* parent) {
    return Build(descriptions, parent, {});
}

std::vector<GameObject*> ObjectBuilder::Build(
    const std::vector<const json*>& descriptions, Transform* parent,
    const std::map<std::string, WeakRef<GameObject>>& knownObjects) {
    World& world = World::Get();
    world.BeginActivationBatch();
    BuildState state;
    state.knownObjects = &knownObjects;
    // Deserialize may itself start a build, such as instantiating a template. Remembering the
    // outer state lets its remaining references resolve once the inner build is done.
    BuildState* previous = g_Current;
    g_Current = &state;
    std::vector<GameObject*> tops;
    for (const json* description : descriptions) {
        tops.push_back(BuildOne(*description, parent, state));
    }
    // Runs after the loop above has built the trees of all descriptions, so references across top
    // objects resolve as well.
    for (const auto& pending : state.fields) {
        if (Component* component = pending.component.Get()) {
            // Kept as a copy because the description may be gone soon after; ObjectCloner's is a
            // local variable. It is stored ahead of Deserialize, so it is there even when that
            // throws.
            component->m_AuthoredFields = std::make_shared<const json>(*pending.fields);
            state.deserializing = component;
            // Bad values in one component are logged and the loop goes on; fields it had already
            // set before the exception stay set.
            try {
                component->Deserialize(*pending.fields);
            } catch (const std::exception& error) {
                Debug::LogError("Object \"" + component->gameObject()->name() +
                                "\": bad field values: " + error.what());
            }
            state.deserializing = nullptr;
        }
    }
    // Put back before the batch ends, so callbacks that run from here on do not resolve ids
    // against this build.
    g_Current = previous;
    world.EndActivationBatch();
    // Only a root can be kept across scene loads: the flag keeps the whole tree it stands on top of.
    for (size_t i = 0; i < tops.size(); ++i) {
        // `tops` holds one object per description in the same order, so the index fits both.
        if (parent == nullptr && descriptions[i]->value("dontDestroyOnLoad", false)) {
            Object::DontDestroyOnLoad(tops[i]);
        }
    }
    return tops;
}

// Looks among the built objects first, then the known ones. An id found in both gives the built
// object, which is how references inside a cloned tree reach the copies. Unknown ids, other value
// shapes and destroyed known objects give null.
GameObject* ObjectBuilder::ResolveReference(const json& value) {
    if (g_Current == nullptr || !value.is_object() || !value.contains("ref") || !value["ref"].is_string()) {
        return nullptr;
    }
    const std::string& id = value["ref"].get_ref<const std::string&>();
    GameObject* object = nullptr;
    if (const auto built = g_Current->byId.find(id); built != g_Current->byId.end()) {
        object = built->second;
    } else if (g_Current->knownObjects != nullptr) {
        if (const auto known = g_Current->knownObjects->find(id); known != g_Current->knownObjects->end()) {
            object = known->second.Get();
        }
    }
    if (object != nullptr && g_Current->deserializing != nullptr) {
        // Remembered per component under the id as authored, because the same id can mean
        // different objects in different builds. ObjectCloner needs this map to translate the
        // stored fields.
        g_Current->deserializing->m_ResolvedReferences[id] = WeakRef<GameObject>(object);
    }
    return object;
}

}  // namespace Engine
