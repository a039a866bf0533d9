#pragma once
/// The registry of one battle: ids, factories, the four update lists, ticks and lookups.
#include <cstdint>
#include <map>
#include <memory>
#include <ostream>
#include <set>
#include <vector>

#include "app/hotfix/HotFixTypeName.h"
#include "space/entity/IEntity.h"
#include "space/registry/QueryParams.h"

namespace BattleDll {

/// Owns every simulated object of a battle. Objects are never freed while the registry lives: removing or
/// destroying one keeps it alive, so stale references stay safe to query.
class ObjectManager {
public:
    /// The four lists and the tick's copy of one start with room for a crowded battle, so that neither
    /// ticking nor an object coming in as another goes allocates.
    ObjectManager() {
        m_LogicUpdatePropertyEntityList.reserve(kListRoom);
        m_LogicUpdateItemList.reserve(kListRoom);
        m_LogicUpdateEffObjectList.reserve(kListRoom);
        m_LogicUpdateStaticObjectList.reserve(kListRoom);
        m_Temp.reserve(kListRoom);
    }
    ObjectManager(const ObjectManager&) = delete;
    ObjectManager& operator=(const ObjectManager&) = delete;

    /// Installs the maker of the concrete entity classes (process-wide; the battle units provide it).
    static void SetEntityFactory(IEntityFactory* factory);
    static IEntityFactory* GetEntityFactory();

    /// Sets the id counter to 0.
    void Init();
    /// Increments the counter and returns it: 1, 2, 3, ...
    std::int32_t AssignClientId();
    /// The last id handed out.
    std::int32_t GetLastClientId() const { return m_ClientIDs; }
    /// Destroys and forgets every object; the next id is 1 again.
    void ClearAll();

    /// A new property entity of the class the kind names (kind set, no id, not registered), or null.
    IEntity* NewCreature(emEntityType type);
    /// A tower of the battle type's class for the bullet and acid-fog tower types, else null.
    IEntity* NewTower(TowerType towerType, BattleType battleType);
    /// A new map item for the item type, else null.
    IEntity* NewItem(emEntityType type);
    /// A new effect object of the class the kind names (kind set), or null.
    IEffectObject* NewEffObject(emEffType type);

    /// Appends to the property-entity list and indexes the id. Every add takes ownership of an object the
    /// registry does not own yet (objects must come from new or from the factories).
    void AddPropertyEntity(IEntity* obj);
    /// Appends to the item list and indexes the id.
    void AddItem(IEntity* obj);
    /// Appends to the static-object list and indexes the id.
    void AddStatic(IEntity* obj);
    /// Appends to the effect-object list (effect objects are never indexed).
    void AddEffObject(IEffectObject* obj);
    /// Unindexes, destroys when asked and takes the object out of its list.
    void RemovePropertyEntity(IEntity* role, bool needDestroy);
    void RemoveItem(IEntity* role, bool needDestroy);
    void RemoveStatic(IEntity* role, bool needDestroy);
    /// Destroys when asked and takes the object out of the effect-object list.
    void RemoveEffObject(IEffectObject* role, bool needDestroy);

    /// Logic tick: property entities, effect objects, items, static objects, each on a copy of its list.
    void Update(std::int32_t dt);
    /// Render step: property entities then effect objects, each from its last entry down.
    void UpdateRender();

    /// The object of an id from the index, or null.
    IEntity* GetEntity(std::int32_t entId) const;
    /// The property-entity list itself.
    const std::vector<IEntity*>& GetCreatures() const { return m_LogicUpdatePropertyEntityList; }
    /// The item list itself.
    const std::vector<IEntity*>& GetEquips() const { return m_LogicUpdateItemList; }
    /// The static-object list itself.
    const std::vector<IEntity*>& GetStatics() const { return m_LogicUpdateStaticObjectList; }
    /// The effect-object list itself.
    const std::vector<IEffectObject*>& GetEffObjects() const { return m_LogicUpdateEffObjectList; }
    /// First live property entity of the id.
    IEntity* GetCreatureById(std::int32_t id) const;
    /// First live property entity of the id when it is a moveable creature, else null.
    IEntity* GetActorById(std::int32_t id) const;
    /// Appends every live hero.
    void GetHeros(std::vector<IEntity*>& actors) const;
    /// Every live property entity of a kind.
    std::vector<IEntity*> GetCreatureByType(emEntityType type) const;
    /// Appends every plain actor (kind 1) of a group, destroyed ones included; true when any was appended.
    bool GetObjectByCamp(std::int32_t group, std::vector<IEntity*>& list) const;
    /// First static object of the id, destroyed ones included.
    IEntity* GetStatic(std::int32_t id) const;
    /// First item of the id, destroyed ones included.
    IEntity* GetItem(std::int32_t id) const;
    /// Every live effect object of a kind.
    std::vector<IEffectObject*> GetEffObjectByType(emEffType type) const;
    /// Resets the result of the query; it computes no nearest object.
    void GetObjectNearstInObjects(GetObjectNearstInObjectsParam& param) const;
    /// Every property entity writes its snapshot text, in list order.
    void Snapshot(std::ostream& sw) const;

private:
    template <typename T>
    void Adopt(T* obj);
    void AddIndexed(std::vector<IEntity*>& list, IEntity* obj);
    void RemoveIndexed(std::vector<IEntity*>& list, IEntity* role, bool needDestroy);
    template <typename T>
    void TickPass(const std::vector<T*>& list, std::int32_t dt);
    template <typename T>
    static void RenderPass(const std::vector<T*>& list);

    static constexpr std::size_t kListRoom = 512;

    std::int32_t m_ClientIDs = 0;
    std::vector<IEntity*> m_LogicUpdatePropertyEntityList;
    std::vector<IEntity*> m_LogicUpdateItemList;
    std::vector<IEffectObject*> m_LogicUpdateEffObjectList;
    std::vector<IEntity*> m_LogicUpdateStaticObjectList;
    std::map<std::int32_t, IEntity*> m_ObjectDic;
    std::vector<IResource*> m_Temp;
    // Every object ever handed to the registry, in arrival order; freed only with the registry.
    std::vector<std::unique_ptr<IResource>> m_Owned;
    std::set<const IResource*> m_OwnedSet;  // membership only, never iterated
};

}  // namespace BattleDll

TM_HOTFIX_TYPE_NAME(BattleDll::ObjectManager, "BattleDll.ObjectManager");
