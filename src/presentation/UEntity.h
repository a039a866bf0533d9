#pragma once
/// The render object of a simulated entity whose model is one scene object: it keeps what the simulation
/// pushes (position, facing, scale, layer, visibility, name), applies it to the model at once or right after
/// placement, places the model under the main game object, and carries pooled effects that follow it.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Transform.h"
#include "presentation/RenderEff.h"
#include "presentation/UResource.h"

namespace GameDll {

class UEntity : public UResource {
public:
    UEntity() = default;
    /// A render object freed without Destroy gives its effects back here.
    ~UEntity() override;

    // Operations of the base given a body.
    /// Starts the model load, then asks to be placed under the main game object.
    bool CreateObject() override;
    /// The base sequence, then every attached and kept effect back to the pool.
    void Destroy() override;
    void DestroyImp() override;
    using UResource::SetForward;
    void SetForward(Engine::Vector3 rot) override;
    std::string GetName() const override;
    Engine::Vector3 GetForward() const override;
    Engine::Vector3 GetPosition() const override;
    using UResource::SetScale;
    void SetScale(Engine::Vector3 scale) override;
    using UResource::SetPosition;
    /// Stored; written to the placed model unless it moves itself; never deferred.
    void SetPosition(Engine::Vector3 pos) override;
    Engine::Collider* GetCollider() override { return m_Collider.Get(); }
    bool LoadShowObjImp(Engine::GameObject* obj) override;
    void SetName(const std::string& name) override;
    void SetActive(bool bshow) override;
    /// Moves and expires the attached effects.
    void Update() override;
    void SetLayer(int32_t layer) override;
    int32_t GetLayer() const override;
    void SetAnimationSpeed(float speed) override;
    void SetCampColor(const std::string& color) override;
    Engine::Vector3 GetEulerAngles() const override;
    void AddRenderEffect(int32_t effCfgId, int32_t duringTimeMM) override;

    // New operations, in slot order.
    virtual void SetLayerImp();
    virtual float GetMoveSpeed() const { return 0.0f; }
    /// Names the model: template name + "_" + display name + "_" + last part.
    virtual void SetNameImp();
    virtual Engine::Vector3 GetRight() const;
    virtual void SetForwardImp();
    virtual void SetScaleImp();
    virtual Engine::Vector3 GetScale() const;
    virtual void SetActiveImp();
    virtual void SetOpacity(float alpha);
    virtual float GetOpacity() const;
    /// Re-parents the model under another render object's model, once both are placed.
    virtual void SetParent(UResource* obj, const std::string& path, bool worldPositionStays);
    /// Re-parents the model under a scene object (null: the top level), at a path below it when given.
    virtual void SetParent(Engine::GameObject* parent, const std::string& path, bool worldPositionStays);

    /// Moves every attached effect to the entity and returns those past their duration.
    void UpdateRenderEffect();
    /// Returns every attached effect to the pool.
    void ClearRenderEffect();

    // Kept effects of the simulation (buff looks, chains): handles from 1.
    std::int32_t AttachEffect(std::int32_t effectId, bool atHeadPoint) override;
    std::int32_t AttachEffectAt(std::int32_t effectId, const VInt3& point) override;
    void ReleaseEffect(std::int32_t handle) override;
    /// Hands the ends (millimetres, as world units) to the chain lightning of a kept effect, at once when
    /// its object is there, else when its template arrives.
    void SetEffectEnds(std::int32_t handle, const VInt3& start, const VInt3& end) override;
    void PlayEffectAt(std::int32_t effectId, const VInt3& point) override;
    void PlayHitEffect(std::int32_t effectId, BattleDll::IRenderObject* defender) override;

    const std::vector<RenderEff*>& GetRenderEffects() const { return m_RenderEffects; }
    /// The kept effect of a handle; null for none or a released one.
    RenderEff* GetKeptEffect(std::int32_t handle) const;

protected:
    /// Whether the model's transform exists (its object not destroyed).
    Engine::Transform* LiveTransform() const { return m_TransformCache.Get(); }
    /// The fire point: the model's fire slot, else the position.
    Engine::Vector3 GetFirePoint();

    Engine::WeakRef<Engine::GameObject> m_GameObject;
    Engine::WeakRef<Engine::Transform> m_TransformCache;
    Engine::Vector3 m_Position;
    Engine::Vector3 m_Forward = Engine::Vector3::forward();
    Engine::Vector3 m_Scale = Engine::Vector3::one();
    Engine::WeakRef<Engine::Collider> m_Collider;
    int32_t m_Layer = 0;
    std::vector<RenderEff*> m_RenderEffects;

private:
    void ApplyParent(Engine::GameObject* parent, const std::string& path, bool worldPositionStays);
    void ReleaseKeptEffects();

    std::vector<std::pair<std::int32_t, RenderEff*>> m_KeptEffects;
    std::int32_t m_NextHandle = 1;
};

}  // namespace GameDll

TM_HOTFIX_TYPE_NAME(GameDll::UEntity, "GameDll.UEntity");
