#pragma once
/// The main match's wells: the main well ends the match when it falls; an evil well is counted by the
/// statistics and dies. Both gain experience every 5000 ms and buff nearby guard heroes when started.
#include <cstdint>

#include "app/hotfix/HotFixTypeName.h"
#include "battle/units/Building.h"

namespace BattleDll {

class SealEvilWell : public Building {
public:
    /// The building update, then the experience step.
    void Update(std::int32_t dt) override;
    /// The head bar; at 0 hit points or below the main well ends the match, an evil well is counted and dies.
    void OnHpChanged() override;
    /// Level, full hit points and their notices, without skill points.
    void InitLevel(std::int64_t level) override;
    void OnBuildStateActive() override;
    void OnBuildStateCooleddown() override;
    void OnBuildStateInCooldown() override;
    /// Experience of the row every 5000 ms of battle time.
    virtual void OnAddExp(std::int32_t dt);

    WellType GetWellType() const { return m_WellType; }
    std::int32_t GetLastAddExpTime() const { return m_LastAddExpTime; }

    /// The map-configuration id of the spawn point (kept for the module).
    std::int32_t m_MapConfigId = 0;
    /// Evil unless the spawner makes it the main well.
    WellType m_WellType = WellType::EvilWell;

protected:
    [[no_unique_address]] StatePartMark m_WellPart{*this, StatePart::Well};
    std::int32_t m_LastAddExpTime = 0;
};

}  // namespace BattleDll

TM_HOTFIX_TYPE_NAME(BattleDll::SealEvilWell, "BattleDll.SealEvilWell");
