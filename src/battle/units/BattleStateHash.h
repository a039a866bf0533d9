#pragma once
/// The battle state hash: one 64-bit value per tick over the whole simulated state, the basis of every
/// determinism check.
#include <cstdint>

namespace BattleDll {

/// FNV-1a over 64-bit words, in four lanes folded at the end, of, in registry order (units, effect objects,
/// items, static objects), every registered object's id, kind, group, position, facing (its rotation), HP,
/// state and target; then the battle time and the random generator's state, named by its seed, reload count,
/// next counter value and draws left. Without a running battle only the time and the generator.
std::uint64_t ComputeBattleStateHash(int32_t battleTimeMs);

}  // namespace BattleDll
