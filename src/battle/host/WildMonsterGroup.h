#pragma once
/// The main match's neutral wild monster camps: one group per wild monster spawn point spawns its wave one
/// monster per tick around the point and, 30000 ms of stage time after finding the wave dead, the whole wave
/// again. Everything runs only while the match is in free play.
#include <cstdint>
#include <vector>

#include "app/hotfix/HotFixTypeName.h"
#include "fixmath/VInt3.h"
#include "platform/core/Object.h"
#include "space/map/SpawMonsterGroupConfig.h"
#include "space/map/SpawPoint.h"

namespace BattleDll {

class WildMonster;

/// The camp of one spawn point.
class ChessWildMosnterGroup {
public:
    /// Stage milliseconds between finding a wave dead and starting the next one.
    static constexpr std::int32_t kRespawnDelay = 30000;
    /// Group of the wild monsters.
    static constexpr std::int32_t kWildGroup = 2;

    /// One tick in free play: the next monster of a wave being spawned, else the wait for the next wave,
    /// else the check whether the wave is dead.
    void Update();
    /// Destroys the monsters of the wave still valid and forgets them all.
    void OnDestroy();
    /// Makes, places and registers the monster of an entry of the group configuration; nothing for an
    /// index outside the list or a monster row that is missing (logged).
    void SpawGroupMonsters(std::int32_t index);
    /// The wave's monster of an id in the running registry, or null once it has been removed.
    static WildMonster* FindMonster(std::int32_t id);

    std::int32_t m_SpawConfigId = 0;
    VInt3 m_SpawPoint;
    /// Entity ids of the current wave in spawn order; dead members stay until the whole wave is dead. Ids,
    /// looked up in the running registry on use: the registry may be released before the groups.
    std::vector<std::int32_t> m_Monsters;
    Engine::WeakRef<ZEL::SpawMonsterGroupConfig> m_MonsterCfgs;
    /// Stage time at which the group was last found empty; 0 while not found empty since the wave began.
    std::int32_t m_AllKillTime = 0;
    std::int32_t m_SpawIndex = 0;
    bool m_StartSpaw = false;

private:
    /// The entries of the group configuration; none when the point has no configuration.
    std::int32_t EntryCount() const;
};

/// The groups of every wild monster spawn point, made and driven by the main-match spawner.
class ChessWildMonsterSpawer {
public:
    /// While false no group is updated; the monsters in play keep acting.
    static inline bool m_OpenChessSpaw = true;

    /// One group per point, in list order; nothing is spawned here.
    void OnLoadMap(const std::vector<Engine::WeakRef<ZEL::WildMonsterSpawPoint>>& points);
    /// Every group in list order, when the switch is on and the match is in free play.
    void Update();
    /// Every group's tear-down in list order, then no groups.
    void Destroy();

    const std::vector<ChessWildMosnterGroup>& GetGroups() const { return m_Group; }

private:
    std::vector<ChessWildMosnterGroup> m_Group;
};

}  // namespace BattleDll

TM_HOTFIX_TYPE_NAME(BattleDll::ChessWildMosnterGroup, "BattleDll.ChessWildMosnterGroup");
TM_HOTFIX_TYPE_NAME(BattleDll::ChessWildMonsterSpawer, "BattleDll.ChessWildMonsterSpawer");
