#pragma once
/// Turns a player's decision into a command and puts it on its way: to the fight server (TCP or KCP link)
/// in a networked battle, to the local frame source offline, nowhere during a replay.
#include <cstdint>

#include "app/hotfix/HotFixTypeName.h"
#include "battle/host/InputEvents.h"
#include "fixmath/VInt3.h"

namespace BattleDll {

/// Sends one command on the fight TCP link as message 4003 (commands are made by CreateInputEvent).
class InputEventManager {
public:
    static InputEventManager* GetInstance();
    std::unique_ptr<IInputEvent> CreateInputEvent(int32_t id) const {
        return BattleDll::CreateInputEvent(id);
    }
    void SendInputEvent(IInputEvent& input);
};

class InputEventSender {
public:
    /// Routes one finished command.
    static void SendInputEvent(IInputEvent& input);

    static void SpawCard(int32_t seatId, int32_t cardId, int32_t cellId);
    /// A move along a ground direction in thousandths (the input reader has turned the joystick by the
    /// camera's yaw); nothing when no battle runs.
    static void OnInputMove(int32_t x1000, int32_t z1000, int32_t entId);
    static void OnInputStopMove(int32_t entId);
    /// Nothing when the caster is not in the registry.
    static void OnSkillKeyInput(int32_t keyIndex, int32_t entId, int32_t defenderId);
    static void SendOp_ChangeNode(int32_t entId, int32_t cellId);
    static void SendOp_CircleWell(int32_t entId, int32_t targetValue, int32_t wellId);
    static void SendOp_SetEnableAI(int32_t entId, bool enable);
    static void SendOp_SetTarget(int32_t ent, int32_t target);
    static void SendOp_SeatWell(int32_t entId, int32_t wellId);
    static void SendOp_BagDelItem(int32_t ent, int32_t slot);
    /// Nothing when the caster is not in the registry; the aim's y is not sent.
    static void OnSkillJoystickInput(int32_t slot, int32_t entId, const VInt3& forward_pos);
    static void SendOp_Giveup(int64_t playerId, int32_t group);
    static void SendOp_BuyItem(int32_t ent, int64_t item_cfg_id);
    static void SendOp_SellItem(int32_t ent, int32_t slot);
    static void SendOp_BuildStateActive(int32_t entId, int32_t buildId);
    static void SendOp_Transport(int32_t entId, int32_t buildId);
    static void SendOp_TransportPos(int32_t entId, int32_t x, int32_t z);
    static void SendOp_PickBoxItem(int32_t entId, int32_t boxId);
    static void OnSkillLevelUp(int32_t slot, int32_t entId);
    static void SendOp_ThreeOne(int32_t ent, int32_t idx);
    static void SendOp_RollThreeOne(int32_t ent);
    static void SendOp_UseItem(int32_t ent, int32_t slot);

    /// Networked commands go on the KCP link instead of the fight TCP link.
    static inline bool m_bUseKcp = false;
};

}  // namespace BattleDll

TM_HOTFIX_TYPE_NAME(BattleDll::InputEventManager, "InputEventManager");
TM_HOTFIX_TYPE_NAME(BattleDll::InputEventSender, "BattleDll.InputEventSender");
