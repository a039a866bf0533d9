#include "levels/UScene.h"

#include "app/tool/Tool.h"
#include "framework/res/Res.h"
#include "platform/core/Debug.h"

namespace GameDll {

UScene::UScene() : m_Self(std::make_shared<UScene*>(this)) {}

UScene::~UScene() {
    *m_Self = nullptr;
}

void UScene::Init(const std::string& mapAb, int32_t loadMode, std::function<void(bool)> onLoadCall,
                  PathMeshSource pathMesh) {
    m_MapAb = mapAb;
    m_PathMesh = std::move(pathMesh);
    m_PathFinder = std::make_unique<PathFinder>();
    m_PathFinder->Init();
    m_PathFinder->SetShowMesh(false);
    m_PathFinder->SetOpenHightTest(true);
    if (!m_Param)
        m_Param = std::make_unique<LoadLevelParam>();
    m_Param->m_MapAb = mapAb;
    m_Param->m_LoadMode = loadMode;
    m_Param->m_OnLoadCall = std::move(onLoadCall);
    LoadLevel(m_Param.get());
}

void UScene::LoadLevel(const LoadLevelParam* param) {
    if (param == nullptr)
        return;
    // The loader replaces the current scenes whatever the mode; the mode is passed on as given.
    const auto mode =
        param->m_LoadMode == 0 ? Engine::LoadSceneMode::Single : Engine::LoadSceneMode::Additive;
    const std::weak_ptr<UScene*> self = m_Self;
    ZEL::Res::LoadLevel(param->m_MapAb, Tool::GetAssetName(param->m_MapAb), mode, [self](bool loaded) {
        if (const auto scene = self.lock(); scene && *scene != nullptr)
            (*scene)->OnSceneLoaded(loaded);
    });
}

void UScene::OnSceneLoaded(bool loaded) {
    // The mesh object belongs to the loaded scene, so it is built only once the scene has replaced the
    // previous ones; the level hears of the load once the mesh is in, whenever its bundle comes.
    if (!loaded || !m_PathFinder || m_PathMesh.m_Bundle.empty()) {
        OnLevelReady(loaded);
        return;
    }
    const std::weak_ptr<UScene*> self = m_Self;
    m_PathFinder->LoadPath(m_PathMesh.m_Bundle, m_PathMesh.m_Asset, [self](bool meshLoaded) {
        const auto scene = self.lock();
        if (!scene || *scene == nullptr)
            return;
        if (!meshLoaded)
            Engine::Debug::LogError("UScene: no navigation mesh \"" + (*scene)->m_PathMesh.m_Asset +
                                    "\" in \"" + (*scene)->m_PathMesh.m_Bundle + "\" for " +
                                    (*scene)->m_MapAb);
        (*scene)->OnLevelReady(true);
    });
}

void UScene::OnLevelReady(bool loaded) {
    if (m_Param && m_Param->m_OnLoadCall)
        m_Param->m_OnLoadCall(loaded);
}

void UScene::Destroy() {
    *m_Self = nullptr;
    m_Self = std::make_shared<UScene*>(this);
    ZEL::Res::UnloadLevel(m_MapAb);
    if (m_PathFinder) {
        m_PathFinder->Destroy();
        m_PathFinder.reset();
    }
}

Engine::Vector3 UScene::GetHeight(Engine::Vector3 pos) {
    return PathFinder::CastGroundBelow(pos).value_or(pos);
}

}  // namespace GameDll
