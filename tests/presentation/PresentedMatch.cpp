/*
 * Sets up and takes down the surroundings of a presented match without a window. PackagedTree
 * points the application at the packaged data, registers the component types, creates the main
 * object with its effect root and then starts the resource system, stepping frames until it
 * answers. Its destructor empties the process-wide managers and caches again, so that the next
 * test starts fresh. PackagedUiTree does the same for the UI bundles, and BuildGlobalUi builds one
 * object tree from the start-up scene's JSON.
 */
#include "PresentedMatch.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "app/event/MainShared.h"
#include "framework/res/AssetbundleLoader.h"
#include "framework/res/CoreTool.h"
#include "framework/res/Res.h"
#include "platform/assets/AssetBundle.h"
#include "platform/assets/BundleCache.h"
#include "platform/core/Application.h"
#include "platform/core/ObjectBuilder.h"
#include "platform/core/Runtime.h"
#include "platform/core/Transform.h"
#include "platform/ui/StandInComponents.h"
#include "presentation/ModelComponents.h"
#include "presentation/RenderEffManager.h"
#include "support/SourcePaths.h"

namespace PresentedMatch {

PackagedTree::PackagedTree() {
    const auto appData = TestSupport::BinaryDir() / "src/main/tarnmoor_Data";
    Engine::Application::SetPlatform(Engine::RuntimePlatform::WindowsPlayer);
    Engine::Application::SetDataPath(appData.string());
    // Paths cached by an earlier test would still point at its data folder, so they are dropped
    // once the new one is set.
    ZEL::CoreTool::ResetCachedPaths();
    Engine::StandInComponents::Register();
    GameDll::RegisterModelComponents();
    Engine::Time::SetClock(m_Clock);
    gameMain = Engine::GameObject::Create("GameMain");
    Engine::Object::DontDestroyOnLoad(gameMain);
    Engine::GameObject* root = Engine::GameObject::Create("RenderEff");
    root->transform()->SetParent(gameMain->transform(), false);
    GameDll::MainShared::SetGameMainObject(gameMain);
    GameDll::RenderEffManager::GetInstance()->Init();
    ZEL::Res::Initialize([this](bool ok) { m_Ready = ok; });
    // The loop waits for an answer, not for success: m_Ready is an optional that also counts as
    // set when it holds false. A failed start therefore ends the wait early and Ready() returns
    // false; no answer within 120 frames gives false too.
    for (int i = 0; i < 120 && !m_Ready; ++i) {
        m_Clock->Advance(1.0 / 60.0);
        Engine::Time::BeginFrame(1.0 / 60.0);
        Engine::Runtime::StepFrame();
    }
}

PackagedTree::~PackagedTree() {
    GameDll::RenderEffManager::GetInstance()->Destroy();
    GameDll::MainShared::SetGameMainObject(nullptr);
    Engine::AssetBundle::UnloadAllAssetBundles(true);
    Engine::BundleCache::ClearCache();
    AssetbundleLoader::ResetShared();
    ZEL::Res::Reset();
    ZEL::CoreTool::ResetCachedPaths();
}

PackagedUiTree::PackagedUiTree() {
    ZEL::UIRes::BundleModeSource = [] { return true; };
    ZEL::UIRes::Initialize([this](bool ok) { m_Ready = ok; });
    for (int i = 0; i < 120 && !m_Ready; ++i) Engine::Runtime::StepFrame();
}

PackagedUiTree::~PackagedUiTree() {
    ZEL::UIRes::Reset();
    ZEL::UIRes::BundleModeSource = nullptr;
}

Engine::GameObject* BuildGlobalUi() {
    std::ifstream in(TestSupport::ContentDir() / "scenes/startapp_dll.json");
    const nlohmann::json scene = nlohmann::json::parse(in);
    // The first object with the name wins, and one without a name reads as empty and is passed
    // over. The null parent puts the tree at the top level.
    for (const nlohmann::json& object : scene["objects"])
        if (object.value("name", "") == "GlobalUI")
            return Engine::ObjectBuilder::Build({&object}, nullptr).front();
    return nullptr;
}

}  // namespace PresentedMatch
