/*
 * Turns stick positions and key releases into move, stop and cast commands. Stick callbacks only
 * store two axis values; Update later compares them with m_InputMoveData and decides whether to
 * send, hold or stop. Moves, stops and casts then meet at ActsAtOnce, which picks the direct
 * handler or InputEventSender. All state is static and shared, and m_LastMove remembers that a
 * stop is still owed. The enable switch gates Update, not the casts.
 */
#include "battle/host/CGameInput.h"

#include <cmath>
#include <limits>

#include "battle/host/BattleManager.h"
#include "battle/host/InputEventProcess.h"
#include "battle/host/InputEventSender.h"
#include "battle/host/LevelBridge.h"
#include "battle/units/BattleUiLink.h"
#include "battle/units/MoveableCreature.h"
#include "battle/units/SkillManager.h"
#include "platform/core/Quaternion.h"
#include "platform/input/Input.h"
#include "platform/time/Time.h"
#include "space/registry/ObjectManager.h"
#include "space/tool/BattleTool.h"

namespace BattleDll {

namespace {

MoveableCreature* ControlledUnit(int32_t entId) {
    const ObjectManager* registry = BattleManager::GetObjectManager();
    return registry != nullptr ? dynamic_cast<MoveableCreature*>(registry->GetActorById(entId)) : nullptr;
}

bool HeldBySkill(const MoveableCreature& unit) {
    const SkillManager* skills = unit.GetSkillManager();
    const Skill* current = skills != nullptr ? skills->GetCurrentSkill() : nullptr;
    return current != nullptr && !current->IsSkillCanBreakStatus();
}

bool IsIdle(MoveableCreature& unit) {
    return unit.GetStateManager()->GetCurrentStateType() == em_EntityState_Idle;
}

}  // namespace

InputMoveData::InputMoveData() : m_EntId(kNoTargetId) {}

void CGameInput::SetEnableInput(bool enable) {
    m_EnableInput = enable;
    // The stop must go out before m_LastMove is cleared, because that flag is what records a move
    // still running. Enabling clears the axes too, so a held stick counts again only from its next
    // drag event.
    if (!enable && m_LastMove)
        OnInputStopMove(BattleUiLink::GetUIUnitId());
    m_LastMove = false;
    m_JoystickX = 0.0f;
    m_JoystickY = 0.0f;
}

void CGameInput::Update() {
    if (!m_EnableInput)
        return;
    const bool hasStick = m_JoyStick.Get() != nullptr;
    const float x = hasStick ? m_JoystickX : 0.0f;
    const float y = hasStick ? m_JoystickY : 0.0f;
    m_DirDrag = x != 0.0f || y != 0.0f;
    const int32_t entId = BattleUiLink::GetUIUnitId();
    MoveableCreature* unit = ControlledUnit(entId);
    if (!m_DirDrag) {
        // Forgetting the direction makes a later push the same way count as a change, and leaves
        // GetJoyStickDir no stale heading.
        m_InputMoveData.m_EntId = kNoTargetId;
        m_InputMoveData.m_x = 0.0f;
        m_InputMoveData.m_y = 0.0f;
        if (!m_LastMove)
            return;
        // A change still waiting is dropped, since the stop replaces it, and the settle window
        // restarts from here.
        m_InputMoveData.m_bCache = false;
        m_InputMoveData.m_LastCacheTime = Engine::Time::time();
        OnInputStopMove(entId);
        m_LastMove = false;
        return;
    }
    if (unit != nullptr && !unit->IsBeingControlled() && !unit->IsDead()) {
        // Returning before anything is recorded means a new direction is still seen as a change
        // once the skill lets go.
        if (HeldBySkill(*unit))
            return;
        const float now = Engine::Time::realtimeSinceStartup();
        // An idle unit is sent the direction again even when the stick has not moved, so a move
        // that had no effect is repeated. This interval runs on real time, the settle window below
        // on frame time.
        if (IsIdle(*unit) && now - m_InputMoveData.m_LastSendTime >= kIdleSendInterval) {
            m_InputMoveData.m_EntId = entId;
            m_InputMoveData.m_x = x;
            m_InputMoveData.m_y = y;
            OnInputMove(x, y, entId);
            m_InputMoveData.m_LastSendTime = now;
            // A move from here must end in a stop too when the stick is let go, or the unit walks on.
            m_LastMove = true;
            return;
        }
    }
    // The comparison is with the last recorded axes, not the previous frame, so slow drift adds
    // up: from 0.50, 0.53 is ignored and 0.56 counts.
    const bool changed = entId != m_InputMoveData.m_EntId ||
                         std::fabs(m_InputMoveData.m_x - x) > kChangeThreshold ||
                         std::fabs(m_InputMoveData.m_y - y) > kChangeThreshold;
    if (changed) {
        m_InputMoveData.m_EntId = entId;
        m_InputMoveData.m_x = x;
        m_InputMoveData.m_y = y;
        m_LastMove = true;
        // Soon after a stop or SendCachedMove a change is only recorded. After a send at 10.0, a
        // change at 10.2 is held and goes out in the next steady frame, not at 10.4. A stick that
        // keeps turning is sent once the window has passed.
        if (Engine::Time::time() - m_InputMoveData.m_LastCacheTime <= kCacheWindow) {
            m_InputMoveData.m_bCache = true;
            return;
        }
        m_InputMoveData.m_bCache = false;
        SendCachedMove();
        return;
    }
    if (!m_InputMoveData.m_bCache)
        return;
    m_InputMoveData.m_bCache = false;
    SendCachedMove();
}

void CGameInput::SendCachedMove() {
    m_InputMoveData.m_LastCacheTime = Engine::Time::time();
    m_InputMoveData.m_LastSendTime = Engine::Time::realtimeSinceStartup();
    OnInputMove(m_InputMoveData.m_x, m_InputMoveData.m_y, m_InputMoveData.m_EntId);
}

void CGameInput::SetJoystick(Engine::VirtualJoystick* joystick) {
    m_JoyStick = joystick;
    if (joystick == nullptr)
        return;
    joystick->SetDragListener([](float x, float y) { OnJoystickDragEvent(x, y); });
    joystick->SetPointerUpListener([] { OnJoystickPointerUpEvent(); });
}

void CGameInput::OnJoystickDragEvent(float x, float y) {
    m_JoystickX = x;
    m_JoystickY = y;
}

void CGameInput::OnJoystickPointerUpEvent() {
    m_JoystickX = 0.0f;
    m_JoystickY = 0.0f;
}

// Writes the outputs only on success. With a yaw of 0, a stick at (0.5, -0.25) gives 500 and -250;
// the casts cut towards zero, so a fraction of a thousandth is lost.
bool CGameInput::ToGround(float x, float y, int32_t& x1000, int32_t& z1000) {
    const std::optional<float> yaw = LevelBridge::Get().GetCameraYaw();
    if (BattleManager::GetBattle() == nullptr || !yaw)
        return false;
    const Engine::Vector3 turned = Engine::Quaternion::Euler(0.0f, *yaw, 0.0f) * Engine::Vector3{x, 0.0f, y};
    x1000 = static_cast<int32_t>(turned.x * 1000.0f);
    z1000 = static_cast<int32_t>(turned.z * 1000.0f);
    return true;
}

bool CGameInput::ActsAtOnce() {
    // A replay must play only its recorded frames, and a recording must hold every command: both go through
    // the sender, which drops commands during a replay and queues them for the local frame source otherwise.
    LevelBridge& level = LevelBridge::Get();
    return BattleManager::IsLocalMode() && !level.IsOpenRecord() && !level.IsReplay();
}

void CGameInput::OnInputMove(float x, float y, int32_t entId) {
    int32_t x1000 = 0;
    int32_t z1000 = 0;
    if (!ToGround(x, y, x1000, z1000))
        return;
    if (!ActsAtOnce()) {
        InputEventSender::OnInputMove(x1000, z1000, entId);
    } else if (InputEventProcess* process = BattleManager::GetInputEventProcess()) {
        process->Handle_Move(entId, x1000, z1000);
    }
}

void CGameInput::OnInputStopMove(int32_t entId) {
    if (!ActsAtOnce()) {
        InputEventSender::OnInputStopMove(entId);
    } else if (InputEventProcess* process = BattleManager::GetInputEventProcess()) {
        process->Handle_StopMove(entId);
    }
}

void CGameInput::OnUseSkill(int32_t keyIndex) {
    const int32_t entId = BattleUiLink::GetUIUnitId();
    // Raised before the checks below, so listeners hear of the key even when no cast follows.
    BattleUiLink::Events().OnSkillCastFinish.Raise(entId);
    MoveableCreature* unit = ControlledUnit(entId);
    const SkillManager* skills = unit != nullptr ? unit->GetSkillManager() : nullptr;
    const Skill* skill = skills != nullptr ? skills->GetSkillBySlot(keyIndex) : nullptr;
    if (skill == nullptr || !BattleTool::IsEntityValide(unit, 0))
        return;
    int32_t targetId = kNoTargetId;
    // The unit's present defender wins over a nearer enemy; the search runs only when it fails the
    // validity check.
    if (BattleTool::IsEntityValide(unit->GetDefender(), 0)) {
        targetId = unit->GetDefender()->GetId();
    } else if (BattleTool::GetNearbyEnemies(unit->GetPosition(), unit->GetSkillCastDist(skill),
                                            unit->GetGroup(), m_Enemies)) {
        const IEntity* best = unit->GetDefender();
        int32_t nearest = std::numeric_limits<int32_t>::max();
        for (IEntity* enemy : m_Enemies) {
            if (!BattleTool::IsAttackableEntityType(enemy->GetObjectType()))
                continue;
            if (auto* entity = dynamic_cast<Entity*>(enemy); entity != nullptr && entity->IsInBorn())
                continue;
            const int32_t d = VInt3::Distance2D(unit->GetPosition(), enemy->GetPosition()).i;
            // The strict comparison keeps the earlier of two equals: distances 3000, 2000, 2000
            // choose the second.
            if (d < nearest) {
                nearest = d;
                best = enemy;
            }
        }
        targetId = best != nullptr ? best->GetId() : kNoTargetId;
    }
    if (!ActsAtOnce()) {
        InputEventSender::OnSkillKeyInput(keyIndex, entId, targetId);
    } else if (InputEventProcess* process = BattleManager::GetInputEventProcess()) {
        process->Handle_UseKeySkill(entId, static_cast<uint8_t>(keyIndex), targetId);
    }
}

// The direct handler takes the slot as a byte, so it must lie in 0 to 255, and receives only x and
// z of the aim.
void CGameInput::OnUseSkill(int32_t slot, const VInt3& forward_pos) {
    const int32_t entId = BattleUiLink::GetUIUnitId();
    BattleUiLink::Events().OnSkillCastFinish.Raise(entId);
    if (!ActsAtOnce()) {
        InputEventSender::OnSkillJoystickInput(slot, entId, forward_pos);
    } else if (InputEventProcess* process = BattleManager::GetInputEventProcess()) {
        process->Handle_UseJoystickSkill(entId, static_cast<uint8_t>(slot), forward_pos.x, forward_pos.z);
    }
}

void CGameInput::SkillKeyInput() {
    using Engine::Input;
    using Engine::KeyCode;
    // -1 stands for no key, and slots count from 0. One key at most is taken per call, so J and L
    // released together cast slot 2 alone.
    int32_t keyIndex = -1;
    if (Input::GetKeyUp(KeyCode::Semicolon)) {
        keyIndex = 3;
    } else if (Input::GetKeyUp(KeyCode::L)) {
        keyIndex = 2;
    } else if (Input::GetKeyUp(KeyCode::K)) {
        keyIndex = 1;
    } else if (Input::GetKeyUp(KeyCode::J)) {
        keyIndex = 0;
    }
    if (keyIndex >= 0)
        OnUseSkill(keyIndex);
}

// Works from the recorded input, not the live axes, so a change below the threshold does not show.
// Without a battle or camera the stick is used unturned.
VInt3 CGameInput::GetJoyStickDir() {
    const float x = m_InputMoveData.m_x;
    const float y = m_InputMoveData.m_y;
    int32_t x1000 = 0;
    int32_t z1000 = 0;
    if (!ToGround(x, y, x1000, z1000)) {
        x1000 = static_cast<int32_t>(x * 1000.0f);
        z1000 = static_cast<int32_t>(y * 1000.0f);
    }
    return VInt3(x1000, 0, z1000).normalized();
}

float CGameInput::GetCameraAxisValue(std::string_view name) {
    const Engine::VirtualJoystick* stick = m_CameraJoyStick.Get();
    if (stick == nullptr)
        return 0.0f;
    const bool horizontal = name == "Mouse X" || name == "Horizontal";
    return (horizontal ? stick->Horizontal() : stick->Vertical()) * m_CameraAxisValueScale;
}

// Sends no stop, unlike SetEnableInput(false), which must come first if a unit may still be
// moving. Both sticks are let go and have to be set again.
void CGameInput::Reset() {
    m_EnableInput = false;
    m_LastMove = false;
    m_InputMoveData = InputMoveData();
    m_JoyStick = nullptr;
    m_JoystickX = 0.0f;
    m_JoystickY = 0.0f;
    m_Enemies.clear();
    m_CameraJoyStick = nullptr;
    m_CameraAxisValueScale = 0.1f;
    m_DirDrag = false;
}

}  // namespace BattleDll
