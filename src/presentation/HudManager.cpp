#include "presentation/HudManager.h"

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/hotfix/HotFixSlot.h"
#include "framework/res/Res.h"
#include "platform/core/Debug.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"

namespace GameDll {

namespace {

struct TemplateRow {
    const char* bundle;
    const char* asset;
    int premade;
};
constexpr TemplateRow kPlayerHud{"ui/player_hud_wnd.jpg", "player_hud_wnd", 10};
constexpr TemplateRow kMonsterHud{"ui/monster_hud_wnd.jpg", "monster_hud_wnd", 40};
constexpr TemplateRow kHurtNumber{"ui/number_hurt/number_hurt_hp.jpg", "number_hurt_hp", 80};
constexpr TemplateRow kMissNumber{"ui/number_hurt/number_hurt_miss.jpg", "number_hurt_miss", 10};

/// One family of pooled UI objects (head bars or floating numbers).
template <class Kind, class Item>
struct Family {
    int32_t nextId = 0;
    std::map<Kind, std::shared_ptr<Engine::ObjectTemplate>> templates;
    std::map<Kind, std::vector<Engine::WeakRef<Item>>> caches;
    /// By id (ids run from 0), the items handed out; an empty reference where an item is not. A vector, so
    /// that a borrow from the cache allocates nothing.
    std::vector<Engine::WeakRef<Item>> inUse;
    size_t inUseCount = 0;
    Engine::WeakRef<Engine::RectTransform> parent;

    /// The last live entry of the kind's cache, filed as in use; none when the cache has none.
    Item* TakeCached(Kind kind) {
        // Looked up, not made: a kind gets its cache list when the first object comes back, so that a
        // borrow before Init does not count as a filled cache.
        const auto found = caches.find(kind);
        if (found == caches.end())
            return nullptr;
        std::vector<Engine::WeakRef<Item>>& cache = found->second;
        while (!cache.empty()) {
            Item* item = cache.back().Get();
            cache.pop_back();
            if (item != nullptr) {
                File(item);
                return item;
            }
        }
        return nullptr;
    }
    /// Instantiates the kind's template and moves it under the parent found at `parentPath`.
    Item* MakeNew(Kind kind, const char* parentPath) {
        const auto found = templates.find(kind);
        if (found == templates.end() || found->second == nullptr)
            return nullptr;
        Engine::GameObject* object = found->second->Instantiate(nullptr);
        Item* item = object != nullptr ? object->GetComponent<Item>() : nullptr;
        if (item == nullptr) {
            Engine::Debug::LogError(std::string("HUD模板缺少组件:") + found->second->name());
            Engine::Object::Destroy(object);
            return nullptr;
        }
        item->m_Id = nextId++;
        item->m_Type = kind;
        inUse.resize(static_cast<size_t>(nextId));
        File(item);
        if (parent.Get() == nullptr)
            if (Engine::GameObject* holder = Engine::GameObject::Find(parentPath))
                parent = holder->GetComponent<Engine::RectTransform>();
        if (Engine::RectTransform* holder = parent.Get()) {
            Engine::Transform* transform = object->transform();
            if (transform->parent() != holder->transform()) {
                transform->SetParent(holder->transform(), false);
                transform->SetLocalEulerAngles({});
                transform->SetLocalScale(Engine::Vector3::one());
                transform->SetLocalPosition({});
            }
            item->m_Parent = holder;
        }
        return item;
    }
    /// Files a returned item in its kind's cache; false when the pool did not hand it out.
    bool Return(Item* item) {
        if (item == nullptr)
            return false;
        const auto id = static_cast<size_t>(item->m_Id);
        if (item->m_Id < 0 || id >= inUse.size() || inUse[id].Get() != item)
            return false;
        inUse[id] = {};
        --inUseCount;
        caches[item->m_Type].emplace_back(item);
        return true;
    }
    void File(Item* item) {
        inUse[static_cast<size_t>(item->m_Id)] = item;
        ++inUseCount;
    }
    size_t Cached(Kind kind) const {
        const auto found = caches.find(kind);
        size_t live = 0;
        if (found != caches.end())
            for (const auto& item : found->second) live += item.Get() != nullptr ? 1 : 0;
        return live;
    }
};

struct State {
    Family<HudType, ZEL::PlayerHud> huds;
    Family<HpTextType, ZEL::HpText> texts;
    std::vector<ABRequestPtr> loads;
};

State& S() {
    static State state;
    return state;
}

void Park(Engine::Transform* transform) {
    if (transform != nullptr)
        transform->SetLocalPosition({0.0f, HudManager::kParkHeight, 0.0f});
}

std::shared_ptr<Engine::ObjectTemplate> TemplateOf(const ZEL::ResData& data, const char* bundle) {
    auto objectTemplate = std::dynamic_pointer_cast<Engine::ObjectTemplate>(data.m_Obj);
    if (objectTemplate == nullptr)
        Engine::Debug::LogWarning(std::string("资源加载失败") + bundle);
    return objectTemplate;
}

/// Loads a template into `templates` (which lives as long as the process) and fills its pool through
/// `take` and `give`.
template <class Kind, class Take, class Give>
void Load(const TemplateRow& row, Kind kind, Take take, Give give,
          std::map<Kind, std::shared_ptr<Engine::ObjectTemplate>>& templates) {
    auto handle = std::make_shared<ABRequest>();
    S().loads.push_back(handle);
    ZEL::UIRes::LoadPrefab(
        ZEL::AssetType::ObjectTemplate, row.bundle, row.asset,
        [row, kind, take, give, &templates,
         weak = std::weak_ptr<ABRequest>(handle)](const ZEL::ResData& data) {
            templates[kind] = TemplateOf(data, row.bundle);
            // The template outlives its bundle: the load is given back at once, so no UI bundle stays held.
            if (const ABRequestPtr held = weak.lock()) {
                ZEL::UIRes::UnloadPrefab(held);
                std::erase(S().loads, held);  // Reset gives back only loads still under way
            }
            // Made and returned at once, so that the pool starts full and every object is parked.
            std::vector<decltype(take(kind))> made;
            for (int i = 0; i < row.premade; ++i)
                if (auto* item = take(kind))
                    made.push_back(item);
            for (auto* item : made) give(item);
        },
        handle);
}

}  // namespace

void HudManager::Init() {
    TM_HOTFIX_SLOT(GameDll::HudManager, Init, nullptr);
    if (!S().huds.caches.empty()) {
        Engine::Debug::Log("已有Hud缓存，无需再次缓存, Hud count:" + std::to_string(S().huds.caches.size()));
        return;
    }
    Load(kPlayerHud, HudType::Player, &GetHud, &PoolHud, S().huds.templates);
    Load(kMonsterHud, HudType::Monster, &GetHud, &PoolHud, S().huds.templates);
    Load(kHurtNumber, HpTextType::Hurt, &GetHpText, &PoolHpText, S().texts.templates);
    Load(kMissNumber, HpTextType::Miss, &GetHpText, &PoolHpText, S().texts.templates);
}

ZEL::PlayerHud* HudManager::GetHud(HudType type) {
    TM_HOTFIX_SLOT(GameDll::HudManager, GetHud, nullptr, type);
    if (ZEL::PlayerHud* cached = S().huds.TakeCached(type))
        return cached;
    return S().huds.MakeNew(type, "GlobalUI/GlobalCanvas/HUD");
}

void HudManager::PoolHud(ZEL::PlayerHud* hud) {
    TM_HOTFIX_SLOT(GameDll::HudManager, PoolHud, nullptr, hud);
    if (!S().huds.Return(hud))
        return;
    // A parked bar follows nothing: the battle's models and camera may outlive the battle.
    if (ZEL::HpBar* bar = hud->m_HpBar.Get()) {
        bar->SetFollowing(false);
        bar->target = nullptr;
        bar->target_collider = nullptr;
        bar->m_WorldCamera = nullptr;
    }
    Park(hud->gameObject()->transform());
}

ZEL::HpText* HudManager::GetHpText(HpTextType type) {
    TM_HOTFIX_SLOT(GameDll::HudManager, GetHpText, nullptr, type);
    if (ZEL::HpText* cached = S().texts.TakeCached(type))
        return cached;
    ZEL::HpText* made = S().texts.MakeNew(type, "GlobalUI/GlobalCanvas/Effect");
    if (made != nullptr)
        made->m_OnComplete = [](ZEL::HpText* text) { PoolHpText(text); };
    return made;
}

void HudManager::PoolHpText(ZEL::HpText* text) {
    TM_HOTFIX_SLOT(GameDll::HudManager, PoolHpText, nullptr, text);
    if (!S().texts.Return(text))
        return;
    text->m_WorldCamera = nullptr;
    if (Engine::RectTransform* trans = text->m_Trans.Get())
        Park(trans->transform());
}

size_t HudManager::CachedHuds(HudType type) {
    return S().huds.Cached(type);
}

size_t HudManager::CachedHpTexts(HpTextType type) {
    return S().texts.Cached(type);
}

size_t HudManager::HudsInUse() {
    return S().huds.inUseCount;
}

size_t HudManager::HpTextsInUse() {
    return S().texts.inUseCount;
}

bool HudManager::HasTemplate(HudType type) {
    return S().huds.templates.contains(type) && S().huds.templates[type] != nullptr;
}

bool HudManager::HasTemplate(HpTextType type) {
    return S().texts.templates.contains(type) && S().texts.templates[type] != nullptr;
}

void HudManager::Reset() {
    for (const ABRequestPtr& load : S().loads) ZEL::UIRes::UnloadPrefab(load);
    S() = State{};
}

}  // namespace GameDll
