/*
 * Shows one configured effect whose template arrives asynchronously. Placement, parent and
 * visibility are stored in fields first, so they can be set before the object exists; OnLoadRes
 * then creates it and applies what was stored. LoadEff starts the load, Pool hides the effect for
 * reuse, and Destroy lets both the load and the object go.
 */
#include "presentation/RenderEff.h"

#include <string>

#include "app/hotfix/HotFixSlot.h"
#include "app/tool/Tool.h"
#include "config/ConfigTables.h"
#include "framework/res/Res.h"
#include "platform/core/Debug.h"
#include "platform/time/Time.h"
#include "presentation/ModelTemplate.h"

namespace GameDll {

void RenderEff::LoadEff(int32_t cfg) {
    TM_HOTFIX_SLOT(GameDll::RenderEff, LoadEff, this, cfg);
    m_CfgId = cfg;
    const auto row = t_effectBean::GetConfig(cfg);
    if (!row) {
        Engine::Debug::LogError("特效资源没有找到，cfg id:" + std::to_string(cfg));
        return;
    }
    // The table holds milliseconds: 1500 becomes 1.5 seconds.
    m_DuringTime = static_cast<float>(row->t_time) / 1000.0f;
    ReleaseLoad(m_ABId);  // a second load lets the first one go
    // The callback holds only a weak reference and touches this object while m_Life is still held,
    // so a load that finishes later does nothing.
    const std::weak_ptr<int> life = m_Life;
    m_ABId = ZEL::Res::LoadPrefabAsync(ZEL::AssetType::ObjectTemplate, row->t_abname,
                                       Tool::GetAssetName(row->t_abname),
                                       [this, life](const ZEL::ResData& uol, const Variant& data) {
                                           if (!life.expired())
                                               OnLoadRes(uol, data);
                                       });
}

void RenderEff::OnLoadRes(const ZEL::ResData& uol, const Variant& /*data*/) {
    // Destroy came while the template was loading, so no object is made.
    if (m_Destroy) {
        ReleaseLoad(m_ABId);
        return;
    }
    const auto row = t_effectBean::GetConfig(m_CfgId);
    // The name is a view into the row, so row has to stay in scope through this call.
    m_Eff = InstantiateLoaded(uol, row ? std::string_view(row->t_abname) : std::string_view());
    if (m_Eff.Get() == nullptr) {
        ReleaseLoad(m_ABId);  // nothing will show: the bundle is let go
        return;
    }
    // Pool has already set m_Active to false and m_Parent to the pool, so placing the object hides
    // it there without starting its clock or calling OnLoadedCall.
    if (m_IsPooled) {
        // Back in the pool before its template came: it waits there hidden, not shown for ever.
        ApplyPlacement();
        return;
    }
    // Replays the stored placement, which also moves m_StartTime to the moment the object exists,
    // so loading time does not count as show time.
    ShowEff(m_IsLocal, m_Position, m_Rot, m_Scale);
}

void RenderEff::ShowEff(bool local, Engine::Vector3 pos, Engine::Vector3 rot, Engine::Vector3 scale) {
    TM_HOTFIX_SLOT(GameDll::RenderEff, ShowEff, this, local, pos, rot, scale);
    m_IsLocal = local;
    m_Position = pos;
    m_Rot = rot;
    m_Scale = scale;
    m_Active = true;
    ApplyPlacement();
    m_StartTime = Engine::Time::realtimeSinceStartup();
    if (OnLoadedCall) {
        // Moved out and cleared before the call, so it runs once and the callback may set a new
        // one or call ShowEff again.
        auto call = std::move(OnLoadedCall);
        OnLoadedCall = nullptr;
        call();
    }
}

void RenderEff::ApplyPlacement() {
    Engine::GameObject* eff = m_Eff.Get();
    if (eff == nullptr)
        return;
    Engine::Transform* transform = eff->transform();
    // The parent comes first because local values are relative to it. Activation comes last, so
    // the object does not appear at its old place.
    transform->SetParent(m_Parent.Get(), false);
    if (m_IsLocal) {
        transform->SetLocalPosition(m_Position);
        transform->SetLocalEulerAngles(m_Rot);
    } else {
        transform->SetPosition(m_Position);
        transform->SetEulerAngles(m_Rot);
    }
    transform->SetLocalScale(m_Scale);
    eff->SetActive(m_Active);
}

void RenderEff::SetPosition(Engine::Vector3 pos) {
    TM_HOTFIX_SLOT(GameDll::RenderEff, SetPosition, this, pos);
    m_Position = pos;
    if (Engine::GameObject* eff = m_Eff.Get())
        eff->transform()->SetPosition(pos);
}

void RenderEff::SetActive(bool active) {
    TM_HOTFIX_SLOT(GameDll::RenderEff, SetActive, this, active);
    m_Active = active;
    if (Engine::GameObject* eff = m_Eff.Get())
        eff->SetActive(active);
}

void RenderEff::SetParent(Engine::Transform* parent) {
    TM_HOTFIX_SLOT(GameDll::RenderEff, SetParent, this, parent);
    // Only stored here; an existing object moves under it at the next ApplyPlacement.
    m_Parent = parent;
}

void RenderEff::SetDuringTime(float time) {
    TM_HOTFIX_SLOT(GameDll::RenderEff, SetDuringTime, this, time);
    // Replaces the time from the table until another LoadEff reads it again.
    m_DuringTime = time;
}

void RenderEff::Pool(Engine::Transform* poolParent) {
    TM_HOTFIX_SLOT(GameDll::RenderEff, Pool, this, poolParent);
    // Stored as well as applied, so a template that arrives later also ends up under the pool.
    m_Parent = poolParent;
    m_IsPooled = true;
    m_Active = false;
    if (Engine::GameObject* eff = m_Eff.Get()) {
        eff->SetActive(false);
        eff->transform()->SetParent(poolParent, false);
    }
}

void RenderEff::Destroy() {
    TM_HOTFIX_SLOT(GameDll::RenderEff, Destroy, this);
    // Tells a load callback that still arrives not to create the object.
    m_Destroy = true;
    ReleaseLoad(m_ABId);
    Engine::Object::Destroy(m_Eff.Get());
    m_Eff = nullptr;
}

}  // namespace GameDll
