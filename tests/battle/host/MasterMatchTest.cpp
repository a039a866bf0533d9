// A full offline master match of the bundled map with three AI players: it runs headless until its result
// (the play time runs out while the heroes fight the wells, their monsters and the boss), checked tick by
// tick against the checked-in hashes, and the replay of that match reproduces every hash.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iomanip>
#include <string>

#include "MasterMatch.h"
#include "battle/host/BattleManager.h"
#include "battle/host/HostTypes.h"
#include "battle/units/Entity.h"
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

std::vector<std::uint64_t> ReadGolden() {
    std::ifstream in(GoldenFile());
    std::vector<std::uint64_t> hashes;
    std::string line;
    while (std::getline(in, line))
        if (!line.empty())
            hashes.push_back(std::stoull(line, nullptr, 16));
    return hashes;
}

TEST(MasterMatchTest, AFullMatchRunsToItsResultAndItsReplayReproducesEveryTick) {
    HostTest::MasterMatch match;
    match.Start(MatchData());
    ASSERT_TRUE(match.PlayToResult()) << "no result after " << BattleManager::GetBattleTime() << " ms";
    EXPECT_EQ(match.Result()->m_FightId, kFightId);
    // The main well's fall does not end this mode: the play time runs out.
    EXPECT_EQ(match.Result()->m_WinGroup, GroupId::PushGroupId);
    EXPECT_FALSE(match.Result()->m_GiveUp);
    EXPECT_GE(BattleManager::GetBattleTime(), 600000);
    const std::vector<std::uint64_t> played = match.Hashes();
    match.End();

    if (std::getenv("TM_WRITE_GOLDEN") != nullptr) {
        std::ofstream out(GoldenFile());
        for (std::uint64_t hash : played)
            out << std::hex << std::setw(16) << std::setfill('0') << hash << "\n";
    }
    const std::vector<std::uint64_t> golden = ReadGolden();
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
