/*
 * Provides the fixed line-up, the start data and the spawner lookup that main match tests share.
 */
#include "MainMatch.h"

#include <string>

#include "battle/host/BRKBattleSpawer.h"

namespace HostTest {

using namespace BattleDll;

std::vector<Packet_BattlePlayer> MatchPlayers() {
    std::vector<Packet_BattlePlayer> players;
    for (std::int32_t i = 0; i < 5; ++i) {
        Packet_BattlePlayer player;
        player.m_Name = "player" + std::to_string(i + 1);
        player.m_ID = 1001 + i;
        // Groups run 0, 1, 0, 1, 0 and hero rows 1, 2, 3, 4, 1, so the fifth player repeats the
        // first one's side and row.
        player.m_Group = i % 2;
        player.m_RoleCfgId = 1 + i % 4;
        player.m_IsAI = 1;
        player.m_Level = 1;
        players.push_back(player);
    }
    return players;
}

std::shared_ptr<FC_BattleData> MatchStartData(std::int64_t fightId, std::uint32_t seed,
                                              std::vector<Packet_BattlePlayer> players) {
    return StartData(BattleType::ChessLevel, fightId, seed, std::move(players));
}

BRKBattleSpawer* MainMatch::Spawner() {
    // Also null when the running spawner is of another mode.
    return dynamic_cast<BRKBattleSpawer*>(RunningSpawner());
}

}  // namespace HostTest
