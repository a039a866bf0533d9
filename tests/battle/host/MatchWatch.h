#pragma once
/// Watches a bundled match tick by tick and records what happened in it: who walked, who hit whom and with
/// which skill row, which wild monsters died and came back, which items lay on the ground, where the master
/// boss stood. The match tests assert on it what a match must contain.
#include <cstdint>
#include <map>
#include <set>

#include "BattleMatch.h"
#include "fixmath/VInt3.h"
#include "space/entity/EntityTypes.h"

namespace HostTest {

class MatchWatch {
public:
    struct Unit {
        BattleDll::emEntityType type = BattleDll::em_EntityType_None;
        std::int32_t group = -1;
        VInt3 start;
        std::int32_t farthest = 0;  // mm from the start point
        std::int64_t damageDealt = 0;
        std::int64_t damageTaken = 0;
        std::int64_t lastSkill = 0;  // row of the last skill it started
    };

    MatchWatch();
    ~MatchWatch();
    MatchWatch(const MatchWatch&) = delete;
    MatchWatch& operator=(const MatchWatch&) = delete;

    /// Plays tick by tick until the result or the kind's limit; true when the result came.
    bool PlayToResult(BattleMatch& match, std::int32_t battleTimeLimit);

    std::map<std::int32_t, Unit> units;
    /// Skill rows started, and rows that hit someone (a direct hit, a bullet, or a trigger area holding an
    /// enemy).
    std::set<std::int64_t> castRows;
    std::set<std::int64_t> hitRows;
    /// Damage of a hero on a hero of the other side.
    std::int64_t heroOnHeroDamage = 0;
    /// Damage of the guard side on push soldiers standing within 12 m of the main well.
    std::int64_t guardDamageOnSoldiersAtWell = 0;
    std::int32_t wildDeaths = 0;
    std::int32_t wildSpawnsAfterADeath = 0;
    std::set<std::int32_t> itemsSeen;
    std::set<std::int64_t> itemRowsSeen;
    /// The master boss's leash around its main well, in mm.
    static constexpr std::int32_t kBossLeash = 5000;
    /// The master boss's farthest distance from its main well, in mm, once it first came within its leash.
    std::int32_t bossFarthestFromWell = 0;

private:
    static void OnHit(void* context, std::int32_t attackerId, const BattleDll::Entity* defender,
                      std::int64_t damage);
    void Observe();

    std::set<std::int32_t> m_DeadWild;
    VInt3 m_MainWell;
    bool m_HasMainWell = false;
    bool m_BossHome = false;
};

}  // namespace HostTest
