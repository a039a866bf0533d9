#pragma once
/// Pools of parked effect objects by row key, oldest first. A parked object is taken again only after 3000 ms
/// of battle time; otherwise a new one is made through the registry. A key's list has room for every object
/// made under it, so parking one never allocates.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "battle/units/PlayableEffectObj.h"
#include "space/entity/IBattle.h"
#include "space/registry/ObjectManager.h"

namespace BattleDll {

template <typename T>
class PlayableEffectObjPool {
public:
    static constexpr std::int32_t kReuseDelay = 3000;

    /// The oldest parked object of the key when it has rested long enough, else a new one (null outside a
    /// battle).
    template <typename RowPtr>
    T* GetEffect(emEffType type, std::int64_t cfgId, RowPtr row, std::int32_t resourceType) {
        auto found = m_Caches.find(cfgId);
        if (found != m_Caches.end() && !found->second.objects.empty()) {
            std::vector<T*>& parked = found->second.objects;
            T* oldest = parked.front();
            if (IBattle::RunningBattleTime() - oldest->GetHideTime() >= kReuseDelay) {
                parked.erase(parked.begin());
                oldest->SetPooled(false);
                return oldest;
            }
        }
        ObjectManager* registry = IBattle::RunningRegistry();
        if (registry == nullptr)
            return nullptr;
        auto* made = static_cast<T*>(registry->NewEffObject(type));
        if (made == nullptr)
            return nullptr;
        made->SetBean(std::move(row));
        made->CreateRender(nullptr, resourceType);
        made->InitInstance();
        made->SetPooled(false);
        Parked& parked = m_Caches[cfgId];
        ++parked.made;
        if (parked.objects.capacity() < parked.made)
            parked.objects.reserve(std::max<std::size_t>(parked.made, 2 * parked.objects.capacity()));
        return made;
    }

    /// Parks an object under its key; null or already parked: nothing.
    void PoolEffect(std::int64_t cfgId, T* obj) {
        if (obj == nullptr || obj->IsPooled())
            return;
        obj->SetHideTime(IBattle::RunningBattleTime());
        m_Caches[cfgId].objects.push_back(obj);
        obj->SetPooled(true);
    }

    /// Releases every parked object's render object and forgets them (the registry frees them).
    void OnRelease() {
        for (auto& [key, parked] : m_Caches)
            for (T* obj : parked.objects) obj->Destroy();
        m_Caches.clear();
    }

    std::size_t CountParked(std::int64_t cfgId) const {
        auto found = m_Caches.find(cfgId);
        return found == m_Caches.end() ? 0 : found->second.objects.size();
    }

private:
    struct Parked {
        std::vector<T*> objects;
        std::size_t made = 0;  // objects made under the key: the most that can be parked at once
    };

    std::map<std::int64_t, Parked> m_Caches;
};

/// The battle's three pools; process-wide like the registry, released by the battle host at teardown.
struct EffectObjPools {
    static PlayableEffectObjPool<EffectObj>& Effects() { return s_Effects; }
    static PlayableEffectObjPool<BulletObj>& Bullets() { return s_Bullets; }
    static PlayableEffectObjPool<TriggerObj>& Triggers() { return s_Triggers; }
    /// Releases all three; call before the registry is cleared.
    static void Release() {
        s_Effects.OnRelease();
        s_Bullets.OnRelease();
        s_Triggers.OnRelease();
    }

private:
    inline static PlayableEffectObjPool<EffectObj> s_Effects;
    inline static PlayableEffectObjPool<BulletObj> s_Bullets;
    inline static PlayableEffectObjPool<TriggerObj> s_Triggers;
};

}  // namespace BattleDll
