#pragma once
/// Stand-in of the analytics SDK: records the start and every event, sends nothing.
#include <map>
#include <string>
#include <vector>

namespace Engine::Sdk {

class Analytics {
public:
    struct Event {
        std::string name;
        /// One label, or attributes; both empty for an event by name only.
        std::string label;
        std::map<std::string, std::string> attributes;
    };

    static void Start(const std::string& appKey, const std::string& channel);
    static bool IsStarted();
    static const std::string& AppKey();
    static const std::string& Channel();
    static void TrackEvent(const std::string& name);
    static void TrackEvent(const std::string& name, const std::string& label);
    static void TrackEvent(const std::string& name, const std::map<std::string, std::string>& attributes);
    /// Events tracked since the last Reset, in order (the latest `JournalLimit` at most).
    static const std::vector<Event>& Events();
    static void Reset();
};

}  // namespace Engine::Sdk
