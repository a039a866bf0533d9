#pragma once
/// The two handler bodies every battle mode shares: deleting a bag item and giving up.
#include <cstdint>

#include "app/hotfix/HotFixTypeName.h"

namespace BattleDll {

class ChessInputEventProcess {
public:
    /// Empties a bag slot of a live push or guard hero; no money is returned.
    static void Handle_BagDelItem(int32_t entityId, int32_t slot);
    /// Ends the match for the surrendering group, only when the player is one of that group's battle players.
    static void Handle_Giveup(int64_t playerId, int32_t group);
};

}  // namespace BattleDll

TM_HOTFIX_TYPE_NAME(BattleDll::ChessInputEventProcess, "BattleDll.ChessInputEventProcess");
