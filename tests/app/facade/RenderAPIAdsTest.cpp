/*
 * Drives the facade's ad and analytics calls against networks whose events the test delivers by
 * hand. The fixture's callback turns each report into a string, so a test can compare the full
 * list of reports and catch a duplicate. A rewarded ad exists only after the first network's
 * initialisation is delivered, and it must also be loaded before it can be shown. When no such ad
 * is ready, the request goes to the second network. The networks, the analytics log and the
 * current ad are static state, which teardown resets.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/facade/RenderAPI.h"
#include "platform/core/Debug.h"
#include "platform/sdk/Analytics.h"
#include "platform/sdk/PlacementAds.h"
#include "platform/sdk/RewardedAds.h"

using Engine::Sdk::PlacementAdNetwork;
using Engine::Sdk::RewardedAdNetwork;

namespace {

class RenderAPIAdsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A report reads tag:adId:id:result. The tag names the path taken: adsa reports carry the
        // ad unit, adsb reports the placement.
        callback = [this](const std::string& tag, const std::string& adId, int32_t id, int32_t result) {
            reports.push_back(tag + ":" + adId + ":" + std::to_string(id) + ":" + std::to_string(result));
        };
    }
    void TearDown() override {
        // The facade holds the current ad in a static, so it would otherwise still be there for
        // the next test.
        RenderAPI::rewardedAd.reset();
        PlacementAdNetwork::Reset();
        RewardedAdNetwork::Reset();
        Engine::Sdk::Analytics::Reset();
    }
    /// Initialises both networks and lets the first one load an ad.
    void InitWithLoadedAd() {
        RenderAPI::InitAds("game", true, "unit");
        // The order matters: InitAds creates no ad by itself, and the ad that DeliverLoaded is
        // called on appears only with this event.
        RewardedAdNetwork::DeliverInitializationComplete();
        ASSERT_TRUE(RenderAPI::rewardedAd);
        RenderAPI::rewardedAd->DeliverLoaded();
    }

    RenderAPI::RewardCallback callback;
    std::vector<std::string> reports;
};

using Reports = std::vector<std::string>;

TEST_F(RenderAPIAdsTest, InitialisationLoadsTheFirstAd) {
    Engine::LogCapture capture;
    RenderAPI::InitAds("game", false, "unit");
    EXPECT_TRUE(PlacementAdNetwork::IsInitialized());
    EXPECT_TRUE(capture.Contains(Engine::LogLevel::Info, "supported:True gameId:game isTest:False"));
    EXPECT_FALSE(RenderAPI::rewardedAd);
    RewardedAdNetwork::DeliverInitializationComplete();
    ASSERT_TRUE(RenderAPI::rewardedAd);
    EXPECT_EQ(RenderAPI::rewardedAd->adUnitId(), "unit");
    EXPECT_EQ(RenderAPI::rewardedAd->loadRequests(), 1);
}

TEST_F(RenderAPIAdsTest, NothingLoadedReportsMinusOnceOnce) {
    Engine::LogCapture capture;
    RenderAPI::ShowRewardedAds("place", "unit", 9, callback);
    // Neither network has an ad, so the answer comes at once with the second network's tag, the
    // placement and -1.
    EXPECT_EQ(reports, Reports{"adsb:place:9:-1"});
    EXPECT_TRUE(capture.Contains(Engine::LogLevel::Info, "ShowRewardedAds ads not ready"));
}

TEST_F(RenderAPIAdsTest, RewardThenCloseReportsTwoOnlyAndLoadsTheNextAd) {
    InitWithLoadedAd();
    // Keeps a handle on the shown ad, because closing it puts a new one in RenderAPI::rewardedAd.
    const auto shown = RenderAPI::rewardedAd;
    RenderAPI::ShowRewardedAds("place", "unit", 5, callback);
    EXPECT_EQ(shown->shows(), 1);
    shown->DeliverReward();
    shown->DeliverClosed();
    // The reward and the close together give one report, with result 2. A second entry from the
    // close would fail this comparison.
    EXPECT_EQ(reports, Reports{"adsa:unit:5:2"});
    ASSERT_TRUE(RenderAPI::rewardedAd);
    EXPECT_NE(RenderAPI::rewardedAd, shown);
    EXPECT_EQ(RenderAPI::rewardedAd->loadRequests(), 1);
}

TEST_F(RenderAPIAdsTest, CloseWithoutRewardReportsOne) {
    InitWithLoadedAd();
    const auto shown = RenderAPI::rewardedAd;
    RenderAPI::ShowRewardedAds("place", "unit", 5, callback);
    shown->DeliverClosed();
    // The close has already reported 1, so a reward that arrives afterwards must add nothing.
    shown->DeliverReward();
    EXPECT_EQ(reports, Reports{"adsa:unit:5:1"});
}

TEST_F(RenderAPIAdsTest, FailedShowReportsOne) {
    InitWithLoadedAd();
    const auto shown = RenderAPI::rewardedAd;
    RenderAPI::ShowRewardedAds("place", "unit", 2, callback);
    shown->DeliverFailedToShow("no fill");
    EXPECT_EQ(reports, Reports{"adsa:unit:2:1"});
}

TEST_F(RenderAPIAdsTest, SecondNetworkReportsItsShowResult) {
    PlacementAdNetwork::Initialize("game", true);
    PlacementAdNetwork::SetReady("place", true);
    // The first network was never initialised, so the ready placement on the second one is used.
    // Its report waits for the show result, which is why the list is still empty after this call.
    RenderAPI::ShowRewardedAds("place", "unit", 3, callback);
    EXPECT_TRUE(reports.empty());
    PlacementAdNetwork::DeliverShowResult(Engine::Sdk::ShowResult::Skipped);
    EXPECT_EQ(reports, Reports{"adsb:place:3:1"});
}

TEST_F(RenderAPIAdsTest, JumpableAdsNeedTheDefaultPlacement) {
    Engine::LogCapture capture;
    RenderAPI::ShowJumpableAds("");
    EXPECT_TRUE(capture.Contains(Engine::LogLevel::Info, "ShowJumpableAds ads not ready"));
    PlacementAdNetwork::Initialize("game", true);
    PlacementAdNetwork::SetReady(PlacementAdNetwork::DefaultPlacement, true);
    RenderAPI::ShowJumpableAds("");
    // A call without a placement name shows the default placement, while a given name is passed on
    // as it is. Only the default placement was made ready, so its readiness decides for "video"
    // too.
    RenderAPI::ShowJumpableAds("video");
    EXPECT_EQ(PlacementAdNetwork::Shown(),
              (std::vector<std::string>{PlacementAdNetwork::DefaultPlacement, "video"}));
}

TEST_F(RenderAPIAdsTest, AnalyticsEvents) {
    RenderAPI::InitTongJiSdk("key", "channel");
    EXPECT_TRUE(Engine::Sdk::Analytics::IsStarted());
    RenderAPI::trackEvent("a", std::nullopt);
    RenderAPI::trackEvent("b", std::string("label"));
    const std::map<std::string, std::string> attributes{{"k", "v"}};
    RenderAPI::trackRichEvent("c", &attributes);
    // A null attribute map is accepted and recorded as an empty one, just as a missing label
    // becomes an empty label above.
    RenderAPI::trackRichEvent("d", nullptr);
    const auto& events = Engine::Sdk::Analytics::Events();
    ASSERT_EQ(events.size(), 4u);
    EXPECT_TRUE(events[0].label.empty());
    EXPECT_EQ(events[1].label, "label");
    EXPECT_EQ(events[2].attributes, attributes);
    EXPECT_TRUE(events[3].attributes.empty());
}

}  // namespace
