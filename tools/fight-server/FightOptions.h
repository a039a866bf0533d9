#pragma once
// Command-line options of the fight server.
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "battle/host/BattleMessages.h"

namespace FightServer {

struct FightOptions {
    /// Address to listen on.
    std::string host = "127.0.0.1";
    /// Port to listen on; 0 picks a free one (the listening line tells which).
    uint16_t port = 0;
    /// Seed of the battle's random generator, sent in every battle-data answer.
    uint32_t seed = 1;
    /// Battle type of the answer: 1 main match, 2 master match.
    int32_t battleType = 1;
    int32_t stage = 1;
    /// Clients of a battle that must report loaded before its frames begin.
    int32_t clients = 1;
    /// Offer the fast link when a client asks for it.
    bool kcp = false;
    /// The battle's players, in the order given.
    std::vector<BattleDll::Packet_BattlePlayer> players;
    /// Entity ids of each player's heroes, by player id: the only units that player's commands may name.
    std::map<int64_t, std::set<int32_t>> heroes;
};

/// Parses the arguments (without the program name); on a fault returns nothing and says why in `error`.
std::optional<FightOptions> ParseFightOptions(const std::vector<std::string>& arguments, std::string& error);

/// The player of an id, or null when the battle has none.
const BattleDll::Packet_BattlePlayer* FindPlayer(const FightOptions& options, int64_t playerId);

/// The usage text.
const char* FightUsage();

}  // namespace FightServer
