#pragma once
/// Stand-in of the first ad network's SDK: initialisation and rewarded ads with their events. No traffic:
/// the SDK's answers (loaded, shown, reward, closed) are delivered by whoever drives the stand-in.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine::Sdk {

class RewardedAd {
public:
    explicit RewardedAd(std::string adUnitId) : m_AdUnitId(std::move(adUnitId)) {}
    const std::string& adUnitId() const { return m_AdUnitId; }

    std::function<void()> OnAdLoaded;
    std::function<void(const std::string& error)> OnAdFailedToLoad;
    std::function<void(const std::string& error)> OnAdFailedToShow;
    std::function<void()> OnUserEarnedReward;
    std::function<void()> OnAdClosed;

    /// Requests an ad with a default request.
    void LoadAd() { ++m_LoadRequests; }
    bool IsLoaded() const { return m_Loaded; }
    /// Shows the loaded ad.
    void Show() { ++m_Shows; }

    int loadRequests() const { return m_LoadRequests; }
    int shows() const { return m_Shows; }

    /// The SDK's answers.
    void DeliverLoaded();
    void DeliverFailedToLoad(const std::string& error);
    void DeliverFailedToShow(const std::string& error);
    void DeliverReward();
    void DeliverClosed();

private:
    std::string m_AdUnitId;
    bool m_Loaded = false;
    int m_LoadRequests = 0;
    int m_Shows = 0;
};

class RewardedAdNetwork {
public:
    /// Starts initialising; onComplete runs when the SDK reports completion.
    static void Initialize(std::function<void()> onComplete);
    /// The SDK reports that initialisation finished.
    static void DeliverInitializationComplete();
    static int initializeCalls();
    static void Reset();
};

}  // namespace Engine::Sdk
