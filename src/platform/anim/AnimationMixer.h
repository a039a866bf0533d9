#pragma once
/// The animation mixer stand-in: plays clips with timed fades and raises a state's end event once a clip
/// that does not loop has played to its length in frame time. The current state's time runs on the
/// mixer's frame timer, so a mixer is not updated: its end event is raised in the frame step before the
/// Update pass.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/core/Component.h"

namespace Engine {

class AnimationMixer;

/// How a fade's length is read: as seconds whatever the clip (fixed duration) or scaled by the clip's speed
/// (fixed speed). The stand-in treats both as seconds.
enum class FadeMode { FixedSpeed, FixedDuration };

/// One clip being played by a mixer.
class AnimationMixerState {
public:
    /// Read when the state is played.
    std::shared_ptr<AnimationClip> clip;
    /// Seconds played since the start.
    float time() const;
    /// Fade given at the start.
    float fadeDuration = 0.0f;
    FadeMode fadeMode = FadeMode::FixedDuration;
    /// Raised once when a clip that does not loop reaches its length; cleared before it runs. The clip's
    /// length and looping are read when it is set.
    void SetEndEvent(std::function<void()> endEvent);

private:
    friend class AnimationMixer;
    explicit AnimationMixerState(AnimationMixer& mixer) : m_Mixer(mixer) {}

    /// The owner, which outlives its states.
    AnimationMixer& m_Mixer;
    /// Stale while the state is current: the mixer's timer holds its time then.
    float m_Time = 0.0f;
    std::function<void()> m_EndEvent;
};

/// One entry of a mixer's journal of plays.
struct MixerPlay {
    std::string clipName;
    float fadeDuration = 0.0f;
    FadeMode fadeMode = FadeMode::FixedDuration;
};

class AnimationMixer final : public Component {
public:
    /// Starts the clip from its start with a fade. Each clip has one state, kept while the mixer lives:
    /// playing a clip again restarts that state's time and clears its end event.
    AnimationMixerState* Play(std::shared_ptr<AnimationClip> clip, float fadeDuration, FadeMode mode);
    /// The state now playing; none before the first Play.
    AnimationMixerState* current() const { return m_Current; }
    /// The state of a clip played before; none for a clip never played.
    AnimationMixerState* FindState(const AnimationClip* clip) const;
    /// Playback speed of every state; a change applies from the next frame.
    float speed() const { return m_Speed; }
    void SetSpeed(float speed);
    /// The plays made, oldest first (capped).
    const std::vector<MixerPlay>& plays() const { return m_Plays; }

private:
    friend class AnimationMixerState;
    /// Runs the timer while the current state has a clip, up to the clip's length when an end event waits
    /// for it.
    void Retime();
    FrameTimer* OwnTimer() override { return &m_Timer; }
    /// Raises the current state's end event when its clip has played to its length.
    void OnTimerEnd() override;

    FrameTimer m_Timer;
    float m_Speed = 1.0f;
    std::vector<std::unique_ptr<AnimationMixerState>> m_States;
    AnimationMixerState* m_Current = nullptr;
    std::vector<MixerPlay> m_Plays;
};

}  // namespace Engine
