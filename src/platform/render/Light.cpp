#include "platform/render/Light.h"

#include <nlohmann/json.hpp>

#include "platform/core/ComponentRegistry.h"
#include "platform/render/ParticleSystem.h"

namespace Engine {

void Light::Deserialize(const nlohmann::json& fields) {
    intensity = fields.value("intensity", intensity);
    cullingMask = fields.value("cullingMask", cullingMask);
}

void RegisterRenderComponents() {
    ComponentRegistry::Register<ParticleSystem>("ParticleSystem");
    ComponentRegistry::Register<Light>("Light");
}

}  // namespace Engine
