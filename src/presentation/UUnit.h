#pragma once
/// The common part of the render objects of unit models (actors, towers, buildings, workers): the animation
/// and shadow companions, the model's agent found at placement, its body-centre slot, and loads that honour
/// a full bundle path.
#include <cstdint>
#include <memory>
#include <optional>

#include "platform/core/Quaternion.h"
#include "platform/core/Vector3.h"
#include "presentation/EntityAgent.h"
#include "presentation/SettledStep.h"
#include "presentation/UAnimatorComponent.h"
#include "presentation/UEntity.h"
#include "presentation/UHudComponent.h"
#include "presentation/UShadowComponent.h"

namespace GameDll {

class UUnit : public UEntity {
public:
    /// `withHud`: the kind shows a head bar.
    explicit UUnit(bool withHud = true);

    // The head bar: each forwarded to the HUD companion (nothing for kinds without one).
    void SetShowHud(bool show) override;
    void SetShowHudName(bool show) override;
    void EnableHudRender() override;
    void DisableHudRender() override;
    void SetShowExp(bool showExp) override;
    void SetShowLevel(bool showLevel) override;
    void SetLevel(std::int64_t level) override;
    using UResource::SetExp;
    void SetExp(float exp) override;
    void SetCampColor(const std::string& color) override;
    using UResource::SetHpValue;
    void SetHpValue(float cur, float tweenTime) override;
    using UResource::ShowNumber;
    /// A floating number at the unit's position.
    void ShowNumber(HpTextType type, const std::string& num, float size) override;
    void SetHeadPos(Engine::Vector3 pos) override;
    void SetCurrentCamera(Engine::Camera* camera) override;
    Engine::Camera* GetCurrentCamera() const override { return m_CurrentCamera.Get(); }
    /// The entity form, then the head bar's name at once.
    void SetName(const std::string& name) override;
    void SetNameImp() override;
    /// The entity form, then the head bar back to its pool.
    void Destroy() override;
    /// Attached effects and the head bar's step.
    void Update() override;

    /// With the full-path flag the load goes through a prepared request carrying it.
    void LoadShowObjFromFileAsync(LoadedCall call) override;
    /// The entity placement, the animator's binding, then the agent (first placement only).
    bool LoadShowObjImp(Engine::GameObject* obj) override;
    ZEL::EntityAgent* GetEntityAgent() override { return m_EntityAgent.Get(); }
    void SetAnimationType(int32_t aniType) override;
    using UResource::PlayAnimation;
    void PlayAnimation(const std::string& ani, const std::string& endAni, float time,
                       bool useTrigger) override;
    using UEntity::SetAnimationSpeed;
    void SetAnimationSpeed(float speed) override;
    void SetShadowType(ShadowType shadowType) override;
    /// The first of the agent's slots of that type; null without agent.
    const ZEL::EntitySlotConfig* GetEntitySlotConfig(ZEL::EntitySlotType type) override;
    /// The body-centre slot's world position, else the position.
    Engine::Vector3 GetHitPoint() const override;

    UAnimatorComponent& GetAnimator() { return m_Animator; }
    /// None for kinds without a head bar.
    UHudComponent* GetHudComponent() { return m_HudCompoent.get(); }
    UShadowComponent& GetShadow() { return m_Shadow; }

protected:
    /// Runs once, when the placement has found the model's agent.
    virtual void OnAgentFound() {}
    /// The world position of the agent's first slot of a type, cached in `slot` at first use; the
    /// position while the model is not placed or has no such slot.
    Engine::Vector3 SlotPoint(ZEL::EntitySlotType type, std::optional<ZEL::EntitySlotConfig>& slot) const;
    /// Turns toward a facing by the normalised interpolation with factor frame time x rate / 180; a zero
    /// facing turns nothing.
    void SmoothRotation(Engine::Transform* transform, Engine::Vector3 forward, int32_t angularSpeed);
    /// Closes clamp(frame time x speed / divisor, 0, 1) of the gap to the target.
    void SmoothPosition(Engine::Transform* transform, Engine::Vector3 target, float speed, float divisor);
    /// Points a part of the model along a facing; a missing part or a zero facing is ignored.
    static void FaceTowards(Engine::GameObject* part, Engine::Vector3 forward);

    UAnimatorComponent m_Animator;
    UShadowComponent m_Shadow;
    Engine::WeakRef<ZEL::EntityAgent> m_EntityAgent;
    mutable std::optional<ZEL::EntitySlotConfig> m_HitSlot;
    std::unique_ptr<UHudComponent> m_HudCompoent;
    Engine::WeakRef<Engine::Camera> m_CurrentCamera;

private:
    /// The rotation of the facing last turned toward, kept while the facing stays (zero: none yet).
    Engine::Vector3 m_FacingOf = Engine::Vector3::zero();
    Engine::Quaternion m_Facing;
    SettledStep<Engine::Quaternion> m_Turn;
    SettledStep<Engine::Vector3> m_Move;
};

}  // namespace GameDll

TM_HOTFIX_TYPE_NAME(GameDll::UUnit, "GameDll.UUnit");
