#pragma once
/// The map scene of one battle level: loads the scene from its bundle as the active scene, owns the scene's
/// navigation mesh, answers ground heights by a downward ray and unloads the scene with the level.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/hotfix/HotFixTypeName.h"
#include "levels/LoadLevelParam.h"
#include "navmesh/PathFinder.h"
#include "platform/core/Vector3.h"

namespace GameDll {

/// Where a scene's navigation mesh comes from; an empty bundle means the scene has none.
struct PathMeshSource {
    std::string m_Bundle;
    std::string m_Asset;
};

class UScene {
public:
    UScene();
    ~UScene();
    UScene(const UScene&) = delete;
    UScene& operator=(const UScene&) = delete;

    /// Makes the path finder (mesh display off, height probe on) and starts the scene load; the completion
    /// comes in a later frame, true once the scene is active and its mesh loaded, false when the scene
    /// could not be loaded. A mesh that cannot be loaded is logged and leaves the path finder empty.
    void Init(const std::string& mapAb, int32_t loadMode, std::function<void(bool)> onLoadCall,
              PathMeshSource pathMesh = {});
    /// Starts the load of the parameter's scene; nothing for null.
    void LoadLevel(const LoadLevelParam* param);
    /// Does nothing; the levels call it once the scene has loaded.
    void Enter() {}
    /// Unloads the scene's bundle with its objects (also when the load never completed) and releases the
    /// path finder. A completion still on its way is dropped.
    void Destroy();
    /// The ground at or straight below the point within 10000 units on the layers "Floor" and "PathObj",
    /// else the point itself.
    static Engine::Vector3 GetHeight(Engine::Vector3 pos);

    /// The scene's path finder; null before Init and after Destroy.
    PathFinder* GetPathFinder() { return m_PathFinder.get(); }
    const std::string& GetMapAb() const { return m_MapAb; }

private:
    void OnSceneLoaded(bool loaded);
    /// Tells the level the scene (and its mesh, when it has one) is in.
    void OnLevelReady(bool loaded);

    std::unique_ptr<LoadLevelParam> m_Param;
    std::unique_ptr<PathFinder> m_PathFinder;
    std::string m_MapAb;
    PathMeshSource m_PathMesh;
    /// Shared with the pending completion, which does nothing once this scene is gone.
    std::shared_ptr<UScene*> m_Self;
};

}  // namespace GameDll

TM_HOTFIX_TYPE_NAME(GameDll::UScene, "GameDll.UScene");
