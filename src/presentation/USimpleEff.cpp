/*
 * Loads an effect model, keeps its wanted position, facing, scale and activity, and restarts its
 * particles on request. The setters store their value first and then touch the model; facing,
 * scale and activity queue a loaded call while there is no model, and the position is applied
 * during placement. LoadShowObjImp fills the weak references that Replay, the pose getters and the
 * apply steps work on. Parenting may wait twice, for the parent's placement and for this effect's
 * own load.
 */
#include "presentation/USimpleEff.h"

#include "app/event/MainShared.h"
#include "app/hotfix/HotFixSlot.h"
#include "platform/core/Quaternion.h"

namespace GameDll {

bool USimpleEff::CreateObject() {
    TM_HOTFIX_SLOT(GameDll::USimpleEff, CreateObject, this);
    // The load starts first; SetParent below copes with either outcome, acting at once on a loaded
    // object or queuing itself as a loaded call.
    LoadShowObjFromFileAsync(nullptr);
    SetParent(MainShared::GameMainObject(), "", false);
    return true;
}

bool USimpleEff::LoadShowObjImp(Engine::GameObject* obj) {
    TM_HOTFIX_SLOT(GameDll::USimpleEff, LoadShowObjImp, this, obj);
    // When the base placement refuses the object, the references from an earlier placement stay
    // untouched.
    if (!UResource::LoadShowObjImp(obj))
        return false;
    m_GameObject = obj;
    m_TransformCache = obj->transform();
    // SetPosition queues no loaded call, unlike SetForward and SetScale, so a position given
    // before the load reaches the model only through this line.
    obj->transform()->SetPosition(m_Position);
    m_Particle = obj->GetComponentInChildren<Engine::ParticleSystem>(true);
    // Cleared first, or a second placement would add its hooks to those of the earlier one.
    m_ResetGameObjects.clear();
    for (ResetGameObject* hook : obj->GetComponentsInChildren<ResetGameObject>(true))
        m_ResetGameObjects.emplace_back(hook);
    return true;
}

void USimpleEff::SetPosition(Engine::Vector3 pos) {
    TM_HOTFIX_SLOT_OF(GameDll::USimpleEff, SetPosition, void(USimpleEff::*)(Engine::Vector3), this, pos);
    m_Position = pos;
    if (Engine::Transform* transform = m_TransformCache.Get(); transform != nullptr && IsObjectLoaded())
        transform->SetPosition(pos);
}

void USimpleEff::SetForward(Engine::Vector3 rot) {
    TM_HOTFIX_SLOT_OF(GameDll::USimpleEff, SetForward, void(USimpleEff::*)(Engine::Vector3), this, rot);
    m_Forward = rot;
    // The queued call captures no vector: SetForwardImp reads m_Forward when it runs, so after two
    // calls before the load both queued steps apply the second facing.
    if (IsObjectLoaded())
        SetForwardImp();
    else
        AddLoadedCall([this] { SetForwardImp(); });
}

void USimpleEff::SetScale(Engine::Vector3 scale) {
    TM_HOTFIX_SLOT_OF(GameDll::USimpleEff, SetScale, void(USimpleEff::*)(Engine::Vector3), this, scale);
    m_Scale = scale;
    if (IsObjectLoaded())
        SetScaleImp();
    else
        AddLoadedCall([this] { SetScaleImp(); });
}

void USimpleEff::SetActive(bool bshow) {
    TM_HOTFIX_SLOT(GameDll::USimpleEff, SetActive, this, bshow);
    m_Active = bshow;
    if (IsObjectLoaded())
        SetActiveImp();
    else
        AddLoadedCall([this] { SetActiveImp(); });
}

Engine::Vector3 USimpleEff::GetPosition() const {
    TM_HOTFIX_SLOT(GameDll::USimpleEff, GetPosition, this);
    const Engine::Transform* transform = m_TransformCache.Get();
    // The live world position also reflects moves made through a parent; m_Position only knows the
    // last value set.
    return transform != nullptr ? transform->position() : m_Position;
}

Engine::Vector3 USimpleEff::GetForward() const {
    TM_HOTFIX_SLOT(GameDll::USimpleEff, GetForward, this);
    const Engine::Transform* transform = m_TransformCache.Get();
    return transform != nullptr ? transform->forward() : m_Forward;
}

Engine::Vector3 USimpleEff::GetEulerAngles() const {
    TM_HOTFIX_SLOT(GameDll::USimpleEff, GetEulerAngles, this);
    const Engine::Transform* transform = m_TransformCache.Get();
    return transform != nullptr ? transform->eulerAngles()
                                : Engine::Quaternion::LookRotation(m_Forward).eulerAngles();
}

void USimpleEff::Replay() {
    TM_HOTFIX_SLOT(GameDll::USimpleEff, Replay, this);
    // The hooks are held weakly, so those destroyed since placement are skipped.
    for (const auto& hook : m_ResetGameObjects) {
        if (ResetGameObject* live = hook.Get())
            live->ResetValue();
    }
    if (Engine::ParticleSystem* particle = m_Particle.Get()) {
        // Simulating zero seconds with restart on rewinds the system and its children to the
        // start. Simulate leaves the system paused, so Play has to follow.
        particle->Simulate(0.0f, true, true);
        particle->Play();
    }
}

Engine::Vector3 USimpleEff::GetRight() const {
    TM_HOTFIX_SLOT(GameDll::USimpleEff, GetRight, this);
    const Engine::Transform* transform = m_TransformCache.Get();
    // Not derived from m_Forward: without a transform the answer is the fixed right vector, even
    // after SetForward.
    return transform != nullptr ? transform->right() : Engine::Vector3::right();
}

void USimpleEff::SetForwardImp() {
    TM_HOTFIX_SLOT(GameDll::USimpleEff, SetForwardImp, this);
    // A zero vector gives no direction to look along, so it leaves the current rotation as it is.
    if (Engine::Transform* transform = m_TransformCache.Get();
        transform != nullptr && m_Forward.sqrMagnitude() > 0)
        transform->SetRotation(Engine::Quaternion::LookRotation(m_Forward));
}

void USimpleEff::SetScaleImp() {
    TM_HOTFIX_SLOT(GameDll::USimpleEff, SetScaleImp, this);
    // The scale is relative to the parent, and GetScale reads the same local value back.
    if (Engine::Transform* transform = m_TransformCache.Get())
        transform->SetLocalScale(m_Scale);
}

Engine::Vector3 USimpleEff::GetScale() const {
    TM_HOTFIX_SLOT(GameDll::USimpleEff, GetScale, this);
    const Engine::Transform* transform = m_TransformCache.Get();
    return transform != nullptr ? transform->localScale() : m_Scale;
}

void USimpleEff::SetActiveImp() {
    TM_HOTFIX_SLOT(GameDll::USimpleEff, SetActiveImp, this);
    if (Engine::GameObject* model = GetShowObj())
        model->SetActive(m_Active);
}

void USimpleEff::SetParent(UResource* obj, const std::string& path, bool worldPositionStays) {
    TM_HOTFIX_SLOT_OF(GameDll::USimpleEff, SetParent,
                      void(USimpleEff::*)(UResource*, const std::string&, bool), this, obj, path,
                      worldPositionStays);
    // A null render object is ignored here, while a null game object in the other overload asks
    // for the top level.
    if (obj == nullptr)
        return;
    // The parent's game object is fetched inside the callback, since it may not exist before that
    // placement. The other overload then waits for this effect's own load if needed.
    obj->WhenPlaced(
        [this, obj, path, worldPositionStays] { SetParent(obj->GetShowObj(), path, worldPositionStays); });
}

void USimpleEff::SetParent(Engine::GameObject* parent, const std::string& path, bool worldPositionStays) {
    TM_HOTFIX_SLOT_OF(GameDll::USimpleEff, SetParent,
                      void(USimpleEff::*)(Engine::GameObject*, const std::string&, bool), this, parent, path,
                      worldPositionStays);
    if (IsObjectLoaded()) {
        ApplyParent(parent, path, worldPositionStays);
        return;
    }
    // The parent can be destroyed while the load runs, so it is held weakly. Its reference then
    // reads null, just as for a parent that was null from the start; toTop tells the two apart. A
    // parent given and since destroyed leaves the effect where it is, a null one given on purpose
    // moves it to the top level.
    const Engine::WeakRef<Engine::GameObject> target(parent);
    const bool toTop = parent == nullptr;
    AddLoadedCall([this, target, toTop, path, worldPositionStays] {
        if (Engine::GameObject* now = target.Get(); now != nullptr || toTop)
            ApplyParent(now, path, worldPositionStays);
    });
}

void USimpleEff::ApplyParent(Engine::GameObject* parent, const std::string& path, bool worldPositionStays) {
    // Queued calls can arrive late; once m_Destroy is set they change nothing.
    if (!m_Destroy)
        Reparent(m_TransformCache.Get(), parent, path, worldPositionStays);
}

void USimpleEff::SetAnimationSpeed(float speed) {
    TM_HOTFIX_SLOT_OF(GameDll::USimpleEff, SetAnimationSpeed, void(USimpleEff::*)(float), this, speed);
}

void USimpleEff::SetCampColor(const std::string& color) {
    TM_HOTFIX_SLOT_OF(GameDll::USimpleEff, SetCampColor, void(USimpleEff::*)(const std::string&), this,
                      color);
}

void USimpleEff::SetOpacity(float alpha) {
    TM_HOTFIX_SLOT(GameDll::USimpleEff, SetOpacity, this, alpha);
}

float USimpleEff::GetOpacity() const {
    TM_HOTFIX_SLOT(GameDll::USimpleEff, GetOpacity, this);
    return 1.0f;
}

}  // namespace GameDll
