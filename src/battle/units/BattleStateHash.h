#pragma once
/// The battle state hash: one 64-bit value per tick over the whole simulated state, the basis of every
/// determinism check.
#include <cstdint>

namespace BattleDll {

/// FNV-1a over, in registry order (units, effect objects, items, static objects), every registered object's
/// id, kind, group, position, facing, HP, state and target; then the battle time and the whole state of the
/// random generator. Without a running battle only the time and the generator count.
std::uint64_t ComputeBattleStateHash(int32_t battleTimeMs);

}  // namespace BattleDll
