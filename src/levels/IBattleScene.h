#pragma once
/// The abstract battle level: one object per battle, ticked by the battle logic holder while it is current.
#include <cstdint>

namespace GameDll {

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

/// One battle level; every step does nothing unless a level overrides it.
class IBattleScene {
public:
    virtual ~IBattleScene() = default;
    /// True while a loaded replay is being played back.
    virtual bool IsReplay() { return false; }
    /// One engine frame of the level.
    virtual void Update() {}
    /// The late frame step.
    virtual void LateUpdate() {}
    /// Tears the level down.
    virtual void Destroy() {}
    /// Editor debug drawing.
    virtual void OnDrawGizmos() {}
    /// Sets the scene state directly; the module moves a prepared level on with it.
    virtual void SetSceneStatus(ESceneState /*state*/) {}

    /// The level's stage number, 1 unless a level sets another.
    int32_t GetStage() const { return m_Stage; }
    /// The level's scene type.
    int32_t GetSceneType() const { return m_SceneType; }

protected:
    int32_t m_SceneType = 0;
    int32_t m_Stage = 1;
};

}  // namespace GameDll
