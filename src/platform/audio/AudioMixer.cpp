/*
 * Builds mixers from JSON text and reads and writes their exposed parameters by name. Parsing
 * fixes which names exist, later sets can only change those, and each accepted set goes into one
 * journal shared by all mixers.
 */
#include "platform/audio/AudioMixer.h"

#include <nlohmann/json.hpp>

#include "platform/core/BoundedJournal.h"

namespace Engine {

namespace {
std::vector<AudioMixer::Set>& Sets() {
    static std::vector<AudioMixer::Set> journal;
    return journal;
}
}  // namespace

std::shared_ptr<AudioMixer> AudioMixer::Parse(std::string name, const std::string& text, std::string& error) {
    // With exceptions turned off, malformed text gives a discarded value, which is not an object
    // and so takes the error path below.
    const nlohmann::json description = nlohmann::json::parse(text, nullptr, false);
    if (!description.is_object() || !description.contains("exposed") || !description["exposed"].is_object()) {
        error = "no \"exposed\" object";
        return nullptr;
    }
    // Collected locally, so one non-numeric value rejects the whole text and no half-filled mixer
    // is made.
    std::map<std::string, float> exposed;
    for (const auto& [parameter, value] : description["exposed"].items()) {
        if (!value.is_number()) {
            error = "exposed parameter \"" + parameter + "\" is not a number";
            return nullptr;
        }
        exposed[parameter] = value.get<float>();
    }
    return std::make_shared<AudioMixer>(std::move(name), std::move(exposed));
}

bool AudioMixer::SetFloat(const std::string& parameter, float value) {
    const auto found = m_Exposed.find(parameter);
    if (found == m_Exposed.end())
        return false;
    found->second = value;
    // An unknown name has already returned, so the journal holds accepted sets only.
    AppendToJournal(Sets(), Set{parameter, value});
    return true;
}

std::optional<float> AudioMixer::GetFloat(const std::string& parameter) const {
    const auto found = m_Exposed.find(parameter);
    if (found == m_Exposed.end())
        return std::nullopt;
    return found->second;
}

const std::vector<AudioMixer::Set>& AudioMixer::Journal() {
    return Sets();
}

void AudioMixer::ClearJournal() {
    Sets().clear();
}

}  // namespace Engine
