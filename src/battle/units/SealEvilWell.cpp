/*
 * Runs a well as a building that gains experience on its tick and answers hit point and build
 * state notices. What its loss means depends on the well type: the main well ends the game, while
 * another is reported to the statistics and falls. Starting the building buffs nearby guard
 * heroes, and the cooldown steps are passed on as state changes.
 */
#include "battle/units/SealEvilWell.h"

#include "app/hotfix/HotFixSlot.h"
#include "battle/host/BattleAPI.h"
#include "battle/host/BattleMode.h"
#include "battle/host/HostTypes.h"
#include "battle/host/IBattleSpawer.h"
#include "battle/units/Heroes.h"

namespace BattleDll {

void SealEvilWell::Update(std::int32_t dt) {
    TM_HOTFIX_SLOT(BattleDll::SealEvilWell, Update, this, dt);
    Building::Update(dt);
    // Experience is stepped without a check that the well still stands.
    OnAddExp(dt);
}

void SealEvilWell::OnAddExp(std::int32_t dt) {
    (void)dt;
    AddRowExp(m_LastAddExpTime, kAddExpInterval);
}

void SealEvilWell::InitLevel(std::int64_t level) {
    TM_HOTFIX_SLOT(BattleDll::SealEvilWell, InitLevel, this, level);
    InitBuildingLevel(level);
}

void SealEvilWell::OnHpChanged() {
    TM_HOTFIX_SLOT(BattleDll::SealEvilWell, OnHpChanged, this);
    Entity::OnHpChanged();
    if (GetHP() > 0)
        return;
    BattleMode* battle = BattleAPI::GetBattle();
    // The main well leaves here without reaching the statistics or Fall; its loss is told to the
    // progress alone.
    if (m_WellType == WellType::MainWell) {
        // Every call at 0 hit points reports again; the progress keeps the first result.
        if (IBattleProgress* progress = battle != nullptr ? battle->GetBattleProgress() : nullptr)
            progress->OnFinishGame(static_cast<std::int32_t>(FinishReason::MainWell), 0);
        return;
    }
    // Without a battle or statistics the report is skipped, but the well still falls.
    if (IBattleStatistical* statistics = battle != nullptr ? battle->GetBattleStat() : nullptr)
        statistics->OnWellDead(GetId());
    Fall();
}

void SealEvilWell::OnBuildStateActive() {
    TM_HOTFIX_SLOT(BattleDll::SealEvilWell, OnBuildStateActive, this);
    IBattleSpawer* spawer = RunningSpawer();
    if (const std::vector<GuardHero*>* heroes = spawer != nullptr ? spawer->GetGuardHeroes() : nullptr)
        BuffHeroesNearby(*heroes, kActiveBuffId);
}

void SealEvilWell::OnBuildStateInCooldown() {
    TM_HOTFIX_SLOT(BattleDll::SealEvilWell, OnBuildStateInCooldown, this);
    RaiseBuildStateChanged(BuildActiveState::InCooldown);
}

void SealEvilWell::OnBuildStateCooleddown() {
    TM_HOTFIX_SLOT(BattleDll::SealEvilWell, OnBuildStateCooleddown, this);
    RaiseBuildStateChanged(BuildActiveState::Cooleddown);
}

}  // namespace BattleDll
