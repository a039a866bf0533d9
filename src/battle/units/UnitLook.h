#pragma once
/// How a spawned entity shows: the one set of pushes every spawner (map entities, camp soldiers, wild
/// monsters, well monsters) gives its render object. The presentation feeds nothing back.
#include <cstdint>
#include <string>

namespace BattleDll {

class Entity;

namespace UnitLook {

/// How a spawned unit shows.
struct Look {
    /// False for towers, wells and camps, whose models have no animation.
    bool animated = true;
    /// 0 none, 1 blob.
    std::int32_t shadow = 0;
    bool showExp = false;
    bool showLevel = true;
    /// The scene-object name is this followed by the entity's id.
    const char* objectName = "";
};

/// Borrows the head bar and shows it with its name.
void ShowHud(Entity& entity);
/// The presentation steps of a spawned unit, in order: back-end, camp colour (after the group is set),
/// shadow, experience and level shown, the row's language name, the scene-object name, the head bar. Nothing
/// without a render object.
void Present(Entity& entity, const std::string& lanName, const Look& look);

}  // namespace UnitLook

}  // namespace BattleDll
