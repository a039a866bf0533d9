#pragma once
/// Units that walk: heroes, monsters and bosses. Each owns a state machine and two movement agents, is listed
/// in the cell bucket under its position, and runs a fixed per-tick order.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "app/hotfix/HotFixTypeName.h"
#include "battle/units/PropertyEntity.h"
#include "battle/units/buffs/BuffManager.h"
#include "space/move/PathMoveAgent.h"
#include "space/move/VMoveAgent.h"

namespace BattleDll {

/// A unit that walks.
class MoveableCreature : public PropertyEntity {
public:
    MoveableCreature();

    UnitKind GetUnitKind() const override { return UnitKind::Creature; }
    /// Target checks and countdown, target checks again, state machine, mover, path follower, AI.
    void Update(std::int32_t dt) override;
    /// The base hook, then the target checks.
    void BeforeUpdateCheckData() override;
    /// States, movement agents, visibility.
    void InitInstance() override;
    /// Releases the AI, the agents, the grid cell and the states, then ends as an entity.
    void Destroy() override;
    void OnDrawGizmos() override;
    /// Sets the position, moves the cell registration, stands on the floor and notes whether it moved.
    void SetPosition(const VInt3& position) override;
    void SetGrid(const VInt3& position) override;
    void LeaveGrid() override;
    void StandOnFloor() override;
    VMoveAgent* GetMoveAgent() override { return m_AgentsReleased ? nullptr : m_MoveAgent.get(); }
    PathMoveAgent* GetPathMoveAgent() override { return m_AgentsReleased ? nullptr : m_PathMoveAgent.get(); }
    std::int32_t GetMoveSpeed() const override { return m_MoveSpeed; }
    void SetMoveSpeed(std::int32_t speed) override { m_MoveSpeed = speed; }
    std::int32_t GetAngularSpeed() const override { return m_AngularSpeed; }
    void SetAngularSpeed(std::int32_t speed) override { m_AngularSpeed = speed; }
    /// True in the control state.
    bool IsBeingControlled() const override;
    /// HP 0 or less, or the Dead state.
    bool IsDead() const override;
    /// Not dead, not controlled, and no running skill that may not be broken.
    bool CanMove() const override;
    /// Points the Move state along (x, 0, z) and enters it when not moving already.
    void Move(std::int32_t x, std::int32_t z) override;
    /// Clears the path and stops the mover.
    void Stop() override;
    /// The automatic attack-or-approach step with its skill choice (normal attack preferred by a draw).
    bool AttackRange(Entity* defender) override { return FightDefender(defender, true); }
    /// One step of a fight with a defender; true when an attack was started. At or beyond the warning
    /// distance it walks toward the defender; else it casts the ready skill that reaches (ChooseReadySkill);
    /// with none ready but the normal attack in reach it waits (a walking unit stops and idles); else it
    /// walks on.
    bool FightDefender(Entity* defender, bool preferNormal);
    /// The bar, then Dead at 0 hit points or below.
    void OnHpChanged() override;
    std::int64_t GetIntelligence() const override;
    std::int64_t GetAgile() const override;
    std::int64_t GetStrength() const override;
    std::int64_t GetSpellResistance() const override;
    std::int64_t GetArmor() const override;
    std::int64_t GetMaxHP() const override;
    std::int64_t GetBaoJi() const override;
    std::int64_t GetBaoJiLv() const override;
    BuffManager* GetBuffManager() override { return &m_BuffManager; }

    // Added operations, in slot order.
    /// Walks the grid path to a point; false when there is none.
    virtual bool PathMoveTo(const VInt3& targetPos);
    virtual void OnAttacked() {}
    virtual bool IsMoveSamePosition() const { return m_IsMoveSamePosition; }
    /// The skill manager's running skill, or null.
    virtual Skill* GetCurrentSkill() const;
    /// Chases the defender along grid paths, re-pathing when it has moved more than 1000 mm.
    virtual void MoveActor2Enemy(Entity* attacker, Entity* defender);
    /// Builds the state machine: Idle only here.
    virtual void InitState();
    virtual void OnPickItem(PickableItem* item) { (void)item; }
    virtual void OnUseEquip(std::int32_t use, std::int64_t value, const std::string& value2) {
        (void)use, (void)value, (void)value2;
    }
    virtual bool OnPutBag(std::int64_t cfgId, std::int64_t count) {
        (void)cfgId, (void)count;
        return false;
    }

    std::int32_t GetGridX() const { return m_GridX; }
    std::int32_t GetGridY() const { return m_GridY; }
    const BuffManager& GetBuffs() const { return m_BuffManager; }
    const VMoveAgent* GetMoveAgentState() const { return m_MoveAgent.get(); }
    const PathMoveAgent* GetPathMoveAgentState() const { return m_PathMoveAgent.get(); }
    const VInt3& GetLastMovePosition() const { return m_LastMovePosition; }
    const VInt3& GetLastDefenderPosition() const { return m_LastDefenderPositon; }
    /// The editor's debug drawing of the creature.
    void SetDrawGizmos(std::function<void(MoveableCreature*)> draw) { m_DrawGizmos = std::move(draw); }

protected:
    /// A walking unit's step after the entity's own: checks, states, buffs, movement agents, then AI.
    void UpdateWalking(std::int32_t dt);
    /// Sets the owner, registers the general states of the types given, plays "idle" and asks for Idle.
    void RegisterStates(std::span<const emEntityState> states);
    void RegisterStates(std::initializer_list<emEntityState> states) {
        RegisterStates({states.begin(), states.size()});
    }
    /// The base value plus its increase times the level.
    std::int64_t Levelled(std::int64_t base, std::int64_t add) const { return base + add * GetLevel(); }

    /// A buff's amount for an attribute id.
    std::int64_t Buffed(PropertyType type) const { return m_BuffManager.m_PropertyData.GetProperty(type); }

    [[no_unique_address]] StatePartMark m_CreaturePart{*this, StatePart::Creature};
    // What the state hash reads every tick, side by side: the values, the agents and the buffs' head.
    std::int32_t m_MoveSpeed = 800;
    std::int32_t m_AngularSpeed = 720;
    std::int32_t m_GridX = kNoneId;
    std::int32_t m_GridY = kNoneId;
    VInt3 m_LastMovePosition;
    VInt3 m_LastDefenderPositon;
    bool m_IsMoveSamePosition = false;
    // Destroyed: the agents are kept alive (one may be on the call stack) but no longer handed out.
    bool m_AgentsReleased = false;
    std::unique_ptr<VMoveAgent> m_MoveAgent;
    std::unique_ptr<PathMoveAgent> m_PathMoveAgent;
    BuffManager m_BuffManager;
    PathMoveAgent::Waypoints m_MovePoints;
    // The chase path, kept apart from m_MovePoints, and the search's scratch list; both reused.
    PathMoveAgent::Waypoints m_ChasePoints;
    std::vector<VInt3> m_PathScratch;
    std::function<void(MoveableCreature*)> m_DrawGizmos;
};

}  // namespace BattleDll

TM_HOTFIX_TYPE_NAME(BattleDll::MoveableCreature, "BattleDll.MoveableCreature");
