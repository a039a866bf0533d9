/*
 * Drives a campaign stage as a state machine that Update advances once per logic tick, and passes
 * the module's operations into it. Init, OnLoadMap and the Load calls fill the rows, the layout
 * and the unit containers before the first step. An operation enters through Make, which tells the
 * observer and then either calls Run or puts it in m_Held while a step is running; Update empties
 * that list at its end. A recording takes the same Run path through PlayBefore and Update, while
 * Make turns the module's own operations away.
 */
#include "levels/campaign/TrackManager.h"

#include <string>
#include <utility>

#include "battle/host/BattleManager.h"
#include "battle/host/BattleModes.h"
#include "battle/units/BattleUiLink.h"
#include "battle/units/PlayableEffectObj.h"
#include "levels/campaign/CampaignSteps.h"
#include "platform/core/Debug.h"
#include "space/entity/IBattle.h"
#include "space/tool/BattleTool.h"

namespace GameDll {

namespace {

/// Room for the operations one step's listeners make, so that holding them does not allocate in a tick.
constexpr std::size_t kHeldCapacity = 8;

// These kinds go to the entry runner, and during playback Update runs them at once instead of
// holding them.
bool IsLineupAdd(PassOperation kind) {
    return kind == PassOperation::AddActorData || kind == PassOperation::AddTowerData ||
           kind == PassOperation::AddBuildingData;
}

RenderEvent& Events() {
    return BattleDll::BattleUiLink::Events();
}

}  // namespace

bool TrackManager::Init(int32_t stage) {
    m_Held.reserve(kHeldCapacity);
    // The cast gives null when the current battle is of another kind, so the pause operation tests
    // m_Battle before using it.
    m_Battle = dynamic_cast<BattleDll::PassBattle*>(BattleDll::BattleManager::GetBattle());
    m_Stage = stage;
    m_Cfg = t_passLevelBean::GetConfig(stage);
    m_MapCfg = m_Cfg != nullptr ? t_passMapBean::GetConfig(m_Cfg->t_map) : nullptr;
    m_BlockMonsters.Init(stage);
    // Cleared before the row check, so a failed Init leaves no drops of the former stage behind.
    m_DropConfigs.clear();
    m_BossDropConfigs.clear();
    if (m_Cfg == nullptr || m_MapCfg == nullptr) {
        Engine::Debug::LogError("TrackManager: no t_passLevelBean or t_passMapBean row for stage " +
                                std::to_string(stage));
        return false;
    }
    m_BlockTime = m_MapCfg->t_block_time;
    BattleDll::BattleTool::ParseDropItems(m_Cfg->t_monster_drop, m_DropConfigs);
    BattleDll::BattleTool::ParseDropItems(m_Cfg->t_boss_drop, m_BossDropConfigs);
    return true;
}

bool TrackManager::OnLoadMap(StageLayout layout) {
    // The layout is kept even when the check below fails; a false answer does not restore the
    // former one.
    m_Layout = std::move(layout);
    if (!m_Layout.m_ActorSpawer || m_Layout.m_MonsterSpawers.empty()) {
        Engine::Debug::LogError("TrackManager: the stage scene has no hero anchor or no monster spawn point");
        return false;
    }
    return true;
}

void TrackManager::LoadBuildings(const std::vector<PassBuildingData>& records) {
    m_PassBuildings.LoadBuildings(m_Layout.m_Buildings, records);
}

void TrackManager::LoadHeroes(const std::vector<PassActorData>& records) {
    m_PassHeroes.InitActors(records, GetActorSpawerPosition(), m_PassBuildings);
}

void TrackManager::LoadTowers(const std::vector<PassTowerData>& records) {
    m_PassTowers.LoadTowers(m_Layout.m_TowerSeats, records);
}

void TrackManager::InitWildMonsters(int32_t stage) {
    m_PassWildMonsters.InitMonsters(m_Layout.m_WildGroups, stage);
}

void TrackManager::Update(int32_t dt) {
    // While paused nothing is held either, since m_InStep stays false: the operation that ends the
    // pause acts at once. A pause made during a step waits for the step's end, so that tick still
    // completes.
    if (m_Pause)
        return;
    m_InStep = true;
    StepState(dt);
    m_PassWildMonsters.UpdateWildMonsters(BattleDll::IBattle::RunningBattleTime());
    // A recording's operations made during this step join the held ones in their recorded order.
    const int32_t tick = BattleDll::BattleManager::GetLogicUpdateIndex();
    while (m_Playback != nullptr && m_PlaybackNext < m_Playback->size() &&
           (*m_Playback)[m_PlaybackNext].m_Tick == tick && (*m_Playback)[m_PlaybackNext].m_Held == 1) {
        const PassRecordOperation& operation = (*m_Playback)[m_PlaybackNext++];
        const auto kind = static_cast<PassOperation>(operation.m_Kind);
        // A line-up add acted when it was made, before the held operations ran.
        if (IsLineupAdd(kind))
            Run(kind, operation.m_Arg0, operation.m_Arg1);
        else
            m_Held.push_back({kind, operation.m_Arg0, operation.m_Arg1});
    }
    // Held operations in the order they were made; any they make in turn are held behind them.
    for (std::size_t i = 0; i < m_Held.size(); ++i) {
        // Copied, because Run may lead to another push into m_Held, which can move the elements.
        // The loop reads the size anew each round and so reaches the added ones too.
        const HeldOperation operation = m_Held[i];
        Run(operation.m_Kind, operation.m_Arg0, operation.m_Arg1);
    }
    // The flag falls only after the list is emptied; were it lowered before the loop, operations
    // made by the held ones would run nested inside them.
    m_Held.clear();
    m_InStep = false;
}

void TrackManager::PlayBefore(int32_t tick) {
    // Stops at the first held entry, which only Update may take. With entries (tick 5, free), (5,
    // held), (6, free), PlayBefore(5) runs the first, the step of tick 5 takes the second and
    // PlayBefore(6) runs the third.
    while (m_Playback != nullptr && m_PlaybackNext < m_Playback->size() &&
           (*m_Playback)[m_PlaybackNext].m_Tick <= tick && (*m_Playback)[m_PlaybackNext].m_Held == 0) {
        const PassRecordOperation& operation = (*m_Playback)[m_PlaybackNext++];
        Run(static_cast<PassOperation>(operation.m_Kind), operation.m_Arg0, operation.m_Arg1);
    }
}

void TrackManager::SetPlayback(const std::vector<PassRecordOperation>* operations) {
    // Only the pointer is kept, so the list must outlive the playback. Null ends the playback and
    // lets Make act again.
    m_Playback = operations;
    m_PlaybackNext = 0;
}

bool TrackManager::Make(PassOperation kind, int64_t arg0, int64_t arg1) {
    if (m_Playback != nullptr) {
        Engine::Debug::LogWarning("TrackManager: a recording plays; the module's operation " +
                                  std::to_string(static_cast<int32_t>(kind)) + " is ignored");
        return false;
    }
    // The observer hears of the operation before it runs, even if it is then refused, so a
    // recorded boss request meets the same checks again on playback.
    if (m_Observer)
        m_Observer(kind, arg0, arg1, m_InStep);
    if (m_InStep) {
        m_Held.push_back({kind, arg0, arg1});
        return true;  // a held boss request answers true and refuses, if it must, by its tip
    }
    return Run(kind, arg0, arg1);
}

bool TrackManager::Run(PassOperation kind, int64_t arg0, int64_t arg1) {
    switch (kind) {
        case PassOperation::FightBoss:
            return DoFightBoss();
        case PassOperation::ResetFight:
            DoResetFight();
            return true;
        case PassOperation::ClearFight:
            ClearFight();
            return true;
        case PassOperation::SetPause:
            m_Pause = arg0 != 0;
            if (m_Battle != nullptr)
                m_Battle->SetPause(m_Pause);
            return true;
        case PassOperation::GM_SetStage:
            // The reset comes first, so the fight is finished before Init changes the stage and
            // the drop lists.
            DoResetFight();
            return Init(static_cast<int32_t>(arg0));
        case PassOperation::GM_FightSuccess:
            m_BlockMonsters.KillAll();
            m_BattleFail = false;
            // The next step reports the success; the boss flag is left alone, so a boss fight won
            // this way is reported as one.
            m_State = TrackState::Result;
            m_BlockMonsters.FinishFight();
            return true;
        case PassOperation::SetActorFightState:
            // Without a line-up the operation does nothing but still answers true.
            if (m_PassDatas != nullptr)
                m_PassHeroes.SetActorFightState(*m_PassDatas, arg0, arg1 != 0, m_PassBuildings);
            return true;
        case PassOperation::SetTowerFightState:
            if (m_PassDatas != nullptr)
                m_PassTowers.SetTowerFightState(*m_PassDatas, arg0, arg1 != 0);
            return true;
        case PassOperation::AddHp:
            m_PassHeroes.AddHp();
            m_PassTowers.AddHp();
            return true;
        case PassOperation::AddActorData:
        case PassOperation::AddTowerData:
        case PassOperation::AddBuildingData:
        case PassOperation::BattleInput:
            // Here arg0 is the entry's index, handed on to the runner unread.
            if (m_EntryRunner)
                m_EntryRunner(kind, arg0);
            return true;
        case PassOperation::RefreshTowerPosition:
            m_PassTowers.RefreshTowerPosition();
            return true;
    }
    // Reached by a kind without a case, such as an unknown number cast from a recording.
    return false;
}

// Makes at most one state change per tick, so StartRun and Result each take a step of their own.
// ResultWait has no way out here; it ends through an operation such as ResetFight.
void TrackManager::StepState(int32_t dt) {
    switch (m_State) {
        case TrackState::Loading:
            if (m_PassTowers.IsLoad() && m_PassBuildings.IsLoad())
                m_State = TrackState::StartRun;
            break;
        case TrackState::StartRun:
            m_PassTowers.StartRun();
            m_PassBuildings.StartRun();
            m_State = TrackState::Running;
            break;
        case TrackState::Running:
            RunWaveTimer(dt);
            break;
        case TrackState::Fight:
            RunFight();
            break;
        case TrackState::Result:
            // A listener that asks for ResetFight during the report is held until the step's end.
            // Run at once, its StartRun would be overwritten by the ResultWait set on the next
            // line.
            Report();
            m_State = TrackState::ResultWait;
            break;
        case TrackState::ResultWait:
            break;
    }
}

void TrackManager::RunWaveTimer(int32_t dt) {
    // Time past the interval is dropped: with a block time of 2010 and steps of 40 the wave comes
    // on the 51st step, at 2040, and the count restarts at 0 rather than 30.
    m_WaitNextWaveTime += dt;
    if (m_WaitNextWaveTime < m_BlockTime)
        return;
    m_WaitNextWaveTime = 0;
    m_IsStageFightBoss = false;
    // A wave that makes no monster is no fight: the runner keeps running on a restarted timer.
    if (m_BlockMonsters.CreateMonsters(m_Layout.m_MonsterSpawers, m_Stage, false, m_DropConfigs) == 0) {
        Engine::Debug::LogError("TrackManager: the wave of stage " + std::to_string(m_Stage) +
                                " made no monster");
        return;
    }
    m_State = TrackState::Fight;
}

void TrackManager::RunFight() {
    // The monsters act first, then the heroes. The towers' update must precede the check below, as
    // it moves fallen towers to the dead list.
    m_BlockMonsters.UpdateFight(m_PassHeroes.GetActors(), m_PassTowers.GetTowers(),
                                m_PassBuildings.GetBuildings());
    m_PassHeroes.UpdateFight(m_BlockMonsters.GetMonsters());
    m_PassTowers.UpdateFight();
    // Towers are asked only when every building has fallen; heroes never count.
    const bool fail = m_PassBuildings.IsAllDead() && m_PassTowers.IsAllDead();
    if (m_BlockMonsters.IsAllDead() || fail) {
        // Defeat wins a tie: if the last monster falls in the same tick as the last building and
        // tower, m_BattleFail is true.
        m_BattleFail = fail;
        m_State = TrackState::Result;
    }
}

void TrackManager::Report() {
    if (m_BattleFail)
        Events().OnPassStageFail.Raise();
    else
        Events().OnPassStageSuccess.Raise(m_Stage, m_IsStageFightBoss);
    // Must follow the event, because it resets the boss flag that the success event carries.
    ClearFight();
}

void TrackManager::ClearFight() {
    // Reset before the registry test, so the flag falls even when there is no registry to clear.
    m_IsStageFightBoss = false;
    BattleDll::ObjectManager* registry = CampaignSteps::Registry();
    if (registry == nullptr)
        return;
    for (const BattleDll::emEffType type :
         {BattleDll::emEffType::em_EntityType_Effect, BattleDll::emEffType::em_EntityType_Bullet}) {
        for (BattleDll::IEffectObject* object : registry->GetEffObjectByType(type)) {
            if (auto* effect = dynamic_cast<BattleDll::PlayableEffectObj*>(object))
                effect->PoolObj();
            registry->RemoveEffObject(object, false);
        }
    }
}

void TrackManager::SetPause(bool pause) {
    Make(PassOperation::SetPause, pause ? 1 : 0);
}

bool TrackManager::FightBoss() {
    return Make(PassOperation::FightBoss);
}

bool TrackManager::DoFightBoss() {
    // All refusals come before the first change, so a refused request leaves the current wave and
    // its state as they were. A wave fight under way is no reason to refuse; the boss fight
    // replaces it.
    if (m_IsStageFightBoss) {
        Events().OnShowTipLanId.Raise("fighting_boss");
        return false;
    }
    if (m_State == TrackState::ResultWait) {
        Events().OnShowTipLanId.Raise("waiting_for_result");
        return false;
    }
    if (PassMonsters::MakeableEntries(m_Stage, true).empty() || m_Layout.m_MonsterSpawers.empty()) {
        Engine::Debug::LogError("FightBoss: the boss wave of stage " + std::to_string(m_Stage) +
                                " makes no monster");
        return false;
    }
    // Has to run before the flag is set, since it sets m_IsStageFightBoss to false.
    ClearFight();
    m_State = TrackState::Fight;
    m_IsStageFightBoss = true;
    m_BlockMonsters.FightBossPrepare();
    m_BlockMonsters.CreateMonsters(m_Layout.m_MonsterSpawers, m_Stage, true, m_BossDropConfigs);
    return true;
}

void TrackManager::ResetFight() {
    Make(PassOperation::ResetFight);
}

void TrackManager::DoResetFight() {
    m_BlockMonsters.FinishFight();
    // Both calls take the outcome of the last decided fight, which stays in m_BattleFail until
    // another one is decided.
    m_PassTowers.FinishFight(m_BattleFail);
    m_PassBuildings.FinishFight(m_BattleFail);
    m_IsStageFightBoss = false;
    // Back to StartRun rather than Loading, so the towers and buildings start again without
    // another wait for their models.
    m_State = TrackState::StartRun;
}

void TrackManager::GM_SetStage(int32_t stage) {
    Make(PassOperation::GM_SetStage, stage);
}

void TrackManager::GM_FightSuccess() {
    Make(PassOperation::GM_FightSuccess);
}

void TrackManager::SetActorFightState(int64_t cfgId, bool fight) {
    // The id travels as arg0 and the direction as arg1, where 1 means into the fight; Run reads
    // them back the same way.
    Make(PassOperation::SetActorFightState, cfgId, fight ? 1 : 0);
}

void TrackManager::SetTowerFightState(int64_t cfgId, bool fight) {
    Make(PassOperation::SetTowerFightState, cfgId, fight ? 1 : 0);
}

void TrackManager::AddHp() {
    Make(PassOperation::AddHp);
}

void TrackManager::RefreshTowerPosition() {
    Make(PassOperation::RefreshTowerPosition);
}

void TrackManager::Destroy() {
    // Pending operations are dropped first, so none of them is left to act on the emptied
    // containers.
    m_Held.clear();
    m_BlockMonsters.Destroy();
    m_PassHeroes.Destroy();
    m_PassTowers.Destroy();
    m_PassBuildings.Destroy();
    m_PassWildMonsters.Destroy();
}

}  // namespace GameDll
