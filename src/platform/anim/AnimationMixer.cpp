/*
 * Keeps one state per clip but a single timer, which belongs to the current state. Play switches
 * states and restarts the timer, Retime tells it where to stop, and OnTimerEnd fires the end event
 * once.
 */
#include "platform/anim/AnimationMixer.h"

#include "platform/core/BoundedJournal.h"

namespace Engine {

float AnimationMixerState::time() const {
    return m_Mixer.m_Current == this ? m_Mixer.m_Timer.time() : m_Time;
}

void AnimationMixerState::SetEndEvent(std::function<void()> endEvent) {
    m_EndEvent = std::move(endEvent);
    // Another state's event does not concern the timer, and the next Play of that state clears it.
    if (m_Mixer.m_Current == this)
        m_Mixer.Retime();
}

AnimationMixerState* AnimationMixer::Play(std::shared_ptr<AnimationClip> clip, float fadeDuration,
                                          FadeMode mode) {
    AnimationMixerState* state = FindState(clip.get());
    if (state == nullptr) {
        m_States.push_back(std::unique_ptr<AnimationMixerState>(new AnimationMixerState(*this)));
        state = m_States.back().get();
        state->clip = std::move(clip);
    }
    // The outgoing state's time must be saved before the timer is reset below.
    if (m_Current != nullptr && m_Current != state)
        m_Current->m_Time = m_Timer.time();
    state->fadeDuration = fadeDuration;
    state->fadeMode = mode;
    // Play drops the earlier end event, so callers set theirs on the returned state afterwards.
    state->m_EndEvent = nullptr;
    m_Current = state;
    m_Timer.SetTime(0.0f);
    Retime();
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

void AnimationMixer::SetSpeed(float speed) {
    m_Speed = speed;
    m_Timer.SetRate(speed);
}

void AnimationMixer::Retime() {
    const AnimationClip* clip = m_Current != nullptr ? m_Current->clip.get() : nullptr;
    const bool ends = clip != nullptr && m_Current->m_EndEvent && !clip->isLooping;
    // The timer gets an end only if an event waits for it and the clip does not loop.
    m_Timer.SetEnd(ends ? clip->length : FrameTimer::kNoEnd);
    SetTiming(clip != nullptr);
}

void AnimationMixer::OnTimerEnd() {
    AnimationMixerState* state = m_Current;
    // A NaN time, which lies below no length, ends too; one without an end event does not.
    if (!state->m_EndEvent || state->clip->isLooping || m_Timer.time() < state->clip->length)
        return;
    // The event may start another clip, which becomes the current state.
    std::function<void()> endEvent = std::move(state->m_EndEvent);
    // A moved-from std::function has an unspecified value, so it is emptied explicitly. This and
    // Retime come before the call so that they cannot undo a clip or event set inside it.
    state->m_EndEvent = nullptr;
    Retime();
    endEvent();
}

}  // namespace Engine
