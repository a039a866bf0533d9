#include "platform/anim/Animator.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/core/BoundedJournal.h"

namespace Engine {

namespace {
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
    m_Transition = transitionDuration;
}

void Animator::Play(const std::string& stateName, int layer, float normalizedTime) {
    if (layer < 0)
        return;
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
    m_State = animation;
    m_Fade = fadeLength;
}

AnimationState* Animation::GetState(const std::string& name) {
    for (AnimationState& state : states)
        if (state.name == name)
            return &state;
    return nullptr;
}

void Animation::Deserialize(const nlohmann::json& fields) {
    for (std::string& name : ReadNames(fields)) states.push_back(AnimationState{std::move(name), 1.0f});
}

}  // namespace Engine
