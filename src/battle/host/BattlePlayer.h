#pragma once
/// One player of a battle as the battle host records it.
#include <cstdint>
#include <string>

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
    /// The player's name.
    std::string m_Name;
    /// Hero row id of the player's role.
    int64_t m_RoleCfgId = 0;
    /// Player level.
    int32_t m_Level = 0;
    /// Played by AI.
    bool m_IsAI = false;
    /// Ready to play (AI players become ready when the preparation starts).
    bool m_Prepare = false;
};

}  // namespace BattleDll

TM_HOTFIX_TYPE_NAME(BattleDll::BattlePlayer, "BattleDll.BattlePlayer");
