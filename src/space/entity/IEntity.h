#pragma once
/// What the battle space (registry, grid buckets, movement agents, toolkit) asks of an entity. The entity
/// class tree of the battle units implements it; the space never sees the concrete classes.
#include <cstdint>

#include "app/hotfix/HotFixTypeName.h"
#include "fixmath/VInt3.h"
#include "space/entity/EntityTypes.h"
#include "space/entity/IResource.h"

namespace BattleDll {

class BattleEvent;
class VMoveAgent;
class PathMoveAgent;
class IStateManager;
class IMapItem;

/// Which bucket lists an entity enters and which typed lookups find it.
enum class UnitKind : std::int32_t {
    Plain,     ///< an entity that is no property entity and no item (static objects, workers)
    Creature,  ///< a moveable creature: heroes and monsters
    Tower,     ///< a property entity that is neither creature nor building
    Building,  ///< buildings, camps, wells
    Item,      ///< an item lying on the map
};

/// Entity interface used by the battle space.
class IEntity : public IResource {
public:
    /// The module holds entities as ids of the running battle, looked up here (app/hotfix/BattleEntityIds.h).
    using ModuleHandleBase = IEntity;
    /// Bucket and lookup class of the entity.
    virtual UnitKind GetUnitKind() const = 0;
    /// Whether the entity is a hero (or derived from the hero class).
    virtual bool IsHeroClass() const = 0;
    /// Stores the id given by the registry.
    virtual void SetId(std::int32_t id) = 0;
    /// Kind tag.
    virtual emEntityType GetObjectType() const = 0;
    /// Writes the kind tag.
    virtual void SetObjectType(emEntityType type) = 0;
    /// Team group; equal groups are friends.
    virtual std::int32_t GetGroup() const = 0;
    /// Position in millimetres.
    virtual VInt3 GetPosition() const = 0;
    /// Places the entity (and, by class, updates its cell registration and floor height).
    virtual void SetPosition(const VInt3& position) = 0;
    /// Turns the entity; a zero vector is ignored.
    virtual void SetForward(const VInt3& forward) = 0;
    /// Current move speed in millimetres per second.
    virtual std::int32_t GetMoveSpeed() const = 0;
    /// Whether the entity may move now.
    virtual bool CanMove() const = 0;
    /// Whether the entity is dead.
    virtual bool IsDead() const = 0;
    /// Whether death experience is shared to it.
    virtual bool IsReceiveExp() const = 0;
    /// Adds experience (levels up by its level row).
    virtual void AddExp(std::int64_t exp) = 0;
    /// The entity's own event hub.
    virtual BattleEvent* GetEvent() = 0;
    /// The state machine, null when the entity has none.
    virtual IStateManager* GetStateManager() = 0;
    /// The per-tick mover, null for entities that do not walk.
    virtual VMoveAgent* GetMoveAgent() = 0;
    /// The item setters when the entity is a map item, else null.
    virtual IMapItem* AsMapItem() { return nullptr; }

    /// True for heroes, monsters, towers and buildings.
    bool IsPropertyEntity() const {
        const UnitKind kind = GetUnitKind();
        return kind == UnitKind::Creature || kind == UnitKind::Tower || kind == UnitKind::Building;
    }
};

/// State machine as seen by the movement agents.
class IStateManager {
public:
    virtual ~IStateManager() = default;
    /// The current state.
    virtual emEntityState GetCurrentStateType() const = 0;
    /// Changes to another state; false when refused.
    virtual bool ChangeState(emEntityState state) = 0;
};

/// Item setters the toolkit's drop needs.
class IMapItem {
public:
    virtual ~IMapItem() = default;
    virtual void SetItemCfgId(std::int64_t id) = 0;
    virtual void SetItemCount(std::int64_t count) = 0;
    virtual void SetOwnerId(std::int32_t id) = 0;
    /// Makes the item's render object of a resource type.
    virtual void CreateItemRender(std::int32_t resType) = 0;
};

/// Effect object as seen by the registry.
class IEffectObject : public IResource {
public:
    /// Effect kind.
    virtual emEffType GetObjectType() const = 0;
    /// Writes the effect kind.
    virtual void SetEffType(emEffType type) = 0;
};

/// Makes the concrete classes of the registry's factories; provided by the battle units.
class IEntityFactory {
public:
    virtual ~IEntityFactory() = default;
    /// A new property entity of the class a kind names; null for a kind without a class (the one gate).
    virtual IEntity* NewCreature(emEntityType type) = 0;
    /// A new map item, or null for any type but the item type.
    virtual IEntity* NewItem(emEntityType type) = 0;
    /// A new effect object of the class a kind names; null for a kind without a class.
    virtual IEffectObject* NewEffObject(emEffType type) = 0;
};

}  // namespace BattleDll

TM_HOTFIX_TYPE_NAME(BattleDll::IEffectObject, "BattleDll.IEffectObject");
TM_HOTFIX_TYPE_NAME(BattleDll::IEntity, "BattleDll.IEntity");
TM_HOTFIX_TYPE_NAME(BattleDll::IEntityFactory, "BattleDll.IEntityFactory");
