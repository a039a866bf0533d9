#pragma once
/// Towers: static defences that hold one grid cell, turn to face what they shoot, attack with a ready skill
/// that reaches, carry buffs, and die into the Dead state without ever reviving.
#include <cstdint>
#include <memory>
#include <vector>

#include "app/hotfix/HotFixTypeName.h"
#include "battle/units/PropertyEntity.h"
#include "battle/units/SkillManager.h"
#include "battle/units/buffs/BuffManager.h"
#include "config/tables/UnitTables.h"

namespace BattleDll {

/// A tower of any battle type.
class Tower : public PropertyEntity {
public:
    /// Turn speed of a new tower, degrees per second.
    static constexpr std::int32_t kAngularSpeed = 720;

    Tower();

    // Entity-interface operations.
    /// Releases the AI, unregisters from the cell under its position, clears states, buffs and skills.
    void Destroy() override;
    /// The entity step, then drops a destroyed or dead defender or attacker.
    void BeforeUpdateCheckData() override;
    /// Checks, state machine, skills, buffs, AI; no self-destruct countdown.
    void Update(std::int32_t dt) override;
    /// Attributes from the row, states, buffs emptied, skills, visible.
    void InitInstance() override;
    /// Makes the render object of a resource type and plays "idle" on it.
    void CreateRender(Engine::GameObject* obj, std::int32_t resType) override;
    /// Stores the tower row and looks up its model row.
    void SetBean(std::shared_ptr<const BeanBase> bean) override;
    std::int64_t GetBeanId() const override { return m_Bean ? m_Bean->t_id : 0; }
    /// True in the control state, which a tower never enters.
    bool IsBeingControlled() const override;
    /// Raises the battle hub's tower-death notice.
    void OnDead() override;
    std::int32_t GetAngularSpeed() const override { return m_AngularSpeed; }
    void SetAngularSpeed(std::int32_t speed) override { m_AngularSpeed = speed; }
    /// No skill: UnregisterSkill; ready: Success; else NotCoolDown.
    AttackFailedReason CanAttack(Skill* skill) override;
    /// The cached local fire point; (0, 0, 0) for a model without a fire height when computed here first.
    VInt3 GetFirePointLocal() const override;
    /// Turns toward the point when it is set, then casts the slot's skill; nothing for an empty slot.
    void Attack(std::int32_t slot, const VInt3& forward, const VInt3& position,
                std::int32_t targetId) override;
    /// Casts the slot's skill along a direction, aimed at its cast distance.
    void AttackDir(std::int32_t slot, const VInt3& forward) override;
    /// Turns toward the point and casts the skill on the defender.
    void Attack(Skill* skill, const VInt3& dir, const VInt3& pos, Entity* defender) override;
    /// Starts an attack on a defender within the warning distance with a ready skill that reaches it.
    bool AttackRange(Entity* defender) override;
    /// Holds the cell under the position as its static unit (refused when another unit holds it).
    void SetGrid(const VInt3& position) override;
    /// Towers stand where they are put.
    void StandOnFloor() override {}
    /// Frees the held cell: its mark when it is the tower's own, its registration when there is one.
    void LeaveGrid() override;
    /// The model's hit height above the tower, in world space.
    VInt3 GetHitPoint() const override;
    /// Sets the position, then takes the cell under it.
    void SetPosition(const VInt3& position) override;
    /// Leaves the skill on success, else breaks it; then Idle.
    void AttackFinish(AttackFinishReason reason) override;
    BuffManager* GetBuffManager() override { return &m_BuffManager; }
    SkillManager* GetSkillManager() const override { return &m_SkillManager; }
    bool CanMove() const override { return false; }
    /// The local fire point ((0, 500, 0) without a model fire height) in world space.
    VInt3 GetFirePoint() const override;
    Skill* GetNormalSkill() const override { return m_SkillManager.GetSkillBySlot(0); }
    /// Empties the skill manager, then registers the row's skills.
    void InitSkills() override;
    /// Puts a new skill of a row into a slot at the tower's level (the level argument is not used),
    /// replacing the slot's skill.
    void RegisterSkill(std::int64_t skillId, std::int64_t level, std::int32_t slot) override;
    /// The normal attack in slot 0 at level 1, then the row's `t_skill_id` skills from slot 1 at the
    /// tower's level.
    void RegisterSkills() override;
    void ReplaceSkill(std::int64_t skillId, std::int64_t level, std::int32_t slot) override {
        RegisterSkill(skillId, level, slot);
    }
    /// The bar, then Dead at 0 hit points or below.
    void OnHpChanged() override;
    /// Base HP plus HP per point of strength, the extra maximum and the buffs' maximum HP.
    std::int64_t GetMaxHP() const override;
    /// HP 0 or less, or the Dead state.
    bool IsDead() const override;
    /// The six base and increase pairs from a tower attribute row; the move speed is 0.
    void InitProperties(std::int64_t cfgId) override;
    /// The row's `t_warning_dist`; the stored warning distance of a tower without a row.
    std::int32_t GetWarningDist() const override;

    // Added operations, in slot order.
    /// A tower does not react to being attacked.
    virtual void OnAttacked() {}
    /// Idle, Attack and Dead, "idle" played, then Idle.
    virtual void InitState();

    const t_towerBean* GetTowerBean() const { return m_Bean.get(); }
    const t_modelBean* GetModelBean() const { return m_ModelBean.get(); }
    const t_propertyTowerBean* GetPropertyBean() const { return m_PropertyBean.get(); }
    /// The map-configuration id of the spawn point the tower was made from; camps find their towers by it.
    void SetMapConfigId(std::int32_t id) { m_MapConfigId = id; }
    std::int32_t GetMapConfigId() const { return m_MapConfigId; }
    /// The held cell; kNoneId when none.
    std::int32_t GetGridX() const { return m_GridX; }
    std::int32_t GetGridY() const { return m_GridY; }
    /// Whether the tower is listed in its held cell (a cell taken by another static unit lists it not).
    bool IsRegisteredInCell() const { return m_RegisteredInCell; }
    const BuffManager& GetBuffs() const { return m_BuffManager; }

protected:
    /// Enters Dead at 0 hit points or below unless dead already.
    void DieAtZeroHp();

    [[no_unique_address]] StatePartMark m_TowerPart{*this, StatePart::Tower};
    std::int32_t m_MapConfigId = 0;
    std::shared_ptr<const t_towerBean> m_Bean;
    std::shared_ptr<const t_modelBean> m_ModelBean;
    std::shared_ptr<const t_propertyTowerBean> m_PropertyBean;
    BuffManager m_BuffManager;
    mutable SkillManager m_SkillManager;
    std::int32_t m_AngularSpeed = kAngularSpeed;
    std::int32_t m_GridX = kNoneId;
    std::int32_t m_GridY = kNoneId;
    bool m_RegisteredInCell = false;
};

/// The tower of the main and master matches' guard side.
class GuardTower : public Tower {
public:
    /// While false, no guard tower starts an attack through AttackRange.
    static inline bool OpenGuardTowerAttackRange = true;

    /// The tower's tick.
    void Update(std::int32_t dt) override;
    bool CanMove() const override { return false; }
    bool CanbeSelect() const override { return true; }
    bool IsReceiveExp() const override { return true; }
    /// Hands out death experience over 5 cells, then the tower-death notice.
    void OnDead() override;
    /// The bar; at 0 hit points or below the minimap removal, then Dead.
    void OnHpChanged() override;
    /// The tower's attack start while the class switch is on.
    bool AttackRange(Entity* defender) override;
};

/// The campaign's tower.
class PassTower : public Tower {
public:
    /// While false, no campaign tower starts an attack through AttackRange.
    static inline bool OpenPassTowerAttackRange = true;

    /// The tower's attack start while the class switch is on.
    bool AttackRange(Entity* defender) override;
    /// Idle, Attack and Dead of the campaign, "idle" played, then Idle.
    void InitState() override;
};

}  // namespace BattleDll

TM_HOTFIX_TYPE_NAME(BattleDll::GuardTower, "BattleDll.GuardTower");
TM_HOTFIX_TYPE_NAME(BattleDll::PassTower, "BattleDll.PassTower");
TM_HOTFIX_TYPE_NAME(BattleDll::Tower, "BattleDll.Tower");
