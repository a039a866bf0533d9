#pragma once
/// Components that carry authored references for the hot-update module, and the baked-lightmap re-applier.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "app/hotfix/HotFixTypeName.h"
#include "platform/assets/Asset.h"
#include "platform/core/Component.h"

namespace Engine {
class Renderer;
class Transform;
}  // namespace Engine

namespace ZEL {

/// Baked lightmap settings of the renderers under the object, one entry per renderer in hierarchy order.
class PrefabLightmapData final : public Engine::Component {
public:
    struct RendererInfo {
        int32_t lightmapIndex = -1;
        std::array<float, 4> lightmapOffsetScale{1.0f, 1.0f, 0.0f, 0.0f};
    };

    /// Authored as "rendererList": [{"lightmapIndex": n, "lightmapOffsetScale": [x, y, z, w]}, ...].
    void Deserialize(const nlohmann::json& fields) override;
    /// Gives the i-th renderer under the object (inactive ones included) the i-th entry.
    void LoadLightmap();

    std::vector<RendererInfo> rendererList;
};

/// The 3D and 2D centre points of a model, for the module.
class PrefabCenter final : public Engine::Component {
public:
    /// Authored as "m_Center3D" and "m_Center2D": {"ref": id}.
    void Deserialize(const nlohmann::json& fields) override;
    Engine::Transform* Center3D() const;
    Engine::Transform* Center2D() const;

    Engine::WeakRef<Engine::GameObject> m_Center3D;
    Engine::WeakRef<Engine::GameObject> m_Center2D;
};

/// One asset for the module.
class AssetHolder final : public Engine::Component {
public:
    /// Authored as "Asset": a built-in resource path (".json" files are object templates, others text).
    void Deserialize(const nlohmann::json& fields) override;

    std::shared_ptr<Engine::Asset> Asset;
};

/// A list of strings for the module.
class StringHolder final : public Engine::Component {
public:
    /// Authored as "Strings": [text, ...].
    void Deserialize(const nlohmann::json& fields) override;

    std::vector<std::string> Strings;
};

}  // namespace ZEL

TM_HOTFIX_TYPE_NAME(ZEL::PrefabLightmapData, "ZEL.PrefabLightmapData");
TM_HOTFIX_TYPE_NAME(ZEL::PrefabCenter, "ZEL.PrefabCenter");
TM_HOTFIX_TYPE_NAME(ZEL::AssetHolder, "ZEL.AssetHolder");
TM_HOTFIX_TYPE_NAME(ZEL::StringHolder, "ZEL.StringHolder");
