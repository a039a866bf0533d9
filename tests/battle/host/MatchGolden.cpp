/*
 * Compares a played match with its stored hashes tick by tick, then replays the fight and compares
 * that run with the first, so a failure names the first tick that differs.
 */
#include "MatchGolden.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/GoldenHashes.h"
#include "support/SourcePaths.h"

namespace HostTest {

void ExpectGoldenAndReplayed(BattleMatch& match, const std::vector<std::uint64_t>& played,
                             const char* goldenName, std::int64_t fightId) {
    const std::filesystem::path file = TestSupport::SourceDir() / "tests" / "battle" / "data" / goldenName;
    // Written before the read below, so a run that is asked to rewrite the file compares with its
    // own hashes.
    TestSupport::WriteGoldenHashesWhenAsked(file, played);
    const std::vector<std::uint64_t> golden = TestSupport::ReadGoldenHashes(file);
    // The sizes must match first, since the loop indexes both lists by one counter.
    ASSERT_EQ(played.size(), golden.size());
    for (std::size_t tick = 0; tick < golden.size(); ++tick)
        ASSERT_EQ(played[tick], golden[tick]) << "first difference at tick " << tick + 1;

    ASSERT_TRUE(match.StartReplay(fightId));
    match.PlayToEnd();
    const std::vector<std::uint64_t> replayed = match.Hashes();
    // The replay source plays frame ids 0 to the recorded count, one tick past the recorded end.
    ASSERT_EQ(replayed.size(), played.size() + 1);
    for (std::size_t tick = 0; tick < played.size(); ++tick)
        ASSERT_EQ(replayed[tick], played[tick]) << "replay differs at tick " << tick + 1;
}

}  // namespace HostTest
