#pragma once
/// The player's campaign towers on the stage's tower seats: placed on a drawn free seat, found dead during a
/// fight, revived when it ends.
#include <cstdint>
#include <vector>

#include "app/hotfix/HotFixTypeName.h"
#include "battle/units/PropertyEntity.h"
#include "fixmath/VInt3.h"
#include "levels/campaign/PassDatas.h"

namespace GameDll {

/// One tower seat and the tower standing on it (null for none).
struct PassTowerSpawData {
    VInt3 m_Point;
    BattleDll::PropertyEntity* m_Tower = nullptr;
};

class PassTowers {
public:
    /// Rebuilds the free seats from the seat positions and places the records on drawn seats.
    void LoadTowers(const std::vector<VInt3>& seats, const std::vector<PassTowerData>& records);
    /// One tower of the record at the position; null (logged) when its row or tower class is missing.
    BattleDll::PropertyEntity* AddTower(const PassTowerData& record, const VInt3& position, int32_t id);
    /// Sends the line-up's tower of the id into the fight on a free seat, or takes the standing one out.
    void SetTowerFightState(const PassDatas& datas, int64_t cfgId, bool fight);
    BattleDll::PropertyEntity* GetTower(int64_t cfgId) const;
    const std::vector<BattleDll::PropertyEntity*>& GetTowers() const { return m_Towers; }
    const std::vector<PassTowerSpawData>& GetTowerSpawers() const { return m_TowerSpawers; }
    const std::vector<PassTowerSpawData>& GetIdleSpawDatas() const { return m_IdleSpawData; }
    /// Every standing tower's model load has ended (or it has no render object).
    bool IsLoad() const;
    void StartRun();
    /// Moves towers no longer valid to the dead list.
    void UpdateFight();
    bool IsAllDead() const;
    /// The dead towers stand again at full HP; every tower idle and visible.
    void FinishFight(bool fail);
    void AddHp();
    /// Deals the standing towers new seats and moves each onto its seat.
    void RefreshTowerPosition();
    void Destroy();

private:
    /// A drawn free seat, taken off the free list; none when there is none.
    bool TakeFreeSeat(PassTowerSpawData& seat);

    std::vector<BattleDll::PropertyEntity*> m_Towers;
    std::vector<BattleDll::PropertyEntity*> m_DeadTowers;
    std::vector<PassTowerSpawData> m_TowerSpawers;
    std::vector<PassTowerSpawData> m_IdleSpawData;
};

}  // namespace GameDll

TM_HOTFIX_TYPE_NAME(GameDll::PassTowers, "GameDll.PassTowers");
