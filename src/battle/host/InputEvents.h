#pragma once
/// The 22 player commands, each declared once as a column list: the class, its reset, both serialised forms
/// (big-endian wire form, little-endian file form), its body size and the factory are generated from it.
/// A command's type id is not part of its body; whoever frames commands writes it in front.
#include <cstdint>
#include <memory>

#include "app/hotfix/HotFixTypeName.h"
#include "app/pool/PooledClassObject.h"

namespace BattleDll {

// clang-format off
/// Every command: EVENT(type id, class suffix, body bytes).
#define TM_INPUT_EVENTS(EVENT) \
    EVENT(0, SpawCard, 12) EVENT(1, Move, 12) EVENT(2, StopMove, 4) EVENT(3, UseKeySkill, 9) \
    EVENT(4, ChangeNode, 8) EVENT(5, CircleSeatWell, 12) EVENT(6, SetEnableAI, 8) EVENT(7, SetTarget, 8) \
    EVENT(8, SeatWell, 8) EVENT(9, BagDelItem, 8) EVENT(10, UseJoystickSkill, 13) EVENT(11, Giveup, 12) \
    EVENT(12, BuyItem, 12) EVENT(13, SellItem, 8) EVENT(14, BuildStateActive, 8) EVENT(15, Transport, 8) \
    EVENT(16, TransportPos, 12) EVENT(17, PickItemBox, 8) EVENT(18, SkillLevelUp, 8) EVENT(19, ThreeOne, 8) \
    EVENT(20, RollThreeOne, 4) EVENT(21, UseItem, 8)

/// Fields of each command in body order: FIELD(type, name).
#define TM_FIELDS_SpawCard(FIELD) FIELD(int32_t, m_SeatId) FIELD(int32_t, m_StationId) FIELD(int32_t, m_CardId)
#define TM_FIELDS_Move(FIELD) FIELD(int32_t, m_EntityId) FIELD(int32_t, m_x) FIELD(int32_t, m_z)
#define TM_FIELDS_StopMove(FIELD) FIELD(int32_t, m_EntityId)
#define TM_FIELDS_UseKeySkill(FIELD) FIELD(int32_t, m_EntityId) FIELD(int32_t, m_TargetId) FIELD(uint8_t, m_Slot)
#define TM_FIELDS_ChangeNode(FIELD) FIELD(int32_t, m_EntityId) FIELD(int32_t, m_CellId)
#define TM_FIELDS_CircleSeatWell(FIELD) \
    FIELD(int32_t, m_EntityId) FIELD(int32_t, m_CircleValue) FIELD(int32_t, m_WellId)
#define TM_FIELDS_SetEnableAI(FIELD) FIELD(int32_t, m_EntityId) FIELD(int32_t, m_Enable)
#define TM_FIELDS_SetTarget(FIELD) FIELD(int32_t, m_EntityId) FIELD(int32_t, m_TargetId)
#define TM_FIELDS_SeatWell(FIELD) FIELD(int32_t, m_EntityId) FIELD(int32_t, m_WellId)
#define TM_FIELDS_BagDelItem(FIELD) FIELD(int32_t, m_EntityId) FIELD(int32_t, m_BagSlot)
#define TM_FIELDS_UseJoystickSkill(FIELD) \
    FIELD(uint8_t, m_Slot) FIELD(int32_t, m_x) FIELD(int32_t, m_EntityId) FIELD(int32_t, m_y)
#define TM_FIELDS_Giveup(FIELD) FIELD(int32_t, m_Group) FIELD(int64_t, m_PlayerId)
#define TM_FIELDS_BuyItem(FIELD) FIELD(int32_t, m_EntityId) FIELD(int64_t, m_ItemCfgId)
#define TM_FIELDS_SellItem(FIELD) FIELD(int32_t, m_EntityId) FIELD(int32_t, m_ItemSlot)
#define TM_FIELDS_BuildStateActive(FIELD) FIELD(int32_t, m_EntityId) FIELD(int32_t, m_BuildId)
#define TM_FIELDS_Transport(FIELD) FIELD(int32_t, m_EntityId) FIELD(int32_t, m_BuildId)
#define TM_FIELDS_TransportPos(FIELD) FIELD(int32_t, m_EntityId) FIELD(int32_t, m_PosX) FIELD(int32_t, m_PosZ)
#define TM_FIELDS_PickItemBox(FIELD) FIELD(int32_t, m_EntityId) FIELD(int32_t, m_ItemBoxId)
#define TM_FIELDS_SkillLevelUp(FIELD) FIELD(int32_t, m_EntityId) FIELD(int32_t, m_Slot)
#define TM_FIELDS_ThreeOne(FIELD) FIELD(int32_t, m_EntityId) FIELD(int32_t, m_ChooseIndex)
#define TM_FIELDS_RollThreeOne(FIELD) FIELD(int32_t, m_EntityId)
#define TM_FIELDS_UseItem(FIELD) FIELD(int32_t, m_EntityId) FIELD(int32_t, m_ItemSlot)
// clang-format on

/// Command type ids.
enum emPacket_InputEvent : int32_t {
#define TM_INPUT_EVENT_ENUM(id, name, bytes) emInputEvent_##name = id,
    TM_INPUT_EVENTS(TM_INPUT_EVENT_ENUM)
#undef TM_INPUT_EVENT_ENUM
};

/// Number of command kinds.
inline constexpr int32_t kInputEventCount = 22;

/// The no-target value carried by skill commands.
inline constexpr int32_t kNoTargetId = INT32_MIN;

/// Visits a command's fields in body order; each serialised form is one visitor.
class InputFieldVisitor {
public:
    virtual ~InputFieldVisitor() = default;
    virtual void Field(uint8_t& value) = 0;
    virtual void Field(int32_t& value) = 0;
    virtual void Field(int64_t& value) = 0;
};

/// Base of every command.
class IInputEvent : public PooledClassObject {
public:
    explicit IInputEvent(int32_t type) : m_type(type) {}

    /// Visits every field in body order.
    virtual void VisitFields(InputFieldVisitor& visitor) = 0;
    /// Bytes the body takes in either form.
    virtual int32_t BodySize() const = 0;

    /// The command's type id, fixed by its class.
    const int32_t m_type;
};

/// One command class per kind, with its fields as public members (0 at construction and after New).
#define TM_INPUT_EVENT_MEMBER(type, name) type name = 0;
#define TM_INPUT_EVENT_VISIT(type, name) visitor.Field(name);
#define TM_INPUT_EVENT_RESET(type, name) name = 0;
#define TM_INPUT_EVENT_SIZE(type, name) +static_cast<int32_t>(sizeof(type))
#define TM_INPUT_EVENT_CLASS(id, name, bytes)                                           \
    class InputEvent_##name final : public IInputEvent {                                \
    public:                                                                             \
        static constexpr int32_t kType = id;                                            \
        static constexpr int32_t kBodySize = 0 TM_FIELDS_##name(TM_INPUT_EVENT_SIZE);   \
        static_assert(kBodySize == bytes, "body size of " #name);                       \
        InputEvent_##name() : IInputEvent(id) {}                                        \
        void New(void* param) override {                                                \
            IInputEvent::New(param);                                                    \
            TM_FIELDS_##name(TM_INPUT_EVENT_RESET)                                      \
        }                                                                               \
        void VisitFields(InputFieldVisitor& visitor) override{                          \
            TM_FIELDS_##name(TM_INPUT_EVENT_VISIT)} int32_t BodySize() const override { \
            return kBodySize;                                                           \
        }                                                                               \
        TM_FIELDS_##name(TM_INPUT_EVENT_MEMBER)                                         \
    };
TM_INPUT_EVENTS(TM_INPUT_EVENT_CLASS)
#undef TM_INPUT_EVENT_CLASS
#undef TM_INPUT_EVENT_SIZE
#undef TM_INPUT_EVENT_RESET
#undef TM_INPUT_EVENT_VISIT
#undef TM_INPUT_EVENT_MEMBER

/// A fresh command of a type id with every field 0, or null for an id outside 0..21.
std::unique_ptr<IInputEvent> CreateInputEvent(int32_t id);

/// Body bytes of a type id, or -1 for an id outside 0..21.
int32_t InputEventBodySize(int32_t id);

}  // namespace BattleDll

TM_HOTFIX_TYPE_NAME(BattleDll::IInputEvent, "IInputEvent");
