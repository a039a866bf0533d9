#pragma once
/// The battle state hash: one 64-bit value per tick over the whole simulated state, the basis of every
/// determinism check.
#include <cstdint>

namespace BattleDll {

/// A four-lane hash of 64-bit words (an addition and a rotation per word, every lane scrambled and folded at
/// the end) over, in registry order (units, effect objects, items, static objects), every registered object's
/// fields: id, kind, group, pose, scale, experience and flags; for units HP, state, target, attacker, level,
/// levelled attributes, extra amounts, timers and the behaviour in the AI slot with its state; and the fields
/// of every class the object is made of (movement, buffs, skills, bag, bonus, money, monsters' leash and
/// enemy, towers, buildings, camps, wells, items, effect objects and bullets with their targets and hits).
/// Then the battle's counters (registry ids, progress, statistics, bonus offers, wild groups, rule switches),
/// the battle time and the random generator's state, named by its seed, reload count, next counter value and
/// draws left. Without a running battle only the time and the generator.
std::uint64_t ComputeBattleStateHash(int32_t battleTimeMs);

}  // namespace BattleDll
