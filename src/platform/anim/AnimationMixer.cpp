#include "platform/anim/AnimationMixer.h"

#include "platform/time/Time.h"

namespace Engine {

AnimationMixerState* AnimationMixer::Play(std::shared_ptr<AnimationClip> clip, float fadeDuration,
                                          FadeMode mode) {
    m_Current = std::make_unique<AnimationMixerState>();
    m_Current->clip = std::move(clip);
    m_Current->fadeDuration = fadeDuration;
    m_Current->fadeMode = mode;
    return m_Current.get();
}

void AnimationMixer::Update() {
    AnimationMixerState* state = m_Current.get();
    if (state == nullptr || state->clip == nullptr)
        return;
    state->time += Time::deltaTime() * speed;
    if (state->clip->isLooping || state->time < state->clip->length || !state->endEvent)
        return;
    // The event may start another clip, which replaces this state.
    std::function<void()> endEvent = std::move(state->endEvent);
    state->endEvent = nullptr;
    endEvent();
}

}  // namespace Engine
