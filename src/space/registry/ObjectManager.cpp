/*
 * Creates, owns, updates and looks up the objects of a battle. Objects come from a shared factory
 * and are adopted on creation, but take part in updates only after an Add call has put them into
 * one of four lists. Entities are also indexed by id across three of those lists, while effects
 * are not. Removing or clearing takes objects out of the lists and the index but leaves the
 * ownership record alone.
 */
#include "space/registry/ObjectManager.h"

#include <algorithm>
#include <string>

#include "app/hotfix/HotFixSlot.h"
#include "platform/core/Debug.h"

namespace BattleDll {

namespace {
// One factory serves all managers. While it is null, the New methods that ask it return null.
IEntityFactory* g_Factory = nullptr;
/// How many places ahead the render pass asks for a render object.
constexpr std::size_t kRenderLookAhead = 4;

// Removes one occurrence by address and keeps the order of the rest; an absent object changes
// nothing.
template <typename T>
void EraseFirst(std::vector<T*>& list, const T* obj) {
    auto found = std::find(list.begin(), list.end(), obj);
    if (found != list.end())
        list.erase(found);
}

// A destroyed object can still stand in a list, so passes and lookups that must ignore it test
// this as well as null.
bool IsLive(const IResource* obj) {
    return obj != nullptr && !obj->IsDestroy();
}
}  // namespace

void ObjectManager::SetEntityFactory(IEntityFactory* factory) {
    TM_HOTFIX_SLOT(BattleDll::ObjectManager, SetEntityFactory, nullptr, factory);
    g_Factory = factory;
}

IEntityFactory* ObjectManager::GetEntityFactory() {
    TM_HOTFIX_SLOT(BattleDll::ObjectManager, GetEntityFactory, nullptr);
    return g_Factory;
}

void ObjectManager::Init() {
    TM_HOTFIX_SLOT(BattleDll::ObjectManager, Init, this);
    m_ClientIDs = 0;
}

// The first id after Init or ClearAll is 1; 0 is not handed out.
std::int32_t ObjectManager::AssignClientId() {
    TM_HOTFIX_SLOT(BattleDll::ObjectManager, AssignClientId, this);
    return ++m_ClientIDs;
}

// Records ownership once per object. The New methods adopt at creation and the Add methods adopt
// again, so without the set the same pointer would be owned twice.
template <typename T>
void ObjectManager::Adopt(T* obj) {
    if (obj == nullptr || m_OwnedSet.count(obj) != 0)
        return;
    m_OwnedSet.insert(obj);
    m_Owned.emplace_back(obj);
}

// The factory alone knows which kinds have a class: it answers null for every other kind.
IEntity* ObjectManager::NewCreature(emEntityType type) {
    TM_HOTFIX_SLOT(BattleDll::ObjectManager, NewCreature, this, type);
    IEntity* created = g_Factory ? g_Factory->NewCreature(type) : nullptr;
    if (created == nullptr)
        return nullptr;
    Adopt(created);
    created->SetObjectType(type);
    return created;
}

// Two tower types lead to an entity and any other gives null. The battle type alone then chooses
// between the pass tower and the guard tower, so the tower type is not passed on.
IEntity* ObjectManager::NewTower(TowerType towerType, BattleType battleType) {
    TM_HOTFIX_SLOT(BattleDll::ObjectManager, NewTower, this, towerType, battleType);
    if (towerType != TowerType::Bullet && towerType != TowerType::AcidFogLike)
        return nullptr;
    return NewCreature(battleType == BattleType::PassLevel ? em_EntityType_PassTower
                                                           : em_EntityType_GuardTower);
}

IEntity* ObjectManager::NewItem(emEntityType type) {
    TM_HOTFIX_SLOT(BattleDll::ObjectManager, NewItem, this, type);
    IEntity* created = g_Factory ? g_Factory->NewItem(type) : nullptr;
    if (created == nullptr)
        return nullptr;
    Adopt(created);
    created->SetObjectType(type);
    return created;
}

IEffectObject* ObjectManager::NewEffObject(emEffType type) {
    TM_HOTFIX_SLOT(BattleDll::ObjectManager, NewEffObject, this, type);
    IEffectObject* created = g_Factory ? g_Factory->NewEffObject(type) : nullptr;
    if (created == nullptr)
        return nullptr;
    Adopt(created);
    created->SetEffType(type);
    return created;
}

// The object needs its final id before this call, because removal looks the index up by the id it
// has then. If the id is taken, the error is logged but the object stays in the list: with two
// objects of id 5, both are updated and GetEntity returns the first.
void ObjectManager::AddIndexed(std::vector<IEntity*>& list, IEntity* obj) {
    if (obj == nullptr)
        return;
    Adopt(obj);
    list.push_back(obj);
    const std::int32_t id = obj->GetId();
    if (m_ObjectDic.count(id) != 0) {
        Engine::Debug::LogError("重复添加实体， id：" + std::to_string(id));
        return;
    }
    m_ObjectDic.emplace(id, obj);
}

void ObjectManager::RemoveIndexed(std::vector<IEntity*>& list, IEntity* role, bool needDestroy) {
    if (role == nullptr)
        return;
    // The id is read before Destroy can run on the object. An id missing from the index is only
    // logged, and the removal goes on.
    const std::int32_t id = role->GetId();
    auto found = m_ObjectDic.find(id);
    if (found != m_ObjectDic.end()) {
        m_ObjectDic.erase(found);
    } else {
        Engine::Debug::LogError("没有实体， id：" + std::to_string(id));
    }
    // While Destroy runs, the id no longer resolves through GetEntity, but the list still holds
    // the object. With needDestroy false the object is merely detached.
    if (needDestroy)
        role->Destroy();
    EraseFirst(list, role);
}

void ObjectManager::AddPropertyEntity(IEntity* obj) {
    TM_HOTFIX_SLOT(BattleDll::ObjectManager, AddPropertyEntity, this, obj);
    AddIndexed(m_LogicUpdatePropertyEntityList, obj);
}

void ObjectManager::AddItem(IEntity* obj) {
    TM_HOTFIX_SLOT(BattleDll::ObjectManager, AddItem, this, obj);
    AddIndexed(m_LogicUpdateItemList, obj);
}

void ObjectManager::AddStatic(IEntity* obj) {
    TM_HOTFIX_SLOT(BattleDll::ObjectManager, AddStatic, this, obj);
    AddIndexed(m_LogicUpdateStaticObjectList, obj);
}

// Effects get no index entry, so their ids cannot clash with those of entities and GetEntity does
// not find them.
void ObjectManager::AddEffObject(IEffectObject* obj) {
    TM_HOTFIX_SLOT(BattleDll::ObjectManager, AddEffObject, this, obj);
    if (obj == nullptr)
        return;
    Adopt(obj);
    m_LogicUpdateEffObjectList.push_back(obj);
}

void ObjectManager::RemovePropertyEntity(IEntity* role, bool needDestroy) {
    TM_HOTFIX_SLOT(BattleDll::ObjectManager, RemovePropertyEntity, this, role, needDestroy);
    RemoveIndexed(m_LogicUpdatePropertyEntityList, role, needDestroy);
}

void ObjectManager::RemoveItem(IEntity* role, bool needDestroy) {
    TM_HOTFIX_SLOT(BattleDll::ObjectManager, RemoveItem, this, role, needDestroy);
    RemoveIndexed(m_LogicUpdateItemList, role, needDestroy);
}

void ObjectManager::RemoveStatic(IEntity* role, bool needDestroy) {
    TM_HOTFIX_SLOT(BattleDll::ObjectManager, RemoveStatic, this, role, needDestroy);
    RemoveIndexed(m_LogicUpdateStaticObjectList, role, needDestroy);
}

void ObjectManager::RemoveEffObject(IEffectObject* role, bool needDestroy) {
    TM_HOTFIX_SLOT(BattleDll::ObjectManager, RemoveEffObject, this, role, needDestroy);
    if (role == nullptr)
        return;
    if (needDestroy)
        role->Destroy();
    EraseFirst(m_LogicUpdateEffObjectList, role);
}

// Works on a copy, so an object's Update may add to or remove from the list. Additions wait for
// the next pass over that list, and an object destroyed earlier in the pass is skipped because
// liveness is tested at its turn. One removed without being destroyed still gets this update. The
// copy is a shared member, so an object's Update must not call the manager's Update.
template <typename T>
void ObjectManager::TickPass(const std::vector<T*>& list, std::int32_t dt) {
    m_Temp.assign(list.begin(), list.end());
    const std::size_t count = m_Temp.size();
    for (std::size_t i = 0; i < count; ++i) {
        IResource* obj = m_Temp[i];
        if (IsLive(obj))
            obj->Update(dt);
    }
    m_Temp.clear();
}

// The order of the passes matters: an effect added by a property entity is updated in the same
// tick, as its list is copied later, whereas a property entity added by an effect waits for the
// next tick.
void ObjectManager::Update(std::int32_t dt) {
    TM_HOTFIX_SLOT(BattleDll::ObjectManager, Update, this, dt);
    m_Temp.clear();
    TickPass(m_LogicUpdatePropertyEntityList, dt);
    TickPass(m_LogicUpdateEffObjectList, dt);
    TickPass(m_LogicUpdateItemList, dt);
    TickPass(m_LogicUpdateStaticObjectList, dt);
}

template <typename T>
void ObjectManager::RenderPass(const std::vector<T*>& list) {
    // The list itself, from the end; the bound is re-read at every step.
    for (std::size_t i = list.size(); i > 0; --i) {
        // Covers a list that shrinks during the pass. If it falls from 6 to 3 objects at i = 6,
        // then i = 5 and i = 4 are skipped and the pass resumes at i = 3.
        if (i - 1 >= list.size())
            continue;
        // The render objects lie apart on the heap, and their step starts with a call through their
        // table: asked for a few places ahead, each is there when its turn comes.
        if (i > kRenderLookAhead)
            if (const T* ahead = list[i - 1 - kRenderLookAhead]; ahead != nullptr)
                __builtin_prefetch(ahead->GetRender());
        // Only null is tested, so a destroyed object that is still listed is rendered too.
        if (T* obj = list[i - 1])
            obj->UpdateRender();
    }
}

// Items and static objects get no render step here.
void ObjectManager::UpdateRender() {
    TM_HOTFIX_SLOT(BattleDll::ObjectManager, UpdateRender, this);
    RenderPass(m_LogicUpdatePropertyEntityList);
    RenderPass(m_LogicUpdateEffObjectList);
}

// Covers property entities, items and static objects alike, and may return one that is already
// destroyed.
IEntity* ObjectManager::GetEntity(std::int32_t entId) const {
    TM_HOTFIX_SLOT(BattleDll::ObjectManager, GetEntity, this, entId);
    auto found = m_ObjectDic.find(entId);
    return found == m_ObjectDic.end() ? nullptr : found->second;
}

// Walks the list instead of the index, so items and static objects are not found and destroyed
// entities are passed over.
IEntity* ObjectManager::GetCreatureById(std::int32_t id) const {
    TM_HOTFIX_SLOT(BattleDll::ObjectManager, GetCreatureById, this, id);
    for (IEntity* obj : m_LogicUpdatePropertyEntityList)
        if (IsLive(obj) && obj->GetId() == id)
            return obj;
    return nullptr;
}

// Gives null when the id belongs to a property entity of another unit kind.
IEntity* ObjectManager::GetActorById(std::int32_t id) const {
    TM_HOTFIX_SLOT(BattleDll::ObjectManager, GetActorById, this, id);
    IEntity* found = GetCreatureById(id);
    return found != nullptr && found->GetUnitKind() == UnitKind::Creature ? found : nullptr;
}

// Appends to the caller's list without clearing it.
void ObjectManager::GetHeros(std::vector<IEntity*>& actors) const {
    for (IEntity* obj : m_LogicUpdatePropertyEntityList)
        if (IsLive(obj) && obj->IsHeroClass())
            actors.push_back(obj);
}

std::vector<IEntity*> ObjectManager::GetCreatureByType(emEntityType type) const {
    TM_HOTFIX_SLOT(BattleDll::ObjectManager, GetCreatureByType, this, type);
    std::vector<IEntity*> result;
    for (IEntity* obj : m_LogicUpdatePropertyEntityList)
        if (IsLive(obj) && obj->GetObjectType() == type)
            result.push_back(obj);
    return result;
}

// Destroyed actors that are still listed are included, as only null is tested. The result tells
// whether this call added something, not whether the list has entries.
bool ObjectManager::GetObjectByCamp(std::int32_t group, std::vector<IEntity*>& list) const {
    bool appended = false;
    for (IEntity* obj : m_LogicUpdatePropertyEntityList) {
        if (obj != nullptr && obj->GetObjectType() == em_EntityType_Actor && obj->GetGroup() == group) {
            list.push_back(obj);
            appended = true;
        }
    }
    return appended;
}

// Liveness is not tested, so the caller may receive a destroyed object; GetItem behaves the same
// way.
IEntity* ObjectManager::GetStatic(std::int32_t id) const {
    TM_HOTFIX_SLOT(BattleDll::ObjectManager, GetStatic, this, id);
    for (IEntity* obj : m_LogicUpdateStaticObjectList)
        if (obj != nullptr && obj->GetId() == id)
            return obj;
    return nullptr;
}

IEntity* ObjectManager::GetItem(std::int32_t id) const {
    TM_HOTFIX_SLOT(BattleDll::ObjectManager, GetItem, this, id);
    for (IEntity* obj : m_LogicUpdateItemList)
        if (obj != nullptr && obj->GetId() == id)
            return obj;
    return nullptr;
}

std::vector<IEffectObject*> ObjectManager::GetEffObjectByType(emEffType type) const {
    TM_HOTFIX_SLOT(BattleDll::ObjectManager, GetEffObjectByType, this, type);
    std::vector<IEffectObject*> result;
    for (IEffectObject* obj : m_LogicUpdateEffObjectList)
        if (IsLive(obj) && obj->GetObjectType() == type)
            result.push_back(obj);
    return result;
}

void ObjectManager::GetObjectNearstInObjects(GetObjectNearstInObjectsParam& param) const {
    param.dist = VInt(2147483647);
    if (param.objs == nullptr)
        return;
    param.hrObject = nullptr;
}

// Writes in list order, so the output depends on the order in which entities were added.
void ObjectManager::Snapshot(std::ostream& sw) const {
    for (IEntity* obj : m_LogicUpdatePropertyEntityList)
        if (obj != nullptr)
            obj->Snapshot(sw);
}

// Destroys everything listed and restarts the ids, so numbers used before are handed out again.
// Each list is walked directly, without a copy, so an object's Destroy must not add to or remove
// from the list it is in.
void ObjectManager::ClearAll() {
    TM_HOTFIX_SLOT(BattleDll::ObjectManager, ClearAll, this);
    Engine::Debug::Log("清理所有实体开始");
    for (IEntity* obj : m_LogicUpdatePropertyEntityList)
        if (obj != nullptr)
            obj->Destroy();
    m_LogicUpdatePropertyEntityList.clear();
    for (IEntity* obj : m_LogicUpdateItemList)
        if (obj != nullptr)
            obj->Destroy();
    m_LogicUpdateItemList.clear();
    for (IEffectObject* obj : m_LogicUpdateEffObjectList)
        if (obj != nullptr)
            obj->Destroy();
    m_LogicUpdateEffObjectList.clear();
    for (IEntity* obj : m_LogicUpdateStaticObjectList)
        if (obj != nullptr)
            obj->Destroy();
    m_LogicUpdateStaticObjectList.clear();
    // Emptied last, so ids still resolve through GetEntity while the objects are being destroyed,
    // unlike in RemoveIndexed.
    m_ObjectDic.clear();
    m_ClientIDs = 0;
    Engine::Debug::Log("清理所有实体结束");
}

}  // namespace BattleDll
