#pragma once
/// The level of the lock-step battle modes (main match, battle type 1): configures the display, prepares the
/// battle host for online play, offline play, recording or replay, loads the map scene and its map
/// configuration, tells the module when the battle can be prepared, runs the host once per engine frame in
/// the loop state and tears the battle down in a fixed order.
#include <cstdint>
#include <memory>
#include <string>

#include "app/event/RenderEvent.h"
#include "app/hotfix/HotFixTypeName.h"
#include "framework/res/ResTypes.h"
#include "levels/IBattleScene.h"
#include "levels/MapSceneSteps.h"
#include "levels/UScene.h"
#include "platform/core/Object.h"
#include "presentation/SceneRoot.h"

namespace Engine {
class Camera;
}

namespace GameDll {

class ChessLevel : public IBattleScene {
public:
    bool IsReplay() override { return m_bIsReplay; }
    void Init(const LevelInputData& data) override;
    void Update() override;
    void Destroy() override;
    UScene* GetSceneResource() override { return m_MapSteps.GetScene(); }
    void OnDrawGizmos() override;
    void SetSceneStatus(ESceneState state) override { m_SceneState = state; }
    ESceneState GetSceneStatus() override { return m_SceneState; }

    /// The loop state's frame: the battle host's turns, then its presentation update.
    virtual void OnGameUpdate();
    /// Bundle path of the map scene; empty when the map row is missing (logged).
    virtual std::string GetMapRes();
    /// Bundle path of the map configuration; empty for none.
    virtual std::string GetConfigMap();
    /// Starts the map scene's load.
    virtual void LoadScene();

    /// The record flag of the start record.
    bool IsOpenRecord() override { return m_LevelInputData.m_OpenRecord; }
    /// The level's camera; these levels have none.
    Engine::Camera* GetActiveCamera() const { return nullptr; }
    /// The instantiated map configuration, null until it has loaded.
    Engine::GameObject* GetMapConfigObject() const { return m_MapSteps.GetConfigObject(); }
    /// The loaded map scene's root with the ground's two corners, null before the scene is entered or when
    /// it has none.
    SceneRoot* GetSceneRoot() const { return m_SceneRoot.Get(); }
    /// The module accepted the result: the level stops and a recording is saved and closed.
    void OnGameResult();

protected:
    /// The scene's navigation mesh; the main-match map ships one.
    virtual PathMeshSource GetPathMesh();

private:
    void OnSceneLoaded(bool loaded);
    void OnMapConfigPlaced(const std::optional<std::string>& failure);
    void Fail(const std::string& why);

    MapSceneSteps m_MapSteps;
    Engine::WeakRef<SceneRoot> m_SceneRoot;
    ESceneState m_SceneState = ESceneState::Init;
    bool m_bIsReplay = false;
    RenderEvent::Callback<void()>::Handler m_OnGameResult;
};

/// The master match's level (battle type 2): its map scene and configuration come from the stage's rows.
class MasterLevel : public ChessLevel {
public:
    std::string GetMapRes() override;
    std::string GetConfigMap() override;

protected:
    PathMeshSource GetPathMesh() override { return {}; }
};

}  // namespace GameDll

TM_HOTFIX_TYPE_NAME(GameDll::ChessLevel, "GameDll.ChessLevel");
TM_HOTFIX_TYPE_NAME(GameDll::MasterLevel, "GameDll.MasterLevel");
