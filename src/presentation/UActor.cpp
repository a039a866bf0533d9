/*
 * Stores the movement values pushed to a unit and applies them to its transform once per frame.
 * The setters mostly just keep values; UpdateTransform reads them, turns the model and then moves
 * it by the current mode. For a dash, set the mode first and call StartDash afterwards, since
 * entering Dash mode clears the start flag.
 */
#include "presentation/UActor.h"

#include <algorithm>

#include "app/hotfix/HotFixSlot.h"
#include "platform/time/Time.h"

namespace GameDll {

void UActor::Init() {
    TM_HOTFIX_SLOT(GameDll::UActor, Init, this);
    m_HudCompoent->SetHudType(HudTypeOf(m_EntityType));
}

// Unlisted types fall through to Monster, so a new hero type has to be added here to get the
// player bar.
HudType UActor::HudTypeOf(BattleDll::emEntityType type) {
    switch (type) {
        case BattleDll::em_EntityType_Hero:
        case BattleDll::em_EntityType_PassMonsterHero:
        case BattleDll::em_EntityType_PushHero:
        case BattleDll::em_EntityType_GuardHero:
        case BattleDll::em_EntityType_PassHero:
        case BattleDll::em_EntityType_MasterHero:
            return HudType::Player;
        default:
            return HudType::Monster;
    }
}

void UActor::OnAgentFound() {
    SetBaseForward(m_BaseForward);
}

void UActor::SetForward(Engine::Vector3 rot) {
    TM_HOTFIX_SLOT_OF(GameDll::UActor, SetForward, void(UActor::*)(Engine::Vector3), this, rot);
    // A zero vector has no direction to turn to, so the last facing stays.
    if (rot.sqrMagnitude() <= 0.0f)
        return;
    UEntity::SetForward(rot);
    // The base facing is applied after the entity's own turn, so that the base part ends on
    // m_BaseForward and not on the new facing.
    SetBaseForward(m_BaseForward);
}

void UActor::SetMoveSpeed(float speed) {
    TM_HOTFIX_SLOT_OF(GameDll::UActor, SetMoveSpeed, void(UActor::*)(float), this, speed);
    m_fMoveSpeed = speed;
}

void UActor::SetMoveType(MoveType type) {
    TM_HOTFIX_SLOT_OF(GameDll::UActor, SetMoveType, void(UActor::*)(MoveType), this, type);
    m_MoveType = type;
    // Clears the flag of an earlier dash; otherwise the model would move at once with the old
    // start time.
    if (type == MoveType::Dash)
        m_StartDash = false;
}

void UActor::SetDashTotalTime(float seconds) {
    TM_HOTFIX_SLOT_OF(GameDll::UActor, SetDashTotalTime, void(UActor::*)(float), this, seconds);
    m_DashTotalTime = seconds;
}

void UActor::SetDashStartPosition(Engine::Vector3 startPos) {
    TM_HOTFIX_SLOT_OF(GameDll::UActor, SetDashStartPosition, void(UActor::*)(Engine::Vector3), this,
                      startPos);
    m_DashStartPosition = startPos;
}

void UActor::SetDashTargetPosition(Engine::Vector3 targetPos) {
    TM_HOTFIX_SLOT_OF(GameDll::UActor, SetDashTargetPosition, void(UActor::*)(Engine::Vector3), this,
                      targetPos);
    m_DashTargetPosition = targetPos;
}

void UActor::StartDash() {
    TM_HOTFIX_SLOT(GameDll::UActor, StartDash, this);
    // Only the start time is captured here. Duration and end points are read anew each frame, so
    // changing them during a dash shifts its path.
    m_DashStartTime = Engine::Time::realtimeSinceStartup();
    m_StartDash = true;
}

void UActor::Update() {
    TM_HOTFIX_SLOT(GameDll::UActor, Update, this);
    UUnit::Update();
    UpdateTransform();
}

void UActor::UpdateTransform() {
    Engine::Transform* transform = LiveTransform();
    if (transform == nullptr)
        return;
    // Turning happens in every mode, also during a dash that has not started and in None.
    SmoothRotation(transform, m_Forward, m_AngularSpeed);
    switch (m_MoveType) {
        case MoveType::Dash:
            // A 0.5 s dash started at 10.0 has k = 0.4 at 10.2, so from x = 0 to x = 5 the model
            // stands at x = 2. The clamp then holds it at the target until the mode changes.
            if (m_StartDash) {
                // A dash without length lands at its end at once.
                const float k = m_DashTotalTime > 0.0f
                                    ? std::clamp((Engine::Time::realtimeSinceStartup() - m_DashStartTime) /
                                                     m_DashTotalTime,
                                                 0.0f, 1.0f)
                                    : 1.0f;
                transform->SetPosition(m_DashStartPosition +
                                       (m_DashTargetPosition - m_DashStartPosition) * k);
            }
            break;
        case MoveType::Normal:
            // Only this mode follows the pushed m_Position; a dash ignores it.
            SmoothPosition(transform, m_Position, m_fMoveSpeed, m_SpeedFix);
            break;
        case MoveType::None:
            break;
    }
}

}  // namespace GameDll
