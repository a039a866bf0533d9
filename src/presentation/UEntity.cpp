/*
 * Keeps an entity's wanted state apart from its model, which loads asynchronously. A setter such
 * as SetScale stores the value, then applies it through its Imp method at once or queues that call
 * until placement; the getters for place, facing and scale read the live transform and fall back
 * to the stored value. Two lists of pooled effects belong to the entity: timed ones that follow it
 * and expire in Update, and kept ones that stay until released by handle. Destroy returns both
 * lists to the pool.
 */
#include "presentation/UEntity.h"

#include <algorithm>

#include "app/event/MainShared.h"
#include "app/hotfix/HotFixSlot.h"
#include "platform/core/Quaternion.h"
#include "platform/physics/Collider.h"
#include "platform/time/Time.h"
#include "presentation/EntityAgent.h"
#include "presentation/Lightning.h"
#include "presentation/RenderEffManager.h"

namespace GameDll {

namespace {
/// How long a skill's hit effect stays, seconds.
constexpr float kHitEffectTime = 2.0f;

/// Shows a pooled effect of a row once, in world space at a point, returned by the pool after its time
/// (the row's when `seconds` is 0 or less).
void PlayOnce(int32_t effectId, Engine::Vector3 point, float seconds) {
    RenderEffManager* pool = RenderEffManager::GetInstance();
    RenderEff* eff = pool->CreateRenderEff(effectId);
    eff->ShowEff(false, point, Engine::Vector3{}, Engine::Vector3::one());
    if (seconds > 0.0f)
        eff->SetDuringTime(seconds);
    // The effect enters neither list of the entity, so destroying the entity does not cut it
    // short.
    pool->SetAutoPool(eff);
}
}  // namespace

UEntity::~UEntity() {
    // Covers an entity deleted without Destroy, whose borrowed effects would otherwise not get
    // back to the pool.
    if (!m_Destroy) {
        ClearRenderEffect();
        ReleaseKeptEffects();
    }
}

bool UEntity::CreateObject() {
    TM_HOTFIX_SLOT(GameDll::UEntity, CreateObject, this);
    LoadShowObjFromFileAsync(nullptr);
    // With the model still loading, this queues the move until placement; a model already placed
    // moves at once.
    SetParent(MainShared::GameMainObject(), "", false);
    return true;
}

void UEntity::Destroy() {
    TM_HOTFIX_SLOT(GameDll::UEntity, Destroy, this);
    UResource::Destroy();
    ClearRenderEffect();
    ReleaseKeptEffects();
}

void UEntity::DestroyImp() {
    TM_HOTFIX_SLOT(GameDll::UEntity, DestroyImp, this);
    UResource::DestroyImp();
    // The cache points into the model, so it must not outlive it.
    m_TransformCache = nullptr;
}

void UEntity::SetForward(Engine::Vector3 rot) {
    TM_HOTFIX_SLOT_OF(GameDll::UEntity, SetForward, void(UEntity::*)(Engine::Vector3), this, rot);
    // Stored before the branch because the queued call captures no value and reads m_Forward when
    // it runs: two facings set during loading both apply the second.
    m_Forward = rot;
    if (IsObjectLoaded())
        SetForwardImp();
    else
        AddLoadedCall([this] { SetForwardImp(); });
}

Engine::Vector3 UEntity::GetForward() const {
    TM_HOTFIX_SLOT(GameDll::UEntity, GetForward, this);
    const Engine::Transform* transform = LiveTransform();
    return transform != nullptr ? transform->forward() : m_Forward;
}

Engine::Vector3 UEntity::GetPosition() const {
    TM_HOTFIX_SLOT(GameDll::UEntity, GetPosition, this);
    const Engine::Transform* transform = LiveTransform();
    return transform != nullptr ? transform->position() : m_Position;
}

void UEntity::SetScale(Engine::Vector3 scale) {
    TM_HOTFIX_SLOT_OF(GameDll::UEntity, SetScale, void(UEntity::*)(Engine::Vector3), this, scale);
    m_Scale = scale;
    if (IsObjectLoaded())
        SetScaleImp();
    else
        AddLoadedCall([this] { SetScaleImp(); });
}

void UEntity::SetPosition(Engine::Vector3 pos) {
    TM_HOTFIX_SLOT_OF(GameDll::UEntity, SetPosition, void(UEntity::*)(Engine::Vector3), this, pos);
    m_Position = pos;
    Engine::Transform* transform = LiveTransform();
    // Nothing needs queuing for a model still loading, because LoadShowObjImp places it at
    // m_Position.
    if (transform == nullptr || !IsObjectLoaded())
        return;
    // With m_RenderSelfPositon set the transform is left alone, yet the position is stored and the
    // HUD is still updated.
    if (!m_RenderSelfPositon)
        transform->SetPosition(pos);
    OnUpdateHud();
}

bool UEntity::LoadShowObjImp(Engine::GameObject* obj) {
    TM_HOTFIX_SLOT(GameDll::UEntity, LoadShowObjImp, this, obj);
    if (!UResource::LoadShowObjImp(obj))
        return false;
    m_GameObject = obj;
    m_TransformCache = obj->transform();
    obj->transform()->SetPosition(m_Position);
    // The argument includes inactive children, so a collider on a part that starts hidden is found
    // too.
    m_Collider = obj->GetComponentInChildren<Engine::Collider>(true);
    // Puts the entity's id on the model for code that starts from the game object; a model without
    // an agent is accepted.
    if (auto* agent = obj->GetComponent<ZEL::EntityAgent>())
        agent->m_Id = m_Id;
    return true;
}

void UEntity::SetName(const std::string& name) {
    TM_HOTFIX_SLOT(GameDll::UEntity, SetName, this, name);
    m_Name = name;
    if (IsObjectLoaded())
        SetNameImp();
    else
        AddLoadedCall([this] { SetNameImp(); });
}

void UEntity::SetActive(bool bshow) {
    TM_HOTFIX_SLOT(GameDll::UEntity, SetActive, this, bshow);
    m_Active = bshow;
    if (IsObjectLoaded())
        SetActiveImp();
    else
        AddLoadedCall([this] { SetActiveImp(); });
}

void UEntity::Update() {
    TM_HOTFIX_SLOT(GameDll::UEntity, Update, this);
    UpdateRenderEffect();
}

void UEntity::SetLayer(int32_t layer) {
    TM_HOTFIX_SLOT(GameDll::UEntity, SetLayer, this, layer);
    m_Layer = layer;
    if (IsObjectLoaded())
        SetLayerImp();
    else
        AddLoadedCall([this] { SetLayerImp(); });
}

Engine::Vector3 UEntity::GetEulerAngles() const {
    TM_HOTFIX_SLOT(GameDll::UEntity, GetEulerAngles, this);
    const Engine::Transform* transform = LiveTransform();
    // Before loading, the angles come from the rotation that looks along the stored facing.
    return transform != nullptr ? transform->eulerAngles()
                                : Engine::Quaternion::LookRotation(m_Forward).eulerAngles();
}

void UEntity::AddRenderEffect(int32_t effCfgId, int32_t duringTimeMM) {
    TM_HOTFIX_SLOT(GameDll::UEntity, AddRenderEffect, this, effCfgId, duringTimeMM);
    RenderEff* eff = RenderEffManager::GetInstance()->CreateRenderEff(effCfgId);
    // Shown in world space rather than parented; UpdateRenderEffect moves it along later, but its
    // angles stay as they are now.
    eff->ShowEff(false, GetPosition(), GetEulerAngles(), Engine::Vector3::one());
    // Milliseconds become seconds, so 1500 gives 1.5. Zero or less keeps the effect's own
    // duration; if that is not positive either, the effect stays until ClearRenderEffect.
    if (duringTimeMM > 0)
        eff->SetDuringTime(static_cast<float>(duringTimeMM) / 1000.0f);
    m_RenderEffects.push_back(eff);
}

void UEntity::SetLayerImp() {
    TM_HOTFIX_SLOT(GameDll::UEntity, SetLayerImp, this);
    if (Engine::GameObject* model = GetShowObj())
        model->SetLayer(m_Layer);
}

void UEntity::SetNameImp() {
    TM_HOTFIX_SLOT(GameDll::UEntity, SetNameImp, this);
    // Joins three parts for telling objects apart: prefab "Tank", name "A" and object name "7"
    // give "Tank_A_7".
    if (Engine::GameObject* model = GetShowObj())
        model->SetName(m_GameObjectPrefabName + "_" + m_Name + "_" + m_GameObjectName);
}

Engine::Vector3 UEntity::GetRight() const {
    TM_HOTFIX_SLOT(GameDll::UEntity, GetRight, this);
    const Engine::Transform* transform = LiveTransform();
    return transform != nullptr ? transform->right() : Engine::Vector3::right();
}

void UEntity::SetForwardImp() {
    TM_HOTFIX_SLOT(GameDll::UEntity, SetForwardImp, this);
    // A zero facing gives no direction to look along, so the model keeps its current rotation.
    if (Engine::Transform* transform = LiveTransform();
        transform != nullptr && m_Forward.sqrMagnitude() > 0.0f)
        transform->SetRotation(Engine::Quaternion::LookRotation(m_Forward));
}

void UEntity::SetScaleImp() {
    TM_HOTFIX_SLOT(GameDll::UEntity, SetScaleImp, this);
    if (Engine::Transform* transform = LiveTransform())
        transform->SetLocalScale(m_Scale);
}

Engine::Vector3 UEntity::GetScale() const {
    TM_HOTFIX_SLOT(GameDll::UEntity, GetScale, this);
    const Engine::Transform* transform = LiveTransform();
    return transform != nullptr ? transform->localScale() : m_Scale;
}

void UEntity::SetActiveImp() {
    TM_HOTFIX_SLOT(GameDll::UEntity, SetActiveImp, this);
    if (Engine::GameObject* model = GetShowObj())
        model->SetActive(m_Active);
}

void UEntity::SetParent(UResource* obj, const std::string& path, bool worldPositionStays) {
    TM_HOTFIX_SLOT_OF(GameDll::UEntity, SetParent, void(UEntity::*)(UResource*, const std::string&, bool),
                      this, obj, path, worldPositionStays);
    // A null render object is ignored here, whereas a null game object in the other overload asks
    // for the top level.
    if (obj == nullptr)
        return;
    // Waits for the other model; the form below then waits for this one.
    obj->WhenPlaced(
        [this, obj, path, worldPositionStays] { SetParent(obj->GetShowObj(), path, worldPositionStays); });
}

void UEntity::SetParent(Engine::GameObject* parent, const std::string& path, bool worldPositionStays) {
    TM_HOTFIX_SLOT_OF(GameDll::UEntity, SetParent,
                      void(UEntity::*)(Engine::GameObject*, const std::string&, bool), this, parent, path,
                      worldPositionStays);
    // A placed model moves at once; otherwise the move waits for the placement.
    if (IsObjectLoaded()) {
        ApplyParent(parent, path, worldPositionStays);
        return;
    }
    // The parent may be destroyed while the move waits, so it is held weakly. The flag below keeps
    // the two null cases apart: a parent that has gone leaves the model where it is, while a
    // parent that was null from the start moves it to the top.
    const Engine::WeakRef<Engine::GameObject> target(parent);
    const bool toTop = parent == nullptr;
    AddLoadedCall([this, target, toTop, path, worldPositionStays] {
        Engine::GameObject* now = target.Get();
        if (now != nullptr || toTop)
            ApplyParent(now, path, worldPositionStays);
    });
}

void UEntity::ApplyParent(Engine::GameObject* parent, const std::string& path, bool worldPositionStays) {
    // A move queued before the entity was destroyed must not touch its model afterwards.
    if (!m_Destroy)
        Reparent(LiveTransform(), parent, path, worldPositionStays);
}

void UEntity::UpdateRenderEffect() {
    if (m_RenderEffects.empty())
        return;
    const Engine::Vector3 position = GetPosition();
    const float now = Engine::Time::realtimeSinceStartup();
    RenderEffManager* pool = RenderEffManager::GetInstance();
    // Walks from the back, because erasing an entry shifts only those behind it, which have been
    // visited already.
    for (size_t i = m_RenderEffects.size(); i-- > 0;) {
        RenderEff* eff = m_RenderEffects[i];
        eff->SetPosition(position);
        // Age is the difference of two clock readings, not a sum of frame times, so start time and
        // now must share one clock. Started at 10 with duration 2, an effect is still kept at
        // exactly 12 and goes at the first update after that. A duration of 0 or less means no
        // expiry.
        if (eff->GetDuringTime() > 0.0f && now - eff->GetStartTime() > eff->GetDuringTime()) {
            pool->PoolRenderEff(eff);
            m_RenderEffects.erase(m_RenderEffects.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}

void UEntity::ClearRenderEffect() {
    RenderEffManager* pool = RenderEffManager::GetInstance();
    for (size_t i = m_RenderEffects.size(); i-- > 0;) pool->PoolRenderEff(m_RenderEffects[i]);
    m_RenderEffects.clear();
}

std::int32_t UEntity::AttachEffect(std::int32_t effectId, bool atHeadPoint) {
    TM_HOTFIX_SLOT(GameDll::UEntity, AttachEffect, this, effectId, atHeadPoint);
    RenderEff* eff = RenderEffManager::GetInstance()->CreateRenderEff(effectId);
    if (Engine::Transform* transform = LiveTransform()) {
        // Parented before it is shown, since the placement that follows is given relative to the
        // parent.
        eff->SetParent(transform);
        // The head point is a world position, so the entity's position is subtracted: head (10, 2,
        // 5) and entity (10, 0, 5) give the offset (0, 2, 0).
        eff->ShowEff(true, atHeadPoint ? GetHeadPoint() - GetPosition() : Engine::Vector3{},
                     Engine::Vector3{}, Engine::Vector3::one());
    } else {
        // No model yet: the look waits at the entity's place.
        eff->ShowEff(false, GetPosition(), Engine::Vector3{}, Engine::Vector3::one());
    }
    // The handle is a running number stored with the effect, not an index, so releasing one effect
    // leaves the other handles valid.
    m_KeptEffects.emplace_back(m_NextHandle, eff);
    return m_NextHandle++;
}

std::int32_t UEntity::AttachEffectAt(std::int32_t effectId, const VInt3& point) {
    RenderEff* eff = RenderEffManager::GetInstance()->CreateRenderEff(effectId);
    // World space without a parent: the effect stays at the point while the entity moves, but is
    // still released along with the entity.
    eff->ShowEff(false, ToWorld(point), Engine::Vector3{}, Engine::Vector3::one());
    m_KeptEffects.emplace_back(m_NextHandle, eff);
    return m_NextHandle++;
}

void UEntity::ReleaseEffect(std::int32_t handle) {
    TM_HOTFIX_SLOT(GameDll::UEntity, ReleaseEffect, this, handle);
    const auto kept = std::find_if(m_KeptEffects.begin(), m_KeptEffects.end(),
                                   [handle](const auto& entry) { return entry.first == handle; });
    // Handle 0 stands for no effect. An unknown handle, or one released before, is ignored, so
    // releasing twice does not pool the effect twice.
    if (handle == 0 || kept == m_KeptEffects.end())
        return;
    kept->second->OnLoadedCall = nullptr;  // ends still waiting for the template are not for the next user
    RenderEffManager::GetInstance()->PoolRenderEff(kept->second);
    m_KeptEffects.erase(kept);
}

// Simulation points have no module-side form, so this call of the simulation carries no patch slot.
void UEntity::SetEffectEnds(std::int32_t handle, const VInt3& start, const VInt3& end) {
    RenderEff* eff = handle != 0 ? GetKeptEffect(handle) : nullptr;
    if (eff == nullptr)
        return;
    // Converted now and copied into the call below, which therefore needs neither the simulation
    // points nor this entity when it runs later.
    const Engine::Vector3 from = ToWorld(start), to = ToWorld(end);
    // Keeps a plain pointer to the effect. Both release paths clear OnLoadedCall before pooling,
    // and any new path that pools a kept effect has to do the same. An effect object without a
    // lightning chain is left unchanged.
    auto apply = [eff, from, to] {
        Engine::GameObject* object = eff->GetEff();
        ZEL::ChainLightning* chain =
            object != nullptr ? object->GetComponentInChildren<ZEL::ChainLightning>(true) : nullptr;
        if (chain != nullptr)
            chain->SetEnds(from, to);
    };
    // There is a single waiting call per effect, so setting the ends again before the template
    // arrives replaces the earlier ones.
    if (eff->GetEff() != nullptr)
        apply();
    else
        eff->OnLoadedCall = std::move(apply);
}

void UEntity::ReleaseKeptEffects() {
    RenderEffManager* pool = RenderEffManager::GetInstance();
    for (size_t i = m_KeptEffects.size(); i-- > 0;) {
        // Dropped before pooling for the same reason as in ReleaseEffect: a waiting call must not
        // act on the effect's next user.
        m_KeptEffects[i].second->OnLoadedCall = nullptr;
        pool->PoolRenderEff(m_KeptEffects[i].second);
    }
    m_KeptEffects.clear();
}

RenderEff* UEntity::GetKeptEffect(std::int32_t handle) const {
    for (const auto& [kept, eff] : m_KeptEffects) {
        if (kept == handle)
            return eff;
    }
    return nullptr;
}

void UEntity::PlayEffectAt(std::int32_t effectId, const VInt3& point) {
    // Zero seconds leaves the duration given by the effect's row in force.
    PlayOnce(effectId, ToWorld(point), 0.0f);
}

Engine::Vector3 UEntity::GetFirePoint() {
    const ZEL::EntitySlotConfig* slot = GetEntitySlotConfig(ZEL::EntitySlotType::FireSlot);
    return slot != nullptr ? slot->m_Slot->transform()->position() : GetPosition();
}

void UEntity::PlayHitEffect(std::int32_t effectId, BattleDll::IRenderObject* defender) {
    auto* target = dynamic_cast<UResource*>(defender);
    // The cast also yields null for a null defender, so a missing target simply plays nothing.
    if (target == nullptr)
        return;
    const Engine::Vector3 from = GetFirePoint();
    // Used as it stands when the defender has no collider or the ray misses it.
    Engine::Vector3 point = target->GetHitPoint();
    // Where the line from the fire point meets the defender's body, when it has one.
    if (const Engine::Collider* collider = target->GetCollider(); collider != nullptr) {
        const Engine::Vector3 line = point - from;
        // Guards the division that makes the direction a unit vector. From (0, 1, 0) to a hit
        // point at (10, 1, 0) the length is 10 and the direction (1, 0, 0); a body surface at x =
        // 9 moves the effect to (9, 1, 0). The ray ends at the hit point, so nothing beyond it
        // counts.
        if (const float length = line.magnitude(); length > 0.0f)
            if (const auto hit = collider->Raycast({from, line / length}, length))
                point = hit->point;
    }
    PlayOnce(effectId, point, kHitEffectTime);
}

std::string UEntity::GetName() const {
    TM_HOTFIX_SLOT(GameDll::UEntity, GetName, this);
    return m_Name;
}

int32_t UEntity::GetLayer() const {
    TM_HOTFIX_SLOT(GameDll::UEntity, GetLayer, this);
    return m_Layer;
}

// Empty apart from the patch slot, as are SetCampColor and SetOpacity: a plain entity ignores
// animation speed, camp colour and transparency.
void UEntity::SetAnimationSpeed(float speed) {
    TM_HOTFIX_SLOT_OF(GameDll::UEntity, SetAnimationSpeed, void(UEntity::*)(float), this, speed);
}

void UEntity::SetCampColor(const std::string& color) {
    TM_HOTFIX_SLOT_OF(GameDll::UEntity, SetCampColor, void(UEntity::*)(const std::string&), this, color);
}

void UEntity::SetOpacity(float alpha) {
    TM_HOTFIX_SLOT(GameDll::UEntity, SetOpacity, this, alpha);
}

// Constant because SetOpacity stores nothing here; a plain entity reports itself fully opaque.
float UEntity::GetOpacity() const {
    TM_HOTFIX_SLOT(GameDll::UEntity, GetOpacity, this);
    return 1.0f;
}

}  // namespace GameDll
