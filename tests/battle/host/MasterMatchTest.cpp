// A full offline master match of the bundled map with three AI players: it runs headless until its result
// (the play time runs out while the heroes fight the wells, their monsters and the boss), checked tick by
// tick against the checked-in hashes, and the replay of that match reproduces every hash.
#include <gtest/gtest.h>

#include "MasterMatch.h"
#include "battle/host/BattleManager.h"
#include "battle/host/HostTypes.h"
#include "battle/units/Entity.h"
#include "support/GoldenHashes.h"
#include "support/SourcePaths.h"

using namespace BattleDll;

namespace {

constexpr std::uint32_t kSeed = 20261227u;
constexpr std::int64_t kFightId = 9002;

BattleData MatchData() {
    BattleData data;
    data.m_FC_BattleData = HostTest::MasterStartData(kFightId, kSeed, HostTest::MasterPlayers());
    return data;
}

std::filesystem::path GoldenFile() {
    return TestSupport::SourceDir() / "tests" / "battle" / "data" / "master_match_hashes.txt";
}

TEST(MasterMatchTest, AFullMatchRunsToItsResultAndItsReplayReproducesEveryTick) {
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

    TestSupport::WriteGoldenHashesWhenAsked(GoldenFile(), played);
    const std::vector<std::uint64_t> golden = TestSupport::ReadGoldenHashes(GoldenFile());
    ASSERT_EQ(played.size(), golden.size());
    for (std::size_t tick = 0; tick < golden.size(); ++tick)
        ASSERT_EQ(played[tick], golden[tick]) << "first difference at tick " << tick + 1;

    ASSERT_TRUE(match.StartReplay(kFightId));
    match.PlayToEnd();
    const std::vector<std::uint64_t> replayed = match.Hashes();
    // The replay source plays frame ids 0 to the recorded count, one tick past the recorded end.
    ASSERT_EQ(replayed.size(), played.size() + 1);
    for (std::size_t tick = 0; tick < played.size(); ++tick)
        ASSERT_EQ(replayed[tick], played[tick]) << "replay differs at tick " << tick + 1;
}

}  // namespace
