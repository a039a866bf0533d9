#pragma once
/// A mixer stand-in: an asset whose exposed float parameters (group levels in decibels) are authored as
/// JSON ({"exposed": {"name": decibels, ...}}) and set and read by name; every set is recorded.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/assets/Asset.h"

namespace Engine {

class AudioMixer final : public Asset {
public:
    struct Set {
        std::string parameter;
        float value = 0.0f;
    };

    AudioMixer(std::string name, std::map<std::string, float> exposed)
        : Asset(std::move(name)), m_Exposed(std::move(exposed)) {}

    /// The mixer a JSON text describes; null (with `error` set) when it is not one.
    static std::shared_ptr<AudioMixer> Parse(std::string name, const std::string& text, std::string& error);

    /// Sets an exposed parameter; false (and nothing set) for a name the mixer does not expose.
    bool SetFloat(const std::string& parameter, float value);
    /// An exposed parameter's value, none for a name the mixer does not expose.
    std::optional<float> GetFloat(const std::string& parameter) const;

    /// Sets made on any mixer since the last ClearJournal (the latest `JournalLimit` at most).
    static const std::vector<Set>& Journal();
    static void ClearJournal();

private:
    std::map<std::string, float> m_Exposed;
};

}  // namespace Engine
