#pragma once
/// The units' one road to the presentation side outside their render objects: the battle-to-UI callback
/// table, the unit the local player controls and the battle camera's follow target. The callback table is the
/// process's own unless a test installs another; the layers above install the local unit and the camera, and
/// until then no unit is the local one and nothing follows.
#include <cstdint>
#include <functional>
#include <memory>

#include "app/event/RenderEvent.h"
#include "app/hotfix/HotFixTypeName.h"

namespace BattleDll {

class Entity;

class BattleUiLink {
public:
    /// The callback table raised by the units, read at each use.
    static GameDll::RenderEvent& Events();
    /// Installs another callback table (tests); null restores the process's table.
    static void SetEvents(std::shared_ptr<GameDll::RenderEvent> table);

    /// Entity id of the unit the local player controls; 0 when none.
    static std::int32_t GetUIUnitId();
    /// True when the id is the local player's unit.
    static bool IsUIUnit(std::int32_t id) { return id != 0 && id == GetUIUnitId(); }
    /// Installs the reader of the local player's unit id (empty: none).
    static void SetUIUnitIdSource(std::function<std::int32_t()> source);

    /// Points the running battle's camera at an entity.
    static void FollowWithCamera(Entity* entity);
    /// Installs the camera follow (empty: nothing follows).
    static void SetCameraFollow(std::function<void(Entity*)> follow);
};

}  // namespace BattleDll

TM_HOTFIX_TYPE_NAME(BattleDll::BattleUiLink, "BattleDll.BattleUiLink");
