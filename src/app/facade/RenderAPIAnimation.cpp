/*
 * Starts a named animation on a game object through whichever playback component it finds.
 * PlayAnimation looks for an AnimationSlot first, then for Animators, then for Animation
 * components, and the first kind found takes the whole request. Just the slot route, through
 * PlayThroughMixer, makes use of endAniName; the other two cross-fade to aniName by name.
 */
#include <memory>

#include "app/facade/RenderAPI.h"
#include "app/hotfix/HotFixSlot.h"
#include "platform/anim/AnimationMixer.h"
#include "platform/anim/Animator.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "presentation/AnimationSlot.h"

namespace {

/// Plays the slot's clip of aniName (the last pair of that name unless the walk stops early) and chains the
/// end clip when there is one.
void PlayThroughMixer(Engine::GameObject* obj, const ZEL::AnimationSlot& slot, const std::string& aniName,
                      float fadeTime, const std::string& endAniName) {
    Engine::AnimationMixer* mixer = obj->GetComponent<Engine::AnimationMixer>();
    if (mixer == nullptr) {
        Engine::Debug::LogWarning("没有找到动画混合组件, name:" + obj->name());
        return;
    }
    std::shared_ptr<Engine::AnimationClip> clip;
    std::shared_ptr<Engine::AnimationClip> endClip;
    for (const ZEL::AnimationClipData& pair : slot.m_Clips) {
        // With pairs run=A, run=B, end=E, run=C and the names run and end, B replaces A, E
        // completes the search and the walk stops before C, so B plays. Without an end name
        // endClip stays empty, the full list is walked and C wins.
        if (clip && endClip)
            break;
        if (pair.m_StateName == aniName)
            clip = pair.m_Clip;
        if (!endAniName.empty() && pair.m_StateName == endAniName)
            endClip = pair.m_Clip;
    }
    if (!clip)
        return;
    Engine::AnimationMixerState* state = mixer->Play(clip, fadeTime, Engine::FadeMode::FixedSpeed);
    if (!endClip)
        return;
    // The event runs later, so the lambda keeps its own share of endClip and holds the mixer
    // weakly: a mixer that is gone by then is skipped instead of being reached through a stale
    // pointer.
    state->endEvent = [mixerRef = Engine::WeakRef<Engine::AnimationMixer>(mixer), endClip, fadeTime] {
        if (Engine::AnimationMixer* owner = mixerRef.Get())
            owner->Play(endClip, fadeTime, Engine::FadeMode::FixedSpeed);
    };
}

}  // namespace

void RenderAPI::PlayAnimation(Engine::GameObject* obj, const std::string& aniName, float fadeTime,
                              const std::string& endAniName) {
    TM_HOTFIX_SLOT(RenderAPI, PlayAnimation, nullptr, obj, aniName, fadeTime, endAniName);
    if (IsNull(obj))
        return;
    if (const auto* slot = obj->GetComponent<ZEL::AnimationSlot>()) {
        PlayThroughMixer(obj, *slot, aniName, fadeTime, endAniName);
        return;
    }
    const auto animators = obj->GetComponentsInChildren<Engine::Animator>();
    if (!animators.empty()) {
        for (Engine::Animator* animator : animators) animator->CrossFade(aniName, fadeTime);
        return;
    }
    for (Engine::Animation* animation : obj->GetComponentsInChildren<Engine::Animation>())
        animation->CrossFade(aniName, fadeTime);
}
