// A full offline master match of the bundled map with three AI players: it runs headless until its result
// (the play time runs out while the heroes fight the wells, their monsters and the boss), checked tick by
// tick against the checked-in hashes, and the replay of that match reproduces every hash.
#include <gtest/gtest.h>

#include "MasterMatch.h"
#include "MatchGolden.h"
#include "NoErrorLines.h"
#include "battle/host/BattleManager.h"
#include "battle/host/HostTypes.h"
#include "battle/units/Entity.h"

using namespace BattleDll;

namespace {

constexpr std::uint32_t kSeed = 20261227u;
constexpr std::int64_t kFightId = 9002;

BattleData MatchData() {
    BattleData data;
    data.m_FC_BattleData = HostTest::MasterStartData(kFightId, kSeed, HostTest::MasterPlayers());
    return data;
}

TEST(MasterMatchTest, AFullMatchRunsToItsResultAndItsReplayReproducesEveryTick) {
    UnitsTest::NoErrorLines noErrors;
    HostTest::MasterMatch match;
    match.Start(MatchData());
    ASSERT_TRUE(match.PlayToResult()) << "no result after " << BattleManager::GetBattleTime() << " ms";
    EXPECT_EQ(match.Result()->m_FightId, kFightId);
    // Only the play time or a surrender ends this mode (the main well falling does not): the time ran out.
    EXPECT_EQ(match.Result()->m_WinGroup, GroupId::PushGroupId);
    EXPECT_FALSE(match.Result()->m_GiveUp);
    EXPECT_GE(BattleManager::GetBattleTime(), 600000);
    const std::vector<std::uint64_t> played = match.Hashes();
    match.End();

    HostTest::ExpectGoldenAndReplayed(match, played, "master_match_hashes.txt", kFightId);
}

}  // namespace
