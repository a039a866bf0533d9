/*
 * Forwards facade calls for background download, timers, ads and event tracking to the managers
 * and SDK classes that do the work. The ad calls share one piece of state, rewardedAd: InitAds
 * fills it once the rewarded network has initialised, and closing a shown ad replaces it with a
 * newly loading one. ShowRewardedAds tries that ad first and falls back to the placement network.
 * Callers get their outcome as a network tag, the ad or placement id, their own id and a result
 * number.
 */
#include "app/facade/RenderAPI.h"
#include "app/hotfix/HotFixSlot.h"
#include "app/timer/CounterManager.h"
#include "framework/patch/BackUpdateManager.h"
#include "platform/core/Debug.h"
#include "platform/core/FindObjects.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/sdk/Analytics.h"
#include "platform/sdk/PlacementAds.h"
#include "platform/sdk/RewardedAds.h"

using Engine::Sdk::PlacementAdNetwork;
using Engine::Sdk::RewardedAd;
using Engine::Sdk::RewardedAdNetwork;

namespace {

// Sent with the placement tag when neither network could show an ad; a placement show that did run
// sends its ShowResult cast to an integer instead.
constexpr int32_t kPlacementNotReady = -1;
constexpr int32_t kRewardedNotEarned = 1;
constexpr int32_t kRewardedEarned = 2;

const char* BoolText(bool value) {
    return value ? "True" : "False";
}

}  // namespace

void RenderAPI::StartBackDownload() {
    TM_HOTFIX_SLOT(RenderAPI, StartBackDownload, nullptr);
    // The flag is saved before the search, so it is stored even when no BackUpdateManager is
    // found.
    Engine::PlayerPrefs::SetInt("start_back_download", 1);
    Engine::PlayerPrefs::Save();
    if (auto* downloader = Engine::FindObjectOfType<ZEL::BackUpdateManager>()) {
        downloader->StartDownload();
    }
}

int64_t RenderAPI::AddCounter(int32_t intervalMMSec, int32_t count, std::function<void()> perCall) {
    return GameDll::CounterManager::GetInstance().AddCounter(intervalMMSec, count, std::move(perCall));
}

void RenderAPI::RemoveCounter(int64_t id) {
    TM_HOTFIX_SLOT(RenderAPI, RemoveCounter, nullptr, id);
    GameDll::CounterManager::GetInstance().RemoveCounter(id);
}

void RenderAPI::SetURP(const std::string& /*urpName*/, const std::function<void()>& /*call*/) {}

void RenderAPI::SetCameraURPType(Engine::Camera* /*cam*/, int32_t /*type_0_base_1_overlay*/) {}

void RenderAPI::AddCameraStack(Engine::Camera* /*baseCamera*/, Engine::Camera* /*addCamera*/) {}

std::shared_ptr<RewardedAd> RenderAPI::LoadRewardedAd(const std::string& adUnitId) {
    auto ad = std::make_shared<RewardedAd>(adUnitId);
    // Handlers are set before LoadAd so that no outcome can arrive while they are still empty.
    // They copy adUnitId because they may run after this call has returned.
    ad->OnAdLoaded = [adUnitId] { Engine::Debug::Log("rewarded ad loaded: " + adUnitId); };
    ad->OnAdFailedToLoad = [adUnitId](const std::string& error) {
        Engine::Debug::Log("rewarded ad failed to load: " + adUnitId + " " + error);
    };
    ad->LoadAd();
    return ad;
}

void RenderAPI::InitAds(const std::string& gameId, bool isTest, const std::string& rewardedAdUnitId) {
    TM_HOTFIX_SLOT(RenderAPI, InitAds, nullptr, gameId, isTest, rewardedAdUnitId);
    const bool supported = PlacementAdNetwork::IsSupported();
    if (supported)
        PlacementAdNetwork::Initialize(gameId, isTest);
    Engine::Debug::Log(std::string("InitAds supported:") + BoolText(supported) + " gameId:" + gameId +
                       " isTest:" + BoolText(isTest));
    // This runs whether or not the placement network is supported. rewardedAd gets its first ad
    // inside the callback, so ShowRewardedAdOfFirstNetwork returns false until then.
    RewardedAdNetwork::Initialize([rewardedAdUnitId] {
        Engine::Debug::Log("rewarded ad network initialised");
        rewardedAd = LoadRewardedAd(rewardedAdUnitId);
    });
}

void RenderAPI::ShowJumpableAds(const std::string& adId) {
    TM_HOTFIX_SLOT(RenderAPI, ShowJumpableAds, nullptr, adId);
    if (!PlacementAdNetwork::IsReady(PlacementAdNetwork::DefaultPlacement)) {
        Engine::Debug::Log("ShowJumpableAds ads not ready");
        return;
    }
    // An empty adId selects the default placement. The null callback means the caller never learns
    // the outcome.
    PlacementAdNetwork::Show(adId.empty() ? PlacementAdNetwork::DefaultPlacement : adId, nullptr);
}

// False means that nothing was shown and callback was not called, so the caller is free to try
// another network.
bool RenderAPI::ShowRewardedAdOfFirstNetwork(const std::string& adUnitId, int32_t id,
                                             RewardCallback callback) {
    if (!rewardedAd || !rewardedAd->IsLoaded())
        return false;
    // The three handlers share one callback and drop it after the first report: one report per show.
    auto held = std::make_shared<RewardCallback>(std::move(callback));
    auto report = [held, adUnitId, id](int32_t result) {
        if (!*held)
            return;
        // The callback is moved out and the shared slot cleared before the call, so a second event
        // raised from inside the callback finds the slot empty and reports nothing. The explicit
        // null matters because a moved-from std::function has an unspecified state.
        const RewardCallback call = std::move(*held);
        *held = nullptr;
        call(kRewardedNetworkTag, adUnitId, id, result);
    };
    rewardedAd->OnAdFailedToShow = [report, adUnitId](const std::string& error) {
        Engine::Debug::Log("rewarded ad failed to show: " + adUnitId + " " + error);
        report(kRewardedNotEarned);
    };
    rewardedAd->OnUserEarnedReward = [report, adUnitId] {
        Engine::Debug::Log("rewarded ad reward earned: " + adUnitId);
        report(kRewardedEarned);
    };
    rewardedAd->OnAdClosed = [report, adUnitId] {
        Engine::Debug::Log("rewarded ad closed: " + adUnitId);
        // After a reward this report is dropped: earning sends 2 and the close that follows sends
        // nothing. A close without a reward sends 1.
        report(kRewardedNotEarned);
        // A used ad is replaced at once, so that a later show can find one loaded.
        rewardedAd = LoadRewardedAd(adUnitId);
    };
    rewardedAd->Show();
    return true;
}

void RenderAPI::ShowRewardedAds(const std::string& placementId, const std::string& rewardedAdUnitId,
                                int32_t id, RewardCallback callback) {
    // The callback is passed as a copy because the placement branch below still needs it when this
    // returns false.
    if (ShowRewardedAdOfFirstNetwork(rewardedAdUnitId, id, callback))
        return;
    if (PlacementAdNetwork::IsReady(placementId)) {
        PlacementAdNetwork::Show(placementId, [callback, placementId, id](Engine::Sdk::ShowResult result) {
            if (callback)
                callback(kPlacementNetworkTag, placementId, id, static_cast<int32_t>(result));
        });
        return;
    }
    Engine::Debug::Log("ShowRewardedAds ads not ready");
    if (callback)
        callback(kPlacementNetworkTag, placementId, id, kPlacementNotReady);
}

void RenderAPI::InitTongJiSdk(const std::string& key, const std::string& channel) {
    TM_HOTFIX_SLOT(RenderAPI, InitTongJiSdk, nullptr, key, channel);
    Engine::Sdk::Analytics::Start(key, channel);
}

// Null datas sends the bare event name; an empty map still takes the overload with data.
void RenderAPI::trackRichEvent(const std::string& evtName, const std::map<std::string, std::string>* datas) {
    if (datas == nullptr) {
        Engine::Sdk::Analytics::TrackEvent(evtName);
        return;
    }
    Engine::Sdk::Analytics::TrackEvent(evtName, *datas);
}

void RenderAPI::trackEvent(const std::string& evtName, const std::optional<std::string>& data) {
    TM_HOTFIX_SLOT(RenderAPI, trackEvent, nullptr, evtName, data);
    // Absent data and empty text differ here: empty text is still sent as the event's data.
    if (!data) {
        Engine::Sdk::Analytics::TrackEvent(evtName);
        return;
    }
    Engine::Sdk::Analytics::TrackEvent(evtName, *data);
}
