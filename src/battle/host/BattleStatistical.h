#pragma once
/// Death counts of a networked match: heroes of each side and fallen wells.
#include <cstdint>

#include "app/hotfix/HotFixTypeName.h"

namespace BattleDll {

class Hero;

/// Statistics of a battle; the base counts nothing.
class IBattleStatistical {
public:
    virtual ~IBattleStatistical() = default;
    virtual void Init() {}
    virtual void Update(int32_t /*dt*/) {}
    virtual void Destroy() {}
    virtual int32_t GetGuardHeroDeadCount() { return 0; }
    virtual int32_t GetPushHeroDeadCount() { return 0; }
    virtual int32_t GetDeadWellCount() { return 0; }
    virtual void OnHeroDead(Hero* /*hero*/) {}
    virtual void OnWellDead(int32_t /*wellId*/) {}
};

/// The counts of both networked modes; every report counts.
class BRKBattleStatistical : public IBattleStatistical {
public:
    int32_t GetGuardHeroDeadCount() override { return m_GuardHeroDeadCount; }
    int32_t GetPushHeroDeadCount() override { return m_PushHeroDeadCount; }
    int32_t GetDeadWellCount() override { return m_WellDeadCount; }
    /// A push hero (or one derived from it) counts for the push side; anything else, null included, for the
    /// guard side.
    void OnHeroDead(Hero* hero) override;
    /// Counts the well and raises OnWellDead.
    void OnWellDead(int32_t wellId) override;

private:
    int32_t m_WellDeadCount = 0;
    int32_t m_GuardHeroDeadCount = 0;
    int32_t m_PushHeroDeadCount = 0;
};

/// The master match's statistics, the same counts.
class MasterBattleStatistical : public BRKBattleStatistical {};

}  // namespace BattleDll

TM_HOTFIX_TYPE_NAME(BattleDll::IBattleStatistical, "BattleDll.IBattleStatistical");
TM_HOTFIX_TYPE_NAME(BattleDll::BRKBattleStatistical, "BattleDll.BRKBattleStatistical");
TM_HOTFIX_TYPE_NAME(BattleDll::MasterBattleStatistical, "BattleDll.MasterBattleStatistical");
