// Camps and the main well in the bundled main match, driven by the main-match spawner.
#include <gtest/gtest.h>

#include "MainMatch.h"
#include "battle/host/BRKBattleSpawer.h"
#include "battle/host/BattleManager.h"
#include "battle/host/BattleMode.h"
#include "battle/units/PushCamp.h"
#include "battle/units/SealEvilWell.h"

using namespace BattleDll;

namespace {

BattleData MatchData() {
    BattleData data;
    data.m_FC_BattleData = HostTest::MatchStartData(9002, 77u, HostTest::MatchPlayers());
    return data;
}

// Goes through the running battle, so it may be called only after match.Start.
IBattleProgress& Progress() {
    return *BattleManager::GetBattle()->GetBattleProgress();
}

TEST(MatchBuildingsTest, EveryCampSendsItsFirstWaveFifteenSecondsIntoFreePlay) {
    HostTest::MainMatch match;
    match.Start(MatchData());
    std::size_t waveSoldiers = 0;
    // A camp sends one soldier for each entry of its group, so the entries of all camps together
    // are the size of the first wave.
    for (const PushCamp* camp : *HostTest::MainMatch::Spawner()->GetPushCamps())
        waveSoldiers += camp->m_MonsterCfgs.Get()->m_MonsterCfgs.size();
    ASSERT_GT(waveSoldiers, 0u);
    const auto soldiers = [] {
        return BattleManager::GetObjectManager()->GetCreatureByType(em_EntityType_PushMonster).size();
    };
    while (Progress().GetState() != 2 || Progress().GetStateTime() < 14600) match.Frame();
    // None at 14600 and all by 16000 puts the wave around 15000 without fixing its exact ticks.
    EXPECT_EQ(soldiers(), 0u);
    while (Progress().GetStateTime() < 16000) match.Frame();
    EXPECT_EQ(soldiers(), waveSoldiers);
}

TEST(MatchBuildingsTest, AHitThatBringsTheMainWellToNothingEndsTheMatchAtOnce) {
    HostTest::MainMatch match;
    match.Start(MatchData());
    while (Progress().GetState() != 2) match.Frame();
    SealEvilWell* well = HostTest::MainMatch::Spawner()->GetMainWell();
    ASSERT_EQ(well->GetWellType(), WellType::MainWell);
    // As damage lands: the new hit points, then the well's reaction.
    well->SetHpRuntime(well->GetHP() - well->GetMaxHP() - 5);
    well->OnHpChanged();
    EXPECT_EQ(Progress().GetState(), 3);
    ASSERT_TRUE(match.Result().has_value());
    EXPECT_EQ(match.Result()->m_WinGroup, GroupId::GuardGroupId);
    // A second reaction to the same fall must not report the result again.
    well->OnHpChanged();
    EXPECT_EQ(match.ResultCount(), 1);
    EXPECT_FALSE(well->IsDestroy());
}

}  // namespace
