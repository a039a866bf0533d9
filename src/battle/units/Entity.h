#pragma once
/// Base of every unit, tower, building, well, camp, map item and worker: the entity interface with neutral
/// defaults (each concrete class overrides what applies to it), id, kind, group, transform, experience and
/// the entity's own event hub.
#include <cstdint>
#include <limits>
#include <memory>
#include <ostream>
#include <vector>

#include "app/hotfix/HotFixTypeName.h"
#include "battle/units/PropertyType.h"
#include "battle/units/StateManager.h"
#include "config/BeanBase.h"
#include "config/tables/UnitTables.h"
#include "fixmath/VInt3.h"
#include "fixmath/VMatrix4x4.h"
#include "fixmath/VQuaternion.h"
#include "fixmath/VTransform.h"
#include "space/entity/IEntity.h"
#include "space/event/BattleEvent.h"
#include "space/tool/DropConfig.h"

namespace BattleDll {

class AIBase;
class BuffManager;
class PathMoveAgent;
class PickableItem;
class Skill;
class SkillManager;

/// Team numbers; equal groups are friends.
struct GroupId {
    static constexpr std::int32_t PushGroupId = 0;
    static constexpr std::int32_t GuardGroupId = 1;
    static constexpr std::int32_t WildGroupId = 99;
};

/// The classes with simulated state of their own that an entity is made of: each marks its part when it is
/// constructed, so that the per-tick state hash reads every class's fields without a virtual call or a cast
/// it cannot check.
enum class StatePart : std::uint32_t {
    Properties = 1u << 0,
    Creature = 1u << 1,
    Hero = 1u << 2,
    MatchHero = 1u << 3,
    PushHero = 1u << 4,
    MasterHero = 1u << 5,
    SmallMonster = 1u << 6,
    PushMonster = 1u << 7,
    Tower = 1u << 8,
    Building = 1u << 9,
    Camp = 1u << 10,
    Well = 1u << 11,
    MasterWell = 1u << 12,
    MasterMainWell = 1u << 13,
    Item = 1u << 14,
    PassHero = 1u << 15,
    PassWildMonster = 1u << 16,
    PassMonsterHero = 1u << 17,
    PassResBuilding = 1u << 18,
};

/// The answer of CanAttack.
enum class AttackFailedReason : std::int32_t {
    Success = -1,
    Silence = 0,
    UnregisterSkill = 1,
    SystemError = 2,
    NoEnoughMP = 3,
    NotCoolDown = 4,
    WrongAction = 5,
    StateError = 6,
};

/// How a skill ends: left normally or broken.
enum class AttackFinishReason : std::int32_t { Success = -1, Break = 0 };

/// The entity interface.
class Entity : public IEntity {
public:
    Entity();

    // Root slots.
    void Destroy() override;
    bool GetVisiable() const override { return m_Visiable; }
    void SetVisiable(bool visiable) override;
    std::int32_t GetId() const final { return m_ID; }
    void Snapshot(std::ostream& sw) const override;
    bool IsDestroy() const override { return m_ID == kNoneId; }

    // What the battle space asks.
    UnitKind GetUnitKind() const override { return UnitKind::Plain; }
    bool IsHeroClass() const override { return false; }
    emEntityType GetObjectType() const final { return m_EntityType; }
    void SetObjectType(emEntityType type) override { m_EntityType = type; }
    std::int32_t GetGroup() const final { return m_Group; }
    BattleEvent* GetEvent() override { return &m_ActorEvent; }

    // The entity interface, in slot order.
    /// Receives the entity's design-table row.
    virtual void SetBean(std::shared_ptr<const BeanBase> bean) { (void)bean; }
    virtual void SetDropConfig(const std::vector<ZEL::DropConfig>& drops) { (void)drops; }
    virtual std::int64_t GetBeanId() const { return 0; }
    virtual void SetMoveSpeed(std::int32_t speed) { (void)speed; }
    /// True while a control state holds the unit.
    virtual bool IsBeingControlled() const { return false; }
    /// The current target.
    virtual Entity* GetDefender() const { return nullptr; }
    /// Called once when the Dead state starts.
    virtual void OnDead() {}
    virtual void SetCanAlive(bool canAlive) { m_CanAlive = canAlive; }
    virtual bool CanAlive() const { return m_CanAlive; }
    /// Revives the unit.
    virtual void Alive() {}
    /// The last attacker.
    virtual Entity* GetAttackMe() const { return nullptr; }
    /// The pick-one-of-three bonus.
    virtual PropertyData* GetThreeOnePropertyData() { return nullptr; }
    /// Millimetres per second.
    std::int32_t GetMoveSpeed() const override { return 0; }
    /// The design speed against which running and walking are chosen.
    virtual std::int32_t GetConfigMoveSpeed() const { return 1000; }
    virtual std::int32_t GetAngularSpeed() const { return std::numeric_limits<std::int32_t>::max(); }
    virtual void SetAngularSpeed(std::int32_t speed) { (void)speed; }
    /// True when the entity has a state machine whose current state is Born.
    virtual bool IsInBorn();
    virtual AttackFailedReason CanAttack(Skill* skill) {
        (void)skill;
        return AttackFailedReason::SystemError;
    }
    virtual void SetDefender(Entity* defender) { (void)defender; }
    virtual void SetAttackMe(Entity* attackMe) { (void)attackMe; }
    virtual bool TryPickItem(PickableItem* item) {
        (void)item;
        return false;
    }
    virtual VInt3 GetFirePointLocal() const { return VInt3::zero; }
    virtual const VTransform* GetFirePointTransform() const { return nullptr; }
    virtual VMatrix4x4 GetFirePointMat() const { return VMatrix4x4::identity; }
    virtual VInt3 GetInitFirePoint() const { return VInt3::zero; }
    virtual const VTransform* GetInitFirePointTransform() const { return nullptr; }
    virtual VMatrix4x4 GetInitFirePointMat() const { return VMatrix4x4::identity; }
    virtual bool CanbeSelect() const { return false; }
    /// The transform's forward, derived from its rotation (length 1000).
    virtual VInt3 GetForward() const { return transform.forward(); }
    /// The direction last given to SetRawForward, unchanged.
    virtual VInt3 GetRawForward() const { return transform.raw_forward(); }
    /// Uses the skill of a slot toward a direction, a point and a target id.
    virtual void Attack(std::int32_t slot, const VInt3& forward, const VInt3& position,
                        std::int32_t targetId) {
        (void)slot, (void)forward, (void)position, (void)targetId;
    }
    /// Uses the skill of a slot toward a direction.
    virtual void AttackDir(std::int32_t slot, const VInt3& forward) { (void)slot, (void)forward; }
    /// Uses a given skill on a defender.
    virtual void Attack(Skill* skill, const VInt3& dir, const VInt3& pos, Entity* defender) {
        (void)skill, (void)dir, (void)pos, (void)defender;
    }
    /// The automatic attack-or-approach step; true when an attack was started.
    virtual bool AttackRange(Entity* defender) {
        (void)defender;
        return false;
    }
    VInt3 GetPosition() const final { return transform.position(); }
    virtual VQuaternion GetRotation() const final { return transform.rotation(); }
    /// Registers the entity in the grid cell of a position.
    virtual void SetGrid(const VInt3& position) { (void)position; }
    /// Puts the entity on the ground height.
    virtual void StandOnFloor() {}
    /// Removes the entity from its grid cell.
    virtual void LeaveGrid() {}
    virtual void TryEnterDamageState() {}
    virtual void TryEnterDizzyState(std::int32_t t_dizzy_time) { (void)t_dizzy_time; }
    virtual void TryEnterTrapState(std::int32_t t_trap_time, std::int32_t trap_effect) {
        (void)t_trap_time, (void)trap_effect;
    }
    /// Faces a point horizontally; its own position changes nothing.
    virtual void LookAt(const VInt3& point);
    /// Where hits land.
    virtual VInt3 GetHitPoint() const { return VInt3::zero; }
    /// A zero vector is ignored; otherwise turns the transform and the render object.
    void SetForward(const VInt3& forward) override;
    /// Like SetForward, through the transform's raw-forward setter, which remembers the vector as given.
    virtual void SetRawForward(const VInt3& forward);
    /// Tells the render object its base facing; the transform is unchanged.
    virtual void SetBaseForward(const VInt3& forward);
    void SetId(std::int32_t id) override { m_ID = id; }
    /// Stores the position and moves the render object there.
    void SetPosition(const VInt3& position) override;
    /// Milliseconds left until revival.
    virtual std::int32_t GetAliveTime() const { return 0; }
    /// Stops all movement.
    virtual void Stop() {}
    virtual bool IsEntityId(std::int32_t id) const { return id == GetId(); }
    virtual void AttackFinish(AttackFinishReason reason) { (void)reason; }
    StateManager* GetStateManager() override { return nullptr; }
    virtual BuffManager* GetBuffManager() { return nullptr; }
    virtual SkillManager* GetSkillManager() const { return nullptr; }
    VMoveAgent* GetMoveAgent() override { return nullptr; }
    virtual PathMoveAgent* GetPathMoveAgent() { return nullptr; }
    /// Moves along a joystick direction.
    virtual void Move(std::int32_t x, std::int32_t z) { (void)x, (void)z; }
    bool CanMove() const override { return false; }
    virtual void SetBaseFireForward(const VInt3& dir) { (void)dir; }
    virtual void SetBaseFireLocalAngle(std::int32_t hudu) { (void)hudu; }
    /// Where shots start.
    virtual VInt3 GetFirePoint() const { return GetPosition(); }
    bool IsReceiveExp() const override { return false; }
    /// Adds experience, levelling up by the level row while the experience covers the need of each level.
    void AddExp(std::int64_t exp) override;
    virtual std::int64_t GetSkillLevelUpPoint() const { return 0; }
    virtual void SetSkillLevelUpPoint(std::int64_t point) { (void)point; }
    /// The skill of the normal attack.
    virtual Skill* GetNormalSkill() const { return nullptr; }
    virtual void InitSkills() {}
    virtual void RegisterSkill(std::int64_t skillCfgId, std::int64_t level, std::int32_t slot) {
        (void)skillCfgId, (void)level, (void)slot;
    }
    virtual void RegisterSkills() {}
    virtual void ReplaceSkill(std::int64_t skillId, std::int64_t level, std::int32_t slot) {
        (void)skillId, (void)level, (void)slot;
    }
    /// Installs an AI behaviour (owned from then on).
    virtual void UseAI(std::shared_ptr<AIBase> ai);
    virtual void SetEnableAI(bool v) { (void)v; }
    /// Milliseconds of hit stun.
    virtual std::int32_t GetDamageTime() const { return 500; }
    /// The skill row's cast distance; a missing skill or row has no reach (-1, below every distance).
    virtual std::int32_t GetSkillCastDist(const Skill* skill) const;
    /// Stores an absolute battle time up to which automatic behaviour waits.
    virtual void SetWaitAITime(std::int32_t time) { m_WaitAITime = time; }
    /// True while the battle time is at most the stored wait time.
    virtual bool IsInWaitAITime() const;
    virtual std::int32_t GetRadius() const { return 1000; }
    /// Reaction to a hit-point change: the render object's bar.
    virtual void OnHpChanged();
    virtual void InitLevel(std::int64_t level) { (void)level; }
    virtual void SetLevel(std::int64_t level) { (void)level; }
    virtual std::int64_t GetLevel() const { return 0; }
    virtual std::int64_t GetProperty(PropertyType propertyType) const {
        (void)propertyType;
        return 0;
    }
    virtual std::int64_t GetPropertyBase(PropertyType propertyType) const {
        (void)propertyType;
        return 0;
    }
    /// Critical bonus and chance, per mille.
    virtual std::int64_t GetBaoJi() const { return 0; }
    virtual std::int64_t GetBaoJiLv() const { return 0; }
    virtual std::int64_t GetIntelligence() const { return 0; }
    virtual std::int64_t GetAgile() const { return 0; }
    virtual std::int64_t GetStrength() const { return 0; }
    virtual std::int64_t GetSpellResistance() const { return 0; }
    virtual std::int64_t GetArmor() const { return 0; }
    virtual std::int64_t GetHP() const { return 0; }
    virtual void SetHpRuntime(std::int64_t hp) { (void)hp; }
    virtual std::int64_t GetMaxHP() const { return 0; }
    bool IsDead() const override { return false; }
    virtual void SetExtraMaxHP(std::int64_t hp) { (void)hp; }
    virtual std::int64_t GetExtraMaxHP() const { return 0; }
    virtual void AddExtraMaxHP(std::int64_t dt_hp) { (void)dt_hp; }
    virtual std::int64_t GetExtraAtk() const { return 0; }
    virtual void SetExtraAtk(std::int64_t dt_atk) { (void)dt_atk; }

    // Non-virtual.
    /// The level row that gives the experience needed per level.
    void SetLevelCfg(std::shared_ptr<const t_levelBean> cfg) { m_LevelCfg = std::move(cfg); }
    void SetGroup(std::int32_t group) { m_Group = group; }
    bool IsEntityType(emEntityType type) const { return type == m_EntityType; }
    /// True for a PropertyEntity (every unit, tower, building, camp and well).
    bool HasProperties() const { return HasStatePart(StatePart::Properties); }
    bool HasStatePart(StatePart part) const { return (m_StateParts & static_cast<std::uint32_t>(part)) != 0; }
    std::uint32_t GetStateParts() const { return m_StateParts; }
    std::int32_t GetWaitAITime() const { return m_WaitAITime; }
    std::int64_t GetExp() const { return m_Exp; }
    VMatrix4x4 GetMatrix4X4() const { return transform.localToWorldMatrix(); }
    VInt3 GetRight() const { return transform.right(); }
    VInt3 GetScale() const { return transform.localScale(); }
    /// Sets the transform's scale and the render object's.
    void SetScale(const VInt3& scale);
    /// The entity's integer transform node (a tree root).
    const VTransform& GetTransform() const { return transform; }

protected:
    /// A member of each class with a state part, declared in the class: marks the part at construction.
    struct StatePartMark {
        StatePartMark(Entity& entity, StatePart part) {
            entity.m_StateParts |= static_cast<std::uint32_t>(part);
        }
    };

    emEntityType m_EntityType = em_EntityType_None;
    std::int32_t m_ID = kNoneId;
    std::int32_t m_Group = 0;
    std::uint32_t m_StateParts = 0;
    // The values and the pose that the state hash reads every tick, side by side in the first lines.
    std::int64_t m_Exp = 0;
    std::int32_t m_WaitAITime = 0;
    bool m_Visiable = true;
    bool m_CanAlive = false;
    VTransform transform;
    std::shared_ptr<const t_levelBean> m_LevelCfg;
    BattleEvent m_ActorEvent;
};

/// The battle entity behind an entity of the battle space; null when there is none or it is no battle entity
/// (the space's lists take any implementation of its interface).
inline Entity* AsEntity(IEntity* unit) {
    return dynamic_cast<Entity*>(unit);
}

}  // namespace BattleDll

TM_HOTFIX_TYPE_NAME(BattleDll::Entity, "BattleDll.Entity");
