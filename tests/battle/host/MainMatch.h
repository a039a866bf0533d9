#pragma once
/// A main match of the bundled map: the battle scene "chess_battle", every guard and push hero's AI on.
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

#include "BattleMatch.h"

namespace BattleDll {
class BRKBattleSpawer;
}

namespace HostTest {

/// Five players, alternating sides from the push side, each with a hero row of the bundled tables; the first
/// is the logged-in player.
std::vector<BattleDll::Packet_BattlePlayer> MatchPlayers();

/// The checked-in main match (main_match_hashes.txt): the seed whose main well falls, and its fight id.
constexpr std::uint32_t kGoldenMatchSeed = 19u;
constexpr std::int64_t kGoldenMatchFightId = 9001;

/// Start data of a main match.
std::shared_ptr<BattleDll::FC_BattleData> MatchStartData(std::int64_t fightId, std::uint32_t seed,
                                                         std::vector<BattleDll::Packet_BattlePlayer> players);

class MainMatch : public BattleMatch {
public:
    static constexpr MatchKind kKind{"chess_battle", BattleDll::BattleType::ChessLevel, 15 * 60 * 1000};
    static constexpr std::int32_t kDefaultLimit = kKind.defaultLimit;

    MainMatch() : BattleMatch(kKind) {}

    static nlohmann::json BundledMapConfig() { return BattleMatch::BundledMapConfig(kKind); }
    /// The running battle's main-match spawner, null outside a match.
    static BattleDll::BRKBattleSpawer* Spawner();
};

}  // namespace HostTest
