#include "battle/units/PushCamp.h"

#include "app/hotfix/HotFixSlot.h"
#include "battle/host/BattleAPI.h"
#include "battle/host/BattleMode.h"
#include "battle/host/HostTypes.h"

namespace BattleDll {

void PushCamp::Update(std::int32_t dt) {
    TM_HOTFIX_SLOT(BattleDll::PushCamp, Update, this, dt);
    Building::Update(dt);
    if (!UpdateWave())
        return;
    OnAddExp(dt);
}

bool PushCamp::UpdateWave() {
    BattleMode* battle = BattleAPI::GetBattle();
    IBattleProgress* progress = battle != nullptr ? battle->GetBattleProgress() : nullptr;
    if (progress == nullptr || progress->GetState() != static_cast<std::int32_t>(ChessBattleState::FreeGame))
        return true;
    if (!m_GMSpaw)
        return false;
    if (m_StartSpaw) {
        // The wave's entries come with the map configuration.
        m_StartSpaw = false;
    }
    const std::int32_t stateTime = progress->GetStateTime();
    if (stateTime - m_LastSpawTime >= kSpawInterval) {
        m_LastSpawTime = stateTime;
        m_StartSpaw = true;
        m_SpawCount = 0;
    }
    return true;
}

void PushCamp::OnAddExp(std::int32_t dt) {
    (void)dt;
    AddRowExp(m_LastAddExpTime, kAddExpInterval);
}

bool PushCamp::OnSpawSolider(PushCamp* camp, const ZEL::SpawMonsterConfig& config) {
    (void)camp, (void)config;
    return true;
}

void PushCamp::InitLevel(std::int64_t level) {
    TM_HOTFIX_SLOT(BattleDll::PushCamp, InitLevel, this, level);
    InitBuildingLevel(level);
}

void PushCamp::OnHpChanged() {
    TM_HOTFIX_SLOT(BattleDll::PushCamp, OnHpChanged, this);
    Entity::OnHpChanged();
    if (GetHP() <= 0)
        Fall();
}

void PushCamp::OnBuildStateActive() {
    TM_HOTFIX_SLOT(BattleDll::PushCamp, OnBuildStateActive, this);
}

void PushCamp::OnBuildStateInCooldown() {
    TM_HOTFIX_SLOT(BattleDll::PushCamp, OnBuildStateInCooldown, this);
    RaiseBuildStateChanged(BuildActiveState::InCooldown);
}

void PushCamp::OnBuildStateCooleddown() {
    TM_HOTFIX_SLOT(BattleDll::PushCamp, OnBuildStateCooleddown, this);
    RaiseBuildStateChanged(BuildActiveState::Cooleddown);
}

}  // namespace BattleDll
