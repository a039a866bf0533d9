#include "platform/anim/AnimationMixer.h"

#include "platform/core/BoundedJournal.h"
#include "platform/time/Time.h"

namespace Engine {

AnimationMixerState* AnimationMixer::Play(std::shared_ptr<AnimationClip> clip, float fadeDuration,
                                          FadeMode mode) {
    AnimationMixerState* state = FindState(clip.get());
    if (state == nullptr) {
        m_States.push_back(std::make_unique<AnimationMixerState>());
        state = m_States.back().get();
        state->clip = std::move(clip);
    }
    state->time = 0.0f;
    state->fadeDuration = fadeDuration;
    state->fadeMode = mode;
    state->endEvent = nullptr;
    m_Current = state;
    AppendToJournal(
        m_Plays, MixerPlay{state->clip != nullptr ? state->clip->name : std::string(), fadeDuration, mode});
    return state;
}

AnimationMixerState* AnimationMixer::FindState(const AnimationClip* clip) const {
    for (const auto& state : m_States)
        if (state->clip.get() == clip)
            return state.get();
    return nullptr;
}

void AnimationMixer::Update() {
    AnimationMixerState* state = m_Current;
    if (state == nullptr || state->clip == nullptr)
        return;
    state->time += Time::deltaTime() * speed;
    // Most states wait for no end: that is known without reading the clip, which lies elsewhere.
    if (!state->endEvent || state->clip->isLooping || state->time < state->clip->length)
        return;
    // The event may start another clip, which becomes the current state.
    std::function<void()> endEvent = std::move(state->endEvent);
    state->endEvent = nullptr;
    endEvent();
}

}  // namespace Engine
