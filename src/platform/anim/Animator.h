#pragma once
/// Animation stand-ins: a state machine and a legacy clip player. Neither samples anything; each keeps the
/// state it was last sent to and the fade it was given, so presentation code can be checked headless.
#include <string>

#include "platform/core/Component.h"

namespace Engine {

/// The state-machine player.
class Animator final : public Component {
public:
    /// Moves to the state over a fade in seconds.
    void CrossFade(const std::string& stateName, float transitionDuration);
    /// The state last faded to; "" before any.
    const std::string& currentState() const { return m_State; }
    float lastTransitionDuration() const { return m_Transition; }

private:
    std::string m_State;
    float m_Transition = 0.0f;
};

/// The legacy clip player.
class Animation final : public Component {
public:
    /// Fades to the named clip over a fade in seconds.
    void CrossFade(const std::string& animation, float fadeLength);
    /// Plays the named clip at once (a cross-fade of 0).
    void Play(const std::string& animation) { CrossFade(animation, 0.0f); }
    const std::string& currentState() const { return m_State; }
    float lastFadeLength() const { return m_Fade; }

private:
    std::string m_State;
    float m_Fade = 0.0f;
};

}  // namespace Engine
