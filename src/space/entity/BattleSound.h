#pragma once
/// The presentation's player of the battle's world sounds (skills' attack and hit sounds, bullets' hit
/// sounds); without one, the battle is silent. A sound never changes a simulated value.
#include <cstdint>
#include <functional>

#include "fixmath/VInt3.h"

namespace BattleDll {

/// Process-wide hook through which the simulation asks for a sound at a battle position (millimetres).
class BattleSound {
public:
    using Player = std::function<void(std::int32_t soundId, const VInt3& position)>;
    /// Installed by the presentation layer; an empty player switches battle sounds off.
    static void Set(Player player);
    /// Plays a table sound at a position; ids 0 and the int32 minimum mean "no sound" and play nothing.
    static void Play3D(std::int32_t soundId, const VInt3& position);
};

}  // namespace BattleDll
