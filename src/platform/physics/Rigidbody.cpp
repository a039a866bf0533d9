/*
 * Loads a body's two authored switches and leaves its velocities as they are.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/core/AuthoredFields.h"

namespace Engine {

void Rigidbody::Deserialize(const nlohmann::json& fields) {
    Authored::Read(fields, "isKinematic", isKinematic);
    Authored::Read(fields, "useGravity", useGravity);
}

}  // namespace Engine
