#pragma once
/// The bucket of one grid cell: the units standing in it, by list.
#include <cstdint>
#include <vector>

#include "app/hotfix/HotFixTypeName.h"
#include "fixmath/VInt3.h"

namespace BattleDll {

class IEntity;

/// Result of the cell registration operations.
enum class ChangeGridFailReason : std::int32_t {
    Success = 0,
    HasActor = 1,
    SameActor = 2,
    GridNotThisActor = 3,
    NoGrid = 4
};

/// Lists the units of one cell. Holds references only: the registry owns the units.
class GridEntity {
public:
    /// Lists a unit: creatures and buildings in their lists and every property entity in the entity list;
    /// items in the item list. A creature of an id already listed is not listed again.
    void AddEntity(IEntity* thatActor);
    /// Makes room for the units in the creature and entity lists.
    void Reserve(std::size_t units);
    /// Takes the first creature of the id out of the creature and entity lists.
    void RemoveCreature(std::int32_t actorId);
    /// Takes the first item of the id out.
    void RemoveItem(std::int32_t actorId);
    /// RemoveCreature or RemoveItem by the unit's kind.
    void RemoveEntity(IEntity* ent);

    bool HasCreature(std::int32_t id) const;
    bool HasItem(std::int32_t id) const;
    /// HasCreature for a property entity, HasItem for an item, false otherwise.
    bool HasEntity(const IEntity* ent) const;
    bool HasAnyCreature() const { return !m_Creatures.empty(); }

    const std::vector<IEntity*>& GetCreatures() const { return m_Creatures; }
    const std::vector<IEntity*>& GetEntities() const { return m_ActorEntities; }
    const std::vector<IEntity*>& GetBuildings() const { return m_BuildingEntities; }
    const std::vector<IEntity*>& GetItems() const { return m_Items; }
    /// The creature at an index, null outside the list.
    IEntity* GetCreatureByIndex(std::int32_t idx) const;

    std::int32_t m_X = 0;  ///< column
    std::int32_t m_Z = 0;  ///< row
    VInt3 m_Pos;           ///< centre, y = 0

private:
    std::vector<IEntity*> m_Creatures;
    std::vector<IEntity*> m_ActorEntities;
    std::vector<IEntity*> m_Items;
    std::vector<IEntity*> m_BuildingEntities;
};

}  // namespace BattleDll

TM_HOTFIX_TYPE_NAME(BattleDll::ChangeGridFailReason, "BattleDll.ChangeGridFailReason");
TM_HOTFIX_TYPE_NAME(BattleDll::GridEntity, "BattleDll.GridEntity");
