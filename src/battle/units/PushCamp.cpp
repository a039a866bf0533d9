/*
 * Runs a lane camp tick by tick: a standing camp first advances its wave, one soldier per tick,
 * then its experience. The wave step keeps its place between ticks in a start flag, an entry
 * counter and the time of the last start, and hands each entry to the spawn step, which builds the
 * soldier and gives it its first walking goal. From then on the soldier finds its own way by the
 * camp's tower list and main well. Hit point and build state notices arrive apart from the tick.
 */
#include "battle/units/PushCamp.h"

#include <string>

#include "app/hotfix/HotFixSlot.h"
#include "battle/host/BattleAPI.h"
#include "battle/host/BattleMode.h"
#include "battle/host/HostTypes.h"
#include "battle/host/IBattleSpawer.h"
#include "battle/units/BattleUiLink.h"
#include "battle/units/Heroes.h"
#include "battle/units/Monsters.h"
#include "battle/units/SealEvilWell.h"
#include "battle/units/Tower.h"
#include "battle/units/UnitSpawn.h"
#include "fixmath/ZRandom.h"
#include "platform/core/Debug.h"
#include "space/registry/ObjectManager.h"
#include "space/tool/BattleTool.h"

namespace BattleDll {

void PushCamp::Update(std::int32_t dt) {
    TM_HOTFIX_SLOT(BattleDll::PushCamp, Update, this, dt);
    Building::Update(dt);
    // The spawner ticks its camps whatever befalls them: a fallen camp sends no more soldiers.
    if (!BattleTool::IsEntityValide(this, 0))
        return;
    if (!UpdateWave())
        return;
    OnAddExp(dt);
}

// Outside free play, or with no battle or progress, this returns true without touching the wave,
// so experience still accrues.
bool PushCamp::UpdateWave() {
    BattleMode* battle = BattleAPI::GetBattle();
    IBattleProgress* progress = battle != nullptr ? battle->GetBattleProgress() : nullptr;
    if (progress == nullptr || progress->GetState() != static_cast<std::int32_t>(ChessBattleState::FreeGame))
        return true;
    if (!m_GMSpaw)
        return false;
    // One entry goes out per tick: a wave of 3 sends entries 0, 1 and 2 on three ticks, and the
    // third raises the counter to 3 and clears the flag. A missing or empty wave has length 0 and
    // ends on its first tick.
    if (m_StartSpaw) {
        const ZEL::SpawMonsterGroupConfig* wave = m_MonsterCfgs.Get();
        const std::size_t length = wave != nullptr ? wave->m_MonsterCfgs.size() : 0;
        if (static_cast<std::size_t>(m_SpawCount) < length)
            OnSpawSolider(this, wave->m_MonsterCfgs[static_cast<std::size_t>(m_SpawCount)]);
        ++m_SpawCount;
        if (static_cast<std::size_t>(m_SpawCount) >= length)
            m_StartSpaw = false;
    }
    const std::int32_t stateTime = progress->GetStateTime();
    // Checked after the sending, so a new wave's first soldier comes on the next tick. The start
    // time kept is the time seen, not the exact multiple: a wave started at 15020 is followed at
    // 30020 at the earliest. Entries still unsent by then are dropped, as the counter goes back to
    // 0.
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
    ObjectManager* registry = IBattle::RunningRegistry();
    if (registry == nullptr || camp == nullptr)
        return true;
    const auto row = t_smallMonsterBean::GetConfig(config.m_MonsterCfgId);
    if (!row) {
        Engine::Debug::LogError("not find monster bean, id:" + std::to_string(config.m_MonsterCfgId));
        return true;
    }
    auto* soldier = UnitSpawn::NewUnit<PushMonster>(*registry, em_EntityType_PushMonster, camp->GetGroup(),
                                                    row, config.m_DropItemConfig.Get());
    if (soldier == nullptr)
        return true;
    soldier->SetPosition(camp->m_MonsterPoint);
    soldier->InitInstance();
    UnitSpawn::Register(*soldier, config.m_MonsterLevel, *registry, row->t_name, "PushMonster");
    soldier->SetCamp(camp);
    const std::vector<Tower*>& towers = camp->GetTowers();
    // The check guards front(). With neither tower nor well the soldier is still registered but
    // gets no walking order here.
    if (!towers.empty()) {
        soldier->SetCurrentTower(towers.front());
        soldier->PathMoveTo(BattleTool::GetCellRandomPosition(towers.front()->GetPosition()));
    } else if (SealEvilWell* well = camp->GetMainWell()) {
        // A camp without towers sends its soldiers straight on to the main well.
        soldier->SetMainWell(well);
        soldier->PathMoveTo(BattleTool::GetCellRandomPosition(well->GetPosition()));
    }
    BattleUiLink::Events().AddMiniMap.Raise(soldier);
    UnitSpawn::PlaySpawnEffect(*soldier);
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
    IBattleSpawer* spawer = RunningSpawer();
    if (const std::vector<PushHero*>* heroes = spawer != nullptr ? spawer->GetPushHeroes() : nullptr)
        BuffHeroesNearby(*heroes, kActiveBuffId);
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
