#pragma once
/// The animation mixer stand-in: plays clips with timed fades and raises a state's end event once a clip
/// that does not loop has played to its length in frame time.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/core/Component.h"

namespace Engine {

/// How a fade's length is read: as seconds whatever the clip (fixed duration) or scaled by the clip's speed
/// (fixed speed). The stand-in treats both as seconds.
enum class FadeMode { FixedSpeed, FixedDuration };

/// One clip being played by a mixer.
class AnimationMixerState {
public:
    std::shared_ptr<AnimationClip> clip;
    /// Seconds played since the start.
    float time = 0.0f;
    /// Fade given at the start.
    float fadeDuration = 0.0f;
    FadeMode fadeMode = FadeMode::FixedDuration;
    /// Raised once when a clip that does not loop reaches its length; cleared before it runs.
    std::function<void()> endEvent;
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
    /// Playback speed of every state.
    float speed = 1.0f;
    /// The plays made, oldest first (capped).
    const std::vector<MixerPlay>& plays() const { return m_Plays; }

    /// Advances the state by frame time and raises its end event when it ends.
    void Update() override;

private:
    std::vector<std::unique_ptr<AnimationMixerState>> m_States;
    AnimationMixerState* m_Current = nullptr;
    std::vector<MixerPlay> m_Plays;
};

}  // namespace Engine
