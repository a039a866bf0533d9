/*
 * Plays the answers of a rewarded-ad network on demand. Each Deliver method updates the loaded
 * flag where the answer affects it, then calls the matching handler if one is set; LoadAd and Show
 * merely count.
 */
#include "platform/sdk/RewardedAds.h"

namespace Engine::Sdk {

namespace {

struct NetworkState {
    std::function<void()> pendingCompletion;
    int initializeCalls = 0;
};

NetworkState& State() {
    static NetworkState state;
    return state;
}

}  // namespace

void RewardedAd::DeliverLoaded() {
    // Set before the handler runs, so IsLoaded() is already true inside it.
    m_Loaded = true;
    if (OnAdLoaded)
        OnAdLoaded();
}

void RewardedAd::DeliverFailedToLoad(const std::string& error) {
    m_Loaded = false;
    if (OnAdFailedToLoad)
        OnAdFailedToLoad(error);
}

// Leaves the loaded flag as it was.
void RewardedAd::DeliverFailedToShow(const std::string& error) {
    if (OnAdFailedToShow)
        OnAdFailedToShow(error);
}

void RewardedAd::DeliverReward() {
    if (OnUserEarnedReward)
        OnUserEarnedReward();
}

void RewardedAd::DeliverClosed() {
    m_Loaded = false;
    // The handler may replace the owner's ad; keep this one alive through the call.
    auto handler = OnAdClosed;
    if (handler)
        handler();
}

void RewardedAdNetwork::Initialize(std::function<void()> onComplete) {
    ++State().initializeCalls;
    State().pendingCompletion = std::move(onComplete);
}

void RewardedAdNetwork::DeliverInitializationComplete() {
    // Taking the callback out first lets it call Initialize again without losing the new one, and
    // makes each callback run at most once.
    auto completion = std::move(State().pendingCompletion);
    State().pendingCompletion = nullptr;
    if (completion)
        completion();
}

int RewardedAdNetwork::initializeCalls() {
    return State().initializeCalls;
}

void RewardedAdNetwork::Reset() {
    State() = NetworkState{};
}

}  // namespace Engine::Sdk
