/*
 * Runs one battle level as a state machine, from loading the map scene through preparation to the
 * loop that drives BattleManager. Update makes some of the moves; the others come from callbacks,
 * namely the scene load, the placing of the map config and the game-result event. In PrepareGame
 * the level waits until its state is set to StartGame from outside Update. The callbacks hold the
 * level weakly, so it must be owned by a shared_ptr before Init is called. MasterLevel finds its
 * map scene and config by stage, where ChessLevel uses a fixed table row.
 */
#include "levels/ChessLevel.h"

#include "app/hotfix/HotFixSlot.h"
#include "battle/host/BattleManager.h"
#include "battle/host/BattleMode.h"
#include "battle/host/CGameInput.h"
#include "battle/host/ReplayManager.h"
#include "battle/units/BattleUiLink.h"
#include "config/tables/MapTables.h"
#include "levels/BattleRenderData.h"
#include "platform/core/Application.h"
#include "platform/core/Debug.h"
#include "platform/core/FindObjects.h"

namespace GameDll {

namespace {

constexpr int32_t kFightFrameRate = 50;

// Listeners tell these notices apart by name alone, as the argument is always empty, so a name
// changed here must be changed for them too.
void Notice(const char* name) {
    BattleDll::BattleUiLink::Events().OnCallFunction.Raise(name, "");
}

}  // namespace

void ChessLevel::Init(const LevelInputData& data) {
    m_LevelInputData = data;
    Engine::Application::SetSleepTimeout(Engine::Application::NeverSleep);
    Engine::Application::SetVSyncCount(-1);
    Engine::Application::SetTargetFrameRate(kFightFrameRate);
    m_SceneState = ESceneState::Init;
    // A strong pointer in the handler would keep the level alive for as long as it stays
    // subscribed. With a weak one, a result raised after the level is gone does nothing.
    const std::weak_ptr<IBattleScene> self = weak_from_this();
    m_OnGameResult = BattleDll::BattleUiLink::Events().OnGameResult.AddFunction([self] {
        if (auto level = std::static_pointer_cast<ChessLevel>(self.lock()))
            level->OnGameResult();
    });
    m_bIsReplay = data.m_IsReplay;
    const auto& start = data.m_BattleData.m_FC_BattleData;
    // Without start data the stage keeps its earlier value. MasterLevel picks its table rows by
    // it, so it has to be set before the scene is loaded.
    m_Stage = start ? start->m_Stage : m_Stage;
    m_SceneType = data.m_BattleType;
    // A replay feeds the recorded frames to the local server and skips StartRecord, so the
    // recording being played is not started over.
    if (m_bIsReplay) {
        BattleDll::BattleManager::StartLocalServer(&BattleDll::ReplayManager::GetFrames(),
                                                   BattleDll::ReplayManager::GetFrameCount());
    } else {
        if (data.m_OpenRecord)
            BattleDll::ReplayManager::StartRecord(data.m_BattleData);
        if (data.m_IsLocalServer)
            BattleDll::BattleManager::StartLocalServer(nullptr, 0);
    }
    // Chosen by m_IsLocalServer for a replay as well, so whoever fills the input data must set
    // that flag to get the local mode.
    const auto serverMode =
        data.m_IsLocalServer ? BattleDll::ServerMode::Local_InputEvent : BattleDll::ServerMode::Net;
    BattleDll::BattleManager::Init(data.m_BattleData, static_cast<int32_t>(serverMode), data.m_OpenSnapshot,
                                   data.m_BattleType);
    BattleRenderData::Init();
}

// Takes at most one step per call: the first call only leaves Init, the second starts the load,
// and the battle itself advances only in Loop.
void ChessLevel::Update() {
    TM_HOTFIX_SLOT(GameDll::ChessLevel, Update, this);
    switch (m_SceneState) {
        case ESceneState::Init:
            m_SceneState = ESceneState::LoadScene;
            break;
        case ESceneState::LoadScene:
            // If the load and the config placing finish within this call, the state is already
            // LoadedScene, and the check below keeps it from being set back.
            LoadScene();
            // A load refused at once has already moved the level to Error.
            if (m_SceneState == ESceneState::LoadScene)
                m_SceneState = ESceneState::LoadingScene;
            break;
        case ESceneState::LoadedScene:
            // Set before OnLoadMap and the notice, so that a state change they trigger is not
            // overwritten afterwards.
            m_SceneState = ESceneState::PrepareGame;
            if (BattleDll::BattleMode* battle = BattleDll::BattleManager::GetBattle())
                battle->OnLoadMap();
            Engine::Debug::Log("加载场景完毕，进入准备阶段");
            Notice("EnterBattlePrepare");
            break;
        case ESceneState::StartGame:
            m_SceneState = ESceneState::Loop;
            break;
        case ESceneState::Loop:
            OnGameUpdate();
            break;
        // Nothing to drive here: LoadingScene ends through the load callbacks, and Update has no
        // way out of Result or Error.
        case ESceneState::LoadingScene:
        case ESceneState::PrepareGame:
        case ESceneState::Result:
        case ESceneState::Error:
            break;
    }
}

void ChessLevel::OnGameUpdate() {
    TM_HOTFIX_SLOT(GameDll::ChessLevel, OnGameUpdate, this);
    BattleDll::BattleManager::Update();
    BattleDll::BattleManager::UpdateRender();
}

std::string ChessLevel::GetMapRes() {
    TM_HOTFIX_SLOT(GameDll::ChessLevel, GetMapRes, this);
    const auto map = t_mapBean::GetConfig(1);
    if (map == nullptr) {
        Engine::Debug::LogError("ChessLevel: no t_mapBean row 1");
        return {};
    }
    return map->t_res;
}

std::string ChessLevel::GetConfigMap() {
    TM_HOTFIX_SLOT(GameDll::ChessLevel, GetConfigMap, this);
    const auto map = t_mapBean::GetConfig(1);
    // Silent on a missing row, because LoadScene has by then asked GetMapRes for the same row,
    // which logs the error and stops the load.
    return map != nullptr ? map->t_map_config : std::string();
}

PathMeshSource ChessLevel::GetPathMesh() {
    return {"pathmesh/chess_battle.jpg", "chess_battle_path"};
}

void ChessLevel::LoadScene() {
    TM_HOTFIX_SLOT(GameDll::ChessLevel, LoadScene, this);
    const std::string mapRes = GetMapRes();
    if (mapRes.empty()) {
        Fail("no map scene for battle type " + std::to_string(m_SceneType));
        return;
    }
    m_MapSteps.LoadScene(mapRes, GetPathMesh(), weak_from_this(), [](IBattleScene& level, bool loaded) {
        // The static cast holds because the weak pointer handed over beside this callback is this
        // very level.
        static_cast<ChessLevel&>(level).OnSceneLoaded(loaded);
    });
}

void ChessLevel::Fail(const std::string& why) {
    Engine::Debug::LogError("ChessLevel: " + why);
    Notice("BattleError");
    // Written last, so the level ends in Error whatever the listeners of the notice do.
    m_SceneState = ESceneState::Error;
}

void ChessLevel::OnSceneLoaded(bool loaded) {
    if (!loaded) {
        Fail("the map scene " + GetMapRes() + " could not be loaded");
        return;
    }
    // The scene is entered first so that the search on the next line can find its root.
    m_MapSteps.GetScene()->Enter();
    m_SceneRoot = Engine::FindObjectOfType<SceneRoot>();
    SetLightInfo();
    LoadCache();
    // The level stays in LoadingScene until this callback reports, and only success moves it on.
    m_MapSteps.PlaceConfig(GetConfigMap(), weak_from_this(),
                           [](IBattleScene& level, const std::optional<std::string>& failure) {
                               static_cast<ChessLevel&>(level).OnMapConfigPlaced(failure);
                           });
}

void ChessLevel::OnMapConfigPlaced(const std::optional<std::string>& failure) {
    if (failure) {
        Fail(*failure);
        return;
    }
    m_SceneState = ESceneState::LoadedScene;
}

void ChessLevel::OnGameResult() {
    TM_HOTFIX_SLOT(GameDll::ChessLevel, OnGameResult, this);
    m_SceneState = ESceneState::Result;
    // A replay is not saved, as that would only write out again what was loaded.
    if (IsOpenRecord() && !m_bIsReplay)
        BattleDll::ReplayManager::SaveReplay(true);
}

void ChessLevel::OnDrawGizmos() {
    TM_HOTFIX_SLOT(GameDll::ChessLevel, OnDrawGizmos, this);
    IBattleScene::OnDrawGizmos();
}

void ChessLevel::Destroy() {
    TM_HOTFIX_SLOT(GameDll::ChessLevel, Destroy, this);
    BattleRenderData::Destroy();
    Engine::Debug::Log("start Level Destroy");
    // Saving happens in OnGameResult, so the recording of a battle left before its result is
    // dropped here unsaved.
    if (IsOpenRecord()) {
        Engine::Debug::Log("清理回访数据");
        BattleDll::ReplayManager::ClearReplay();
    }
    Notice("BattleDestroy");
    // Unsubscribed before the battle is torn down, so a result raised during the teardown cannot
    // reach this level and save a recording already cleared.
    BattleDll::BattleUiLink::Events().OnGameResult.Remove(m_OnGameResult);
    m_OnGameResult.reset();
    BattleDll::BattleManager::Destroy();
    m_MapSteps.Destroy();
    BattleDll::CGameInput::SetEnableInput(false);
    IBattleScene::Destroy();
    Engine::Debug::Log("end Level Destroy");
}

std::string MasterLevel::GetMapRes() {
    TM_HOTFIX_SLOT(GameDll::MasterLevel, GetMapRes, this);
    const auto level = t_masterLevelBean::GetConfig(m_Stage);
    // Two lookups in a row: the stage gives the level row, whose t_map gives the map row holding
    // the scene. A gap in either ends in the same error and an empty name, which LoadScene turns
    // into Error.
    const auto map = level != nullptr ? t_masterMapBean::GetConfig(level->t_map) : nullptr;
    if (map == nullptr) {
        Engine::Debug::LogError("MasterLevel: no t_masterLevelBean or t_masterMapBean row for stage " +
                                std::to_string(m_Stage));
        return {};
    }
    return map->t_scene;
}

std::string MasterLevel::GetConfigMap() {
    TM_HOTFIX_SLOT(GameDll::MasterLevel, GetConfigMap, this);
    const auto level = t_masterLevelBean::GetConfig(m_Stage);
    // The config comes from the level row and not the map row, so stages that share a scene can
    // still differ in their config.
    return level != nullptr ? level->t_map_config : std::string();
}

}  // namespace GameDll
