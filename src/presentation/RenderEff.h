#pragma once
/// One short-lived visual effect made from a row of the effect table, handed out by the effect pool.
#include <cstdint>
#include <functional>

#include "app/hotfix/HotFixTypeName.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/Vector3.h"

namespace GameDll {

class RenderEff {
public:
    RenderEff() = default;
    RenderEff(const RenderEff&) = delete;
    RenderEff& operator=(const RenderEff&) = delete;

    /// Stores the id and makes the effect's object from its row; an unknown row is an error and no object.
    void LoadEff(int32_t cfg);
    /// Stores the placement, shows the effect (at once when its object exists) and stamps its real-time
    /// start.
    void ShowEff(bool local, Engine::Vector3 pos, Engine::Vector3 rot, Engine::Vector3 scale);
    /// The transform the effect goes under at the next show or pooling.
    void SetParent(Engine::Transform* parent);
    /// Duration in seconds for the expiry tests, in place of the table's.
    void SetDuringTime(float time);
    /// Parks the effect under poolParent, hidden.
    void Pool(Engine::Transform* poolParent);
    /// Destroys the effect's object; the effect never shows again.
    void Destroy();

    int32_t GetCfgId() const { return m_CfgId; }
    bool IsPooled() const { return m_IsPooled; }
    void SetPooled(bool pooled) { m_IsPooled = pooled; }
    bool IsActive() const { return m_Active; }
    /// Real time of the last show, seconds since start-up.
    float GetStartTime() const { return m_StartTime; }
    float GetDuringTime() const { return m_DuringTime; }
    /// The effect's object; none until made or after destruction.
    Engine::GameObject* GetEff() const { return m_Eff.Get(); }
    Engine::Transform* GetParent() const { return m_Parent.Get(); }

    /// Run at the end of the next show, then cleared.
    std::function<void()> OnLoadedCall;

private:
    void ApplyPlacement();

    int32_t m_CfgId = 0;
    Engine::Vector3 m_Position;
    Engine::Vector3 m_Rot;
    Engine::Vector3 m_Scale = Engine::Vector3::one();
    bool m_IsLocal = false;
    bool m_Active = false;
    bool m_Destroy = false;
    Engine::WeakRef<Engine::GameObject> m_Eff;
    bool m_IsPooled = false;
    Engine::WeakRef<Engine::Transform> m_Parent;
    float m_StartTime = 0.0f;
    float m_DuringTime = 0.0f;
};

}  // namespace GameDll

TM_HOTFIX_TYPE_NAME(GameDll::RenderEff, "GameDll.RenderEff");
