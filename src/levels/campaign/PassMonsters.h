#pragma once
/// The campaign's monster waves: made at the spawn positions from the stage row's wave text, steered to
/// the player's heroes, towers and buildings while a fight runs, removed when the fight ends.
#include <cstdint>
#include <memory>
#include <vector>

#include "app/hotfix/HotFixTypeName.h"
#include "battle/units/MoveableCreature.h"
#include "config/tables/MapTables.h"
#include "fixmath/VInt3.h"
#include "levels/campaign/WaveText.h"
#include "space/tool/DropConfig.h"

namespace GameDll {

class PassMonsters {
public:
    /// Debug cap on the monsters of one wave; -1 for none.
    static inline int32_t m_MonsterCount = -1;

    void Init(int32_t stage);
    /// The entries of the stage's normal or boss wave that can make a monster (count above 0, row found).
    static std::vector<WaveEntry> MakeableEntries(int32_t stage, bool boss);
    /// Makes the wave at the positions; the number made (0 when the text, the rows or the positions give
    /// none).
    int32_t CreateMonsters(const std::vector<VInt3>& positions, int32_t stage, bool boss,
                           const std::vector<ZEL::DropConfig>& drops);
    /// One pass of target choice for every wave monster.
    void UpdateFight(const std::vector<BattleDll::MoveableCreature*>& heroes,
                     const std::vector<BattleDll::PropertyEntity*>& towers,
                     const std::vector<BattleDll::PropertyEntity*>& buildings);
    bool IsAllDead() const;
    void KillAll();
    const std::vector<BattleDll::MoveableCreature*>& GetMonsters() const { return m_Monsters; }
    /// Each removes the wave from the battle and empties the list.
    void FinishFight() { RemoveAll(); }
    void FightBossPrepare() { RemoveAll(); }
    void Destroy() { RemoveAll(); }

private:
    void RemoveAll();

    std::vector<BattleDll::MoveableCreature*> m_Monsters;
    std::vector<WaveEntry> m_SpawDatas;
    std::shared_ptr<const t_passLevelBean> m_Cfg;
};

}  // namespace GameDll

TM_HOTFIX_TYPE_NAME(GameDll::PassMonsters, "GameDll.PassMonsters");
