#pragma once
/// What happened in the running battle, per side: damage dealt, towers and wells fallen, items picked up and
/// bonus cards chosen. The units report into it as things happen; the launcher and the module read it. It
/// holds plain counters, so reporting never allocates, and an optional hit listener that tools and tests
/// install. One battle per process: the battle's release resets it.
#include <array>
#include <cstdint>

namespace BattleDll {

class Entity;

class MatchTally {
public:
    struct Side {
        std::int64_t damageDealt = 0;
        std::int32_t heroesFallen = 0;  // deaths by damage of this side's heroes and clones
        std::int32_t towersFallen = 0;  // towers of this side that fell
        std::int32_t wellsFallen = 0;   // wells of this side that fell, the main well included
        std::int32_t itemsPicked = 0;
        std::int32_t cardsChosen = 0;
    };
    /// Called for every hit, with the HP it took (0 for a hit that only brings its buff, negative for a
    /// heal).
    using HitListener = void (*)(void* context, std::int32_t attackerId, const Entity* defender,
                                 std::int64_t damage);

    /// The side of a group: 0 push, 1 guard; null for any other group.
    static Side* Of(std::int32_t group);
    static const Side& Push() { return Sides()[0]; }
    static const Side& Guard() { return Sides()[1]; }

    /// A hit of the attacker's side on a defender whose HP went from `before` to `after`.
    static void OnHit(std::int32_t attackerId, std::int32_t attackerGroup, const Entity* defender,
                      std::int64_t before, std::int64_t after);
    static void OnItemPicked(std::int32_t group);
    static void OnCardChosen(std::int32_t group);

    static void SetHitListener(HitListener listener, void* context);
    static void Reset();

private:
    static std::array<Side, 2>& Sides();
};

}  // namespace BattleDll
