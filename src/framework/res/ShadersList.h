#pragma once
/// The component inside the shader-list object template: the shaders the registry takes in.
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/render/Material.h"

namespace ZEL {

class ShadersList final : public Engine::Component {
public:
    /// Authored as "list": [shader name or null, ...]; a null stays a missing entry.
    void Deserialize(const nlohmann::json& fields) override;

    std::vector<std::shared_ptr<Engine::Shader>> list;
};

}  // namespace ZEL
