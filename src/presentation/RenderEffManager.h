#pragma once
/// The one pool of short-lived visual effects, ticked once per engine frame by the main component.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "app/hotfix/HotFixTypeName.h"
#include "platform/core/Transform.h"
#include "presentation/RenderEff.h"

namespace GameDll {

class RenderEffManager {
public:
    /// The one pool, made on first use.
    static RenderEffManager* GetInstance();

    /// Keeps the transform of the scene object "GameMain/RenderEff" as the effect root.
    void Init();
    /// The effect root; none before Init.
    Engine::Transform* GetRenderEffParent() const { return m_RenderEffParent.Get(); }
    /// A not yet shown effect of the row: the oldest pooled one of that id, else a new one made from the row;
    /// either way parented under the effect root until re-parented. The pool keeps every effect it made.
    RenderEff* CreateRenderEff(int32_t cfgId);
    /// Hands a shown effect over for automatic return once its duration has passed in real time.
    void SetAutoPool(RenderEff* eff);
    /// Parks an effect under its id; null or already pooled effects are left alone.
    void PoolRenderEff(RenderEff* eff);
    /// The expiry walk: from the last entry of the automatic-return list to the first, every entry that is
    /// null or whose real-time age exceeds its duration goes back to the pool and leaves the list.
    void Update();
    /// Destroys every pooled effect and every entry of the automatic-return list and forgets them; effects
    /// held by others are left alone. The instance and its effect root stay.
    void Destroy();

    /// The automatic-return list, oldest first.
    const std::vector<RenderEff*>& GetAutoPoolEffs() const { return m_AutoPoolEffs; }
    /// The free effects of an id, oldest first.
    std::vector<RenderEff*> GetPooledEffects(int32_t cfgId) const;

private:
    std::map<int32_t, std::vector<RenderEff*>> m_PooledEffects;
    Engine::WeakRef<Engine::Transform> m_RenderEffParent;
    std::vector<RenderEff*> m_AutoPoolEffs;
    // Effects live as long as the pool, so a pointer a caller still holds never dangles.
    std::vector<std::unique_ptr<RenderEff>> m_Made;
};

}  // namespace GameDll

TM_HOTFIX_TYPE_NAME(GameDll::RenderEffManager, "GameDll.RenderEffManager");
