/*
 * Gives a tower two separate turns: SetForward snaps the base part to the new facing, while Update
 * eases the root toward m_Forward through UpdateTransform. The setters store their values and
 * touch the agent's parts only when there is an agent.
 */
#include "presentation/UTower.h"

#include "app/facade/RenderAPI.h"
#include "app/hotfix/HotFixSlot.h"

namespace GameDll {

UTower::UTower() {
    // No base facing until the simulation gives one: the template's stays.
    m_BaseForward = Engine::Vector3{};
}

void UTower::Init() {
    TM_HOTFIX_SLOT(GameDll::UTower, Init, this);
    m_HudCompoent->SetHudType(HudType::Monster);
}

void UTower::OnAgentFound() {
    // Values set before placement had no agent to act on; passing the stored ones through the
    // setters again applies them.
    SetEnableNavTag(m_EnableNavTag);
    SetBaseForward(m_BaseForward);
}

void UTower::SetForward(Engine::Vector3 rot) {
    TM_HOTFIX_SLOT_OF(GameDll::UTower, SetForward, void(UTower::*)(Engine::Vector3), this, rot);
    // Dropped before anything is stored, so the root keeps turning toward the last real facing.
    if (rot.sqrMagnitude() <= 0.0f)
        return;
    UEntity::SetForward(rot);
    SetBaseForward(rot);
}

void UTower::SetAngularSpeed(std::int32_t speed) {
    TM_HOTFIX_SLOT(GameDll::UTower, SetAngularSpeed, this, speed);
    m_AngularSpeed = speed;
}

void UTower::Update() {
    TM_HOTFIX_SLOT(GameDll::UTower, Update, this);
    UUnit::Update();
    UpdateTransform();
}

void UTower::SetPaoTongForward(Engine::Vector3 forward) {
    TM_HOTFIX_SLOT(GameDll::UTower, SetPaoTongForward, this, forward);
    m_PaoTongForward = forward;
    if (const ZEL::EntityAgent* agent = m_EntityAgent.Get())
        FaceTowards(agent->m_Paotong.Get(), forward);
}

void UTower::SetEnableNavTag(bool enable) {
    TM_HOTFIX_SLOT(GameDll::UTower, SetEnableNavTag, this, enable);
    m_EnableNavTag = enable;
    if (const ZEL::EntityAgent* agent = m_EntityAgent.Get())
        RenderAPI::SetActiveIfNeed(agent->m_NavObj.Get(), enable);
}

void UTower::UpdateTransform() {
    // At the default rate of 720, a frame of 0.05 seconds covers 0.05 x 720 / 180 = 0.2 of the
    // remaining turn.
    if (Engine::Transform* transform = LiveTransform())
        SmoothRotation(transform, m_Forward, m_AngularSpeed);
}

}  // namespace GameDll
