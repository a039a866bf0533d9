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

RenderEvent& Events() {
    return BattleDll::BattleUiLink::Events();
}

template <typename Unit>
std::vector<BattleDll::PropertyEntity*> AsProperty(const std::vector<Unit*>& units) {
    return {units.begin(), units.end()};
}

}  // namespace

bool TrackManager::Init(int32_t stage) {
    m_Battle = dynamic_cast<BattleDll::PassBattle*>(BattleDll::BattleManager::GetBattle());
    m_Stage = stage;
    m_Cfg = t_passLevelBean::GetConfig(stage);
    m_MapCfg = m_Cfg != nullptr ? t_passMapBean::GetConfig(m_Cfg->t_map) : nullptr;
    m_BlockMonsters.Init(stage);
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

bool TrackManager::HoldDuringStep(std::function<void()> operation) {
    if (!m_InStep) {
        operation();
        return false;
    }
    m_Held.push_back(std::move(operation));
    return true;
}

void TrackManager::Update(int32_t dt) {
    if (m_Pause)
        return;
    m_InStep = true;
    StepState(dt);
    m_PassWildMonsters.UpdateWildMonsters(BattleDll::IBattle::RunningBattleTime());
    m_InStep = false;
    // Operations the step's listeners made, in the order they were made; each acts now as if made outside.
    std::vector<std::function<void()>> held;
    held.swap(m_Held);
    for (auto& operation : held) operation();
}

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
            Report();
            m_State = TrackState::ResultWait;
            break;
        case TrackState::ResultWait:
            break;
    }
}

void TrackManager::RunWaveTimer(int32_t dt) {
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
    m_BlockMonsters.UpdateFight(m_PassHeroes.GetActors(), m_PassTowers.GetTowers(),
                                m_PassBuildings.GetBuildings());
    m_PassHeroes.UpdateFight(m_BlockMonsters.GetMonsters());
    m_PassTowers.UpdateFight();
    // Towers are asked only when every building has fallen; heroes never count.
    const bool fail = m_PassBuildings.IsAllDead() && m_PassTowers.IsAllDead();
    if (m_BlockMonsters.IsAllDead() || fail) {
        m_BattleFail = fail;
        m_State = TrackState::Result;
    }
}

void TrackManager::Report() {
    if (m_BattleFail)
        Events().OnPassStageFail.Raise();
    else
        Events().OnPassStageSuccess.Raise(m_Stage, m_IsStageFightBoss);
    ClearFight();
}

void TrackManager::ClearFight() {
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
    HoldDuringStep([this, pause] {
        m_Pause = pause;
        if (m_Battle != nullptr)
            m_Battle->SetPause(pause);
    });
}

bool TrackManager::FightBoss() {
    // A held request answers true; it refuses, if it must, by its tip at the step's end.
    if (m_InStep) {
        HoldDuringStep([this] { DoFightBoss(); });
        return true;
    }
    return DoFightBoss();
}

bool TrackManager::DoFightBoss() {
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
    ClearFight();
    m_State = TrackState::Fight;
    m_IsStageFightBoss = true;
    m_BlockMonsters.FightBossPrepare();
    m_BlockMonsters.CreateMonsters(m_Layout.m_MonsterSpawers, m_Stage, true, m_BossDropConfigs);
    return true;
}

void TrackManager::ResetFight() {
    HoldDuringStep([this] { DoResetFight(); });
}

void TrackManager::DoResetFight() {
    m_BlockMonsters.FinishFight();
    m_PassTowers.FinishFight(m_BattleFail);
    m_PassBuildings.FinishFight(m_BattleFail);
    m_IsStageFightBoss = false;
    m_State = TrackState::StartRun;
}

void TrackManager::GM_SetStage(int32_t stage) {
    HoldDuringStep([this, stage] {
        DoResetFight();
        Init(stage);
    });
}

void TrackManager::GM_FightSuccess() {
    HoldDuringStep([this] {
        m_BlockMonsters.KillAll();
        m_BattleFail = false;
        m_State = TrackState::Result;
        m_BlockMonsters.FinishFight();
    });
}

void TrackManager::SetActorFightState(int64_t cfgId, bool fight) {
    HoldDuringStep([this, cfgId, fight] {
        if (m_PassDatas != nullptr)
            m_PassHeroes.SetActorFightState(*m_PassDatas, cfgId, fight, m_PassBuildings);
    });
}

void TrackManager::SetTowerFightState(int64_t cfgId, bool fight) {
    HoldDuringStep([this, cfgId, fight] {
        if (m_PassDatas != nullptr)
            m_PassTowers.SetTowerFightState(*m_PassDatas, cfgId, fight);
    });
}

void TrackManager::AddHp() {
    HoldDuringStep([this] {
        m_PassHeroes.AddHp();
        m_PassTowers.AddHp();
    });
}

void TrackManager::RefreshTowerPosition() {
    HoldDuringStep([this] { m_PassTowers.RefreshTowerPosition(); });
}

void TrackManager::Destroy() {
    m_Held.clear();
    m_BlockMonsters.Destroy();
    m_PassHeroes.Destroy();
    m_PassTowers.Destroy();
    m_PassBuildings.Destroy();
    m_PassWildMonsters.Destroy();
}

}  // namespace GameDll
