/*
 * Simulates an ad network with one process-wide state. Show records the placement and stores its
 * callback; nothing finishes until DeliverShowResult passes a result to that callback.
 */
#include "platform/sdk/PlacementAds.h"

#include "platform/core/BoundedJournal.h"

namespace Engine::Sdk {

namespace {

struct PlacementState {
    bool supported = true;
    bool initialized = false;
    std::set<std::string> ready;
    std::vector<std::string> shown;
    std::function<void(ShowResult)> pending;
};

PlacementState& State() {
    static PlacementState state;
    return state;
}

}  // namespace

bool PlacementAdNetwork::IsSupported() {
    return State().supported;
}
void PlacementAdNetwork::SetSupported(bool supported) {
    State().supported = supported;
}

void PlacementAdNetwork::Initialize(const std::string& /*gameId*/, bool /*testMode*/) {
    State().initialized = true;
}

bool PlacementAdNetwork::IsInitialized() {
    return State().initialized;
}

bool PlacementAdNetwork::IsReady(const std::string& placementId) {
    // A placement marked ready before Initialize reports ready only once initialisation has
    // happened.
    return State().initialized && State().ready.count(placementId) > 0;
}

void PlacementAdNetwork::SetReady(const std::string& placementId, bool ready) {
    if (ready) {
        State().ready.insert(placementId);
    } else {
        State().ready.erase(placementId);
    }
}

void PlacementAdNetwork::Show(const std::string& placementId, std::function<void(ShowResult)> onFinished) {
    AppendToJournal(State().shown, placementId);
    // There is one slot for callbacks: a second Show before the result arrives replaces the first
    // callback, which then never runs.
    State().pending = std::move(onFinished);
}

const std::vector<std::string>& PlacementAdNetwork::Shown() {
    return State().shown;
}

void PlacementAdNetwork::DeliverShowResult(ShowResult result) {
    // The slot is emptied before the call, so a callback that calls Show again keeps its new
    // callback, and a repeated delivery does nothing.
    auto pending = std::move(State().pending);
    State().pending = nullptr;
    if (pending)
        pending(result);
}

void PlacementAdNetwork::Reset() {
    State() = PlacementState{};
}

}  // namespace Engine::Sdk
