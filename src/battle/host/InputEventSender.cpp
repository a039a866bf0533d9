/*
 * Turns local player input into battle commands and sends them off. The methods of
 * InputEventSender fill one command each and pass it to SendInputEvent, which picks the way out:
 * the network through FightLink, or the local server when the battle does not run in Net mode.
 * Nothing here changes the battle itself; the rules are checked when InputEventProcess applies the
 * command, so most methods send without testing whether the action is possible.
 */
#include "battle/host/InputEventSender.h"

#include "app/hotfix/HotFixSlot.h"
#include "battle/host/BattleManager.h"
#include "battle/host/FightLink.h"
#include "battle/host/LevelBridge.h"
#include "battle/host/LocalServer.h"
#include "battle/host/WireForms.h"
#include "space/registry/ObjectManager.h"

namespace BattleDll {

namespace {

// Spares a message for a caster that the registry does not know; without a registry the answer is
// false.
bool CasterExists(int32_t entId) {
    const ObjectManager* registry = BattleManager::GetObjectManager();
    return registry != nullptr && registry->GetCreatureById(entId) != nullptr;
}

}  // namespace

// Created on the first call and kept until the program ends; the caller must not delete it.
InputEventManager* InputEventManager::GetInstance() {
    static InputEventManager instance;
    return &instance;
}

// When no packet could be built, nothing is sent and the caller is not told.
void InputEventManager::SendInputEvent(IInputEvent& input) {
    if (WfPacket* packet = BuildCommandMessage(input))
        FightLink::SendFight(packet);
}

void InputEventSender::SendInputEvent(IInputEvent& input) {
    LevelBridge& level = LevelBridge::Get();
    // Input is dropped without a level, and during a replay, where it would add commands that the
    // replayed battle never had.
    if (!level.HasLevel() || level.IsReplay())
        return;
    if (BattleManager::GetServerMode() == ServerMode::Net) {
        // InputEventManager sends only through SendFight, so the KCP path builds its packet here.
        if (!m_bUseKcp) {
            InputEventManager::GetInstance()->SendInputEvent(input);
        } else if (WfPacket* packet = BuildCommandMessage(input)) {
            FightLink::SendKcpFight(packet);
        }
        return;
    }
    // The local server takes the message as bytes instead of a packet. Without one the command is
    // dropped.
    if (LocalServer* local = BattleManager::GetLocalServer())
        local->SendFightPacket(CommandMessageBytes(input));
}

// The cell goes into m_StationId. The default handler for this type changes nothing.
void InputEventSender::SpawCard(int32_t seatId, int32_t cardId, int32_t cellId) {
    TM_HOTFIX_SLOT(BattleDll::InputEventSender, SpawCard, nullptr, seatId, cardId, cellId);
    InputEvent_SpawCard command;
    command.m_SeatId = seatId;
    command.m_StationId = cellId;
    command.m_CardId = cardId;
    SendInputEvent(command);
}

// The coordinates are sent as they come, without scaling, and reach the actor's Move unchanged.
// Without a battle nothing is sent.
void InputEventSender::OnInputMove(int32_t x1000, int32_t z1000, int32_t entId) {
    TM_HOTFIX_SLOT(BattleDll::InputEventSender, OnInputMove, nullptr, x1000, z1000, entId);
    if (BattleManager::GetBattle() == nullptr)
        return;
    InputEvent_Move command;
    command.m_EntityId = entId;
    command.m_x = x1000;
    command.m_z = z1000;
    SendInputEvent(command);
}

void InputEventSender::OnInputStopMove(int32_t entId) {
    TM_HOTFIX_SLOT(BattleDll::InputEventSender, OnInputStopMove, nullptr, entId);
    InputEvent_StopMove command;
    command.m_EntityId = entId;
    SendInputEvent(command);
}

// The slot travels as one byte, so keyIndex must lie in 0..255; 258 would arrive as 2. The
// defender is not tested here, because Handle_UseKeySkill casts straight ahead when the target is
// not valid.
void InputEventSender::OnSkillKeyInput(int32_t keyIndex, int32_t entId, int32_t defenderId) {
    TM_HOTFIX_SLOT(BattleDll::InputEventSender, OnSkillKeyInput, nullptr, keyIndex, entId, defenderId);
    if (!CasterExists(entId))
        return;
    InputEvent_UseKeySkill command;
    command.m_EntityId = entId;
    command.m_TargetId = defenderId;
    command.m_Slot = static_cast<uint8_t>(keyIndex);
    SendInputEvent(command);
}

// Like SpawCard, a command whose default handler does nothing.
void InputEventSender::SendOp_ChangeNode(int32_t entId, int32_t cellId) {
    TM_HOTFIX_SLOT(BattleDll::InputEventSender, SendOp_ChangeNode, nullptr, entId, cellId);
    InputEvent_ChangeNode command;
    command.m_EntityId = entId;
    command.m_CellId = cellId;
    SendInputEvent(command);
}

// The value is a share in 0..100: the handler refuses anything outside and treats 0 as a miss.
void InputEventSender::SendOp_CircleWell(int32_t entId, int32_t targetValue, int32_t wellId) {
    TM_HOTFIX_SLOT(BattleDll::InputEventSender, SendOp_CircleWell, nullptr, entId, targetValue, wellId);
    InputEvent_CircleSeatWell command;
    command.m_EntityId = entId;
    command.m_CircleValue = targetValue;
    command.m_WellId = wellId;
    SendInputEvent(command);
}

void InputEventSender::SendOp_SetEnableAI(int32_t entId, bool enable) {
    TM_HOTFIX_SLOT(BattleDll::InputEventSender, SendOp_SetEnableAI, nullptr, entId, enable);
    InputEvent_SetEnableAI command;
    command.m_EntityId = entId;
    // The receiving side compares with exactly 1, so the flag must be written as 1 and not as some
    // other non-zero value.
    command.m_Enable = enable ? 1 : 0;
    SendInputEvent(command);
}

void InputEventSender::SendOp_SetTarget(int32_t ent, int32_t target) {
    TM_HOTFIX_SLOT(BattleDll::InputEventSender, SendOp_SetTarget, nullptr, ent, target);
    InputEvent_SetTarget command;
    command.m_EntityId = ent;
    command.m_TargetId = target;
    SendInputEvent(command);
}

// Takes effect only if the hero is idle when the command is applied, not when it is sent.
void InputEventSender::SendOp_SeatWell(int32_t entId, int32_t wellId) {
    TM_HOTFIX_SLOT(BattleDll::InputEventSender, SendOp_SeatWell, nullptr, entId, wellId);
    InputEvent_SeatWell command;
    command.m_EntityId = entId;
    command.m_WellId = wellId;
    SendInputEvent(command);
}

void InputEventSender::SendOp_BagDelItem(int32_t ent, int32_t slot) {
    TM_HOTFIX_SLOT(BattleDll::InputEventSender, SendOp_BagDelItem, nullptr, ent, slot);
    InputEvent_BagDelItem command;
    command.m_EntityId = ent;
    command.m_BagSlot = slot;
    SendInputEvent(command);
}

// Sends the planar part only, with z stored in m_y: (3000, 50, -1200) goes out as 3000 and -1200.
// Whether this is a position or a direction is decided by the skill's row in
// Handle_UseJoystickSkill.
void InputEventSender::OnSkillJoystickInput(int32_t slot, int32_t entId, const VInt3& forward_pos) {
    if (!CasterExists(entId))
        return;
    InputEvent_UseJoystickSkill command;
    command.m_Slot = static_cast<uint8_t>(slot);
    command.m_x = forward_pos.x;
    command.m_EntityId = entId;
    command.m_y = forward_pos.z;
    SendInputEvent(command);
}

// Identifies a player with a 64-bit id, not an entity of the battle.
void InputEventSender::SendOp_Giveup(int64_t playerId, int32_t group) {
    TM_HOTFIX_SLOT(BattleDll::InputEventSender, SendOp_Giveup, nullptr, playerId, group);
    InputEvent_Giveup command;
    command.m_Group = group;
    command.m_PlayerId = playerId;
    SendInputEvent(command);
}

// Price and free slot are checked in Handle_BuyItem, against the hero's state at that moment.
void InputEventSender::SendOp_BuyItem(int32_t ent, int64_t item_cfg_id) {
    TM_HOTFIX_SLOT(BattleDll::InputEventSender, SendOp_BuyItem, nullptr, ent, item_cfg_id);
    InputEvent_BuyItem command;
    command.m_EntityId = ent;
    command.m_ItemCfgId = item_cfg_id;
    SendInputEvent(command);
}

void InputEventSender::SendOp_SellItem(int32_t ent, int32_t slot) {
    TM_HOTFIX_SLOT(BattleDll::InputEventSender, SendOp_SellItem, nullptr, ent, slot);
    InputEvent_SellItem command;
    command.m_EntityId = ent;
    command.m_ItemSlot = slot;
    SendInputEvent(command);
}

// The handler decides from buildId alone; entId is carried but not used there.
void InputEventSender::SendOp_BuildStateActive(int32_t entId, int32_t buildId) {
    TM_HOTFIX_SLOT(BattleDll::InputEventSender, SendOp_BuildStateActive, nullptr, entId, buildId);
    InputEvent_BuildStateActive command;
    command.m_EntityId = entId;
    command.m_BuildId = buildId;
    SendInputEvent(command);
}

// Names only the building; the landing place next to it is worked out by Handle_Transport.
void InputEventSender::SendOp_Transport(int32_t entId, int32_t buildId) {
    TM_HOTFIX_SLOT(BattleDll::InputEventSender, SendOp_Transport, nullptr, entId, buildId);
    InputEvent_Transport command;
    command.m_EntityId = entId;
    command.m_BuildId = buildId;
    SendInputEvent(command);
}

// No height is sent: the handler uses the hero's own and refuses a cell that is not walkable.
void InputEventSender::SendOp_TransportPos(int32_t entId, int32_t x, int32_t z) {
    TM_HOTFIX_SLOT(BattleDll::InputEventSender, SendOp_TransportPos, nullptr, entId, x, z);
    InputEvent_TransportPos command;
    command.m_EntityId = entId;
    command.m_PosX = x;
    command.m_PosZ = z;
    SendInputEvent(command);
}

// The distance to the box is tested by the handler, so a hero that has moved away by then gets
// nothing.
void InputEventSender::SendOp_PickBoxItem(int32_t entId, int32_t boxId) {
    TM_HOTFIX_SLOT(BattleDll::InputEventSender, SendOp_PickBoxItem, nullptr, entId, boxId);
    InputEvent_PickItemBox command;
    command.m_EntityId = entId;
    command.m_ItemBoxId = boxId;
    SendInputEvent(command);
}

// Takes the slot first and the entity second, the reverse of Handle_SkillLevelUp.
void InputEventSender::OnSkillLevelUp(int32_t slot, int32_t entId) {
    TM_HOTFIX_SLOT(BattleDll::InputEventSender, OnSkillLevelUp, nullptr, slot, entId);
    InputEvent_SkillLevelUp command;
    command.m_EntityId = entId;
    command.m_Slot = slot;
    SendInputEvent(command);
}

void InputEventSender::SendOp_ThreeOne(int32_t ent, int32_t idx) {
    TM_HOTFIX_SLOT(BattleDll::InputEventSender, SendOp_ThreeOne, nullptr, ent, idx);
    InputEvent_ThreeOne command;
    command.m_EntityId = ent;
    command.m_ChooseIndex = idx;
    SendInputEvent(command);
}

// Carries the entity id alone; the new offers are the business of the running ThreeOneManager.
void InputEventSender::SendOp_RollThreeOne(int32_t ent) {
    TM_HOTFIX_SLOT(BattleDll::InputEventSender, SendOp_RollThreeOne, nullptr, ent);
    InputEvent_RollThreeOne command;
    command.m_EntityId = ent;
    SendInputEvent(command);
}

// The slot is resolved when the command is applied, so it means whatever item lies there then.
void InputEventSender::SendOp_UseItem(int32_t ent, int32_t slot) {
    TM_HOTFIX_SLOT(BattleDll::InputEventSender, SendOp_UseItem, nullptr, ent, slot);
    InputEvent_UseItem command;
    command.m_EntityId = ent;
    command.m_ItemSlot = slot;
    SendInputEvent(command);
}

}  // namespace BattleDll
