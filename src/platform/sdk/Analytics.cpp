/*
 * Records analytics calls in one process-wide state instead of sending them. Start stores the key
 * and channel, and the TrackEvent overloads append to a bounded journal whether or not Start was
 * called.
 */
#include "platform/sdk/Analytics.h"

#include "platform/core/BoundedJournal.h"

namespace Engine::Sdk {

namespace {

struct AnalyticsState {
    bool started = false;
    std::string appKey;
    std::string channel;
    std::vector<Analytics::Event> events;
};

AnalyticsState& State() {
    // Created on first use and shared by all the static methods, without locking.
    static AnalyticsState state;
    return state;
}

}  // namespace

void Analytics::Start(const std::string& appKey, const std::string& channel) {
    State().started = true;
    State().appKey = appKey;
    State().channel = channel;
}

bool Analytics::IsStarted() {
    return State().started;
}
const std::string& Analytics::AppKey() {
    return State().appKey;
}
const std::string& Analytics::Channel() {
    return State().channel;
}

void Analytics::TrackEvent(const std::string& name) {
    AppendToJournal(State().events, Event{name, {}, {}});
}

void Analytics::TrackEvent(const std::string& name, const std::string& label) {
    AppendToJournal(State().events, Event{name, label, {}});
}

void Analytics::TrackEvent(const std::string& name, const std::map<std::string, std::string>& attributes) {
    AppendToJournal(State().events, Event{name, {}, attributes});
}

// Refers to the live journal, so later tracking or a Reset changes what the caller sees.
const std::vector<Analytics::Event>& Analytics::Events() {
    return State().events;
}

void Analytics::Reset() {
    // Clears the start flag, key and channel along with the events.
    State() = AnalyticsState{};
}

}  // namespace Engine::Sdk
