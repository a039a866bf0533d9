#pragma once
/// Notice lists of one battle or one entity; the core raises them, the hot-update module listens.
#include <cstdint>

#include "app/hotfix/HotFixTypeName.h"
#include "space/event/MulticastEvent.h"

namespace GameDll {
class ClickSceneData;
}

namespace BattleDll {

class GridEntity;
class PushCamp;

/// Eight handler lists; each starts with the shared no-op handler of its kind.
class BattleEvent {
public:
    /// A grid cell was clicked (column, row); never raised by the core.
    MulticastEvent<int32_t, int32_t> OnClickGrid;
    /// An actor died; never raised by the core.
    MulticastEvent<int32_t> OnActorDead;
    /// A push, guard or master hero died (its entity id), raised on the battle hub.
    MulticastEvent<int32_t> OnChessActorDead;
    /// A tower died (its entity id), raised on the battle hub.
    MulticastEvent<int32_t> OnChessTowerDead;
    /// An actor was blocked at a cell bucket; never raised by the core.
    MulticastEvent<GridEntity*> OnActorBlock;
    /// A main-match camp fell; never raised by the core.
    MulticastEvent<PushCamp*> OnChessCampDead;
    /// The battle scene was tapped (the ray-cast hits), raised on the battle hub.
    MulticastEvent<GameDll::ClickSceneData*> OnClickScene;
    /// The owning entity's hit points changed, raised on the entity's own hub.
    MulticastEvent<> OnActorHPChanged;
};

}  // namespace BattleDll

TM_HOTFIX_TYPE_NAME(BattleDll::BattleEvent, "BattleDll.BattleEvent");
