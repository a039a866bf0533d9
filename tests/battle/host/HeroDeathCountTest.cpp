// A match hero whose hit points drop to 0 is counted by the running battle's statistics, on its own side,
// at every such change (a second report of a dead hero counts again).
#include <gtest/gtest.h>

#include "MainMatch.h"
#include "battle/host/BRKBattleSpawer.h"
#include "battle/host/BattleAPI.h"
#include "battle/host/BattleMode.h"
#include "battle/host/BattleStatistical.h"
#include "battle/units/Heroes.h"

using namespace BattleDll;

namespace {

void DropToZero(Hero& hero) {
    hero.SetHpRuntime(0);
    hero.OnHpChanged();
}

TEST(HeroDeathCountTest, DeadMatchHeroesAreCountedPerSide) {
    HostTest::MainMatch match;
    BattleData data;
    data.m_FC_BattleData = HostTest::MatchStartData(77, 5u, HostTest::MatchPlayers());
    match.Start(data);
    BRKBattleSpawer& spawner = *HostTest::MainMatch::Spawner();
    IBattleStatistical& statistics = *BattleAPI::GetBattle()->GetBattleStat();

    DropToZero(*(*spawner.GetPushHeroes())[0]);
    EXPECT_EQ(statistics.GetPushHeroDeadCount(), 1);
    EXPECT_EQ(statistics.GetGuardHeroDeadCount(), 0);

    DropToZero(*(*spawner.GetGuardHeroes())[1]);
    DropToZero(*(*spawner.GetGuardHeroes())[1]);
    EXPECT_EQ(statistics.GetGuardHeroDeadCount(), 2);
    EXPECT_EQ(statistics.GetPushHeroDeadCount(), 1);
    EXPECT_EQ(statistics.GetDeadWellCount(), 0);
    match.End();
}

}  // namespace
