#pragma once
/// The animation mixer stand-in: plays clips with timed fades and raises a state's end event once a clip
/// that does not loop has played to its length in frame time.
#include <functional>
#include <memory>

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

class AnimationMixer final : public Component {
public:
    /// Starts the clip from its start with a fade; the state it returns stays valid until the next Play.
    AnimationMixerState* Play(std::shared_ptr<AnimationClip> clip, float fadeDuration, FadeMode mode);
    /// The state now playing; none before the first Play.
    AnimationMixerState* current() const { return m_Current.get(); }
    /// Playback speed of every state.
    float speed = 1.0f;

    /// Advances the state by frame time and raises its end event when it ends.
    void Update() override;

private:
    std::unique_ptr<AnimationMixerState> m_Current;
};

}  // namespace Engine
