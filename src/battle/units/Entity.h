#pragma once
/// Base of every unit, tower, building, well, camp, map item and worker: id, kind, group, position, facing,
/// experience and the entity's own event hub.
#include <cstdint>
#include <memory>
#include <ostream>

#include "app/hotfix/HotFixTypeName.h"
#include "config/tables/UnitTables.h"
#include "fixmath/VInt3.h"
#include "fixmath/VTransform.h"
#include "space/entity/IEntity.h"
#include "space/event/BattleEvent.h"

namespace BattleDll {

/// Team numbers; equal groups are friends.
struct GroupId {
    static constexpr std::int32_t PushGroupId = 0;
    static constexpr std::int32_t GuardGroupId = 1;
    static constexpr std::int32_t WildGroupId = 99;
};

/// The entity interface with neutral defaults; concrete classes override what applies to them.
class Entity : public IEntity {
public:
    Entity();

    // Root slots.
    void Destroy() override;
    bool GetVisiable() const override { return m_Visiable; }
    void SetVisiable(bool visiable) override;
    std::int32_t GetId() const override { return m_ID; }
    void Snapshot(std::ostream& sw) const override;
    bool IsDestroy() const override { return m_ID == kNoneId; }

    // What the battle space asks.
    UnitKind GetUnitKind() const override { return UnitKind::Plain; }
    bool IsHeroClass() const override { return false; }
    void SetId(std::int32_t id) override { m_ID = id; }
    emEntityType GetObjectType() const override { return m_EntityType; }
    void SetObjectType(emEntityType type) override { m_EntityType = type; }
    std::int32_t GetGroup() const override { return m_Group; }
    VInt3 GetPosition() const override { return transform.position(); }
    /// Stores the position and moves the render object there.
    void SetPosition(const VInt3& position) override;
    /// A zero vector is ignored; otherwise stores the facing and turns the render object.
    void SetForward(const VInt3& forward) override;
    std::int32_t GetMoveSpeed() const override { return 0; }
    bool CanMove() const override { return false; }
    bool IsDead() const override { return false; }
    bool IsReceiveExp() const override { return false; }
    /// Adds experience, levelling up by the level row while the experience covers the need of each level.
    void AddExp(std::int64_t exp) override;
    BattleEvent* GetEvent() override { return &m_ActorEvent; }
    IStateManager* GetStateManager() override { return nullptr; }
    VMoveAgent* GetMoveAgent() override { return nullptr; }

    /// Called once when the unit's death begins.
    virtual void OnDead() {}
    /// Level (0 for a plain entity).
    virtual std::int64_t GetLevel() const { return 0; }
    /// Sets the level (property entities raise their hit points with it).
    virtual void SetLevel(std::int64_t level) { (void)level; }

    void SetGroup(std::int32_t group) { m_Group = group; }
    bool IsEntityType(emEntityType type) const { return type == m_EntityType; }
    bool IsEntityId(std::int32_t id) const { return id == GetId(); }
    /// The level row that gives the experience needed per level.
    void SetLevelCfg(std::shared_ptr<const t_levelBean> cfg) { m_LevelCfg = std::move(cfg); }
    std::int64_t GetExp() const { return m_Exp; }
    /// The transform's forward, derived from its rotation (length 1000).
    VInt3 GetForward() const { return transform.forward(); }
    /// The direction last given to SetRawForward, unchanged.
    const VInt3& GetRawForward() const { return transform.raw_forward(); }
    /// Like SetForward, through the transform's raw-forward setter, which remembers the vector as given.
    void SetRawForward(const VInt3& forward);
    /// The entity's integer transform node (a tree root).
    const VTransform& GetTransform() const { return transform; }
    bool CanAlive() const { return m_CanAlive; }
    void SetCanAlive(bool canAlive) { m_CanAlive = canAlive; }

protected:
    emEntityType m_EntityType = em_EntityType_None;
    std::int32_t m_ID = kNoneId;
    VTransform transform;
    std::shared_ptr<const t_levelBean> m_LevelCfg;
    bool m_Visiable = true;
    bool m_CanAlive = false;
    BattleEvent m_ActorEvent;
    std::int32_t m_Group = 0;
    std::int64_t m_Exp = 0;
    std::int32_t m_WaitAITime = 0;
};

}  // namespace BattleDll

TM_HOTFIX_TYPE_NAME(BattleDll::Entity, "BattleDll.Entity");
