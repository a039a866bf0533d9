#pragma once
/// The per-battle command dispatcher: a table from command type to handler, and the handler bodies. The
/// lock-step turn hands it every command of a played frame in list order; the offline input reader and the
/// hot-update module call the bodies directly. Every body decides from the command's fields and the battle
/// state alone, so all clients reach the same result.
#include <array>
#include <cstdint>
#include <functional>

#include "app/hotfix/HotFixTypeName.h"
#include "battle/host/InputEvents.h"
#include "fixmath/VInt3.h"

namespace BattleDll {

class Entity;
class IBattle;
class MoveableCreature;

class InputEventProcess {
public:
    using Handler = std::function<void(IInputEvent& command)>;

    /// AI wait after a move command, in battle milliseconds.
    static constexpr int32_t kMoveWaitAITime = 30000;
    /// Ring searched for a free cell when teleporting next to a building.
    static constexpr int32_t kTransportAroundSize = 5000;

    virtual ~InputEventProcess() = default;
    /// Binds the dispatcher to its battle and registers the handlers.
    virtual void OnCreate(IBattle* battle);
    /// Drops every handler.
    virtual void OnRelease();

    /// Applies one command through the handler of its type; a type without one is logged and skipped.
    void Process(IInputEvent& command);
    /// Installs the handler of a command type (0..21); other types are ignored.
    void SetHandler(int32_t type, Handler handler);

    IBattle* GetBattle() const { return m_Battle; }

    // Handler bodies.
    void Handle_Move(int32_t entId, int32_t x, int32_t z);
    void Handle_StopMove(int32_t entId);
    void Handle_UseKeySkill(int32_t entId, uint8_t slot, int32_t targetId);
    void Handle_UseJoystickSkill(int32_t entId, uint8_t slot, int32_t f_p_x, int32_t f_p_z);
    /// Only a value of 0..100 from a hero seated at that very well.
    void Handle_CircleSeatWell(int32_t entId, int32_t circleValue, int32_t wellId);
    void Handle_SetEnableAI(int32_t entId, bool enable);
    void Handle_SetTarget(int32_t entId, int32_t target);
    void Handle_SeatWell(int32_t entId, int32_t wellId);
    void Handle_BuyItem(int32_t entId, int64_t item_cfg_id);
    void Handle_SellItem(int32_t entId, int32_t slot);
    void Handle_UseItem(int32_t entId, int32_t slot);
    /// Starts the build state of a valid building of the registry (camps are not in it).
    void Handle_BuildStateActive(int32_t entityId, int32_t buildId);
    void Handle_Transport(int32_t entityId, int32_t buildId);
    /// Only onto a walkable cell of the battle grid.
    void Handle_TransportPos(int32_t entityId, int32_t posX, int32_t posZ);
    void Handle_PickItemBox(int32_t entityId, int32_t itemBoxId);
    void Handle_SkillLevelUp(int32_t entityId, int32_t slot);
    void Handle_ThreeOne(int32_t entityId, int32_t chooseIndex);
    void Handle_RollThreeOne(int32_t entityId);
    /// Puts the actor into the Attack state; the slot and direction are not read.
    void OnUseSkillDir(int32_t slot, MoveableCreature* actor, const VInt3& dir);

private:
    void RegisterHandlers();
    /// The first live property entity of the id in the battle's registry, else null.
    Entity* FindCreature(int32_t id) const;
    /// The same, only for walking units.
    MoveableCreature* FindActor(int32_t id) const;
    /// A hero for the teleports: valid, not controlled, and not held by a skill that may not be broken.
    MoveableCreature* FindTransportHero(int32_t id) const;
    /// Enters Transport and, when that succeeded, aims it at a position.
    static void StartTransport(MoveableCreature& hero, const VInt3& position);

    IBattle* m_Battle = nullptr;
    std::array<Handler, kInputEventCount> m_Handlers;
};

}  // namespace BattleDll

TM_HOTFIX_TYPE_NAME(BattleDll::InputEventProcess, "BattleDll.InputEventProcess");
