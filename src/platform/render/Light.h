#pragma once
/// A light stand-in: its intensity and the layers it lights.
#include "platform/core/Component.h"

namespace Engine {

class Light final : public Component {
public:
    float intensity = 1.0f;
    /// Bit n set: layer n is lit; every layer at creation.
    int cullingMask = -1;

    /// Reads "intensity" and "cullingMask".
    void Deserialize(const nlohmann::json& fields) override;
};

/// Registers the render stand-in's components that templates and scenes name ("ParticleSystem", "Light",
/// "LineRenderer", "SkinnedMeshRenderer", "Rigidbody", "Terrain", and the camera rig's "Camera" and
/// "AudioListener").
void RegisterRenderComponents();

}  // namespace Engine
