#include "space/path/WaypointIntNode.h"

#include <nlohmann/json.hpp>

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObjectBuilder.h"

namespace ZEL {

namespace {
void ReadInt(const nlohmann::json& fields, const char* key, std::int32_t& out) {
    auto found = fields.find(key);
    if (found == fields.end())
        return;
    if (found->is_number_integer()) {
        out = found->get<std::int32_t>();
    } else {
        Engine::Debug::LogError(std::string("WaypointIntNode: field is not an integer: ") + key);
    }
}
}  // namespace

void MapConfigId::Deserialize(const nlohmann::json& fields) {
    if (fields.is_object())
        ReadInt(fields, "m_MapConfigId", m_MapConfigId);
}

void WaypointIntNode::Deserialize(const nlohmann::json& fields) {
    if (!fields.is_object())
        return;
    MapConfigId::Deserialize(fields);
    ReadInt(fields, "positionX", positionX);
    ReadInt(fields, "positionZ", positionZ);
    auto list = fields.find("neighbors");
    if (list == fields.end() || !list->is_array())
        return;
    for (const nlohmann::json& item : *list) {
        Engine::GameObject* object = Engine::ObjectBuilder::ResolveReference(item);
        WaypointIntNode* node = object ? object->GetComponent<WaypointIntNode>() : nullptr;
        if (node == nullptr) {
            Engine::Debug::LogError("WaypointIntNode: a neighbour names no waypoint: " + item.dump());
            continue;
        }
        neighbors.emplace_back(node);
    }
}

}  // namespace ZEL
