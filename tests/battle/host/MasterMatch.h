#pragma once
/// A master match of the bundled map: the battle scene "master_battle", every push hero's AI on.
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

#include "BattleMatch.h"

namespace BattleDll {
class MasterBattleSpawer;
}

namespace HostTest {

/// Three players of the push side: the logged-in player with hero row 1, a player whose role is drawn
/// (row 0) and one with row 3.
std::vector<BattleDll::Packet_BattlePlayer> MasterPlayers();

/// Start data of a master match of stage 1.
std::shared_ptr<BattleDll::FC_BattleData> MasterStartData(
    std::int64_t fightId, std::uint32_t seed, std::vector<BattleDll::Packet_BattlePlayer> players);

class MasterMatch : public BattleMatch {
public:
    /// The limit: preparation (6040 ms) and the whole play time (600000 ms), with room to spare.
    static constexpr MatchKind kKind{"master_battle", BattleDll::BattleType::MasterLevel, 11 * 60 * 1000};
    static constexpr std::int32_t kDefaultLimit = kKind.defaultLimit;

    MasterMatch() : BattleMatch(kKind) {}

    static nlohmann::json BundledMapConfig() { return BattleMatch::BundledMapConfig(kKind); }
    /// The running battle's master-match spawner, null outside a match.
    static BattleDll::MasterBattleSpawer* Spawner();
};

}  // namespace HostTest
