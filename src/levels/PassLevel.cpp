/*
 * Runs a campaign battle as a state machine that Update steps once per frame: load the scene,
 * place the map configuration, wait for a line-up, then loop. In the loop, frame time becomes
 * whole fixed ticks, and Init hands the battle a callback to the track manager's step. When
 * recording, the line-up, later additions and battle input are stored, the latter two with their
 * tick; a replay feeds them back from the recording instead of taking them from the module.
 * Failures go through Fail, which leaves the level in the Error state.
 */
#include "levels/PassLevel.h"

#include <algorithm>

#include "app/facade/RenderAPI.h"
#include "app/hotfix/HotFixSlot.h"
#include "battle/host/BattleManager.h"
#include "battle/host/BattleMode.h"
#include "battle/host/BattleModes.h"
#include "battle/host/CGameInput.h"
#include "battle/host/InputEventProcess.h"
#include "battle/host/LocalServer.h"
#include "battle/host/WireForms.h"
#include "battle/units/BattleUiLink.h"
#include "config/tables/MapTables.h"
#include "levels/BattleRenderData.h"
#include "levels/campaign/StageMarkers.h"
#include "platform/core/Application.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/time/Time.h"
#include "presentation/PassCamera.h"

namespace GameDll {

namespace {

void Notice(const char* name) {
    BattleDll::BattleUiLink::Events().OnCallFunction.Raise(name, "");
}

}  // namespace

// Time is counted in hundredths of a millisecond. A frame of 0.015625 s gives 1562.5, of which
// 1562 is added unless the cap is lower; negative time adds nothing. What does not fill a whole
// kTickLength stays in the accumulator for the next frame, so short frames add up to ticks instead
// of being lost.
int32_t PassLevel::TakeTicks(float seconds, int32_t& accumulator) {
    // Capped in single precision before the conversion, so no frame can overflow the accumulator.
    const float hundredths = std::clamp(seconds * 1000.0f * 100.0f, 0.0f, static_cast<float>(kMaxFrameAdd));
    accumulator += static_cast<int32_t>(hundredths);
    const int32_t ticks = accumulator / kTickLength;
    accumulator -= ticks * kTickLength;
    return ticks;
}

void PassLevel::Init(const LevelInputData& data) {
    m_LevelInputData = data;
    Engine::Application::SetSleepTimeout(Engine::Application::NeverSleep);
    Engine::Application::SetVSyncCount(-1);
    Engine::Application::SetTargetFrameRate(kFrameRate);
    m_SceneState = ESceneState::Init;
    // The start record may be missing. Stage and map are then 0, the host is still initialised,
    // and the level fails before Init returns.
    const auto& start = data.m_BattleData.m_PassBattleData;
    m_Stage = start ? start->m_Stage : 0;
    m_SceneType = data.m_BattleType;
    const auto stage = t_passLevelBean::GetConfig(m_Stage);
    m_MapId = stage != nullptr ? stage->t_map : 0;
    // Campaign battles use the local frame source whether they are played, recorded or replayed.
    BattleDll::BattleManager::Init(data.m_BattleData,
                                   static_cast<int32_t>(BattleDll::ServerMode::Local_InputEvent),
                                   data.m_OpenSnapshot, data.m_BattleType);
    BattleRenderData::Init();
    m_PassDatas.Init();
    m_TrackManager.SetPassDatas(&m_PassDatas);
    if (data.m_IsReplay) {
        if (!PassRecording::Playback()) {
            Fail("no stage recording to play");
            return;
        }
        // The level keeps its own copy, because the track manager is given a pointer to its
        // operation list and Destroy clears the shared playback.
        m_Recording = *PassRecording::Playback();
        m_TrackManager.SetPlayback(&m_Recording.m_Operations);
        m_TrackManager.SetRecordedEntryRunner(
            [this](PassOperation kind, int64_t index) { PlayRecordedEntry(kind, index); });
    } else if (data.m_OpenRecord && start) {
        // The lists start empty and the tick count at 0: Prepare stores the line-up, the loop and
        // the late additions fill the rest, and Destroy sets the final tick count.
        m_Recording = {kPassRecordMagic,
                       kPassRecordVersion,
                       start->m_Stage,
                       start->m_Seed,
                       start->m_FightId,
                       {},
                       {},
                       {},
                       {},
                       {},
                       {},
                       {},
                       {},
                       0};
        // A non-empty path also marks the level as recording: Prepare and Destroy test it instead
        // of the record flag, so a flag without a start record writes no file.
        m_RecordingPath = PassRecording::PathOf(start->m_FightId);
        // The battle input goes through the local queue, which the level drains before each tick.
        BattleDll::BattleManager::StartLocalServer(nullptr, 0);
        m_TrackManager.SetOperationObserver(
            [this](PassOperation kind, int64_t arg0, int64_t arg1, bool held) {
                m_Recording.m_Operations.push_back({BattleDll::BattleManager::GetLogicUpdateIndex(),
                                                    static_cast<int32_t>(kind), held ? 1 : 0, arg0, arg1});
            });
    }
    // The callback captures this level by plain pointer, so Destroy has to take it back while the
    // battle still exists.
    if (auto* battle = dynamic_cast<BattleDll::PassBattle*>(BattleDll::BattleManager::GetBattle()))
        battle->SetCampaignStep([this](int32_t dt) { m_TrackManager.Update(dt); });
    if (!start) {
        Fail("the start record holds no campaign start record");
        return;
    }
    // This comes last, so the playback or the observer and the battle's step are already in place
    // when the track manager starts.
    if (!m_TrackManager.Init(m_Stage))
        Fail("no stage or map row for stage " + std::to_string(m_Stage));
}

void PassLevel::Update() {
    TM_HOTFIX_SLOT(GameDll::PassLevel, Update, this);
    switch (m_SceneState) {
        case ESceneState::Init:
            m_SceneState = ESceneState::LoadScene;
            break;
        case ESceneState::LoadScene:
            LoadScene();
            // LoadScene can fail at once and set Error. Moving on without this test would
            // overwrite that, and the level would wait for a load that was never started.
            if (m_SceneState == ESceneState::LoadScene)
                m_SceneState = ESceneState::LoadingScene;
            break;
        case ESceneState::LoadedScene:
            OnMapLoaded();
            break;
        case ESceneState::PrepareGame:
            // A recording brings its own line-up; whatever the module handed in is replaced.
            if (IsReplay())
                m_PassDatas = PassRecording::LineupOf(m_Recording);
            // Without a hero the state stays as it is and the test is repeated next frame; towers
            // or buildings alone do not start the battle.
            if (!m_PassDatas.GetActorDatas().empty())
                Prepare();
            break;
        // This state uses up one frame: a Prepare in frame N gives Loop in frame N+1 and the first
        // OnGameUpdate in frame N+2.
        case ESceneState::StartGame:
            m_SceneState = ESceneState::Loop;
            break;
        case ESceneState::Loop:
            OnGameUpdate();
            break;
        // LoadingScene is left by the load's completion, not by Update. Result and Error have no
        // step here, so the battle gets no more ticks from this level.
        case ESceneState::LoadingScene:
        case ESceneState::Result:
        case ESceneState::Error:
            break;
    }
}

void PassLevel::OnMapLoaded() {
    // Set before the layout is read, so that a Fail below has the last word and its Error is not
    // overwritten. The host and the module hear of the map only once the layout has been accepted.
    m_SceneState = ESceneState::PrepareGame;
    if (!m_TrackManager.OnLoadMap(ReadStageLayout())) {
        Fail("the stage scene lacks its hero anchor or monster spawn points");
        return;
    }
    if (BattleDll::BattleMode* battle = BattleDll::BattleManager::GetBattle())
        battle->OnLoadMap();
    RenderAPI::CallGameDllFunction("OnPassLoadedScene", VariantArray{});
}

// Played, recorded and replayed battles share this one order: buildings, heroes, wild monsters,
// towers. Keep it the same, or a recording would be replayed from a different sequence than it was
// made with.
void PassLevel::Prepare() {
    if (!m_RecordingPath.empty())
        PassRecording::StoreLineup(m_PassDatas, m_Recording);
    // Set after the line-up is stored: what was added before belongs to the stored line-up, and
    // what comes later goes to the late lists.
    m_LineupTaken = true;
    if (!m_PassDatas.GetBuildingDatas().empty())
        m_TrackManager.LoadBuildings(m_PassDatas.GetBuildingDatas());
    m_TrackManager.LoadHeroes(m_PassDatas.GetActorDatas());
    m_SceneState = ESceneState::StartGame;
    RenderAPI::CallGameDllFunction("OnPassBattleStart", VariantArray{});
    m_TrackManager.InitWildMonsters(m_Stage);
    if (!m_PassDatas.GetTowerDatas().empty())
        m_TrackManager.LoadTowers(m_PassDatas.GetTowerDatas());
}

void PassLevel::OnGameUpdate() {
    TM_HOTFIX_SLOT(GameDll::PassLevel, OnGameUpdate, this);
    const int32_t ticks = TakeTicks(Engine::Time::deltaTime(), m_LastUpdateDelta);
    // A tick may end the battle, so validity is asked again before each one. Ticks left over are
    // dropped, since TakeTicks has already removed them from the accumulator.
    for (int32_t i = 0; i < ticks && BattleDll::BattleManager::IsBattleValid(); ++i) {
        const int32_t tick = BattleDll::BattleManager::GetLogicUpdateIndex();
        if (IsReplay()) {
            // With a stored count of 300, the tick at index 299 still runs and the replay ends
            // when the index reaches 300. The state change stops further calls from Update, so the
            // notice is not raised again.
            if (tick >= m_Recording.m_TickCount) {
                m_SceneState = ESceneState::Result;
                Notice("PassReplayEnd");
                break;
            }
            m_TrackManager.PlayBefore(tick);
        } else if (IsOpenRecord()) {
            // Input is applied and recorded before LogicUpdate, under the index of the tick about
            // to run. PlayBefore sits at the same point, so a replay applies it ahead of the same
            // tick.
            ApplyQueuedInput();
        }
        BattleDll::BattleManager::LogicUpdate();
    }
    // Runs once per frame, also when the frame was too short for a tick, so the presentation does
    // not depend on the tick rate.
    BattleDll::BattleManager::UpdateRender();
}

// Additions made before a replay's prepare step are let through, because the recorded line-up
// replaces them anyway; after it they would change the replayed battle.
bool PassLevel::TakesLineupAdd(const char* what) const {
    // A replay's line-up is the recording's: the module's, taken at the prepare step, is replaced.
    if (!m_LevelInputData.m_IsReplay || !m_LineupTaken)
        return true;
    Engine::Debug::LogWarning(std::string("PassLevel: a recording plays; the module's ") + what +
                              " record is ignored");
    return false;
}

void PassLevel::AddActorData(const PassActorData& record) {
    if (!TakesLineupAdd("hero"))
        return;
    m_PassDatas.AddActorData(record);
    // An earlier hero is saved with the whole line-up by StoreLineup. A later one is copied to the
    // late list, and its operation refers to it by position: the third late hero gets index 2.
    if (m_LineupTaken && IsOpenRecord()) {
        m_Recording.m_LateActors.push_back(PassRecording::RecordOf(record));
        RecordLateAdd(PassOperation::AddActorData, m_Recording.m_LateActors.size() - 1);
    }
}

void PassLevel::AddTowerData(const PassTowerData& record) {
    if (!TakesLineupAdd("tower"))
        return;
    m_PassDatas.AddTowerData(record);
    // Towers and buildings follow the same split as heroes, each with a late list of its own.
    if (m_LineupTaken && IsOpenRecord()) {
        m_Recording.m_LateTowers.push_back(
            {record.m_CfgId, record.m_Level, record.m_SkillIds, record.m_SkillLevels});
        RecordLateAdd(PassOperation::AddTowerData, m_Recording.m_LateTowers.size() - 1);
    }
}

void PassLevel::AddBuildingData(const PassBuildingData& record) {
    if (!TakesLineupAdd("building"))
        return;
    m_PassDatas.AddBuildingData(record);
    if (m_LineupTaken && IsOpenRecord()) {
        m_Recording.m_LateBuildings.push_back({record.m_CfgId, record.m_Level});
        RecordLateAdd(PassOperation::AddBuildingData, m_Recording.m_LateBuildings.size() - 1);
    }
}

// The third value is 1 when the addition came from inside the track manager's step and 0 when it
// came from outside, so two entries with the same tick index can still be told apart.
void PassLevel::RecordLateAdd(PassOperation kind, std::size_t index) {
    m_Recording.m_Operations.push_back({BattleDll::BattleManager::GetLogicUpdateIndex(),
                                        static_cast<int32_t>(kind), m_TrackManager.IsInStep() ? 1 : 0,
                                        static_cast<int64_t>(index), 0});
}

void PassLevel::ApplyQueuedInput() {
    BattleDll::LocalServer* local = BattleDll::BattleManager::GetLocalServer();
    BattleDll::InputEventProcess* process = BattleDll::BattleManager::GetInputEventProcess();
    // Checked first: an empty queue's hand-over would allocate in every quiet tick.
    if (local == nullptr || !local->HasInputPackets())
        return;
    for (std::vector<uint8_t>& message : local->TakeInputPackets()) {
        std::unique_ptr<BattleDll::IInputEvent> command = BattleDll::DecodeCommandMessage(message);
        // A message that cannot be decoded is neither recorded nor applied, so the recording holds
        // only commands that were readable when they arrived.
        if (command == nullptr)
            continue;
        // The raw message is kept rather than the command, and PlayRecordedEntry decodes it with
        // the same function. The operation below stores its position in the list.
        m_Recording.m_Commands.push_back({std::move(message)});
        m_Recording.m_Operations.push_back({BattleDll::BattleManager::GetLogicUpdateIndex(),
                                            static_cast<int32_t>(PassOperation::BattleInput), 0,
                                            static_cast<int64_t>(m_Recording.m_Commands.size() - 1), 0});
        if (process != nullptr)
            process->Process(*command);
    }
}

// The counterpart of RecordLateAdd and ApplyQueuedInput. Additions go straight to m_PassDatas,
// because the level's own Add methods refuse them once a replay has taken its line-up.
void PassLevel::PlayRecordedEntry(PassOperation kind, int64_t index) {
    const auto at = static_cast<std::size_t>(index);  // the reader checked it against its list
    switch (kind) {
        case PassOperation::AddActorData:
            m_PassDatas.AddActorData(PassRecording::ActorDataOf(m_Recording.m_LateActors.at(at)));
            return;
        case PassOperation::AddTowerData: {
            const PassRecordTower& tower = m_Recording.m_LateTowers.at(at);
            m_PassDatas.AddTowerData({tower.m_CfgId, tower.m_Level, tower.m_SkillIds, tower.m_SkillLevels});
            return;
        }
        case PassOperation::AddBuildingData: {
            const PassRecordBuilding& building = m_Recording.m_LateBuildings.at(at);
            m_PassDatas.AddBuildingData({building.m_CfgId, building.m_Level});
            return;
        }
        case PassOperation::BattleInput: {
            const auto command = BattleDll::DecodeCommandMessage(m_Recording.m_Commands.at(at).m_Message);
            BattleDll::InputEventProcess* process = BattleDll::BattleManager::GetInputEventProcess();
            if (command != nullptr && process != nullptr)
                process->Process(*command);
            return;
        }
        // Other kinds of operation are not applied by the level and are passed over.
        default:
            return;
    }
}

// Empty when the map row is missing, which LoadScene turns into a failure.
std::string PassLevel::MapScene() const {
    const auto map = t_passMapBean::GetConfig(m_MapId);
    return map != nullptr ? map->t_scene : std::string();
}

// Empty is a valid answer here: PlaceConfig takes it as a map without configuration and reports
// success.
std::string PassLevel::MapConfig() const {
    const auto map = t_passMapBean::GetConfig(m_MapId);
    return map != nullptr ? map->t_map_config : std::string();
}

void PassLevel::LoadScene() {
    TM_HOTFIX_SLOT(GameDll::PassLevel, LoadScene, this);
    const std::string scene = MapScene();
    if (scene.empty()) {
        Fail("no map scene for map " + std::to_string(m_MapId));
        return;
    }
    // The campaign's maps ship no navigation mesh.
    m_MapSteps.LoadScene(scene, {}, weak_from_this(), [](IBattleScene& level, bool loaded) {
        // The cast holds because the owner passed in is this very PassLevel.
        static_cast<PassLevel&>(level).OnSceneLoaded(loaded);
    });
}

void PassLevel::OnSceneLoaded(bool loaded) {
    if (!loaded) {
        Fail("the map scene " + MapScene() + " could not be loaded");
        return;
    }
    m_MapSteps.GetScene()->Enter();
    SetLightInfo();
    // This can answer before it returns: with an empty configuration the state is already
    // LoadedScene when the call ends, so the state must not be set after it.
    m_MapSteps.PlaceConfig(MapConfig(), weak_from_this(),
                           [](IBattleScene& level, const std::optional<std::string>& failure) {
                               static_cast<PassLevel&>(level).OnMapConfigPlaced(failure);
                           });
}

void PassLevel::OnMapConfigPlaced(const std::optional<std::string>& failure) {
    if (failure) {
        Fail(*failure);
        return;
    }
    m_SceneState = ESceneState::LoadedScene;
}

// The notice goes out before the state changes, so a handler that asks for the status still sees
// the previous one. Update does not leave Error again.
void PassLevel::Fail(const std::string& why) {
    Engine::Debug::LogError("PassLevel: " + why);
    Notice("PassLevelError");
    m_SceneState = ESceneState::Error;
}

namespace {
// Null when no battle exists or its camera manager is not a PassCamera; both callers below pass
// that null on.
BattleDll::PassCamera* CampaignCamera() {
    BattleDll::BattleMode* battle = BattleDll::BattleManager::GetBattle();
    return battle != nullptr ? dynamic_cast<BattleDll::PassCamera*>(battle->GetCameraManager()) : nullptr;
}
}  // namespace

Engine::Transform* PassLevel::GetCameraRoot() const {
    const BattleDll::PassCamera* camera = CampaignCamera();
    return camera != nullptr ? camera->GetFoot() : nullptr;
}

Engine::Camera* PassLevel::GetActiveCamera() const {
    BattleDll::PassCamera* camera = CampaignCamera();
    return camera != nullptr ? camera->GetCurrentCamera() : nullptr;
}

void PassLevel::OnDrawGizmos() {
    TM_HOTFIX_SLOT(GameDll::PassLevel, OnDrawGizmos, this);
    IBattleScene::OnDrawGizmos();
}

void PassLevel::Destroy() {
    TM_HOTFIX_SLOT(GameDll::PassLevel, Destroy, this);
    if (!m_RecordingPath.empty()) {
        // The index has to be read before BattleManager::Destroy below; it is the count at which a
        // replay ends.
        m_Recording.m_TickCount = BattleDll::BattleManager::GetLogicUpdateIndex();
        if (PassRecording::Save(m_RecordingPath, m_Recording))
            Engine::Debug::Log("PassLevel: recording written to " + m_RecordingPath);
    }
    // The playback is static and would outlive the level, so a later replay needs its recording to
    // be set anew.
    PassRecording::SetPlayback(std::nullopt);
    m_TrackManager.Destroy();
    // Takes back the callback that captures this level, before the battle is destroyed and the
    // level itself can go.
    if (auto* battle = dynamic_cast<BattleDll::PassBattle*>(BattleDll::BattleManager::GetBattle()))
        battle->SetCampaignStep(nullptr);
    BattleRenderData::Destroy();
    Engine::Debug::Log("start PassLevel Destroy");
    Notice("BattleDestroy");
    BattleDll::BattleManager::Destroy();
    // The map is released after the battle, so the host is torn down while its scene is still
    // there.
    m_MapSteps.Destroy();
    BattleDll::CGameInput::SetEnableInput(false);
    IBattleScene::Destroy();
    Engine::Debug::Log("end PassLevel Destroy");
}

}  // namespace GameDll
