#pragma once
/// One short-lived visual effect made from a row of the effect table, handed out by the effect pool. Its
/// template comes from the row's bundle of the main tree; the load handle is held until Destroy, so the
/// bundle stays loaded while the effect (pooled or shown) lives.
#include <cstdint>
#include <functional>
#include <memory>

#include "app/hotfix/HotFixTypeName.h"
#include "framework/res/ResTypes.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/Vector3.h"

namespace GameDll {

class RenderEff {
public:
    RenderEff() = default;
    RenderEff(const RenderEff&) = delete;
    RenderEff& operator=(const RenderEff&) = delete;

    /// Stores the id and starts loading the row's template; an unknown row is an error and no load.
    void LoadEff(int32_t cfg);
    /// The template has arrived: instantiated and shown with the stored placement (hidden while pooled).
    /// After Destroy the handle is given back and nothing is made.
    void OnLoadRes(const ZEL::ResData& uol, const Variant& data);
    /// Stores the placement, shows the effect (at once when its object exists) and stamps its real-time
    /// start.
    void ShowEff(bool local, Engine::Vector3 pos, Engine::Vector3 rot, Engine::Vector3 scale);
    /// Stores the position; a present object moves there in world space at once.
    void SetPosition(Engine::Vector3 pos);
    /// Stores the flag; a present object is shown or hidden at once.
    void SetActive(bool active);
    /// The transform the effect goes under at the next show or pooling.
    void SetParent(Engine::Transform* parent);
    /// Duration in seconds for the expiry tests, in place of the table's.
    void SetDuringTime(float time);
    /// Parks the effect under poolParent, hidden.
    void Pool(Engine::Transform* poolParent);
    /// Gives the load handle back and destroys the effect's object; the effect never shows again.
    void Destroy();

    int32_t GetCfgId() const { return m_CfgId; }
    bool IsPooled() const { return m_IsPooled; }
    void SetPooled(bool pooled) { m_IsPooled = pooled; }
    bool IsActive() const { return m_Active; }
    bool IsDestroy() const { return m_Destroy; }
    /// Real time of the last show, seconds since start-up.
    float GetStartTime() const { return m_StartTime; }
    float GetDuringTime() const { return m_DuringTime; }
    /// The template's load handle; none without a row and after Destroy.
    const ABRequestPtr& GetLoadHandle() const { return m_ABId; }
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
    ABRequestPtr m_ABId;
    Engine::WeakRef<Engine::Transform> m_Parent;
    float m_StartTime = 0.0f;
    float m_DuringTime = 0.0f;
    /// Lets a load completion tell whether this effect still exists.
    std::shared_ptr<int> m_Life = std::make_shared<int>(0);
};

}  // namespace GameDll

TM_HOTFIX_TYPE_NAME(GameDll::RenderEff, "GameDll.RenderEff");
