#pragma once
/// The stage's wild-monster groups: one group every 2000 ms of battle time, in marker order, each monster
/// fighting back whoever attacked it last.
#include <cstdint>
#include <vector>

#include "app/hotfix/HotFixTypeName.h"
#include "battle/units/MoveableCreature.h"
#include "levels/campaign/StageLayout.h"

namespace GameDll {

class PassWildMonsters {
public:
    static constexpr int32_t kGroupInterval = 2000;  // battle ms between groups

    void InitMonsters(const std::vector<StageWildGroup>& groups, int32_t stage);
    /// The next group when its time has come, then the fight-back; `battleTime` in battle ms.
    void UpdateWildMonsters(int32_t battleTime);
    void SpawGroup(const StageWildGroup& group);
    BattleDll::MoveableCreature* SpawMonster(const VInt3& position, const StageWildMonster& entry,
                                             int32_t minLevel, int32_t maxLevel);
    void UpdateFight();
    const std::vector<BattleDll::MoveableCreature*>& GetMonsters() const { return m_Monsters; }
    int32_t GetSpawGroupIndex() const { return m_SpawGroupIndex; }
    void Destroy();

private:
    std::vector<BattleDll::MoveableCreature*> m_Monsters;
    std::vector<StageWildGroup> m_WildMonsterGroups;
    int32_t m_LastSpawGroupTime = 0;
    int32_t m_SpawGroupIndex = 0;
    int32_t m_BaseLevel = 0;
};

}  // namespace GameDll

TM_HOTFIX_TYPE_NAME(GameDll::PassWildMonsters, "GameDll.PassWildMonsters");
