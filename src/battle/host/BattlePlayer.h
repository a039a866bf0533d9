#pragma once
/// One player of a battle as the battle host records it.
#include <cstdint>

#include "app/hotfix/HotFixTypeName.h"

namespace BattleDll {

class BattlePlayer {
public:
    /// The player's id.
    int64_t m_ID = 0;
    /// Entity id of the player's hero.
    int32_t m_HeroId = 0;
    /// The player's group (side).
    int32_t m_Group = 0;
};

}  // namespace BattleDll

TM_HOTFIX_TYPE_NAME(BattleDll::BattlePlayer, "BattleDll.BattlePlayer");
