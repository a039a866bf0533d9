#pragma once
/// Fading ghost copies of a skinned model, left behind at a fixed interval while the trail is on.
#include <memory>
#include <vector>

#include "app/hotfix/HotFixTypeName.h"
#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Matrix4x4.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"

namespace ZEL {

/// One ghost: the baked pose, its fading material and where it stood.
struct AfterImage {
    std::shared_ptr<Engine::Mesh> _Mesh;
    std::shared_ptr<Engine::Material> _Material;
    Engine::Matrix4x4 _Matrix;
    float _Alpha = 1.0f;
    /// Real time it was made.
    float _StartTime = 0.0f;
    float _Duration = 1.0f;
};

class AfterImageEffects final : public Engine::Component {
public:
    bool _OpenAfterImage = false;
    Engine::Color _AfterImageColor = Engine::Color::black();
    /// Real seconds a ghost lives.
    float _SurvivalTime = 1.0f;
    /// Frame seconds between two ghosts.
    float _IntervalTime = 0.2f;
    float _Time = 0.0f;
    float _InitialAlpha = 1.0f;
    std::vector<AfterImage> _AfterImageList;
    Engine::WeakRef<Engine::SkinnedMeshRenderer> _SkinnedMeshRenderer;

    /// Sets up a material for one of the standard shader's four modes: 0 opaque, 1 cut-out, 2 fade,
    /// 3 transparent with premultiplied alpha.
    static void SetMaterialRenderingMode(Engine::Material& material, int renderingMode);

    void Awake() override;
    void Update() override;
    /// Reads "_OpenAfterImage", "_AfterImageColor", "_SurvivalTime", "_IntervalTime", "_InitialAlpha".
    void Deserialize(const nlohmann::json& fields) override;

private:
    void CreateAfterImage(Engine::SkinnedMeshRenderer& renderer);
    void DrawAfterImages();
};

}  // namespace ZEL

TM_HOTFIX_TYPE_NAME(ZEL::AfterImageEffects, "ZEL.AfterImageEffects");
