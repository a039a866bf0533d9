/*
 * Lets the module load and release bundled assets, scenes, shaders and UI pictures. Most
 * operations exist for two resource trees with the same interface, so one template adapts them and
 * is instantiated once per facade. The adapters turn the module's optional arguments into the
 * empty functions or null handles that the facades take, and the facades do the loading. A load
 * result reaches the module's callback as a plain list, through the converter defined before the
 * binding templates are included. Scene, shader and picture operations are registered once,
 * outside the template.
 */
#include "app/bindings/ResourceBindings.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/hotfix/VariantConvert.h"
#include "framework/res/ResTypes.h"
#include "platform/assets/Asset.h"
#include "platform/core/SceneManager.h"

// These names and the converter below stand above the include of Binder.h on purpose: a
// specialisation must be declared before the first use that would instantiate the general
// template.
TM_HOTFIX_TYPE_NAME(ZEL::AssetType, "ZEL.AssetType");
TM_HOTFIX_TYPE_NAME(Engine::LoadSceneMode, "Engine.LoadSceneMode");
/// Crosses as the list {m_Obj, m_Id, m_Failed}.
TM_HOTFIX_TYPE_NAME(ZEL::ResData, "ZEL.ResData");

namespace HotFix {

/// A load result crosses as {asset or nil, load id, failed}; the asset handle keeps the asset alive.
template <>
struct ValueBinder<ZEL::ResData> {
    // The order is fixed, because the module reads the entries by position: a load with id 12 that
    // succeeded arrives as {asset, 12, false}.
    static Variant To(const ZEL::ResData& result) {
        return Variant(VariantArray{ToVariant(result.m_Obj), Variant(result.m_Id), Variant(result.m_Failed)});
    }
    // Results travel only towards the module here, as callback arguments. The incoming value is
    // ignored and an empty result comes back.
    static ZEL::ResData From(const Variant&) { return {}; }
};

}  // namespace HotFix

#include "app/bindings/Binder.h"
#include "framework/res/Res.h"
#include "framework/res/ShaderManager.h"
#include "framework/res/TextureManager.h"
#include "platform/ui/Graphic.h"

namespace {
using Binding::Bind;
using Script::RegisterFunction;
using ZEL::AssetType;

using ModuleAsyncCallback = std::function<void(ZEL::ResData, Variant)>;
using ModuleCallback = std::function<void(ZEL::ResData)>;
using IdCallback = std::optional<std::function<void(int64_t)>>;

/// The operations both trees share, bound for one facade.
template <class Facade>
struct Tree {
    // Without a callback the facade receives an empty std::function, which must be tested before
    // it is called.
    static void Initialize(std::optional<std::function<void(bool)>> callback) {
        Facade::Initialize(callback ? std::move(*callback) : std::function<void(bool)>{});
    }
    // The returned request is the handle for UnloadPrefab, so the module has to keep it. The user
    // data goes to the facade, and the callback gets the data the facade hands back beside the
    // result.
    static ABRequestPtr LoadPrefabAsync(AssetType type, std::string abName, std::string assetName,
                                        ModuleAsyncCallback callback, Variant userData) {
        return Facade::LoadPrefabAsync(
            type, abName, assetName,
            [callback = std::move(callback)](const ZEL::ResData& result, const Variant& data) {
                callback(result, data);
            },
            std::move(userData));
    }
    // Returns nothing itself; a handle the module leaves out is passed on as a null request.
    static void LoadPrefab(AssetType type, std::string abName, std::string assetName, ModuleCallback callback,
                           std::optional<ABRequestPtr> handle) {
        Facade::LoadPrefab(
            type, abName, assetName, [callback = std::move(callback)](const ZEL::ResData& r) { callback(r); },
            handle.value_or(nullptr));
    }
    // A nil request is ignored without a log, so the module may unload a handle it never received.
    static void UnloadPrefab(ABRequestPtr request) {
        if (request != nullptr)
            Facade::UnloadPrefab(request);
    }
    static void ResouceIdCollect(int64_t owner, int64_t id) { Facade::ResouceIdCollect(owner, id); }
    // The facade's ResouceIdReturn is overloaded, and an overloaded name alone cannot be bound.
    // This wrapper and the next each pick one overload by the arguments they pass.
    static void ResouceIdReturnOne(int64_t owner, int64_t id, IdCallback callback) {
        Facade::ResouceIdReturn(owner, id, callback.value_or(nullptr));
    }
    static void ResouceIdReturnAll(int64_t owner, IdCallback callback) {
        Facade::ResouceIdReturn(owner, callback.value_or(nullptr));
    }

    // The prefix ends with a dot and is put before each name, giving for example
    // "ZEL.UIRes.LoadPrefab". Functions that need no adapting are bound straight from the facade,
    // so both facades must offer them under the same names.
    static void Register(Script::LuaDomain& domain, const std::string& prefix) {
        lua_State* state = domain.State();
        RegisterFunction(state, prefix + "Initialize", Bind<&Initialize>(domain));
        RegisterFunction(state, prefix + "LoadPrefabAsync", Bind<&LoadPrefabAsync>(domain));
        RegisterFunction(state, prefix + "LoadPrefab", Bind<&LoadPrefab>(domain));
        RegisterFunction(state, prefix + "UnloadPrefab", Bind<&UnloadPrefab>(domain));
        RegisterFunction(state, prefix + "LoadBytes", Bind<&Facade::LoadBytes>(domain));
        RegisterFunction(state, prefix + "GetDataPath", Bind<&Facade::GetDataPath>(domain));
        RegisterFunction(state, prefix + "makeFullPath", Bind<&Facade::makeFullPath>(domain));
        RegisterFunction(state, prefix + "ResouceIdCollect", Bind<&ResouceIdCollect>(domain));
        // The module's two forms of the return: with an id, or all of the owner's ids.
        RegisterFunction(state, prefix + "ResouceIdReturn", Bind<&ResouceIdReturnOne>(domain));
        RegisterFunction(state, prefix + "ResouceIdReturnAll", Bind<&ResouceIdReturnAll>(domain));
    }
};

/// The picture of a bundle of the UI tree on an image; `call` runs with the load's id and the picture.
int64_t SetImageSprite(std::string abName, std::string assetName, Engine::Graphic* image,
                       std::optional<std::function<void(int64_t, std::shared_ptr<Engine::Asset>)>> call,
                       bool useBlank) {
    ZEL::SetImageSpriteParam param;
    param.abName = std::move(abName);
    param.assetName = std::move(assetName);
    // The image is held weakly, so a pending request does not keep it alive.
    param.img = Engine::WeakRef<Engine::Graphic>(image);
    // Two tests: whether a callback was given, and whether the function in it is callable.
    if (call && *call) {
        // The id is known only once the request is made; the callback comes later, never inside it.
        auto id = std::make_shared<int64_t>(0);
        // The closure shares the id's storage instead of copying its value, which is still 0 at
        // this point. If the request returns 41, 41 is written there and the later callback reads
        // it.
        param.call = [call = std::move(*call), id](const ZEL::SetImageSpriteParam&,
                                                   const std::shared_ptr<Engine::Asset>& picture) {
            call(*id, picture);
        };
        *id = ZEL::TextureManager::SetImageSprite(std::move(param), useBlank);
        return *id;
    }
    // No callback was given, so param.call keeps its default and the id is simply returned.
    return ZEL::TextureManager::SetImageSprite(std::move(param), useBlank);
}

/// The bundle's scene becomes the active scene; the callback runs once it is.
void LoadLevel(std::string abName, std::string assetName, Engine::LoadSceneMode mode,
               std::optional<std::function<void(bool)>> callback) {
    // As in Initialize, a missing callback becomes an empty function.
    ZEL::Res::LoadLevel(abName, assetName, mode,
                        callback ? std::move(*callback) : std::function<void(bool)>{});
}

}  // namespace

// The shared operations are registered for both trees first; the scene operations and
// UnloadUnusedAssets follow for ZEL.Res alone.
void ResourceBindings::Register(Script::LuaDomain& domain) {
    Tree<ZEL::Res>::Register(domain, "ZEL.Res.");
    Tree<ZEL::UIRes>::Register(domain, "ZEL.UIRes.");
    lua_State* state = domain.State();
    RegisterFunction(state, "ZEL.Res.LoadLevel", Bind<&LoadLevel>(domain));
    RegisterFunction(state, "ZEL.Res.UnloadLevel", Bind<&ZEL::Res::UnloadLevel>(domain));
    RegisterFunction(state, "ZEL.Res.UnloadUnusedAssets", Bind<&ZEL::Res::UnloadUnusedAssets>(domain));
    RegisterFunction(state, "ShaderManager.CacheShader", Bind<&ShaderManager::CacheShader>(domain));
    RegisterFunction(state, "ShaderManager.IsLoadedShader", Bind<&ShaderManager::IsLoadedShader>(domain));
    RegisterFunction(state, "ZEL.TextureManager.SetImageSprite", Bind<&SetImageSprite>(domain));
    RegisterFunction(state, "ZEL.TextureManager.ReturnImageSprite",
                     Bind<&ZEL::TextureManager::ReturnImageSprite>(domain));
}
