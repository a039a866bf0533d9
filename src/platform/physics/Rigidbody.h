#pragma once
/// A body moved by physics. The stand-in simulates nothing: it keeps the velocities it is given, so
/// presentation that resets or throws pieces can be checked.
#include "platform/core/Component.h"
#include "platform/core/Vector3.h"

namespace Engine {

class Rigidbody final : public Component {
public:
    /// World units per second.
    Vector3 velocity;
    /// Radians per second about each world axis.
    Vector3 angularVelocity;
    bool isKinematic = false;
    bool useGravity = true;

    /// Reads "isKinematic" and "useGravity".
    void Deserialize(const nlohmann::json& fields) override;
};

}  // namespace Engine
