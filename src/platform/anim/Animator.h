#pragma once
/// Animation stand-ins: a state machine and a legacy clip player. Neither samples anything; each keeps the
/// state it was last sent to and the fade it was given, so presentation code can be checked headless.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace Engine {

/// The state-machine player. Its states (all on layer 0) are authored; an Animator without authored states
/// accepts any name.
class Animator final : public Component {
public:
    /// Moves layer 0 to the state over a fade in seconds.
    void CrossFade(const std::string& stateName, float transitionDuration);
    /// Starts the state on a layer at once, at a normalised time into it.
    void Play(const std::string& stateName, int layer, float normalizedTime);
    /// Whether layer 0 has a state of that name.
    bool HasState(const std::string& stateName) const;
    /// Fires a trigger (kept in the journal of triggers).
    void SetTrigger(const std::string& name);
    /// The state last faded to or started on a layer; "" before any.
    const std::string& GetCurrentState(int layer) const;
    const std::string& currentState() const { return GetCurrentState(0); }
    float lastTransitionDuration() const { return m_Transition; }
    float lastNormalizedTime() const { return m_NormalizedTime; }
    /// The triggers fired, oldest first (capped).
    const std::vector<std::string>& triggers() const { return m_Triggers; }
    /// Playback speed of the whole state machine.
    float speed = 1.0f;

    /// Authored states: "states": ["idle", "run"].
    std::vector<std::string> states;
    void Deserialize(const nlohmann::json& fields) override;

private:
    std::vector<std::string> m_LayerStates;
    float m_Transition = 0.0f;
    float m_NormalizedTime = 0.0f;
    std::vector<std::string> m_Triggers;
};

/// How the legacy clip player plays a clip: as the clip says, once, or over and over.
enum class WrapMode : int32_t { Default = 0, Once = 1, Loop = 2 };

/// One named state of the legacy clip player.
struct AnimationState {
    std::string name;
    float speed = 1.0f;
    /// Seconds of frame time a play lasts; 0 when the length is not authored (such a play never ends).
    float length = 0.0f;
};

/// The legacy clip player. Its states (with their speeds) are authored; a cross-fade accepts any name.
class Animation final : public Component {
public:
    /// Fades to the named clip over a fade in seconds; the queued clips are dropped.
    void CrossFade(const std::string& animation, float fadeLength);
    /// Plays the named clip at once (a cross-fade of 0).
    void Play(const std::string& animation) { CrossFade(animation, 0.0f); }
    /// Plays the clip once the current one has ended, or at once when nothing plays.
    void PlayQueued(const std::string& animation);
    /// A clip plays: one that loops, or that has not reached its length yet, or has no length.
    bool isPlaying() const { return m_Playing; }
    const std::vector<std::string>& queued() const { return m_Queue; }
    const std::string& currentState() const { return m_State; }
    float lastFadeLength() const { return m_Fade; }
    /// The state of that name; none when there is no such state.
    AnimationState* GetState(const std::string& name);

    /// How the clips played from now on wrap.
    WrapMode wrapMode = WrapMode::Default;

    /// Authored states: "states": ["idle", {"name": "run", "length": 0.8}].
    std::vector<AnimationState> states;
    void Deserialize(const nlohmann::json& fields) override;
    /// Ends a play that does not wrap at its length, then starts the next queued clip.
    void Update() override;

private:
    std::string m_State;
    float m_Fade = 0.0f;
    bool m_Playing = false;
    float m_Elapsed = 0.0f;
    std::vector<std::string> m_Queue;
};

}  // namespace Engine
