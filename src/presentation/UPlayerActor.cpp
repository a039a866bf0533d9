#include "presentation/UPlayerActor.h"

#include <algorithm>
#include <string>

#include "app/hotfix/HotFixSlot.h"
#include "app/timer/CounterManager.h"
#include "framework/res/Res.h"
#include "framework/res/ShaderManager.h"
#include "platform/core/Debug.h"
#include "platform/core/ObjectTemplate.h"
#include "presentation/OutfitMerge.h"

namespace GameDll {

UPlayerActor::~UPlayerActor() {
    CancelSelfDestroy();
    ReleaseFashions();
}

void UPlayerActor::CreateFashions(const std::vector<FashionMesh>& parts) {
    TM_HOTFIX_SLOT(GameDll::UPlayerActor, CreateFashions, this, parts);
    m_bIsParts = true;
    SetSubMeshABNames(parts);
    SetCombine(false, true);
    LoadFashion();
}

void UPlayerActor::SetSubMeshABNames(const std::vector<FashionMesh>& parts) {
    TM_HOTFIX_SLOT(GameDll::UPlayerActor, SetSubMeshABNames, this, parts);
    // One part per slot: a later part of a slot takes the earlier one's place.
    m_Fashions.clear();
    for (const FashionMesh& part : parts) {
        const auto same =
            std::find_if(m_Fashions.begin(), m_Fashions.end(),
                         [&part](const FashionMesh& kept) { return kept.m_Slot == part.m_Slot; });
        if (same == m_Fashions.end()) {
            m_Fashions.push_back(part);
            continue;
        }
        Engine::Debug::LogWarning("outfit slot " + std::to_string(static_cast<int32_t>(part.m_Slot)) +
                                  " given twice: " + part.m_ABName + " replaces " + same->m_ABName);
        *same = part;
    }
}

const std::vector<FashionMesh>& UPlayerActor::GetSubMeshes() const {
    TM_HOTFIX_SLOT(GameDll::UPlayerActor, GetSubMeshes, this);
    return m_Fashions;
}

void UPlayerActor::SetCombine(bool combine, bool clearab) {
    TM_HOTFIX_SLOT(GameDll::UPlayerActor, SetCombine, this, combine, clearab);
    m_bCombine = combine;
    m_bClearCombineAB = clearab;
}

void UPlayerActor::LoadFashion() {
    TM_HOTFIX_SLOT(GameDll::UPlayerActor, LoadFashion, this);
    // Queued behind the skeleton's load; once the skeleton is placed nothing would drain the queue again,
    // so the parts are asked for at once.
    WhenPlaced([this] { LoadFashionParts(); });
}

void UPlayerActor::LoadFashionParts() {
    // A new outfit lets the one still loading go: its parts arriving later dress nothing.
    ReleaseFashions();
    const int32_t outfit = ++m_Outfit;
    m_LoadFashionCount = static_cast<int32_t>(m_Fashions.size());
    m_LoadedFashionCount = 0;
    const std::weak_ptr<int> life = LifeToken();
    for (const FashionMesh& part : m_Fashions) {
        const auto slot = static_cast<int32_t>(part.m_Slot);
        // The handle is known only once the call returns: the completion reads it through this holder,
        // weakly, since the handle keeps the completion.
        auto holder = std::make_shared<std::weak_ptr<ABRequest>>();
        const ABRequestPtr handle = ZEL::Res::LoadPrefabAsync(
            ZEL::AssetType::ObjectTemplate, part.m_ABName, part.m_AssetName,
            [this, life, holder, slot, outfit](const ZEL::ResData& result, const Variant&) {
                if (!life.expired() && outfit == m_Outfit)
                    OnFashionLoaded(holder->lock(), slot, result);
            });
        *holder = handle;
        if (handle)
            m_FashionABNames.emplace(handle, slot);
    }
}

void UPlayerActor::OnFashionLoaded(const ABRequestPtr& handle, int32_t slot, const ZEL::ResData& result) {
    if (m_Destroy) {
        // Too late for this hero: its load goes back and nothing is dressed.
        if (const auto held = m_FashionABNames.find(handle); held != m_FashionABNames.end()) {
            ZEL::Res::UnloadPrefab(held->first);
            m_FashionABNames.erase(held);
        }
        return;
    }
    const auto partTemplate = std::dynamic_pointer_cast<Engine::ObjectTemplate>(result.m_Obj);
    if (partTemplate == nullptr) {
        Engine::Debug::LogError("资源加载失败");
        return;
    }
    // The stand-in's templates are descriptions: the part's renderer is read from a hidden instance.
    Engine::GameObject* part = partTemplate->Instantiate();
    part->SetActive(false);
    ++m_LoadedFashionCount;
    m_FashionObjs.emplace_back(slot, part);
    if (m_LoadedFashionCount != m_LoadFashionCount)
        return;
    std::vector<Engine::GameObject*> arrived;
    for (const auto& [arrivedSlot, arrivedPart] : m_FashionObjs) arrived.push_back(arrivedPart.Get());
    CombineObject(GetShowObj(), arrived, true);
    DestroyFashionAB();
    const std::weak_ptr<int> life = LifeToken();
    m_SelfDestroyCounter = CounterManager::GetInstance().AddCounter(kSelfDestroyMs, 1, [this, life] {
        if (life.expired())
            return;
        m_SelfDestroyCounter = 0;
        Destroy();
    });
}

void UPlayerActor::CombineObject(Engine::GameObject* skeleton, const std::vector<Engine::GameObject*>& meshes,
                                 bool combine) {
    TM_HOTFIX_SLOT(GameDll::UPlayerActor, CombineObject, this, skeleton, meshes, combine);
    CombineOutfit(skeleton, meshes, combine, m_GameObjectName + "_combine_tex",
                  ShaderManager::GetShader("Mobile/Diffuse"));
}

void UPlayerActor::DestroyFashionAB() {
    TM_HOTFIX_SLOT(GameDll::UPlayerActor, DestroyFashionAB, this);
    if (m_FashionABNames.empty())
        return;
    ReleaseFashions();
}

void UPlayerActor::ReleaseFashions() {
    for (const auto& [handle, slot] : m_FashionABNames) ZEL::Res::UnloadPrefab(handle);
    m_FashionABNames.clear();
    for (const auto& [slot, part] : m_FashionObjs) Engine::Object::Destroy(part.Get());
    m_FashionObjs.clear();
}

void UPlayerActor::CancelSelfDestroy() {
    if (m_SelfDestroyCounter != 0)
        CounterManager::GetInstance().RemoveCounter(m_SelfDestroyCounter);
    m_SelfDestroyCounter = 0;
}

void UPlayerActor::Destroy() {
    TM_HOTFIX_SLOT(GameDll::UPlayerActor, Destroy, this);
    CancelSelfDestroy();
    UEntity::Destroy();
    // A skeleton never placed skips DestroyImp; no part load may outlive the hero.
    ReleaseFashions();
}

void UPlayerActor::DestroyImp() {
    TM_HOTFIX_SLOT(GameDll::UPlayerActor, DestroyImp, this);
    Engine::Debug::LogError("删除换装模型");
    DestroyFashionAB();
    UEntity::DestroyImp();
}

}  // namespace GameDll
