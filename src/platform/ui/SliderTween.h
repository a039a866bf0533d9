#pragma once
/// The UI tween stand-in for sliders: moves a slider's value from one value to another over a time in frame
/// time, played forward once.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace Engine {

class Slider;

/// One tween started.
struct SliderTweenPlay {
    float from = 0.0f;
    float to = 0.0f;
    float duration = 0.0f;
};

class SliderTween final : public Component {
public:
    /// The slider moved; the one on this object when not set.
    WeakRef<Slider> target;

    /// Starts from `from` toward `to` over `duration` seconds (0 or less: at once), replacing a running one.
    void PlayForward(float from, float to, float duration);
    bool IsPlaying() const { return m_Playing; }
    /// The tweens started, oldest first (capped).
    const std::vector<SliderTweenPlay>& plays() const { return m_Plays; }

    void Update() override;

private:
    Slider* Target();
    void Apply(float k);

    SliderTweenPlay m_Current;
    float m_Elapsed = 0.0f;
    bool m_Playing = false;
    std::vector<SliderTweenPlay> m_Plays;
};

}  // namespace Engine
