#pragma once
/// The colour strings of HUD texts, in HTML notation.
#include <cstdint>

#include "app/hotfix/HotFixTypeName.h"

namespace GameDll {

struct GameColor {
    /// Heal numbers.
    static constexpr const char* AddHpColor = "#00F5FF";
    /// Damage numbers and miss labels.
    static constexpr const char* SubHpColor = "#FF6347";
    /// Resource gains.
    static constexpr const char* AddResColor = "#EEE5DE";
    /// Camp colour of the units of the local player's group.
    static constexpr const char* FriendGroup = "#47FF01";
    /// Camp colour of every other unit.
    static constexpr const char* EnemyGroup = "#FF012F";
    /// The name on every head bar.
    static constexpr const char* HudName = "#FFFFFF";

    /// The local player's group, set by the level when it learns who plays here; -1 before.
    static void SetLocalGroup(int32_t group) { s_LocalGroup = group; }
    static int32_t GetLocalGroup() { return s_LocalGroup; }
    /// FriendGroup for the local player's group, else EnemyGroup.
    static const char* CampColorOf(int32_t group) { return group == s_LocalGroup ? FriendGroup : EnemyGroup; }

private:
    static inline int32_t s_LocalGroup = -1;
};

}  // namespace GameDll

TM_HOTFIX_TYPE_NAME(GameDll::GameColor, "GameDll.GameColor");
