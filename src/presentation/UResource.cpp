/*
 * Keeps the state of a render object's model: the load handle, the scene object, the flags saying
 * who made it and whether it is destroyed, and the calls waiting for it. A file load goes from
 * LoadShowObjFromFileAsync through OnAsyncLoaded, which instantiates the template, places it with
 * LoadShowObjImp, drains the waiting calls and then tells the caller. Simulation values in
 * integers are converted to floats and passed to the virtual overload of the same name. Many of
 * those overloads have no effect here beyond their hot-fix slot and are left to derived classes.
 */
#include "presentation/UResource.h"

#include <algorithm>

#include "app/facade/RenderAPI.h"
#include "app/hotfix/HotFixSlot.h"
#include "framework/res/Res.h"
#include "platform/core/Debug.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "presentation/EntityAgent.h"
#include "presentation/GameColor.h"
#include "presentation/HpNumberText.h"
#include "presentation/ModelTemplate.h"

namespace GameDll {

namespace {
/// The hit-point bar's tween when the simulation pushes a new value, seconds.
constexpr float kHpTweenTime = 1.0f;

/// value / total clamped to 0..1; 0 for a total of 0 or less.
float Fraction(std::int64_t value, std::int64_t total) {
    // Guards the division and also covers a negative total. The quotient is taken in double
    // because a float cannot hold large 64-bit values exactly. For example 250 of 1000 gives 0.25,
    // 1500 of 1000 gives 1, and -5 of 100 gives 0.
    if (total <= 0)
        return 0.0f;
    return std::clamp(static_cast<float>(static_cast<double>(value) / static_cast<double>(total)), 0.0f,
                      1.0f);
}

using VectorSetter = void (UResource::*)(Engine::Vector3);
}  // namespace

UResource::UResource() {
    // Sets capacity only, not a limit: a sixth queued call makes the vector reallocate.
    m_LoadedCalls.reserve(5);
}

// The block runs when Destroy was never called, or when a handle or a model is still held after
// it. A destroyed object holding neither skips it. A model handed in by its owner has m_bABRes
// false and is left alive.
UResource::~UResource() {
    // Nothing virtual runs here: the derived parts are gone, so only the base sequence is left to do.
    if (!m_Destroy || m_ABId || IsObjectLoaded()) {
        ReleaseLoad(m_ABId);
        if (m_bABRes)
            Engine::Object::Destroy(m_EngineObject.Get());
    }
}

void UResource::SetId(int32_t id) {
    TM_HOTFIX_SLOT(GameDll::UResource, SetId, this, id);
    m_Id = id;
    if (id == 0)
        Engine::Debug::LogError("id == 0");
}

void UResource::SetEntityType(BattleDll::emEntityType type) {
    TM_HOTFIX_SLOT(GameDll::UResource, SetEntityType, this, type);
    m_EntityType = type;
}

// The result says only that a load was started, not that a model exists. With a null callback the
// outcome is not reported, so callers have to ask IsLoadEnded and IsObjectLoaded. The load call is
// virtual, so a derived class's own loader is used.
bool UResource::CreateObject() {
    TM_HOTFIX_SLOT(GameDll::UResource, CreateObject, this);
    LoadShowObjFromFileAsync(nullptr);
    return true;
}

// Only records the names. m_ABName is read both when a load starts and again when its result is
// instantiated, so names belong before the load.
void UResource::SetResName(const std::string& abName, const std::string& assetName, bool fullPath) {
    TM_HOTFIX_SLOT(GameDll::UResource, SetResName, this, abName, assetName, fullPath);
    m_ABName = abName;
    m_AssetName = assetName;
    m_FullPath = fullPath;
}

void UResource::SetAnimationType(int32_t aniType) {
    TM_HOTFIX_SLOT(GameDll::UResource, SetAnimationType, this, aniType);
}

void UResource::PlayAnimation(const std::string& ani, const std::string& endAni, float time,
                              bool useTrigger) {
    TM_HOTFIX_SLOT_OF(GameDll::UResource, PlayAnimation,
                      void(UResource::*)(const std::string&, const std::string&, float, bool), this, ani,
                      endAni, time, useTrigger);
}

// The HUD is switched off first, while the model is still there. DestroyImp sets m_Destroy only
// when there is a model to drop, so the last line is what marks an object that never got one.
void UResource::Destroy() {
    TM_HOTFIX_SLOT(GameDll::UResource, Destroy, this);
    DisableHudRender();
    ReleaseLoad(m_ABId);
    if (IsObjectLoaded())
        DestroyImp();
    m_Destroy = true;
}

void UResource::SetRenderSelfPosition(bool renderSelfPositon) {
    TM_HOTFIX_SLOT(GameDll::UResource, SetRenderSelfPosition, this, renderSelfPositon);
    m_RenderSelfPositon = renderSelfPositon;
}

ZEL::EntityAgent* UResource::GetEntityAgent() {
    return nullptr;
}

// Marks the object destroyed but keeps the load handle; giving that back is the job of Destroy, or
// of OnAsyncLoaded if a result still arrives. The reference is dropped for a borrowed model too,
// so IsObjectLoaded turns false either way. Clearing m_bABRes ends the ownership, so the
// destructor does not ask for the same destruction again.
void UResource::DestroyImp() {
    TM_HOTFIX_SLOT(GameDll::UResource, DestroyImp, this);
    m_Destroy = true;
    if (m_bABRes)
        Engine::Object::Destroy(m_EngineObject.Get());
    m_EngineObject = nullptr;
    m_bABRes = false;
}

// Does not look whether the model is already in: a call added after the queue has drained waits
// for the next drain. WhenPlaced covers that case by running the call at once.
void UResource::AddLoadedCall(std::function<void()> call) {
    if (call && !m_Destroy)
        m_LoadedCalls.push_back(std::move(call));
}

void UResource::SetLevel(std::int64_t level) {
    TM_HOTFIX_SLOT(GameDll::UResource, SetLevel, this, level);
}

void UResource::SetShowLevel(bool showLevel) {
    TM_HOTFIX_SLOT(GameDll::UResource, SetShowLevel, this, showLevel);
}

void UResource::SetExp(float exp) {
    TM_HOTFIX_SLOT_OF(GameDll::UResource, SetExp, void(UResource::*)(float), this, exp);
}

void UResource::SetShowExp(bool showExp) {
    TM_HOTFIX_SLOT(GameDll::UResource, SetShowExp, this, showExp);
}

// Both flags must be set before LoadShowObjImp. With m_Destroy still true it would drop the object
// at once, and with m_bABRes still true that drop would destroy something belonging to the giver.
// If a model is already in place, obj is not taken.
void UResource::LoadShowObjFromMemory(Engine::GameObject* obj) {
    TM_HOTFIX_SLOT(GameDll::UResource, LoadShowObjFromMemory, this, obj);
    if (obj == nullptr)
        return;
    m_bABRes = false;
    m_Destroy = false;
    if (!IsObjectLoaded())
        LoadShowObjImp(obj);
}

void UResource::SetHeadPos(Engine::Vector3 pos) {
    TM_HOTFIX_SLOT(GameDll::UResource, SetHeadPos, this, pos);
}

void UResource::SetForward(Engine::Vector3 value) {
    // SetForward has a Vector3 and a VInt3 overload, so the member-pointer type is spelled out to
    // say which one the slot belongs to. The other slots written with the _OF form do so for the
    // same reason.
    TM_HOTFIX_SLOT_OF(GameDll::UResource, SetForward, VectorSetter, this, value);
}

void UResource::SetBaseForward(Engine::Vector3 value) {
    TM_HOTFIX_SLOT_OF(GameDll::UResource, SetBaseForward, VectorSetter, this, value);
}

void UResource::ShowNumber(HpTextType type, const std::string& num, float size) {
    TM_HOTFIX_SLOT_OF(GameDll::UResource, ShowNumber,
                      void(UResource::*)(HpTextType, const std::string&, float), this, type, num, size);
    (void)type, (void)num, (void)size;
}

std::string UResource::GetName() const {
    TM_HOTFIX_SLOT(GameDll::UResource, GetName, this);
    return "";
}

// Resets the state before asking for the prefab, which also lets a destroyed object load again. If
// m_Destroy stayed true, OnAsyncLoaded would throw the result away. m_bABRes is set ahead of time
// because the instance made on completion will belong to this object.
void UResource::LoadShowObjFromFileAsync(LoadedCall call) {
    m_UserLoadedCall = std::move(call);
    m_Destroy = false;
    m_bABRes = true;
    m_LoadEnded = false;
    ReleaseLoad(m_ABId);  // a second load lets the first one go
    // The completion captures a raw this, which says nothing about whether the object still
    // exists. The weak token is copied into the lambda beside it and tested first, so a result
    // arriving after the destructor touches no member.
    const std::weak_ptr<int> life = m_Life;
    m_ABId = ZEL::Res::LoadPrefabAsync(ZEL::AssetType::ObjectTemplate, m_ABName, m_AssetName,
                                       [this, life](const ZEL::ResData& uol, const Variant& userData) {
                                           if (!life.expired())
                                               OnAsyncLoaded(uol, userData);
                                       });
}

Engine::Vector3 UResource::GetForward() const {
    TM_HOTFIX_SLOT(GameDll::UResource, GetForward, this);
    return Engine::Vector3::forward();
}

Engine::Vector3 UResource::GetPosition() const {
    TM_HOTFIX_SLOT(GameDll::UResource, GetPosition, this);
    return {};
}

void UResource::SetScale(Engine::Vector3 value) {
    TM_HOTFIX_SLOT_OF(GameDll::UResource, SetScale, VectorSetter, this, value);
}

void UResource::SetPosition(Engine::Vector3 value) {
    TM_HOTFIX_SLOT_OF(GameDll::UResource, SetPosition, VectorSetter, this, value);
}

// Walks by index and reads size() again on each pass, because a push_back during the loop can
// invalidate iterators. If A and B are queued and A adds C, the order is A, B, C. The list is
// cleared only after the loop, so indexes stay valid throughout.
void UResource::OnAfterLoadedCall() {
    TM_HOTFIX_SLOT(GameDll::UResource, OnAfterLoadedCall, this);
    // Calls queued while the queue drains run in this same drain, after those queued before them.
    for (size_t i = 0; i < m_LoadedCalls.size(); ++i) {
        // Copied out: a call may queue another, which moves the list.
        const std::function<void()> call = m_LoadedCalls[i];
        call();
    }
    m_LoadedCalls.clear();
}

const ZEL::EntitySlotConfig* UResource::GetEntitySlotConfig(ZEL::EntitySlotType type) {
    (void)type;
    return nullptr;
}

Engine::Collider* UResource::GetCollider() {
    TM_HOTFIX_SLOT(GameDll::UResource, GetCollider, this);
    return nullptr;
}

void UResource::OnAsyncLoaded(const ZEL::ResData& uol, const Variant& /*userData*/) {
    // An empty handle means the load was given back, as Destroy does, so the result is ignored and
    // the callback is not called.
    if (!m_ABId)
        return;
    // Reached when DestroyImp ran on its own during the load: the object is marked destroyed but
    // still holds its handle, which is given back here. The callback is not called in this case
    // either.
    if (m_Destroy) {
        ReleaseLoad(m_ABId);
        return;
    }
    // Set before the outcome is known, so that IsLoadEnded also turns true for a load that brings
    // no model. Anyone waiting on it would otherwise wait forever after a failure.
    m_LoadEnded = true;
    Engine::GameObject* instance = InstantiateLoaded(uol, m_ABName);
    if (instance == nullptr) {
        // No model will come: the bundle is let go and the caller told.
        ReleaseLoad(m_ABId);
        // Only the user callback hears of the failure. OnAfterLoadedCall is not run, since the
        // queued calls expect a model, and they stay in the list.
        if (m_UserLoadedCall)
            m_UserLoadedCall(false, this);
        return;
    }
    // The order matters: the model is stored first so that queued calls find it, and the user
    // callback comes last so that it sees the model with those calls already applied.
    LoadShowObjImp(instance);
    OnAfterLoadedCall();
    if (m_UserLoadedCall)
        m_UserLoadedCall(true, this);
}

void UResource::BulletBoom(Engine::Vector3 pos, Engine::Vector3 forward) {
    TM_HOTFIX_SLOT_OF(GameDll::UResource, BulletBoom, void(UResource::*)(Engine::Vector3, Engine::Vector3),
                      this, pos, forward);
}

// The object is stored before m_Destroy is tested because DestroyImp works on m_EngineObject;
// testing first would leave an instance made by this object without anyone to destroy it. The
// waiting calls are discarded as well, since their model is gone.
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

Engine::GameObject* UResource::GetShowObj() {
    TM_HOTFIX_SLOT(GameDll::UResource, GetShowObj, this);
    return m_EngineObject.Get();
}

void UResource::SetDashTotalTime(float seconds) {
    TM_HOTFIX_SLOT_OF(GameDll::UResource, SetDashTotalTime, void(UResource::*)(float), this, seconds);
}

void UResource::SetDashTargetPosition(Engine::Vector3 targetPos) {
    TM_HOTFIX_SLOT_OF(GameDll::UResource, SetDashTargetPosition, VectorSetter, this, targetPos);
}

void UResource::SetDashStartPosition(Engine::Vector3 startPos) {
    TM_HOTFIX_SLOT_OF(GameDll::UResource, SetDashStartPosition, VectorSetter, this, startPos);
}

void UResource::SetMoveType(MoveType type) {
    TM_HOTFIX_SLOT_OF(GameDll::UResource, SetMoveType, void(UResource::*)(MoveType), this, type);
}

void UResource::SetName(const std::string& name) {
    TM_HOTFIX_SLOT(GameDll::UResource, SetName, this, name);
    m_Name = name;
}

void UResource::SetGameObjectName(const std::string& name) {
    TM_HOTFIX_SLOT(GameDll::UResource, SetGameObjectName, this, name);
    m_GameObjectName = name;
}

void UResource::SetActive(bool bshow) {
    TM_HOTFIX_SLOT(GameDll::UResource, SetActive, this, bshow);
}

// Asks the weak reference each time instead of keeping a flag. m_Destroy plays no part in the
// answer.
bool UResource::IsObjectLoaded() const {
    TM_HOTFIX_SLOT(GameDll::UResource, IsObjectLoaded, this);
    return m_EngineObject.Get() != nullptr;
}

void UResource::SetShowHud(bool show) {
    TM_HOTFIX_SLOT(GameDll::UResource, SetShowHud, this, show);
}

void UResource::SetShowHudName(bool show) {
    TM_HOTFIX_SLOT(GameDll::UResource, SetShowHudName, this, show);
}

void UResource::SetLayer(int32_t layer) {
    TM_HOTFIX_SLOT(GameDll::UResource, SetLayer, this, layer);
}

int32_t UResource::GetLayer() const {
    TM_HOTFIX_SLOT(GameDll::UResource, GetLayer, this);
    return Engine::LayerMask::NameToLayer("Default");
}

void UResource::SetHpValue(float cur, float tweenTime) {
    TM_HOTFIX_SLOT_OF(GameDll::UResource, SetHpValue, void(UResource::*)(float, float), this, cur, tweenTime);
}

void UResource::SetCurrentCamera(Engine::Camera* camera) {
    TM_HOTFIX_SLOT(GameDll::UResource, SetCurrentCamera, this, camera);
}

void UResource::SetAnimationSpeed(float speed) {
    TM_HOTFIX_SLOT_OF(GameDll::UResource, SetAnimationSpeed, void(UResource::*)(float), this, speed);
}

void UResource::SetCampColor(const std::string& color) {
    TM_HOTFIX_SLOT_OF(GameDll::UResource, SetCampColor, void(UResource::*)(const std::string&), this, color);
}

void UResource::ShowWeaponEff(bool show) {
    TM_HOTFIX_SLOT(GameDll::UResource, ShowWeaponEff, this, show);
}

void UResource::SetShadowType(ShadowType shadowType) {
    TM_HOTFIX_SLOT_OF(GameDll::UResource, SetShadowType, void(UResource::*)(ShadowType), this, shadowType);
}

void UResource::SetAngularSpeed(std::int32_t speed) {
    TM_HOTFIX_SLOT(GameDll::UResource, SetAngularSpeed, this, speed);
}

void UResource::SetMoveSpeed(float speed) {
    TM_HOTFIX_SLOT_OF(GameDll::UResource, SetMoveSpeed, void(UResource::*)(float), this, speed);
}

void UResource::AddRenderEffect(int32_t effCfgId, int32_t duringTimeMM) {
    TM_HOTFIX_SLOT(GameDll::UResource, AddRenderEffect, this, effCfgId, duringTimeMM);
}

void UResource::SetTargetPosition(Engine::Vector3 pos) {
    TM_HOTFIX_SLOT_OF(GameDll::UResource, SetTargetPosition, VectorSetter, this, pos);
}

void UResource::SetIsFollow(bool isFollow) {
    TM_HOTFIX_SLOT(GameDll::UResource, SetIsFollow, this, isFollow);
}

// The simulation's side: one conversion each, then the float form.

Engine::Vector3 UResource::ToWorld(const VInt3& v) {
    return {PerMille(v.x), PerMille(v.y), PerMille(v.z)};
}

// The length of the input drops out: (3000, 0, 4000) becomes (3, 0, 4) and then (0.6, 0, 0.8).
Engine::Vector3 UResource::ToDirection(const VInt3& v) {
    return ToWorld(v).normalized();
}

// The Vector3 argument selects the virtual overload, so a derived class changes behaviour by
// overriding that one; the VInt3 form is final. The converting setters below follow the same
// pattern.
void UResource::SetPosition(const VInt3& position) {
    SetPosition(ToWorld(position));
}

void UResource::SetForward(const VInt3& forward) {
    SetForward(ToDirection(forward));
}

void UResource::SetBaseForward(const VInt3& forward) {
    SetBaseForward(ToDirection(forward));
}

void UResource::SetScale(const VInt3& scale) {
    SetScale(ToWorld(scale));
}

// Turns absolute points into a share of the bar: 750 of 1000 calls the float form with 0.75 and a
// tween of one second. A maximum of 0 shows an empty bar.
void UResource::SetHpValue(std::int64_t hp, std::int64_t maxHp) {
    SetHpValue(Fraction(hp, maxHp), kHpTweenTime);
}

void UResource::SetExp(std::int64_t exp, std::int64_t need) {
    SetExp(Fraction(exp, need));
}

// The strings are copied because the virtual form takes std::string references, and the float fade
// selects that overload. A fade of 250 ms arrives as 0.25 seconds.
void UResource::PlayAnimation(std::string_view name, std::string_view endAni, std::int32_t fadeMs,
                              bool useTrigger) {
    PlayAnimation(std::string(name), std::string(endAni), PerMille(fadeMs), useTrigger);
}

void UResource::SetAnimationSpeed(std::int32_t speedPerMille) {
    SetAnimationSpeed(PerMille(speedPerMille));
}

// The cast to float also picks the overload: an int32 argument would resolve to this same function
// and recurse without end.
void UResource::SetMoveSpeed(std::int32_t speed) {
    // Passed unchanged: the smoothing divisors and the launch's / 1000 are tuned to simulation units.
    SetMoveSpeed(static_cast<float>(speed));
}

// The number is cast without a range check, so a value outside 0 to 2 reaches the virtual form
// unchanged and an override has to cope with it.
void UResource::SetMoveType(std::int32_t moveType) {
    SetMoveType(static_cast<MoveType>(moveType));
}

void UResource::SetDashTotalTime(std::int32_t ms) {
    SetDashTotalTime(PerMille(ms));
}

void UResource::SetDashStartPosition(const VInt3& position) {
    SetDashStartPosition(ToWorld(position));
}

void UResource::SetDashTargetPosition(const VInt3& position) {
    SetDashTargetPosition(ToWorld(position));
}

void UResource::SetTargetPosition(const VInt3& position) {
    SetTargetPosition(ToWorld(position));
}

// The cast yields null both for a null defender and for one that is not a UResource. Either way
// the impact falls back to this object's own position and the world forward.
void UResource::BulletBoom(BattleDll::IRenderObject* defender) {
    auto* target = dynamic_cast<UResource*>(defender);
    BulletBoom(target != nullptr ? target->GetHitPoint() : GetPosition(),
               target != nullptr ? GetForward() : Engine::Vector3::forward());
}

void UResource::PlayEffect(std::int32_t effectId) {
    AddRenderEffect(effectId, 0);
}

void UResource::PlayEffectAt(std::int32_t effectId, const VInt3& point) {
    (void)effectId, (void)point;
}

void UResource::PlayHitEffect(std::int32_t effectId, BattleDll::IRenderObject* defender) {
    (void)effectId, (void)defender;
}

// Nothing is attached, so the handle returned is 0, and ReleaseEffect accepts any handle without
// acting on it.
std::int32_t UResource::AttachEffect(std::int32_t effectId, bool atHeadPoint) {
    (void)effectId, (void)atHeadPoint;
    return 0;
}

std::int32_t UResource::AttachEffectAt(std::int32_t effectId, const VInt3& point) {
    (void)effectId, (void)point;
    return 0;
}

void UResource::ReleaseEffect(std::int32_t handle) {
    (void)handle;
}

// Template and text are both derived from the same kind, so they match. The size is only changed
// to float, not divided by 1000: 30 stays 30.
void UResource::ShowNumber(BattleDll::NumberKind kind, std::int64_t amount, std::int32_t size) {
    ShowNumber(HpNumberText::TemplateOf(kind), HpNumberText::Format(kind, amount), static_cast<float>(size));
}

void UResource::SetShadowNone() {
    SetShadowType(ShadowType::None);
}

void UResource::SetCampColor(std::int32_t group) {
    SetCampColor(std::string(GameColor::CampColorOf(group)));
}

void UResource::SetShadowType(std::int32_t type) {
    SetShadowType(static_cast<ShadowType>(type));
}

// The text is looked up once and stored as a plain string. The id is not kept, so a later language
// change needs another call.
void UResource::SetLanguageName(const std::string& lanId) {
    SetName(RenderAPI::GetTextByLanId(lanId));
}

BattleDll::emEntityType UResource::GetEntityType() const {
    TM_HOTFIX_SLOT(GameDll::UResource, GetEntityType, this);
    return m_EntityType;
}

bool UResource::GetActive() const {
    TM_HOTFIX_SLOT(GameDll::UResource, GetActive, this);
    return m_Active;
}

Engine::Vector3 UResource::GetEulerAngles() const {
    TM_HOTFIX_SLOT(GameDll::UResource, GetEulerAngles, this);
    return {};
}

Engine::Vector3 UResource::GetHitPoint() const {
    TM_HOTFIX_SLOT(GameDll::UResource, GetHitPoint, this);
    return {};
}

Engine::Vector3 UResource::GetHeadPoint() const {
    TM_HOTFIX_SLOT(GameDll::UResource, GetHeadPoint, this);
    return {};
}

const std::string& UResource::GetABName() const {
    TM_HOTFIX_SLOT(GameDll::UResource, GetABName, this);
    return m_ABName;
}

// The call must not be empty when the model is present, because invoking an empty std::function
// throws; the queued path ignores an empty one. On a destroyed object without a model the call is
// dropped by AddLoadedCall.
void UResource::WhenPlaced(std::function<void()> call) {
    if (IsObjectLoaded())
        call();
    else
        AddLoadedCall(std::move(call));
}

void UResource::Reparent(Engine::Transform* transform, Engine::GameObject* parent, const std::string& path,
                         bool worldPositionStays) {
    if (transform == nullptr)
        return;
    Engine::Transform* newParent = nullptr;
    if (parent != nullptr) {
        // An empty path means the parent itself. After this branch newParent is null only when no
        // parent was given, so a failed lookup cannot be mistaken for a move to the top level.
        newParent = path.empty() ? parent->transform() : parent->transform()->Find(path);
        if (newParent == nullptr)
            return;
    }
    transform->SetParent(newParent, worldPositionStays);
}

}  // namespace GameDll
