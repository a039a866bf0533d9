#include "presentation/UResource.h"

#include "app/hotfix/HotFixSlot.h"
#include "platform/core/Debug.h"
#include "presentation/EntityAgent.h"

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
    if (IsObjectLoaded())
        DestroyImp();
    m_Destroy = true;
}

}  // namespace GameDll
