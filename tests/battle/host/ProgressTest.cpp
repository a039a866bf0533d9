/*
 * Steps matches through BattleManager and checks how a match moves from state 0 (waiting) to 1
 * (preparation), 2 (free play) and 3 (over), and what it reports on the way. Start begins a
 * battle, Ticks advances it by exact logic steps of 40 ms, and the event handlers installed in
 * SetUp collect results and preparation times for the assertions. Campaign battles, which have no
 * progress object, the BattleAPI facade and the death statistics are checked as well. A battle has
 * to be initialised before State is read, because State goes through the running battle and its
 * progress object without a null check.
 */
#include <gtest/gtest.h>

#include <vector>

#include "HostFixture.h"
#include "battle/host/BattleAPI.h"
#include "battle/host/BattleMode.h"
#include "battle/host/BattleModes.h"
#include "battle/host/BattleStatistical.h"
#include "battle/units/BattleUiLink.h"
#include "battle/units/Heroes.h"
#include "battle/units/PassResBuilding.h"

using namespace BattleDll;

namespace {

class ProgressTest : public ::testing::Test {
protected:
    // Both handlers capture this, so they must be gone before the fixture is; TearDown sees to
    // that by putting the events' no-op back.
    void SetUp() override {
        BattleUiLink::Events().OnBattleResult.AddFunction(
            [this](const BattleResultData& result) { results.push_back(result); });
        BattleUiLink::Events().OnBattlePrepareTimeChanged.AddFunction(
            [this](int32_t ms) { prepareTimes.push_back(ms); });
    }
    void TearDown() override {
        BattleUiLink::Events().OnBattleResult.Set(BattleUiLink::Events().OnBattleResult.Noop());
        BattleUiLink::Events().OnBattlePrepareTimeChanged.Set(
            BattleUiLink::Events().OnBattlePrepareTimeChanged.Noop());
    }
    // Dereferences the progress object, so it suits battles built from m_FC_BattleData; a campaign
    // battle returns null there.
    IBattleProgress& Start(int32_t battleType = 1, ServerMode mode = ServerMode::Net) {
        BattleData data;
        data.m_FC_BattleData = HostTest::MakeStartData(42, 7, battleType);
        BattleManager::Init(data, static_cast<int32_t>(mode), false, battleType);
        return *BattleManager::GetBattle()->GetBattleProgress();
    }
    // Calls LogicUpdate directly instead of going through frame time, so n calls are exactly n
    // steps, or n * 40 ms of battle time.
    static void Ticks(int32_t count) {
        for (int32_t i = 0; i < count; ++i) BattleManager::LogicUpdate();
    }
    static int32_t State() { return BattleManager::GetBattle()->GetBattleProgress()->GetState(); }

    HostTest::HostEnvironment env;
    std::vector<BattleResultData> results;
    std::vector<int32_t> prepareTimes;
};

TEST_F(ProgressTest, WaitThenPreparationThenPlay) {
    Start();
    // Waiting lasts 25 ticks, 25 * 40 = 1000 ms: after 24 the state is still 0, and the 25th
    // changes it.
    Ticks(24);
    EXPECT_EQ(State(), 0);
    Ticks(1);
    EXPECT_EQ(State(), 1);
    const auto& players = BattleManager::GetBattle()->GetPlayers();
    EXPECT_FALSE(players[0]->m_Prepare);
    EXPECT_TRUE(players[1]->m_Prepare);  // the AI player
    Ticks(125);
    EXPECT_EQ(State(), 1);
    EXPECT_FALSE(env.level->inputEnabled);
    // One report per preparation tick, carrying the time elapsed rather than the time left: 40,
    // 80, up to 125 * 40 = 5000. The tick that entered preparation reported nothing.
    ASSERT_EQ(prepareTimes.size(), 125u);
    EXPECT_EQ(prepareTimes.front(), 40);
    EXPECT_EQ(prepareTimes.back(), 5000);
    // Reaching 5000 ms does not switch the state by itself; the tick after it does, which makes
    // preparation 126 ticks long. Input and the battle window arrive with that switch, and the
    // stage clock restarts at 0.
    Ticks(1);
    EXPECT_EQ(State(), 2);
    EXPECT_TRUE(env.level->inputEnabled);
    EXPECT_EQ(env.level->windows, (std::vector<std::string>{"chess_battle_wnd"}));
    EXPECT_EQ(BattleAPI::GetStageTime(), 0);
}

TEST_F(ProgressTest, TimeOutEndsTheMatchForThePushSideOnce) {
    IBattleProgress& progress = Start();
    Ticks(25 + 126);
    // Free play runs 15000 ticks, 15000 * 40 = 600000 ms. Stopping one tick short pins the limit
    // exactly.
    Ticks(15000 - 1);
    EXPECT_TRUE(results.empty());
    Ticks(1);
    EXPECT_EQ(progress.GetState(), 3);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].m_FightId, 42);
    EXPECT_FALSE(results[0].m_IsLocal);
    EXPECT_EQ(results[0].m_Stage, 3);
    EXPECT_FALSE(results[0].m_GiveUp);
    EXPECT_EQ(results[0].m_WinGroup, 0);
    // Once a result has gone out, further finish calls add none, whatever their reason or group.
    progress.OnFinishGame(static_cast<int32_t>(FinishReason::Giveup), 1);
    progress.OnFinishGame(static_cast<int32_t>(FinishReason::MainWell), 0);
    EXPECT_EQ(results.size(), 1u);
}

TEST_F(ProgressTest, SurrenderDuringPreparationNeverOpensTheWindow) {
    IBattleProgress& progress = Start(2, ServerMode::Local_InputEvent);
    // 25 ticks of waiting plus 5 of preparation, so the surrender lands before free play.
    Ticks(30);
    progress.OnFinishGame(static_cast<int32_t>(FinishReason::Giveup), 1);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_TRUE(results[0].m_GiveUp);
    EXPECT_EQ(results[0].m_WinGroup, 1);
    EXPECT_TRUE(results[0].m_IsLocal);
    // 121 more ticks would have opened free play; running 200 shows that state 3 is final and the
    // window stays shut.
    Ticks(200);
    EXPECT_EQ(progress.GetState(), 3);
    EXPECT_TRUE(env.level->windows.empty());
    EXPECT_FALSE(env.level->inputEnabled);
    // The clock counts all 30 + 200 ticks, including those after the end.
    EXPECT_EQ(BattleManager::GetBattleTime(), 230 * 40);
}

TEST_F(ProgressTest, UnknownReasonEndsTheMatchWithoutAResult) {
    IBattleProgress& progress = Start();
    // Reason 7 ends the match but does not use up its single result: the MainWell call below still
    // delivers one although the state is already 3. Passing group 0 with MainWell makes group 1
    // the winner.
    progress.OnFinishGame(7, 0);
    EXPECT_EQ(progress.GetState(), 3);
    EXPECT_TRUE(results.empty());
    progress.OnFinishGame(static_cast<int32_t>(FinishReason::MainWell), 0);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].m_WinGroup, 1);
}

TEST_F(ProgressTest, GameOverStopsTheWorldButNotTheClock) {
    HostTest::FixtureBattle fixture(
        [] {
            BattleData data;
            data.m_FC_BattleData = HostTest::MakeStartData(42, 7);
            return data;
        }(),
        ServerMode::Net);
    InputEvent_Move move;
    move.m_EntityId = 1;
    move.m_x = 12;
    move.m_z = 12;
    // The command is handed straight to the input processor, with no server or frame in between,
    // so the hero is already walking during the next five ticks.
    BattleManager::GetInputEventProcess()->Process(move);
    Ticks(5);
    const VInt3 walked = fixture.heroes[0]->GetPosition();
    EXPECT_NE(walked, VInt3(500, 0, 500));
    BattleManager::GetBattle()->GetBattleProgress()->OnFinishGame(
        static_cast<int32_t>(FinishReason::MainWell), 0);
    Ticks(5);
    EXPECT_EQ(fixture.heroes[0]->GetPosition(), walked);
    // 5 ticks before the end and 5 after it give 10 * 40 = 400 ms, while the hero stood still for
    // the second five.
    EXPECT_EQ(BattleManager::GetBattleTime(), 400);
}

TEST_F(ProgressTest, CampaignBattlesHaveNoProgress) {
    BattleData data;
    // Filling m_PassBattleData instead of m_FC_BattleData is what selects a campaign battle here.
    data.m_PassBattleData = std::make_shared<PassBattleData>();
    BattleManager::Init(data, 1, false, 0);
    EXPECT_EQ(BattleManager::GetBattle()->GetBattleProgress(), nullptr);
    EXPECT_EQ(BattleManager::GetBattle()->GetBattleStat(), nullptr);
    // The largest int32 stands for "no stage"; the facade returns it both without a progress
    // object and, after Destroy, without a battle.
    EXPECT_EQ(BattleAPI::GetStageTime(), 2147483647);
    EXPECT_FALSE(BattleManager::HasSkillPoint());
    static_cast<PassBattle*>(BattleManager::GetBattle())->SetPause(true);
    // The pause does not hold back the clock: 3 * 40 = 120 ms still pass.
    Ticks(3);
    EXPECT_EQ(BattleManager::GetBattleTime(), 120);
    BattleManager::Destroy();
    EXPECT_EQ(BattleAPI::GetStageTime(), 2147483647);
}

TEST_F(ProgressTest, EveryCampaignBattleStartsWithWorkersOn) {
    GameDll::PassResBuilding::m_EnableWorker = false;  // switched off by the module in the last battle
    BattleData data;
    data.m_PassBattleData = std::make_shared<PassBattleData>();
    BattleManager::Init(data, 1, false, 0);
    // The flag is static and outlives a battle, so Init has to turn it on again.
    EXPECT_TRUE(GameDll::PassResBuilding::m_EnableWorker);
    BattleManager::Destroy();
}

TEST_F(ProgressTest, BattlesStartAfreshAndPlayersKeepTheirOrder) {
    Start();
    // Moves the clock and the tick index off 0, so that the zero checks after the second Start
    // prove a reset.
    Ticks(10);
    BattleMode& first = *BattleManager::GetBattle();
    EXPECT_EQ(first.GetPlayer(1002)->m_Name, "bot");
    EXPECT_EQ(first.GetPlayer(5), nullptr);
    ASSERT_NE(env.level->curPlayer, nullptr);
    EXPECT_EQ(env.level->curPlayer->m_ID, 1001);
    BattleManager::Destroy();
    EXPECT_FALSE(BattleManager::IsBattleValid());
    Start();
    EXPECT_EQ(BattleManager::GetBattleTime(), 0);
    EXPECT_EQ(BattleManager::GetLogicUpdateIndex(), 0);
}

TEST_F(ProgressTest, TheFacadeReachesTheRunningBattle) {
    EXPECT_EQ(BattleAPI::GetBattle(), nullptr);
    EXPECT_EQ(BattleAPI::GetEntity(1), nullptr);
    BattleData data;
    data.m_FC_BattleData = HostTest::MakeStartData(42, 7);
    HostTest::FixtureBattle fixture(data, ServerMode::Net);
    EXPECT_EQ(BattleAPI::GetEntity(1), fixture.heroes[0]);
    EXPECT_EQ(BattleAPI::GetEntity(99), nullptr);
    EXPECT_EQ(BattleAPI::GetSkillManager(99), nullptr);
    Ticks(2);
    EXPECT_EQ(BattleAPI::GetTime(), 80);
    // Both clocks agree because the match is still in its first state; they part at the first
    // state change.
    EXPECT_EQ(BattleAPI::GetStageTime(), 80);
}

TEST(StatisticsTest, EveryReportCounts) {
    int32_t wellNotices = 0;
    auto handler = BattleUiLink::Events().OnWellDead.AddFunction([&] { ++wellNotices; });
    BRKBattleStatistical stat;
    PushHero push;
    GuardHero guard;
    stat.OnHeroDead(&push);
    stat.OnHeroDead(&push);
    stat.OnHeroDead(&guard);
    // A null hero is counted on the guard side, which is why that count reaches 2 with a single
    // GuardHero reported.
    stat.OnHeroDead(nullptr);
    stat.OnWellDead(5);
    EXPECT_EQ(stat.GetPushHeroDeadCount(), 2);
    EXPECT_EQ(stat.GetGuardHeroDeadCount(), 2);
    EXPECT_EQ(stat.GetDeadWellCount(), 1);
    EXPECT_EQ(wellNotices, 1);
    // The handler refers to a local counter and must be removed before the test returns.
    BattleUiLink::Events().OnWellDead.Remove(handler);
}

}  // namespace
