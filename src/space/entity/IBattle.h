#pragma once
/// The running battle as the battle space reaches it: its grid and its registry.

#include <cstdint>
#include <memory>

#include "app/hotfix/HotFixTypeName.h"

namespace BattleDll {

class BattleEvent;
class GridManager;
class IBattleCamera;
class IBattleSpawer;
class ICamera;
class ObjectManager;

/// A battle mode as far as the space is concerned; the battle host's modes implement it.
class IBattle {
public:
    virtual ~IBattle() = default;
    /// The battle's grid.
    virtual GridManager* GetGridManager() = 0;
    /// The battle's entity registry.
    virtual ObjectManager* GetObjectManager() = 0;
    /// Battle time in milliseconds, advanced only by logic ticks.
    virtual std::int32_t GetBattleTime() const = 0;
    /// The battle's camera controller (a presentation object the simulation never reads); none by default.
    virtual ICamera* GetCameraManager() { return nullptr; }
    /// The same controller as the battle host holds it; none by default.
    virtual IBattleCamera* GetBattleCamera() { return nullptr; }
    /// The spawner that made the map's entities (a battle host object); none by default.
    virtual IBattleSpawer* GetBattleSpawer() { return nullptr; }

    /// The running battle, null outside a battle.
    static IBattle* GetRunning();
    /// Set by the battle host when a mode is created and cleared (null) when it is released.
    static void SetRunning(IBattle* battle);
    /// The running battle's grid, null outside a battle.
    static GridManager* RunningGrid();
    /// The running battle's registry, null outside a battle.
    static ObjectManager* RunningRegistry();
    /// The running battle's time in milliseconds, 0 outside a battle.
    static std::int32_t RunningBattleTime();
    /// The current battle's event hub; null before the first battle. The battle host replaces it at every
    /// battle initialisation and leaves it in place at teardown.
    static BattleEvent* GetBattleEvent();
    static void SetBattleEvent(std::shared_ptr<BattleEvent> hub);
};

}  // namespace BattleDll

TM_HOTFIX_TYPE_NAME(BattleDll::IBattle, "BattleDll.IBattle");
