/*
 * Loads a level's map in two asynchronous steps and undoes them. LoadScene starts the scene
 * bundle; PlaceConfig, which the level calls once the scene is in, loads the configuration prefab
 * and instantiates it. Both report through a callback that first locks a weak pointer to the
 * level, so a completion that arrives after the level's end is dropped.
 */
#include "levels/MapSceneSteps.h"

#include "app/tool/Tool.h"
#include "framework/res/CoreTool.h"
#include "framework/res/Res.h"
#include "levels/IBattleScene.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/core/Transform.h"

namespace GameDll {

// An empty cell stays empty and so still reads as none, and a cell that already ends in the suffix
// does not get it twice.
std::string BundleFileOf(const std::string& cell) {
    const std::string& suffix = ZEL::CoreTool::GetAssetbundleSuffix();
    if (cell.empty() || cell.ends_with(suffix))
        return cell;
    return cell + suffix;
}

void MapSceneSteps::LoadScene(const std::string& sceneCell, PathMeshSource pathMesh,
                              const std::weak_ptr<IBattleScene>& owner, SceneLoaded loaded) {
    m_Scene = std::make_unique<UScene>();
    m_Scene->Init(
        BundleFileOf(sceneCell), 0,
        [owner, loaded = std::move(loaded)](bool ok) {
            if (auto level = owner.lock())
                loaded(*level, ok);
        },
        std::move(pathMesh));
}

void MapSceneSteps::PlaceConfig(const std::string& configCell, const std::weak_ptr<IBattleScene>& owner,
                                ConfigPlaced placed) {
    auto level = owner.lock();
    if (level == nullptr)
        return;
    if (configCell.empty()) {
        placed(*level, std::nullopt);
        return;
    }
    const std::string bundle = BundleFileOf(configCell);
    m_MapConfigABReq = ZEL::Res::LoadPrefabAsync(
        ZEL::AssetType::ObjectTemplate, bundle, Tool::GetAssetName(bundle),
        [this, owner, configCell, placed](const ZEL::ResData& result, const Variant&) {
            // The steps live in their level, so a level still alive means they are too.
            if (auto alive = owner.lock())
                placed(*alive, Instantiate(result, configCell));
        });
    // A refused request never calls back.
    if (m_MapConfigABReq == nullptr)
        placed(*level, "the map configuration " + bundle + " could not be requested");
}

std::optional<std::string> MapSceneSteps::Instantiate(const ZEL::ResData& result,
                                                      const std::string& configCell) {
    const auto configTemplate = std::dynamic_pointer_cast<Engine::ObjectTemplate>(result.m_Obj);
    // An object of another type fails the cast above and counts as a failed load too.
    if (result.m_Failed || configTemplate == nullptr)
        return "the map configuration " + configCell + " could not be loaded";
    Engine::GameObject* config = configTemplate->Instantiate();
    if (config == nullptr)
        return "the map configuration " + configCell + " could not be instantiated";
    config->transform()->SetPosition({0.0f, 0.0f, 0.0f});
    // The reference is weak, so a configuration object already destroyed elsewhere reads as null
    // in Destroy and is skipped.
    m_MapConfigGo = Engine::WeakRef<Engine::GameObject>(config);
    return std::nullopt;
}

// The instance goes before the request, because the request holds the prefab it was made from.
// Each handle is cleared after use, so a second call, or one before any load, finds nothing to do.
void MapSceneSteps::Destroy() {
    if (m_Scene) {
        m_Scene->Destroy();
        m_Scene.reset();
    }
    if (Engine::GameObject* config = m_MapConfigGo.Get())
        Engine::Object::DestroyImmediate(config);
    m_MapConfigGo = {};
    if (m_MapConfigABReq) {
        ZEL::Res::UnloadPrefab(m_MapConfigABReq);
        m_MapConfigABReq.reset();
    }
}

}  // namespace GameDll
