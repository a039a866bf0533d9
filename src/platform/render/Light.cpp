/*
 * Loads a light's settings and ties component names to their C++ types, so that authored data can
 * name them.
 */
#include "platform/render/Light.h"

#include <nlohmann/json.hpp>

#include "platform/audio/AudioListener.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/render/Camera.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/Terrain.h"

namespace Engine {

void Light::Deserialize(const nlohmann::json& fields) {
    // The current value doubles as the default, so an absent key leaves the field unchanged. A key
    // of the wrong type, such as a string or null, makes the JSON library throw.
    intensity = fields.value("intensity", intensity);
    cullingMask = fields.value("cullingMask", cullingMask);
}

void RegisterRenderComponents() {
    ComponentRegistry::Register<ParticleSystem>("ParticleSystem");
    ComponentRegistry::Register<Light>("Light");
    ComponentRegistry::Register<Camera>("Camera");
    // The camera rig's ear sits beside its camera.
    ComponentRegistry::Register<AudioListener>("AudioListener");
    ComponentRegistry::Register<LineRenderer>("LineRenderer");
    ComponentRegistry::Register<SkinnedMeshRenderer>("SkinnedMeshRenderer");
    ComponentRegistry::Register<Rigidbody>("Rigidbody");
    ComponentRegistry::Register<Terrain>("Terrain");
}

}  // namespace Engine
