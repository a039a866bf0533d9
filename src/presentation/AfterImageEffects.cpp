/*
 * Leaves fading copies of a skinned mesh behind a moving object. While the effect is on, Update
 * counts frame time and, at each interval, bakes the current pose into a new mesh with its own
 * material and matrix and appends it to a list. Drawing then walks that list, fades each ghost by
 * its age in real time and drops the expired ones. It also runs with the effect off, so ghosts
 * already made can fade out.
 */
#include "presentation/AfterImageEffects.h"

#include "app/hotfix/HotFixSlot.h"
#include "platform/core/AuthoredFields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/time/Time.h"

namespace ZEL {

namespace {

// The blend factors of the standard shader's blend properties.
constexpr int kBlendOne = 1;
constexpr int kBlendZero = 0;
constexpr int kBlendSrcAlpha = 5;
constexpr int kBlendOneMinusSrcAlpha = 10;

void SetBlend(Engine::Material& material, int source, int destination, bool depthWrite, int queue) {
    material.SetInt("_SrcBlend", source);
    material.SetInt("_DstBlend", destination);
    material.SetInt("_ZWrite", depthWrite ? 1 : 0);
    material.renderQueue = queue;
}

}  // namespace

// Each known mode sets all three keywords, since the material may arrive in another mode and a
// leftover keyword would mix the two. An unknown mode changes nothing.
void AfterImageEffects::SetMaterialRenderingMode(Engine::Material& material, int renderingMode) {
    switch (renderingMode) {
        case 0:  // opaque
            SetBlend(material, kBlendOne, kBlendZero, true, -1);
            material.DisableKeyword("_ALPHATEST_ON");
            material.DisableKeyword("_ALPHABLEND_ON");
            material.DisableKeyword("_ALPHAPREMULTIPLY_ON");
            break;
        case 1:  // cut-out
            SetBlend(material, kBlendOne, kBlendZero, true, 2450);
            material.EnableKeyword("_ALPHATEST_ON");
            material.DisableKeyword("_ALPHABLEND_ON");
            material.DisableKeyword("_ALPHAPREMULTIPLY_ON");
            break;
        case 2:  // fade
            // Weights the source by its alpha: at 0.25 the result is a quarter ghost and three
            // quarters background. The transparent mode below adds the source in full, as suits
            // colours already multiplied by alpha.
            SetBlend(material, kBlendSrcAlpha, kBlendOneMinusSrcAlpha, false, 3000);
            material.DisableKeyword("_ALPHATEST_ON");
            material.EnableKeyword("_ALPHABLEND_ON");
            material.DisableKeyword("_ALPHAPREMULTIPLY_ON");
            break;
        case 3:  // transparent
            SetBlend(material, kBlendOne, kBlendOneMinusSrcAlpha, false, 3000);
            material.DisableKeyword("_ALPHATEST_ON");
            material.DisableKeyword("_ALPHABLEND_ON");
            material.EnableKeyword("_ALPHAPREMULTIPLY_ON");
            break;
        default:
            break;
    }
}

void AfterImageEffects::Awake() {
    TM_HOTFIX_SLOT(ZEL::AfterImageEffects, Awake, this);
    _AfterImageList.clear();
    _SkinnedMeshRenderer = GetComponent<Engine::SkinnedMeshRenderer>();
}

void AfterImageEffects::Update() {
    TM_HOTFIX_SLOT(ZEL::AfterImageEffects, Update, this);
    if (_OpenAfterImage) {
        Engine::SkinnedMeshRenderer* renderer = _SkinnedMeshRenderer.Get();
        if (renderer == nullptr) {
            _OpenAfterImage = false;
            return;
        }
        _Time += Engine::Time::deltaTime();
        if (_Time >= _IntervalTime) {
            // Restarts from zero and drops the excess, so a frame makes at most one ghost: with an
            // interval of 0.1, a count of 0.13 goes back to 0, not 0.03.
            _Time = 0.0f;
            CreateAfterImage(*renderer);
        }
    }
    DrawAfterImages();
}

void AfterImageEffects::CreateAfterImage(Engine::SkinnedMeshRenderer& renderer) {
    auto mesh = std::make_shared<Engine::Mesh>();
    renderer.BakeMesh(*mesh);
    const std::shared_ptr<Engine::Material> source = renderer.material();
    // A copy, so that the blend mode and fading colour set on the ghost do not reach the source
    // material.
    auto material = source != nullptr ? std::make_shared<Engine::Material>(*source)
                                      : std::make_shared<Engine::Material>(nullptr);
    SetMaterialRenderingMode(*material, 2);
    // The matrix is stored by value at this moment, so the ghost stays where the pose was taken
    // while the object moves on.
    _AfterImageList.push_back(AfterImage{std::move(mesh), std::move(material),
                                         transform()->localToWorldMatrix(), _InitialAlpha,
                                         Engine::Time::realtimeSinceStartup(), _SurvivalTime});
}

void AfterImageEffects::DrawAfterImages() {
    const float now = Engine::Time::realtimeSinceStartup();
    for (size_t i = 0; i < _AfterImageList.size();) {
        AfterImage& ghost = _AfterImageList[i];
        const float elapsed = now - ghost._StartTime;
        if (elapsed > ghost._Duration) {
            // The ghost's mesh and material go with its record.
            _AfterImageList.erase(_AfterImageList.begin() + static_cast<std::ptrdiff_t>(i));
            // The index stays put because the next ghost has slid into this slot; the reference
            // above is no longer valid after the erase.
            continue;
        }
        if (ghost._Material->HasProperty("_Color")) {
            // Multiplies the alpha left by earlier frames, so the fade is steeper than linear and
            // depends on the number of frames: from 1 with a duration of 1, draws at 0.25 and 0.5
            // give 0.75 and then 0.375. The test avoids dividing by a zero duration.
            ghost._Alpha *= ghost._Duration > 0.0f ? 1.0f - elapsed / ghost._Duration : 0.0f;
            Engine::Color color = _AfterImageColor;
            color.a = ghost._Alpha;
            ghost._Material->SetColor("_Color", color);
        }
        Engine::Graphics::DrawMesh(ghost._Mesh, ghost._Matrix, ghost._Material, gameObject()->layer());
        ++i;
    }
}

void AfterImageEffects::Deserialize(const nlohmann::json& fields) {
    Engine::Authored::Read(fields, "_OpenAfterImage", _OpenAfterImage);
    Engine::Authored::Read(fields, "_AfterImageColor", _AfterImageColor);
    Engine::Authored::Read(fields, "_SurvivalTime", _SurvivalTime);
    Engine::Authored::Read(fields, "_IntervalTime", _IntervalTime);
    Engine::Authored::Read(fields, "_InitialAlpha", _InitialAlpha);
}

}  // namespace ZEL
