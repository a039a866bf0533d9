#pragma once
/// A light render object made by the hot-update module: the transform part of an entity and a particle
/// effect that can be replayed from its start.
#include <vector>

#include "platform/core/Transform.h"
#include "platform/render/ParticleSystem.h"
#include "presentation/ModelHooks.h"
#include "presentation/UResource.h"

namespace GameDll {

class USimpleEff : public UResource {
public:
    /// Starts the model load and asks to be placed under the main game object.
    bool CreateObject() override;
    /// The base placement, then the transform, the position, the particle system and the replay hooks.
    bool LoadShowObjImp(Engine::GameObject* obj) override;
    using UResource::SetPosition;
    /// Stored; a placed model moves at once.
    void SetPosition(Engine::Vector3 pos) override;
    using UResource::SetForward;
    void SetForward(Engine::Vector3 rot) override;
    using UResource::SetScale;
    void SetScale(Engine::Vector3 scale) override;
    void SetActive(bool bshow) override;
    Engine::Vector3 GetPosition() const override;
    Engine::Vector3 GetForward() const override;
    Engine::Vector3 GetEulerAngles() const override;
    void SetAnimationSpeed(float speed) override;
    void SetCampColor(const std::string& color) override;
    /// Resets every hook, then plays the particle effect again from its start.
    void Replay();

    // New operations, in slot order.
    virtual Engine::Vector3 GetRight() const;
    virtual void SetForwardImp();
    virtual void SetScaleImp();
    virtual Engine::Vector3 GetScale() const;
    virtual void SetActiveImp();
    virtual void SetOpacity(float alpha);
    virtual float GetOpacity() const;
    virtual void SetParent(UResource* obj, const std::string& path, bool worldPositionStays);
    virtual void SetParent(Engine::GameObject* parent, const std::string& path, bool worldPositionStays);

private:
    void ApplyParent(Engine::GameObject* parent, const std::string& path, bool worldPositionStays);

    Engine::WeakRef<Engine::GameObject> m_GameObject;
    Engine::WeakRef<Engine::Transform> m_TransformCache;
    Engine::Vector3 m_Position;
    Engine::Vector3 m_Forward = Engine::Vector3::forward();
    Engine::Vector3 m_Scale = Engine::Vector3::one();
    Engine::WeakRef<Engine::ParticleSystem> m_Particle;
    std::vector<Engine::WeakRef<ResetGameObject>> m_ResetGameObjects;
};

}  // namespace GameDll

TM_HOTFIX_TYPE_NAME(GameDll::USimpleEff, "GameDll.USimpleEff");
