#pragma once
/// The reader of the local player's battle input: the movement joystick becomes move and stop commands for
/// the unit the player controls (throttled so that a steady stick sends little), skill casts come from the
/// skill joystick and the keys J, K, L and semicolon, and the camera joystick's axes are passed on. It runs
/// on the presentation side (floats, engine clocks, the camera): only the integer commands it emits reach
/// the simulation. Networked, everything goes through the command sender; offline, move, stop and both
/// casts act at once, unless the battle records, when they go through the local frame source so that the
/// replay holds them; during a replay nothing the reader makes reaches the battle.
#include <cstdint>
#include <string_view>
#include <vector>

#include "app/hotfix/HotFixTypeName.h"
#include "fixmath/VInt3.h"
#include "platform/core/Object.h"
#include "platform/input/VirtualJoystick.h"

namespace BattleDll {

class IEntity;

/// The reader's memory of the movement input it last handled.
struct InputMoveData {
    InputMoveData();

    float m_x = 0.0f;
    float m_y = 0.0f;
    /// The unit it was for; the no-target value when none.
    int32_t m_EntId;
    /// Frame time in seconds when a change was last taken.
    float m_LastCacheTime = 0.0f;
    /// A change is waiting to be sent.
    bool m_bCache = false;
    /// Real time in seconds when a move was last handed on.
    float m_LastSendTime = 0.0f;
};

class CGameInput {
public:
    /// Least real time between two moves handed on while the unit stands idle, in seconds.
    static constexpr float kIdleSendInterval = 0.12f;
    /// Frame time a stick change waits for the stick to settle, in seconds.
    static constexpr float kCacheWindow = 0.4f;
    /// Axis change that counts as a new input.
    static constexpr float kChangeThreshold = 0.05f;

    static bool GetEnableInput() { return m_EnableInput; }
    /// Stores the switch; disabling after a move sends a stop. The stick and the move flag are cleared.
    static void SetEnableInput(bool enable);

    /// The per-frame read of the movement stick; nothing while input is disabled.
    static void Update();

    /// Reads this stick from now on (replacing the listeners of its drag and release).
    static void SetJoystick(Engine::VirtualJoystick* joystick);
    static void OnJoystickDragEvent(float x, float y);
    static void OnJoystickPointerUpEvent();

    /// Hands a stick direction on for a unit: turned by the camera's yaw into thousandths.
    static void OnInputMove(float x, float y, int32_t entId);
    static void OnInputStopMove(int32_t entId);
    /// Casts a slot at the nearest fitting target.
    static void OnUseSkill(int32_t keyIndex);
    /// Casts a slot along an aim (a direction of length 1000, or a ground point for point skills).
    static void OnUseSkill(int32_t slot, const VInt3& forward_pos);
    /// Reads the skill keys once; the highest key released this frame casts.
    static void SkillKeyInput();

    /// The camera-relative direction of the last movement handled, length 1000.
    static VInt3 GetJoyStickDir();

    static void SetCameraJoystick(Engine::VirtualJoystick* joystick) { m_CameraJoyStick = joystick; }
    static void SetCameraAxisValueScale(float scale) { m_CameraAxisValueScale = scale; }
    /// "Mouse X" and "Horizontal" read the camera stick's horizontal axis, every other name its vertical,
    /// times the scale; 0 without a camera stick.
    static float GetCameraAxisValue(std::string_view name);

    static const InputMoveData& GetInputMoveData() { return m_InputMoveData; }
    /// Back to the start state (tests and a new session).
    static void Reset();

    /// True while the movement stick is off centre; the hot-update module may read and write it.
    static inline bool m_DirDrag = false;

private:
    static void SendCachedMove();
    /// The stick turned by the camera's yaw, in thousandths; false without a camera.
    static bool ToGround(float x, float y, int32_t& x1000, int32_t& z1000);
    /// Offline, not recording and not replaying: commands act at once.
    static bool ActsAtOnce();

    static inline bool m_EnableInput = false;
    static inline bool m_LastMove = false;
    static inline InputMoveData m_InputMoveData;
    static inline Engine::WeakRef<Engine::VirtualJoystick> m_JoyStick;
    static inline float m_JoystickX = 0.0f;
    static inline float m_JoystickY = 0.0f;
    static inline std::vector<IEntity*> m_Enemies;
    static inline Engine::WeakRef<Engine::VirtualJoystick> m_CameraJoyStick;
    static inline float m_CameraAxisValueScale = 0.1f;
};

}  // namespace BattleDll

TM_HOTFIX_TYPE_NAME(BattleDll::CGameInput, "BattleDll.CGameInput");
