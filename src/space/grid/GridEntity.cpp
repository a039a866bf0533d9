/*
 * Sorts the units of one cell into lists by kind and answers whether a unit is among them.
 * AddEntity decides by the property-entity test and the unit kind which lists a unit enters, and
 * HasEntity and RemoveEntity use the same tests to choose the creature or the item path.
 * Membership is tested by id. The lists hold plain pointers, so a unit must be taken out before it
 * is destroyed.
 */
#include "space/grid/GridEntity.h"

#include <algorithm>

#include "app/hotfix/HotFixSlot.h"
#include "space/entity/IEntity.h"

namespace BattleDll {

namespace {
auto FindById(const std::vector<IEntity*>& list, std::int32_t id) {
    return std::find_if(list.begin(), list.end(), [id](const IEntity* e) { return e->GetId() == id; });
}
}  // namespace

void GridEntity::AddEntity(IEntity* thatActor) {
    TM_HOTFIX_SLOT(BattleDll::GridEntity, AddEntity, this, thatActor);
    if (thatActor == nullptr)
        return;
    if (thatActor->IsPropertyEntity()) {
        if (HasCreature(thatActor->GetId()))
            return;
        const UnitKind kind = thatActor->GetUnitKind();
        if (kind == UnitKind::Building) {
            m_BuildingEntities.push_back(thatActor);
        } else if (kind == UnitKind::Creature) {
            m_Creatures.push_back(thatActor);
        }
        // A property entity that is neither a building nor a creature enters this list alone.
        m_ActorEntities.push_back(thatActor);
    } else if (thatActor->GetUnitKind() == UnitKind::Item) {
        if (HasItem(thatActor->GetId()))
            return;
        m_Items.push_back(thatActor);
    }
}

void GridEntity::Reserve(std::size_t units) {
    // The item and building lists are not reserved and grow on demand.
    m_Creatures.reserve(units);
    m_ActorEntities.reserve(units);
}

void GridEntity::RemoveCreature(std::int32_t actorId) {
    TM_HOTFIX_SLOT(BattleDll::GridEntity, RemoveCreature, this, actorId);
    auto found = FindById(m_Creatures, actorId);
    if (found == m_Creatures.end())
        return;
    // The pointer is copied out first because the erase invalidates the iterator. The entity list
    // is then searched by pointer, so another unit there with the same id stays.
    IEntity* unit = *found;
    m_Creatures.erase(found);
    auto inAll = std::find(m_ActorEntities.begin(), m_ActorEntities.end(), unit);
    if (inAll != m_ActorEntities.end())
        m_ActorEntities.erase(inAll);
}

void GridEntity::RemoveItem(std::int32_t actorId) {
    TM_HOTFIX_SLOT(BattleDll::GridEntity, RemoveItem, this, actorId);
    auto found = FindById(m_Items, actorId);
    if (found != m_Items.end())
        m_Items.erase(found);
}

void GridEntity::RemoveEntity(IEntity* ent) {
    TM_HOTFIX_SLOT(BattleDll::GridEntity, RemoveEntity, this, ent);
    if (ent == nullptr)
        return;
    if (ent->IsPropertyEntity()) {
        RemoveCreature(ent->GetId());
    } else if (ent->GetUnitKind() == UnitKind::Item) {
        RemoveItem(ent->GetId());
    }
}

bool GridEntity::HasCreature(std::int32_t id) const {
    TM_HOTFIX_SLOT(BattleDll::GridEntity, HasCreature, this, id);
    return FindById(m_Creatures, id) != m_Creatures.end();
}

bool GridEntity::HasItem(std::int32_t id) const {
    TM_HOTFIX_SLOT(BattleDll::GridEntity, HasItem, this, id);
    return FindById(m_Items, id) != m_Items.end();
}

bool GridEntity::HasEntity(const IEntity* ent) const {
    TM_HOTFIX_SLOT(BattleDll::GridEntity, HasEntity, this, ent);
    if (ent == nullptr)
        return false;
    if (ent->IsPropertyEntity())
        return HasCreature(ent->GetId());
    if (ent->GetUnitKind() == UnitKind::Item)
        return HasItem(ent->GetId());
    // AddEntity never lists units of other kinds.
    return false;
}

IEntity* GridEntity::GetCreatureByIndex(std::int32_t idx) const {
    TM_HOTFIX_SLOT(BattleDll::GridEntity, GetCreatureByIndex, this, idx);
    if (idx < 0 || idx >= static_cast<std::int32_t>(m_Creatures.size()))
        return nullptr;
    // Indexes follow the order of arrival, as erasing keeps the order of the rest; those after a
    // removed creature move down by one.
    return m_Creatures[static_cast<std::size_t>(idx)];
}

}  // namespace BattleDll
