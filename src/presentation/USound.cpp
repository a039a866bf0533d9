/*
 * Drives the audio source of a loaded sound object from the active flag and chooses the object's
 * parent. Play and Pause are only SetActive with true or false, so all playing and pausing goes
 * through ApplyActive, which also runs at placement to catch up with a flag set earlier.
 */
#include "presentation/USound.h"

#include "app/event/MainShared.h"
#include "app/hotfix/HotFixSlot.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace GameDll {

bool USound::CreateObject() {
    TM_HOTFIX_SLOT(GameDll::USound, CreateObject, this);
    LoadShowObjFromFileAsync(nullptr);
    return true;
}

bool USound::LoadShowObjImp(Engine::GameObject* obj) {
    TM_HOTFIX_SLOT(GameDll::USound, LoadShowObjImp, this, obj);
    if (!UResource::LoadShowObjImp(obj))
        return false;
    // Must come before ApplyActive, which does nothing without a source.
    m_Sound = obj->GetComponentInChildren<Engine::AudioSource>(true);
    ApplyActive();
    return true;
}

void USound::SetActive(bool show) {
    TM_HOTFIX_SLOT(GameDll::USound, SetActive, this, show);
    m_Active = show;
    if (IsObjectLoaded())
        ApplyActive();
    else
        AddLoadedCall([this] { ApplyActive(); });
}

void USound::ApplyActive() {
    Engine::AudioSource* sound = m_Sound.Get();
    if (sound == nullptr)
        return;
    // The clip time tells a paused sound from an unstarted one: at 2.5 seconds UnPause is used, at
    // 0 Play starts the clip unless it is already playing.
    if (!m_Active) {
        sound->Pause();
    } else if (sound->time() > 0.0f) {
        sound->UnPause();  // back from a pause: on from where it was
    } else if (!sound->isPlaying()) {
        sound->Play();
    }
}

void USound::Play() {
    SetActive(true);
}

void USound::Pause() {
    SetActive(false);
}

void USound::SetPersist(bool persist) {
    TM_HOTFIX_SLOT(GameDll::USound, SetPersist, this, persist);
    m_IsPersist = persist;
    WhenPlaced([this] { ApplyPersist(); });
}

void USound::ApplyPersist() {
    Engine::GameObject* model = m_EngineObject.Get();
    if (model == nullptr)
        return;
    // A missing main object also ends in a null parent, that is, the top level.
    Engine::GameObject* main = m_IsPersist ? MainShared::GameMainObject() : nullptr;
    model->transform()->SetParent(main != nullptr ? main->transform() : nullptr, false);
}

void USound::SetAnimationSpeed(float /*speed*/) {}

void USound::SetCampColor(const std::string& /*color*/) {}

}  // namespace GameDll
