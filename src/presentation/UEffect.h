#pragma once
/// The render object of a particle effect (simulation effect objects, buff loops, the click marker): an
/// entity whose particle system can be played or stopped, with a loop flag.
#include "platform/render/ParticleSystem.h"
#include "presentation/UEntity.h"

namespace GameDll {

class UEffect : public UEntity {
public:
    /// Starts the model load; the model is not re-parented.
    bool CreateObject() override;
    /// The entity placement, then the first particle system of the model.
    bool LoadShowObjImp(Engine::GameObject* obj) override;
    void SetLoop(bool loop);
    void SetWithChildren(bool bChildren);
    /// Playing wanted: applied at once when placed, else after placement.
    void Play();
    /// Stopping wanted (emission stops, particles finish), likewise.
    void Pause();

    // New operations, in slot order. Both apply the wanted state; without a particle system nothing.
    virtual void PlayImp();
    virtual void PauseImp();

    Engine::ParticleSystem* GetParticleSystem() const { return m_ParticleSystem.Get(); }

protected:
    Engine::WeakRef<Engine::ParticleSystem> m_ParticleSystem;
    bool m_bLoop = false;
    bool m_bWithChildren = false;
    bool m_bPlayParticle = false;

private:
    void ApplyPlay();
};

}  // namespace GameDll

TM_HOTFIX_TYPE_NAME(GameDll::UEffect, "GameDll.UEffect");
