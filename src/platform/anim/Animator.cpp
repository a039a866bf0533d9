/*
 * Keeps the current state of two animation players and, for the clip player, works out from frame
 * time when a play has ended. The state machine only stores what it is told, one state name per
 * layer. In the clip player every start goes through CrossFade, which resets the elapsed time and
 * empties the queue. Update must run each frame for queued clips to get their turn.
 */
#include "platform/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/core/BoundedJournal.h"
#include "platform/time/Time.h"

namespace Engine {

namespace {
// GetCurrentState returns a reference, so its answer for a negative or unused layer needs a string
// that outlives the call.
const std::string kNoState;

std::vector<std::string> ReadNames(const nlohmann::json& fields) {
    std::vector<std::string> names;
    const auto found = fields.is_object() ? fields.find("states") : fields.end();
    if (found == fields.end() || !found->is_array())
        return names;
    for (const auto& name : *found)
        if (name.is_string())
            names.push_back(name.get<std::string>());
    return names;
}
}  // namespace

void Animator::CrossFade(const std::string& stateName, float transitionDuration) {
    Play(stateName, 0, 0.0f);
    // Set after Play, which resets the transition to 0.
    m_Transition = transitionDuration;
}

void Animator::Play(const std::string& stateName, int layer, float normalizedTime) {
    if (layer < 0)
        return;
    // Layers appear on first use: a first play on layer 2 makes three entries and leaves 0 and 1
    // with empty names.
    if (m_LayerStates.size() <= static_cast<size_t>(layer))
        m_LayerStates.resize(static_cast<size_t>(layer) + 1);
    m_LayerStates[static_cast<size_t>(layer)] = stateName;
    m_Transition = 0.0f;
    m_NormalizedTime = normalizedTime;
}

bool Animator::HasState(const std::string& stateName) const {
    return states.empty() || std::find(states.begin(), states.end(), stateName) != states.end();
}

void Animator::SetTrigger(const std::string& name) {
    AppendToJournal(m_Triggers, name);
}

const std::string& Animator::GetCurrentState(int layer) const {
    return layer >= 0 && static_cast<size_t>(layer) < m_LayerStates.size()
               ? m_LayerStates[static_cast<size_t>(layer)]
               : kNoState;
}

void Animator::Deserialize(const nlohmann::json& fields) {
    states = ReadNames(fields);
}

void Animation::CrossFade(const std::string& animation, float fadeLength) {
    // Assigned before the queue is cleared, since Update passes a reference to the queue's front
    // element.
    m_State = animation;
    m_Fade = fadeLength;
    m_Playing = true;
    m_Elapsed = 0.0f;
    m_Queue.clear();
}

void Animation::PlayQueued(const std::string& animation) {
    if (!m_Playing) {
        Play(animation);
        return;
    }
    m_Queue.push_back(animation);
}

void Animation::Update() {
    if (!m_Playing || wrapMode == WrapMode::Loop)
        return;
    const AnimationState* state = GetState(m_State);
    if (state == nullptr || state->length <= 0.0f)
        return;
    // Speed scales the clock, not the length: a clip of 0.8 seconds at speed 2 ends after 0.4
    // seconds of frame time.
    m_Elapsed += Time::deltaTime() * state->speed;
    if (m_Elapsed < state->length)
        return;
    if (m_Queue.empty()) {
        m_Playing = false;
        return;
    }
    // The remainder is copied first because Play clears the queue.
    std::vector<std::string> rest(m_Queue.begin() + 1, m_Queue.end());
    Play(m_Queue.front());
    m_Queue = std::move(rest);
}

AnimationState* Animation::GetState(const std::string& name) {
    for (AnimationState& state : states)
        if (state.name == name)
            return &state;
    return nullptr;
}

void Animation::Deserialize(const nlohmann::json& fields) {
    // Plain names go in ahead of the objects, whatever their order in the JSON, and their length
    // stays 0.
    for (std::string& name : ReadNames(fields)) states.push_back(AnimationState{std::move(name), 1.0f});
    // States given with their lengths.
    const auto found = fields.is_object() ? fields.find("states") : fields.end();
    if (found == fields.end() || !found->is_array())
        return;
    for (const auto& state : *found) {
        if (!state.is_object() || !state.contains("name") || !state["name"].is_string())
            continue;
        const auto length = state.find("length");
        states.push_back(
            AnimationState{state["name"].get<std::string>(), 1.0f,
                           length != state.end() && length->is_number() && std::isfinite(length->get<float>())
                               ? length->get<float>()
                               : 0.0f});
    }
}

}  // namespace Engine
