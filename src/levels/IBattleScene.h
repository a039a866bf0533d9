#pragma once
/// The abstract battle level: one object per battle, ticked by the battle logic holder while it is current.
#include <cstdint>
#include <memory>

#include "app/hotfix/HotFixTypeName.h"
#include "battle/host/BattleData.h"

namespace Engine {
class GameObject;
}

namespace GameDll {

class UScene;

/// Scene states of a level.
enum class ESceneState : int32_t {
    Init = 0,
    LoadScene = 1,
    LoadingScene = 2,
    LoadedScene = 3,
    PrepareGame = 4,
    StartGame = 5,
    Loop = 6,
    Result = 7,
    Error = 8,
};

/// One battle level; every step does nothing unless a level overrides it. Levels are held by shared
/// pointer, so their load completions can tell whether the level still lives.
class IBattleScene : public std::enable_shared_from_this<IBattleScene> {
public:
    virtual ~IBattleScene() = default;
    /// True while a loaded replay is being played back.
    virtual bool IsReplay() { return false; }
    /// True when the level records its battle.
    virtual bool IsOpenRecord() { return false; }
    /// Starts the level from its start record.
    virtual void Init(const LevelInputData& /*data*/) {}
    /// One engine frame of the level.
    virtual void Update() {}
    /// The late frame step.
    virtual void LateUpdate() {}
    /// Tears the level down.
    virtual void Destroy() {}
    /// The map scene, or null.
    virtual UScene* GetSceneResource() { return nullptr; }
    /// Editor debug drawing.
    virtual void OnDrawGizmos() {}
    /// Sets the scene state directly; the module moves a prepared level on with it.
    virtual void SetSceneStatus(ESceneState /*state*/) {}
    /// The level's scene state.
    virtual ESceneState GetSceneStatus() { return ESceneState::Init; }
    /// Lights the battle layers only (9, 10, 11, 13, 14 and 15): the culling mask of the light named by the
    /// loaded scenes' one RuntimeLightParams; nothing without one or without its light.
    virtual void SetLightInfo();
    /// Prepares the head-bar and floating-number pools (their templates load once per process).
    virtual void LoadCache();

    /// The level's stage number, 1 until the level's Init sets another.
    int32_t GetStage() const { return m_Stage; }
    /// The level's battle type.
    int32_t GetSceneType() const { return m_SceneType; }

protected:
    int32_t m_SceneType = 0;
    int32_t m_Stage = 1;
    LevelInputData m_LevelInputData;
};

}  // namespace GameDll

TM_HOTFIX_TYPE_NAME(GameDll::IBattleScene, "GameDll.IBattleScene");
