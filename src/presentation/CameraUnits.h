#pragma once
/// What the camera controllers share of the simulation: its millimetres as world units and back, and the
/// running battle's entities by id, so no controller keeps a pointer to an entity that can go.
#include <cstdint>

#include "fixmath/VInt3.h"
#include "platform/core/Vector3.h"

namespace BattleDll {

class Entity;

namespace CameraUnits {

/// Pixels of a one-finger drag to world units.
inline constexpr float kDragToUnits = 0.05f;

inline Engine::Vector3 ToWorld(const VInt3& v) {
    return {static_cast<float>(v.x) / 1000.0f, static_cast<float>(v.y) / 1000.0f,
            static_cast<float>(v.z) / 1000.0f};
}

/// World units to millimetres, truncated.
inline VInt3 ToMillimetres(Engine::Vector3 v) {
    return VInt3(static_cast<std::int32_t>(v.x * 1000.0f), static_cast<std::int32_t>(v.y * 1000.0f),
                 static_cast<std::int32_t>(v.z * 1000.0f));
}

/// The running battle's entity of that id; none for 0, without a battle, or when the battle holds none.
Entity* RunningEntity(std::int32_t id);

}  // namespace CameraUnits
}  // namespace BattleDll
