#pragma once
/// The render object of a scene sound: a loaded object with an audio source that plays while the render
/// object is active and pauses (keeping its place in the clip) while it is not.
#include "app/hotfix/HotFixTypeName.h"
#include "platform/audio/AudioSource.h"
#include "presentation/UResource.h"

namespace GameDll {

class USound : public UResource {
public:
    /// Starts the model load; true.
    bool CreateObject() override;
    /// The base placement, then takes the model's audio source and plays or pauses it by the active flag.
    bool LoadShowObjImp(Engine::GameObject* obj) override;
    /// Stores the flag; a loaded sound plays (shown) or pauses (hidden) at once, else once loaded.
    void SetActive(bool show) override;
    void SetAnimationSpeed(float speed) override;
    void SetCampColor(const std::string& color) override;

    // New operations, in slot order.
    virtual void Play();
    virtual void Pause();
    /// Persisting sounds live under the main object (keeping their local placement), others at the top
    /// level; applied once the model is there, at once when it already is.
    virtual void SetPersist(bool persist);

    Engine::AudioSource* GetSound() const { return m_Sound.Get(); }
    bool IsPersist() const { return m_IsPersist; }

private:
    void ApplyActive();
    void ApplyPersist();

    Engine::WeakRef<Engine::AudioSource> m_Sound;
    bool m_IsPersist = false;
};

}  // namespace GameDll

TM_HOTFIX_TYPE_NAME(GameDll::USound, "GameDll.USound");
