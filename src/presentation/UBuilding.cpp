/*
 * Drives two simple unit kinds: a building that shows or hides its navigation marker, and a worker
 * that glides toward its pushed place and facing each frame.
 */
#include "presentation/UBuilding.h"

#include "app/facade/RenderAPI.h"
#include "app/hotfix/HotFixSlot.h"

namespace GameDll {

void UBuilding::Init() {
    TM_HOTFIX_SLOT(GameDll::UBuilding, Init, this);
    m_HudCompoent->SetHudType(HudType::Monster);
}

void UBuilding::OnAgentFound() {
    // A choice made before the agent existed was only stored, so it is sent through the setter
    // again.
    SetEnableNavTag(m_EnableNavTag);
}

void UBuilding::SetEnableNavTag(bool enable) {
    TM_HOTFIX_SLOT(GameDll::UBuilding, SetEnableNavTag, this, enable);
    m_EnableNavTag = enable;
    if (const ZEL::EntityAgent* agent = m_EntityAgent.Get())
        RenderAPI::SetActiveIfNeed(agent->m_NavObj.Get(), enable);
}

void UWorker::SetAngularSpeed(std::int32_t speed) {
    TM_HOTFIX_SLOT(GameDll::UWorker, SetAngularSpeed, this, speed);
    m_AngularSpeed = speed;
}

void UWorker::SetMoveSpeed(float speed) {
    TM_HOTFIX_SLOT_OF(GameDll::UWorker, SetMoveSpeed, void(UWorker::*)(float), this, speed);
    m_MoveSpeed = speed;
}

void UWorker::Update() {
    TM_HOTFIX_SLOT(GameDll::UWorker, Update, this);
    UUnit::Update();
    UpdateTransform();
}

void UWorker::UpdateTransform() {
    Engine::Transform* transform = LiveTransform();
    if (transform == nullptr)
        return;
    // Speeds and targets are read afresh each frame, so a pushed change counts from the next call.
    SmoothRotation(transform, m_Forward, m_AngularSpeed);
    SmoothPosition(transform, m_Position, m_MoveSpeed, kMoveDivisor);
}

}  // namespace GameDll
