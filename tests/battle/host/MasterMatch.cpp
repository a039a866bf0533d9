/*
 * Provides the fixed line-up, the start data and the spawner lookup that master match tests share.
 */
#include "MasterMatch.h"

#include <string>

#include "battle/host/MasterBattleSpawer.h"

namespace HostTest {

using namespace BattleDll;

std::vector<Packet_BattlePlayer> MasterPlayers() {
    std::vector<Packet_BattlePlayer> players;
    // One entry per player, in loop order; the 0 makes the spawner draw the second player's role,
    // so this line-up covers that path too.
    const std::int64_t roles[] = {1, 0, 3};
    for (std::int32_t i = 0; i < 3; ++i) {
        Packet_BattlePlayer player;
        player.m_Name = "player" + std::to_string(i + 1);
        player.m_ID = 1001 + i;
        player.m_Group = GroupId::PushGroupId;
        player.m_RoleCfgId = roles[i];
        player.m_IsAI = 1;
        player.m_Level = 2;
        players.push_back(player);
    }
    return players;
}

std::shared_ptr<FC_BattleData> MasterStartData(std::int64_t fightId, std::uint32_t seed,
                                               std::vector<Packet_BattlePlayer> players) {
    return StartData(BattleType::MasterLevel, fightId, seed, std::move(players));
}

MasterBattleSpawer* MasterMatch::Spawner() {
    // Also null when the running spawner is of another mode.
    return dynamic_cast<MasterBattleSpawer*>(RunningSpawner());
}

}  // namespace HostTest
