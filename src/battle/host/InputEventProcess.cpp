/*
 * Routes each battle command to the code that carries it out. OnCreate fills a table indexed by
 * command type with closures that cast the command to its class, unpack its fields and call a
 * Handle_ body here or a static one of ChessInputEventProcess. Process looks up the entry and runs
 * it at once, on the caller's thread of control. The bodies reach their entities through
 * FindCreature and FindActor, which go through m_Battle, so OnCreate must come before the first
 * Process; after OnRelease commands are only logged.
 */
#include "battle/host/InputEventProcess.h"

#include <string>

#include "battle/host/ChessInputEventProcess.h"
#include "battle/units/MoveableCreature.h"
#include "platform/core/Debug.h"
#include "space/entity/IBattle.h"
#include "space/registry/ObjectManager.h"
#include "space/tool/BattleTool.h"

namespace BattleDll {

namespace {

// Used only for the log line of Process. The cases are generated from the TM_INPUT_EVENTS list, so
// a type added there gets its name here without an edit; the byte size in the list is ignored.
const char* InputEventName(int32_t type) {
    switch (type) {
#define TM_INPUT_EVENT_NAME(id, name, bytes) \
    case id:                                 \
        return "emInputEvent_" #name;
        TM_INPUT_EVENTS(TM_INPUT_EVENT_NAME)
#undef TM_INPUT_EVENT_NAME
        default:
            return "";
    }
}

// Binds a command class to the body that reads its fields.
template <class Command, class Body>
InputEventProcess::Handler Bind(Body body) {
    // The body is captured by value because the handler outlives this call. The cast is unchecked:
    // it holds only while the handler sits under the type that belongs to Command, so the two must
    // match in each SetHandler call below.
    return [body](IInputEvent& command) { body(static_cast<Command&>(command)); };
}

}  // namespace

// The closures keep this object's address, so a copy of the dispatcher would still call into the
// original.
void InputEventProcess::OnCreate(IBattle* battle) {
    m_Battle = battle;
    RegisterHandlers();
}

void InputEventProcess::RegisterHandlers() {
    // Placing a card and changing node belong to another game mode: both are accepted and change nothing.
    SetHandler(emInputEvent_SpawCard, [](IInputEvent&) {});
    SetHandler(emInputEvent_ChangeNode, [](IInputEvent&) {});
    SetHandler(emInputEvent_Move,
               Bind<InputEvent_Move>([this](auto& c) { Handle_Move(c.m_EntityId, c.m_x, c.m_z); }));
    SetHandler(emInputEvent_StopMove,
               Bind<InputEvent_StopMove>([this](auto& c) { Handle_StopMove(c.m_EntityId); }));
    SetHandler(emInputEvent_UseKeySkill, Bind<InputEvent_UseKeySkill>([this](auto& c) {
                   Handle_UseKeySkill(c.m_EntityId, c.m_Slot, c.m_TargetId);
               }));
    SetHandler(emInputEvent_CircleSeatWell, Bind<InputEvent_CircleSeatWell>([this](auto& c) {
                   Handle_CircleSeatWell(c.m_EntityId, c.m_CircleValue, c.m_WellId);
               }));
    // Exactly 1 switches the AI on; any other byte, 0 or 2 alike, switches it off.
    SetHandler(emInputEvent_SetEnableAI, Bind<InputEvent_SetEnableAI>([this](auto& c) {
                   Handle_SetEnableAI(c.m_EntityId, c.m_Enable == 1);
               }));
    SetHandler(emInputEvent_SetTarget,
               Bind<InputEvent_SetTarget>([this](auto& c) { Handle_SetTarget(c.m_EntityId, c.m_TargetId); }));
    SetHandler(emInputEvent_SeatWell,
               Bind<InputEvent_SeatWell>([this](auto& c) { Handle_SeatWell(c.m_EntityId, c.m_WellId); }));
    // The body is static and needs no dispatcher, so the closure captures nothing.
    SetHandler(emInputEvent_BagDelItem, Bind<InputEvent_BagDelItem>([](auto& c) {
                   ChessInputEventProcess::Handle_BagDelItem(c.m_EntityId, c.m_BagSlot);
               }));
    // The command's m_y holds the planar z coordinate and arrives as f_p_z.
    SetHandler(emInputEvent_UseJoystickSkill, Bind<InputEvent_UseJoystickSkill>([this](auto& c) {
                   Handle_UseJoystickSkill(c.m_EntityId, c.m_Slot, c.m_x, c.m_y);
               }));
    SetHandler(emInputEvent_Giveup, Bind<InputEvent_Giveup>([](auto& c) {
                   ChessInputEventProcess::Handle_Giveup(c.m_PlayerId, c.m_Group);
               }));
    SetHandler(emInputEvent_BuyItem,
               Bind<InputEvent_BuyItem>([this](auto& c) { Handle_BuyItem(c.m_EntityId, c.m_ItemCfgId); }));
    SetHandler(emInputEvent_SellItem,
               Bind<InputEvent_SellItem>([this](auto& c) { Handle_SellItem(c.m_EntityId, c.m_ItemSlot); }));
    SetHandler(emInputEvent_BuildStateActive, Bind<InputEvent_BuildStateActive>([this](auto& c) {
                   Handle_BuildStateActive(c.m_EntityId, c.m_BuildId);
               }));
    SetHandler(emInputEvent_Transport,
               Bind<InputEvent_Transport>([this](auto& c) { Handle_Transport(c.m_EntityId, c.m_BuildId); }));
    SetHandler(emInputEvent_TransportPos, Bind<InputEvent_TransportPos>([this](auto& c) {
                   Handle_TransportPos(c.m_EntityId, c.m_PosX, c.m_PosZ);
               }));
    SetHandler(emInputEvent_PickItemBox, Bind<InputEvent_PickItemBox>([this](auto& c) {
                   Handle_PickItemBox(c.m_EntityId, c.m_ItemBoxId);
               }));
    SetHandler(emInputEvent_SkillLevelUp, Bind<InputEvent_SkillLevelUp>([this](auto& c) {
                   Handle_SkillLevelUp(c.m_EntityId, c.m_Slot);
               }));
    SetHandler(emInputEvent_ThreeOne, Bind<InputEvent_ThreeOne>([this](auto& c) {
                   Handle_ThreeOne(c.m_EntityId, c.m_ChooseIndex);
               }));
    SetHandler(emInputEvent_RollThreeOne,
               Bind<InputEvent_RollThreeOne>([this](auto& c) { Handle_RollThreeOne(c.m_EntityId); }));
    SetHandler(emInputEvent_UseItem,
               Bind<InputEvent_UseItem>([this](auto& c) { Handle_UseItem(c.m_EntityId, c.m_ItemSlot); }));
}

// Clearing the battle as well makes both find methods return null, so a body called directly after
// release finds no entity.
void InputEventProcess::OnRelease() {
    m_Handlers = {};
    m_Battle = nullptr;
}

void InputEventProcess::Process(IInputEvent& command) {
    // The range is tested before the cast, since a negative type turned into size_t would index
    // far outside the table.
    const Handler* handler = command.m_type >= 0 && command.m_type < kInputEventCount
                                 ? &m_Handlers[static_cast<size_t>(command.m_type)]
                                 : nullptr;
    // An empty entry must be caught here: calling an empty std::function throws.
    if (handler == nullptr || !*handler) {
        Engine::Debug::Log(std::string("inputEvent not process=") + InputEventName(command.m_type));
        return;
    }
    (*handler)(command);
}

// A later call replaces the earlier handler, so an override has to be installed after OnCreate,
// which would otherwise overwrite it. Passing an empty handler turns the type off, and Process
// then logs it.
void InputEventProcess::SetHandler(int32_t type, Handler handler) {
    if (type < 0 || type >= kInputEventCount)
        return;
    m_Handlers[static_cast<size_t>(type)] = std::move(handler);
}

Entity* InputEventProcess::FindCreature(int32_t id) const {
    // Without a battle or registry the answer is null, the same as for an unknown id, so callers
    // need one test only.
    const ObjectManager* registry = m_Battle != nullptr ? m_Battle->GetObjectManager() : nullptr;
    return registry != nullptr ? dynamic_cast<Entity*>(registry->GetCreatureById(id)) : nullptr;
}

MoveableCreature* InputEventProcess::FindActor(int32_t id) const {
    const ObjectManager* registry = m_Battle != nullptr ? m_Battle->GetObjectManager() : nullptr;
    // The cast also yields null when the registry's actor is not a MoveableCreature.
    return registry != nullptr ? dynamic_cast<MoveableCreature*>(registry->GetActorById(id)) : nullptr;
}

}  // namespace BattleDll
