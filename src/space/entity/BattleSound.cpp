/*
 * Forwards sound requests to one replaceable, process-wide player.
 */
#include "space/entity/BattleSound.h"

#include <limits>

namespace BattleDll {

namespace {
BattleSound::Player& Current() {
    static BattleSound::Player player;
    return player;
}
}  // namespace

void BattleSound::Set(Player player) {
    Current() = std::move(player);
}

void BattleSound::Play3D(std::int32_t soundId, const VInt3& position) {
    // The empty-player test comes before the call because invoking an empty std::function throws.
    if (soundId == 0 || soundId == std::numeric_limits<std::int32_t>::min() || !Current())
        return;
    Current()(soundId, position);
}

}  // namespace BattleDll
