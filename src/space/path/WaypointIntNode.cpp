/*
 * Fills a waypoint from JSON scene fields, writes its scene position back into integers, and draws
 * its links. Deserialize resolves each neighbour reference to a component and keeps it as a weak
 * link, which drawing checks again before use. SaveData works the other way, from the transform to
 * the stored x and z.
 */
#include "space/path/WaypointIntNode.h"

#include <nlohmann/json.hpp>

#include "fixmath/VInt3.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObjectBuilder.h"
#include "platform/core/Transform.h"
#include "platform/render/DebugDraw.h"

namespace ZEL {

namespace {
// A missing key leaves the current value in place, and so does a value of another type, after an
// error. A number written as 3.0 counts as not an integer.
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
        // One unresolved neighbour is logged and skipped, and the others still load. Links are
        // appended, so a second call adds to those already present.
        if (node == nullptr) {
            Engine::Debug::LogError("WaypointIntNode: a neighbour names no waypoint: " + item.dump());
            continue;
        }
        neighbors.emplace_back(node);
    }
}

void WaypointIntNode::SaveData() {
    if (gameObject() == nullptr)
        return;
    Engine::Transform* at = transform();
    const Engine::Vector3 position = at->position();
    // An x of 1.2345 is stored as 1234 and the object moves to 1.234; its height stays as it was.
    const VInt3 millimetres(Float3{position.x, position.y, position.z});
    positionX = millimetres.x;
    positionZ = millimetres.z;
    at->SetPosition(
        {static_cast<float>(positionX) / 1000.0f, position.y, static_cast<float>(positionZ) / 1000.0f});
}

void WaypointIntNode::OnDrawGizmos() const {
    if (gameObject() == nullptr)
        return;
    const Engine::Transform* at = transform();
    const Engine::Vector3 lift{0.0f, 0.5f, 0.0f};
    // The drawing colour is shared by all debug drawing, so it is put back at the end.
    const Engine::Color previous = Engine::DebugDraw::color;
    Engine::DebugDraw::color = Engine::Color::blue();
    for (const Engine::WeakRef<WaypointIntNode>& link : neighbors) {
        const WaypointIntNode* neighbour = link.Get();
        if (neighbour == nullptr || neighbour->gameObject() == nullptr)
            continue;
        Engine::DebugDraw::DrawLine(at->position() + lift, neighbour->transform()->position() - lift);
    }
    Engine::DebugDraw::color = previous;
}

}  // namespace ZEL
