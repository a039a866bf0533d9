/*
 * Plays a widget's sound, storing the resolved default id back through the caller's reference.
 */
#include "app/facade/RenderAPI.h"
#include "presentation/AudioManager.h"

void RenderAPI::PlayHookedSound(int32_t& soundId, int32_t globalSoundId) {
    if (soundId == kGlobalSoundId)
        soundId = globalSoundId;
    GameDll::AudioManager::GetInstance()->Play2D(soundId, GameDll::MuteGroup::None);
}
