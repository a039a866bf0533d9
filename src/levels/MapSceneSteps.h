#pragma once
/// The steps a level takes to load its map: the scene bundle (with an optional navigation mesh), then the
/// map-configuration object instantiated at the world origin; and their teardown. Completions reach the level
/// only while it lives.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "framework/res/ResTypes.h"
#include "levels/UScene.h"
#include "platform/core/Object.h"

namespace GameDll {

class IBattleScene;

class MapSceneSteps {
public:
    using SceneLoaded = std::function<void(IBattleScene& level, bool loaded)>;
    /// Told once the map configuration is placed (no failure) or why it is not.
    using ConfigPlaced = std::function<void(IBattleScene& level, const std::optional<std::string>& failure)>;

    /// Starts the scene bundle named by a table cell (the bundle suffix added when missing).
    void LoadScene(const std::string& sceneCell, PathMeshSource pathMesh,
                   const std::weak_ptr<IBattleScene>& owner, SceneLoaded loaded);
    /// Loads the map configuration named by a table cell and instantiates it at the world origin. An empty
    /// cell (a map without configuration) and a request the loader refuses at once are told before this
    /// returns.
    void PlaceConfig(const std::string& configCell, const std::weak_ptr<IBattleScene>& owner,
                     ConfigPlaced placed);
    /// The scene, then the configuration object and its request.
    void Destroy();

    UScene* GetScene() const { return m_Scene.get(); }
    Engine::GameObject* GetConfigObject() const { return m_MapConfigGo.Get(); }

private:
    std::optional<std::string> Instantiate(const ZEL::ResData& result, const std::string& configCell);

    std::unique_ptr<UScene> m_Scene;
    ABRequestPtr m_MapConfigABReq;
    Engine::WeakRef<Engine::GameObject> m_MapConfigGo;
};

/// A table cell's bundle path as a bundle file name: the bundle suffix is added when the cell lacks it.
std::string BundleFileOf(const std::string& cell);

}  // namespace GameDll
