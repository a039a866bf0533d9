/*
 * Plays or stops the particle system found on a loaded effect model. Play and Pause record which
 * one is wanted and run ApplyPlay at once or after placement; the loop and children flags are only
 * stored until then.
 */
#include "presentation/UEffect.h"

#include "app/hotfix/HotFixSlot.h"

namespace GameDll {

bool UEffect::CreateObject() {
    TM_HOTFIX_SLOT(GameDll::UEffect, CreateObject, this);
    LoadShowObjFromFileAsync(nullptr);
    return true;
}

bool UEffect::LoadShowObjImp(Engine::GameObject* obj) {
    TM_HOTFIX_SLOT(GameDll::UEffect, LoadShowObjImp, this, obj);
    if (!UEntity::LoadShowObjImp(obj))
        return false;
    m_ParticleSystem = obj->GetComponentInChildren<Engine::ParticleSystem>(true);
    return true;
}

void UEffect::Play() {
    TM_HOTFIX_SLOT(GameDll::UEffect, Play, this);
    m_bPlayParticle = true;
    if (IsObjectLoaded())
        PlayImp();
    else
        AddLoadedCall([this] { PlayImp(); });
}

void UEffect::Pause() {
    TM_HOTFIX_SLOT(GameDll::UEffect, Pause, this);
    m_bPlayParticle = false;
    // Both waiting calls read the same flag, so Play then Pause before loading stops the particles
    // twice and never starts them.
    if (IsObjectLoaded())
        PauseImp();
    else
        AddLoadedCall([this] { PauseImp(); });
}

void UEffect::PlayImp() {
    TM_HOTFIX_SLOT(GameDll::UEffect, PlayImp, this);
    ApplyPlay();
}

void UEffect::PauseImp() {
    TM_HOTFIX_SLOT(GameDll::UEffect, PauseImp, this);
    ApplyPlay();
}

void UEffect::ApplyPlay() {
    Engine::ParticleSystem* system = m_ParticleSystem.Get();
    if (system == nullptr)
        return;
    // Set just before playing or stopping, so a SetLoop call shows only from the next Play or
    // Pause.
    system->loop = m_bLoop;
    if (m_bPlayParticle)
        system->Play(m_bWithChildren);
    else
        system->Stop(m_bWithChildren);
}

void UEffect::SetLoop(bool loop) {
    TM_HOTFIX_SLOT(GameDll::UEffect, SetLoop, this, loop);
    m_bLoop = loop;
}

void UEffect::SetWithChildren(bool bChildren) {
    TM_HOTFIX_SLOT(GameDll::UEffect, SetWithChildren, this, bChildren);
    m_bWithChildren = bChildren;
}

}  // namespace GameDll
