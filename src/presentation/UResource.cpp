#include "presentation/UResource.h"

#include "app/hotfix/HotFixSlot.h"
#include "framework/res/Res.h"
#include "platform/core/Debug.h"
#include "presentation/EntityAgent.h"
#include "presentation/ModelTemplate.h"

namespace GameDll {

UResource::UResource() {
    m_LoadedCalls.reserve(5);
}

void UResource::SetId(int32_t id) {
    TM_HOTFIX_SLOT(GameDll::UResource, SetId, this, id);
    m_Id = id;
    if (id == 0)
        Engine::Debug::LogError("id == 0");
}

void UResource::SetEntityType(BattleDll::emEntityType type) {
    m_EntityType = type;
}

void UResource::SetResName(const std::string& abName, const std::string& assetName, bool fullPath) {
    TM_HOTFIX_SLOT(GameDll::UResource, SetResName, this, abName, assetName, fullPath);
    m_ABName = abName;
    m_AssetName = assetName;
    m_FullPath = fullPath;
}

void UResource::LoadShowObjFromFileAsync(LoadedCall call) {
    m_UserLoadedCall = std::move(call);
    m_Destroy = false;
    m_bABRes = true;
    ReleaseLoad(m_ABId);  // a second load lets the first one go
    const std::weak_ptr<int> life = m_Life;
    m_ABId = ZEL::Res::LoadPrefabAsync(ZEL::AssetType::ObjectTemplate, m_ABName, m_AssetName,
                                       [this, life](const ZEL::ResData& uol, const Variant& userData) {
                                           if (!life.expired())
                                               OnAsyncLoaded(uol, userData);
                                       });
}

void UResource::OnAsyncLoaded(const ZEL::ResData& uol, const Variant& /*userData*/) {
    if (!m_ABId)
        return;
    if (m_Destroy) {
        ReleaseLoad(m_ABId);
        return;
    }
    Engine::GameObject* instance = InstantiateLoaded(uol, m_ABName);
    if (instance == nullptr)
        return;  // no model: the queued calls stay queued and the callback does not come
    LoadShowObjImp(instance);
    OnAfterLoadedCall();
    if (m_UserLoadedCall)
        m_UserLoadedCall(true, this);
}

Engine::GameObject* UResource::GetShowObj() {
    TM_HOTFIX_SLOT(GameDll::UResource, GetShowObj, this);
    return m_EngineObject.Get();
}

ZEL::EntityAgent* UResource::GetEntityAgent() {
    return nullptr;
}

void UResource::SetShadowType(ShadowType shadowType) {
    TM_HOTFIX_SLOT(GameDll::UResource, SetShadowType, this, shadowType);
}

void UResource::LoadShowObjFromMemory(Engine::GameObject* obj) {
    TM_HOTFIX_SLOT(GameDll::UResource, LoadShowObjFromMemory, this, obj);
    if (obj == nullptr)
        return;
    m_bABRes = false;
    m_Destroy = false;
    if (!IsObjectLoaded())
        LoadShowObjImp(obj);
}

bool UResource::LoadShowObjImp(Engine::GameObject* obj) {
    TM_HOTFIX_SLOT(GameDll::UResource, LoadShowObjImp, this, obj);
    m_GameObjectPrefabName = obj != nullptr ? obj->name() : std::string();
    m_EngineObject = obj;
    if (m_Destroy) {
        m_LoadedCalls.clear();
        DestroyImp();
        return false;
    }
    return true;
}

bool UResource::IsObjectLoaded() const {
    return m_EngineObject.Get() != nullptr;
}

void UResource::AddLoadedCall(std::function<void()> call) {
    if (call && !m_Destroy)
        m_LoadedCalls.push_back(std::move(call));
}

void UResource::OnAfterLoadedCall() {
    TM_HOTFIX_SLOT(GameDll::UResource, OnAfterLoadedCall, this);
    const size_t count = m_LoadedCalls.size();
    if (count == 0)
        return;
    for (size_t i = 0; i < count; ++i) {
        // Copied out: a call may queue another, which moves the list.
        const std::function<void()> call = m_LoadedCalls[i];
        call();
    }
    m_LoadedCalls.clear();
}

void UResource::DestroyImp() {
    TM_HOTFIX_SLOT(GameDll::UResource, DestroyImp, this);
    m_Destroy = true;
    if (m_bABRes)
        Engine::Object::Destroy(m_EngineObject.Get());
    m_EngineObject = nullptr;
    m_bABRes = false;
}

void UResource::Destroy() {
    TM_HOTFIX_SLOT(GameDll::UResource, Destroy, this);
    ReleaseLoad(m_ABId);
    if (IsObjectLoaded())
        DestroyImp();
    m_Destroy = true;
}

}  // namespace GameDll
