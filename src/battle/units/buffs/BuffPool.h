#pragma once
/// Buffs of the three buff classes, made new or taken back from those removed before, so that adding and
/// removing buffs in a fight does not allocate.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "battle/units/buffs/Buff.h"

namespace BattleDll {

/// Process-wide like the registry: one battle per process, cleared at teardown. A buff is renewed as it comes
/// in (every field as a new one has it), so a parked buff holds no row, target or effect of its last use.
class BuffPool {
public:
    /// A parked buff of the class, else a new one; null for a class id without a buff class.
    static std::unique_ptr<Buff> Take(std::int64_t classId);
    /// Renews and parks a buff nothing refers to any more; one of another class than the three is destroyed.
    static void Give(std::unique_ptr<Buff> buff);
    /// Makes and parks buffs until each class has `count` parked; run with the world, so the first buffs of a
    /// fight are not made in its ticks.
    static void Fill(std::size_t count);
    static std::size_t CountParked(std::int64_t classId);
    /// Destroys every parked buff.
    static void Clear();
};

}  // namespace BattleDll
