#pragma once
/// The determinism check of a full match fixture: checked-in per-tick hashes, then the replay.
#include <cstdint>
#include <vector>

#include "BattleMatch.h"

namespace HostTest {

/// The hashes played against the checked-in file of that name in tests/battle/data (rewritten first when
/// asked), then the replay of the fight, which must reproduce every tick played (plus the one past its end).
void ExpectGoldenAndReplayed(BattleMatch& match, const std::vector<std::uint64_t>& played,
                             const char* goldenName, std::int64_t fightId);

}  // namespace HostTest
