/*
 * Backs the unit models by handing work to companions: head bar calls go to m_HudCompoent,
 * animations to m_Animator and shadows to m_Shadow. Loading leads to LoadShowObjImp, which binds
 * the animator and looks up the model's agent; slot queries such as GetHitPoint depend on that
 * agent and otherwise answer with the unit's position. SmoothRotation and SmoothPosition each
 * cover part of the remaining gap per call and keep a record of their last step, so that a
 * transform at rest is not written again.
 */
#include "presentation/UUnit.h"

#include <algorithm>

#include "app/hotfix/HotFixSlot.h"
#include "framework/res/Res.h"
#include "platform/core/Quaternion.h"
#include "platform/core/SameBits.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/time/Time.h"
#include "presentation/ModelTemplate.h"

namespace GameDll {

namespace {
// Searches in list order, so of two slots with the same type the first wins. The result points
// into the agent's own list and must not be kept beyond it; SlotPoint copies the entry instead.
const ZEL::EntitySlotConfig* FirstSlot(const ZEL::EntityAgent* agent, ZEL::EntitySlotType type) {
    if (agent == nullptr)
        return nullptr;
    for (const ZEL::EntitySlotConfig& slot : agent->m_EquipSlot)
        if (slot.m_SlotType == type)
            return &slot;
    return nullptr;
}
}  // namespace

// The companions need their owner before use: SetShadowType, for one, only stores the type without
// it. The head bar exists only with withHud, which is why the forwarding methods below test the
// pointer.
UUnit::UUnit(bool withHud) {
    m_Animator.SetResource(this);
    m_Shadow.SetResource(this);
    if (withHud)
        m_HudCompoent = std::make_unique<UHudComponent>(this);
}

void UUnit::SetShowHud(bool show) {
    TM_HOTFIX_SLOT(GameDll::UUnit, SetShowHud, this, show);
    if (m_HudCompoent)
        m_HudCompoent->SetShowHud(show);
}

void UUnit::SetShowHudName(bool show) {
    TM_HOTFIX_SLOT(GameDll::UUnit, SetShowHudName, this, show);
    if (m_HudCompoent)
        m_HudCompoent->SetShowHudName(show);
}

void UUnit::EnableHudRender() {
    TM_HOTFIX_SLOT(GameDll::UUnit, EnableHudRender, this);
    if (m_HudCompoent)
        m_HudCompoent->EnableHudRender();
}

void UUnit::DisableHudRender() {
    TM_HOTFIX_SLOT(GameDll::UUnit, DisableHudRender, this);
    if (m_HudCompoent)
        m_HudCompoent->DisableHudRender();
}

void UUnit::SetShowExp(bool showExp) {
    TM_HOTFIX_SLOT(GameDll::UUnit, SetShowExp, this, showExp);
    if (m_HudCompoent)
        m_HudCompoent->SetShowExp(showExp);
}

void UUnit::SetShowLevel(bool showLevel) {
    TM_HOTFIX_SLOT(GameDll::UUnit, SetShowLevel, this, showLevel);
    if (m_HudCompoent)
        m_HudCompoent->SetShowLevel(showLevel);
}

void UUnit::SetLevel(std::int64_t level) {
    TM_HOTFIX_SLOT(GameDll::UUnit, SetLevel, this, level);
    if (m_HudCompoent)
        m_HudCompoent->SetLevel(level);
}

void UUnit::SetExp(float exp) {
    TM_HOTFIX_SLOT_OF(GameDll::UUnit, SetExp, void(UUnit::*)(float), this, exp);
    if (m_HudCompoent)
        m_HudCompoent->SetExp(exp);
}

void UUnit::SetCampColor(const std::string& color) {
    TM_HOTFIX_SLOT_OF(GameDll::UUnit, SetCampColor, void(UUnit::*)(const std::string&), this, color);
    if (m_HudCompoent)
        m_HudCompoent->SetCampColor(color);
}

void UUnit::SetHpValue(float cur, float tweenTime) {
    TM_HOTFIX_SLOT_OF(GameDll::UUnit, SetHpValue, void(UUnit::*)(float, float), this, cur, tweenTime);
    if (m_HudCompoent)
        m_HudCompoent->SetHpValue(cur, tweenTime);
}

void UUnit::ShowNumber(HpTextType type, const std::string& num, float size) {
    TM_HOTFIX_SLOT_OF(GameDll::UUnit, ShowNumber, void(UUnit::*)(HpTextType, const std::string&, float), this,
                      type, num, size);
    if (m_HudCompoent)
        m_HudCompoent->ShowNumber(type, num, size, GetPosition());
}

void UUnit::SetHeadPos(Engine::Vector3 pos) {
    TM_HOTFIX_SLOT(GameDll::UUnit, SetHeadPos, this, pos);
    if (m_HudCompoent)
        m_HudCompoent->m_HeadPos = pos;
}

void UUnit::SetCurrentCamera(Engine::Camera* camera) {
    TM_HOTFIX_SLOT(GameDll::UUnit, SetCurrentCamera, this, camera);
    // Held weakly: the unit does not keep the camera alive, and GetCurrentCamera gives null once
    // it is gone.
    m_CurrentCamera = camera;
}

void UUnit::SetName(const std::string& name) {
    TM_HOTFIX_SLOT(GameDll::UUnit, SetName, this, name);
    UEntity::SetName(name);
    if (m_HudCompoent)
        m_HudCompoent->SetName(name);
}

void UUnit::SetNameImp() {
    TM_HOTFIX_SLOT(GameDll::UUnit, SetNameImp, this);
    UEntity::SetNameImp();
    if (m_HudCompoent)
        m_HudCompoent->SetName(m_Name);
}

void UUnit::Destroy() {
    TM_HOTFIX_SLOT(GameDll::UUnit, Destroy, this);
    UEntity::Destroy();
    if (m_HudCompoent)
        m_HudCompoent->Destroy();
}

void UUnit::Update() {
    TM_HOTFIX_SLOT(GameDll::UUnit, Update, this);
    UEntity::Update();
    if (m_HudCompoent)
        m_HudCompoent->Update();
}

void UUnit::LoadShowObjFromFileAsync(LoadedCall call) {
    // Only the full-path case is handled here. It does not go through the base method, so it has
    // to set the user's callback, the destroy flag and the bundle flag itself.
    if (!m_FullPath) {
        UEntity::LoadShowObjFromFileAsync(std::move(call));
        return;
    }
    m_UserLoadedCall = std::move(call);
    m_Destroy = false;
    m_bABRes = true;
    // Releases the previous load while its id is still known; the new request overwrites m_ABId
    // below.
    ReleaseLoad(m_ABId);
    auto request = std::make_shared<ABRequest>();
    request->assetType = ZEL::AssetType::ObjectTemplate;
    request->abName = m_ABName;
    request->mainAssetName = m_AssetName;
    request->fullPath = true;
    // The load may finish after this unit is gone. The token is checked before `this` is touched,
    // and an expired one drops the result.
    request->sharpFunc = [this, life = LifeToken()](const ZEL::ResData& uol, const Variant& userData) {
        if (!life.expired())
            OnAsyncLoaded(uol, userData);
    };
    m_ABId = ZEL::Res::LoadPrefabAsync(request);
}

bool UUnit::LoadShowObjImp(Engine::GameObject* obj) {
    TM_HOTFIX_SLOT(GameDll::UUnit, LoadShowObjImp, this, obj);
    if (!UEntity::LoadShowObjImp(obj))
        return false;
    m_Animator.LoadShowObjImp(obj);
    // The animator is bound on each successful placement, but the agent is searched for only while
    // no live one is held. The reference is weak, so if the agent has been destroyed, the next
    // placement searches again and calls OnAgentFound for the new one.
    if (m_EntityAgent.Get() == nullptr) {
        m_EntityAgent = obj->GetComponent<ZEL::EntityAgent>();
        if (ZEL::EntityAgent* agent = m_EntityAgent.Get()) {
            // The reference and the id are set before OnAgentFound, so overrides can already use
            // both.
            agent->m_Id = m_Id;
            OnAgentFound();
        }
    }
    return true;
}

void UUnit::SetAnimationType(int32_t aniType) {
    TM_HOTFIX_SLOT(GameDll::UUnit, SetAnimationType, this, aniType);
    m_Animator.m_AnimType = static_cast<AnimType>(aniType);
}

void UUnit::PlayAnimation(const std::string& ani, const std::string& endAni, float time, bool useTrigger) {
    TM_HOTFIX_SLOT_OF(GameDll::UUnit, PlayAnimation,
                      void(UUnit::*)(const std::string&, const std::string&, float, bool), this, ani, endAni,
                      time, useTrigger);
    m_Animator.PlayAnimation(ani, endAni, time, useTrigger);
}

void UUnit::SetAnimationSpeed(float speed) {
    TM_HOTFIX_SLOT_OF(GameDll::UUnit, SetAnimationSpeed, void(UUnit::*)(float), this, speed);
    m_Animator.SetAnimationSpeed(speed);
}

void UUnit::SetShadowType(ShadowType shadowType) {
    TM_HOTFIX_SLOT_OF(GameDll::UUnit, SetShadowType, void(UUnit::*)(ShadowType), this, shadowType);
    m_Shadow.SetShadowType(shadowType);
}

const ZEL::EntitySlotConfig* UUnit::GetEntitySlotConfig(ZEL::EntitySlotType type) {
    return FirstSlot(m_EntityAgent.Get(), type);
}

Engine::Vector3 UUnit::GetHitPoint() const {
    TM_HOTFIX_SLOT(GameDll::UUnit, GetHitPoint, this);
    return SlotPoint(ZEL::EntitySlotType::BodyCenterSlot, m_HitSlot);
}

Engine::Vector3 UUnit::SlotPoint(ZEL::EntitySlotType type, std::optional<ZEL::EntitySlotConfig>& slot) const {
    // Only a successful search is cached; a failed one is repeated on the next call. The entry is
    // copied, so later calls need neither the search nor the agent's list.
    if (!slot.has_value() && IsObjectLoaded())
        if (const ZEL::EntitySlotConfig* found = FirstSlot(m_EntityAgent.Get(), type))
            slot = *found;
    // The cached entry refers to its object weakly; when that is gone, the unit's position is
    // used.
    if (slot.has_value())
        if (const Engine::GameObject* point = slot->m_Slot.Get())
            return point->transform()->position();
    return GetPosition();
}

}  // namespace GameDll

namespace GameDll {

void UUnit::SmoothRotation(Engine::Transform* transform, Engine::Vector3 forward, int32_t angularSpeed) {
    if (forward.sqrMagnitude() <= 0.0f)
        return;  // no facing to turn to
    // k is a share of the remaining turn, not an angle, so the turn slows down as it nears the
    // facing. At rate 360 a frame of 0.1 seconds gives 0.2, and a gap of 90 degrees shrinks to
    // about 73. A frame of 0.6 seconds would give 1.2 and is clamped to 1, which finishes the turn
    // without overshooting.
    const float k =
        std::clamp(Engine::Time::deltaTime() * static_cast<float>(angularSpeed) / 180.0f, 0.0f, 1.0f);
    // The look rotation is computed only when the facing changes. m_FacingOf starts at zero and a
    // zero facing has already returned above, so the first real facing is sure to fill m_Facing.
    if (forward != m_FacingOf) {
        m_FacingOf = forward;
        m_Facing = Engine::Quaternion::LookRotation(forward);
    }
    // Pose, goal and factor decide what the step below would do. Holds and Note must be given the
    // same three, or a step could be skipped that still had an effect.
    if (m_Turn.Holds(transform->PoseStamp(), m_Facing, k))
        return;
    const Engine::Quaternion before = transform->localRotation();
    transform->SetRotation(Engine::Quaternion::Lerp(transform->rotation(), m_Facing, k));
    // The comparison is bit for bit, so even a tiny turn counts as movement. The stamp is read
    // after the write and so belongs to the pose the next call will find.
    m_Turn.Note(Engine::SameBits(before, transform->localRotation()), transform->PoseStamp(), m_Facing, k);
}

// Each call closes the share k of what is left: with a frame of 0.1 seconds, speed 5 and divisor
// 2, k is 0.25, so a move from 0 toward 8 reaches 2, then 3.5.
void UUnit::SmoothPosition(Engine::Transform* transform, Engine::Vector3 target, float speed, float divisor) {
    // A divisor of 0 or less (the module may set it) closes the gap at once.
    const float k =
        divisor > 0.0f ? std::clamp(Engine::Time::deltaTime() * speed / divisor, 0.0f, 1.0f) : 1.0f;
    // Uses its own record, m_Move, so position and rotation come to rest independently.
    if (m_Move.Holds(transform->PoseStamp(), target, k))
        return;
    const Engine::Vector3 before = transform->localPosition();
    const Engine::Vector3 current = transform->position();
    transform->SetPosition(current + (target - current) * k);
    m_Move.Note(Engine::SameBits(before, transform->localPosition()), transform->PoseStamp(), target, k);
}

void UUnit::FaceTowards(Engine::GameObject* part, Engine::Vector3 forward) {
    // Sets the world rotation in one step, so the part points along the facing whatever way the
    // root is turned at that moment.
    if (part != nullptr && forward.sqrMagnitude() > 0.0f)
        part->transform()->SetRotation(Engine::Quaternion::LookRotation(forward));
}

}  // namespace GameDll
