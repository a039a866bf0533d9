// The presentation-side battle state's local player, controlled unit and bag-full tip: kept as ids across
// battles, and a missing local player is nobody's.
#include <gtest/gtest.h>

#include "HostFixture.h"
#include "app/event/RenderEvent.h"
#include "battle/host/BattleManager.h"
#include "battle/host/BattleMode.h"
#include "levels/BattleRenderData.h"
#include "platform/time/Time.h"

namespace {

using GameDll::BattleRenderData;

class RenderDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        BattleRenderData::Reset();
        tips = GameDll::GRenderEvent->OnShowTipLanId.AddFunction(
            [this](const std::string& id) { shown.push_back(id); });
    }
    void TearDown() override {
        GameDll::GRenderEvent->OnShowTipLanId.Remove(tips);
        BattleRenderData::Reset();
    }
    /// A battle whose players are 1001 and 1002; the local player's hero is entity 1.
    void StartBattle(uint32_t seed) {
        BattleDll::BattleData data;
        data.m_FC_BattleData = HostTest::MakeStartData(40, seed);
        battle = std::make_unique<HostTest::FixtureBattle>(data, BattleDll::ServerMode::Local_InputEvent);
        BattleDll::BattleManager::GetBattle()->GetPlayer(1001)->m_HeroId = 1;
    }

    HostTest::HostEnvironment env;
    std::unique_ptr<HostTest::FixtureBattle> battle;
    GameDll::RenderEvent::Callback<void(const std::string&)>::Handler tips;
    std::vector<std::string> shown;
};

TEST_F(RenderDataTest, WithoutALocalPlayerNoUnitIsTheLocalOneAndNoTipShows) {
    StartBattle(3);
    EXPECT_FALSE(BattleRenderData::IsUIUnit(1));
    EXPECT_FALSE(BattleRenderData::IsUIUnit(0));
    env.AdvanceFrame(10000);
    BattleRenderData::BagFullTips(1001);
    EXPECT_TRUE(shown.empty());
}

TEST_F(RenderDataTest, TheLocalPlayerAndTheUnitSurviveAsIdsAcrossBattles) {
    StartBattle(3);
    BattleRenderData::SetCurPlayer(BattleDll::BattleManager::GetBattle()->GetPlayer(1001));
    BattleRenderData::SetUIUnit(1, battle->heroes[0]);
    EXPECT_TRUE(BattleRenderData::IsUIUnit(1));
    EXPECT_EQ(BattleRenderData::GetUIUnit(), battle->heroes[0]);
    battle.reset();
    env.level->curPlayer.reset();  // the host's recording level kept the record too
    // The battle is gone: nothing is reached through it, the ids stay.
    EXPECT_EQ(BattleRenderData::GetCurPlayer(), nullptr);
    EXPECT_EQ(BattleRenderData::GetUIUnit(), nullptr);
    EXPECT_FALSE(BattleRenderData::IsUIUnit(1));
    EXPECT_EQ(BattleRenderData::GetUIUnitId(), 1);
    StartBattle(4);
    ASSERT_NE(BattleRenderData::GetCurPlayer(), nullptr);
    EXPECT_EQ(BattleRenderData::GetCurPlayer(), BattleDll::BattleManager::GetBattle()->GetPlayer(1001));
    EXPECT_EQ(BattleRenderData::GetUIUnit(), battle->heroes[0]);
    EXPECT_TRUE(BattleRenderData::IsUIUnit(1));
}

TEST_F(RenderDataTest, TheBagFullTipShowsAtMostOncePerFiveSeconds) {
    StartBattle(3);
    BattleRenderData::SetCurPlayerId(1001);
    env.AdvanceFrame(6000);
    BattleRenderData::BagFullTips(1002);  // another player's hero: no tip, the throttle stays
    BattleRenderData::BagFullTips(1001);
    env.AdvanceFrame(5000);
    BattleRenderData::BagFullTips(1001);  // 5.0 s later
    env.AdvanceFrame(100);
    BattleRenderData::BagFullTips(1001);  // 5.1 s later
    EXPECT_EQ(shown, (std::vector<std::string>{"bag_full_tips", "bag_full_tips"}));
}

}  // namespace
