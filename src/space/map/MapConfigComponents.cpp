/*
 * Fills the map configuration, spawn point, monster group and drop list components from their JSON
 * fields, and registers them under their scene type names. A Deserialize first lets its base class
 * read the shared keys, then hands its own to the Read helpers, which leave a member as it was
 * when the key is absent and log a value of the wrong kind. References are looked up while the
 * fields are read, so a named object and its component must exist by then. InitData works the
 * other way: it overwrites the stored millimetre numbers with values taken from live transforms
 * and linked towers. The two Marker functions read a component's transform at the time of the call
 * and store nothing.
 */
#include <nlohmann/json.hpp>
#include <string>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObjectBuilder.h"
#include "platform/core/Transform.h"
#include "space/map/BRKMapConfig.h"
#include "space/map/PassSpawPoint.h"

namespace ZEL {

namespace {

// Shared wording for field errors. It only logs; the caller decides whether to stop or carry on
// with the remaining fields.
void LogFieldError(const char* owner, const char* key, const char* fault) {
    Engine::Debug::LogError(std::string(owner) + ": field " + key + " " + fault);
}

// Reads an optional integer. T follows the type of the member passed in, and out is written only
// on success, so the value the member already holds serves as its default.
template <typename T>
void ReadInteger(const nlohmann::json& fields, const char* owner, const char* key, T& out) {
    const auto found = fields.find(key);
    if (found == fields.end())
        return;
    // A float such as 3.0 is refused as well, since JSON keeps it as a float and not an integer.
    // An explicit null also ends here and is logged, unlike in the reference readers below.
    if (!found->is_number_integer()) {
        LogFieldError(owner, key, "is not an integer");
        return;
    }
    out = found->get<T>();
}

/// The component of type T on the object a {"ref": id} value names; null (logged) when there is none.
template <typename T>
T* ResolveComponent(const nlohmann::json& value, const char* owner, const char* key) {
    // Two lookups can fail, the object itself or the component on it. Both end in the same error,
    // which prints the JSON value so that the offending id can be found in the scene.
    Engine::GameObject* object = Engine::ObjectBuilder::ResolveReference(value);
    T* component = object ? object->GetComponent<T>() : nullptr;
    if (component == nullptr)
        Engine::Debug::LogError(std::string(owner) + ": field " + key +
                                " names no fitting object: " + value.dump());
    return component;
}

// Reads an optional reference to a component. An absent key or an explicit null means "no
// reference given" and leaves out untouched, without a log. A reference that is given but fails to
// resolve does replace out, with null.
template <typename T>
void ReadReference(const nlohmann::json& fields, const char* owner, const char* key,
                   Engine::WeakRef<T>& out) {
    const auto found = fields.find(key);
    if (found == fields.end() || found->is_null())
        return;
    out = ResolveComponent<T>(*found, owner, key);
}

/// A list of {"ref": id} values; entries that name nothing fitting are logged and left out.
template <typename T>
void ReadReferenceList(const nlohmann::json& fields, const char* owner, const char* key,
                       std::vector<Engine::WeakRef<T>>& out) {
    const auto found = fields.find(key);
    if (found == fields.end())
        return;
    // Tested before the clear below, so a value of the wrong kind keeps the list that was there.
    // An empty list is valid and does empty it.
    if (!found->is_array()) {
        LogFieldError(owner, key, "is not a list");
        return;
    }
    out.clear();
    // Order and duplicates are kept. A failed entry leaves no null gap: with three entries of
    // which the second fails, the third moves to index 1.
    for (const nlohmann::json& item : *found) {
        if (T* component = ResolveComponent<T>(item, owner, key))
            out.emplace_back(component);
    }
}

// Converts metres to whole millimetres. The cast cuts toward zero and does not round: 1.2345 gives
// 1234 and -1.2345 gives -1234.
std::int32_t Millimetres(float metres) {
    return static_cast<std::int32_t>(metres * 1000.0f);
}

/// An object a {"ref": id} value names, as its transform; null (logged) when there is none.
void ReadObjectReference(const nlohmann::json& fields, const char* owner, const char* key,
                         Engine::WeakRef<Engine::Transform>& out) {
    const auto found = fields.find(key);
    if (found == fields.end() || found->is_null())
        return;
    // Needs no particular component, only the object, because the transform alone is kept.
    Engine::GameObject* object = Engine::ObjectBuilder::ResolveReference(*found);
    if (object == nullptr)
        LogFieldError(owner, key, "names no object");
    out = object ? object->transform() : nullptr;
}

}  // namespace

// Base step for the spawn points. It makes its own object test because it can also be called
// directly, as a component registered under its own name.
void MapConfigId::Deserialize(const nlohmann::json& fields) {
    if (fields.is_object())
        ReadInteger(fields, "MapConfigId", "m_MapConfigId", m_MapConfigId);
}

void DropItemConfig::Deserialize(const nlohmann::json& fields) {
    // The lookup falls back to end() for fields that are not an object, so that case and a missing
    // key both leave the current entries alone.
    const auto list = fields.is_object() ? fields.find("m_MonsterDropConfigs") : fields.end();
    if (!fields.is_object() || list == fields.end())
        return;
    if (!list->is_array()) {
        LogFieldError("DropItemConfig", "m_MonsterDropConfigs", "is not a list");
        return;
    }
    m_MonsterDropConfigs.clear();
    for (const nlohmann::json& entry : *list) {
        if (!entry.is_object()) {
            LogFieldError("DropItemConfig", "m_MonsterDropConfigs", "holds an entry that is not an object");
            continue;
        }
        // A fresh record per entry, so a key missing from one entry takes the initial value of
        // DropConfig and never the value of the entry before it.
        DropConfig drop;
        ReadInteger(entry, "DropItemConfig", "m_ItemCfgId", drop.m_ItemCfgId);
        ReadInteger(entry, "DropItemConfig", "m_ItemCount", drop.m_ItemCount);
        ReadInteger(entry, "DropItemConfig", "m_Probability", drop.m_Probability);
        m_MonsterDropConfigs.push_back(drop);
    }
}

void SpawMonsterGroupConfig::Deserialize(const nlohmann::json& fields) {
    const auto list = fields.is_object() ? fields.find("m_MonsterCfgs") : fields.end();
    if (!fields.is_object() || list == fields.end())
        return;
    if (!list->is_array()) {
        LogFieldError("SpawMonsterGroupConfig", "m_MonsterCfgs", "is not a list");
        return;
    }
    m_MonsterCfgs.clear();
    // Works like the drop list: a bad entry is logged and skipped, and the entries after it are
    // still read.
    for (const nlohmann::json& entry : *list) {
        if (!entry.is_object()) {
            LogFieldError("SpawMonsterGroupConfig", "m_MonsterCfgs", "holds an entry that is not an object");
            continue;
        }
        SpawMonsterConfig monster;
        ReadInteger(entry, "SpawMonsterGroupConfig", "m_MonsterCfgId", monster.m_MonsterCfgId);
        ReadInteger(entry, "SpawMonsterGroupConfig", "m_MonsterLevel", monster.m_MonsterLevel);
        // A drop reference that does not resolve leaves this one null, but the monster is still
        // added to the group.
        ReadReference(entry, "SpawMonsterGroupConfig", "m_DropItemConfig", monster.m_DropItemConfig);
        m_MonsterCfgs.push_back(monster);
    }
}

void SpawPoint::Deserialize(const nlohmann::json& fields) {
    if (!fields.is_object())
        return;
    MapConfigId::Deserialize(fields);
    // The enum travels through an integer so that ReadInteger can handle it. It starts from the
    // current kind, which therefore comes back unchanged when the key is absent or not an integer.
    std::int32_t type = static_cast<std::int32_t>(m_SpawType);
    ReadInteger(fields, "SpawPoint", "m_SpawType", type);
    m_SpawType = static_cast<SpawType>(type);
    ReadInteger(fields, "SpawPoint", "m_Id", m_Id);
    ReadInteger(fields, "SpawPoint", "m_X", m_X);
    ReadInteger(fields, "SpawPoint", "m_Y", m_Y);
    ReadInteger(fields, "SpawPoint", "m_Z", m_Z);
    ReadInteger(fields, "SpawPoint", "m_LookAtX", m_LookAtX);
    ReadInteger(fields, "SpawPoint", "m_LookAtY", m_LookAtY);
    ReadInteger(fields, "SpawPoint", "m_LookAtZ", m_LookAtZ);
    ReadInteger(fields, "SpawPoint", "m_Group", m_Group);
}

// Recomputes position and look-at point from the transform, replacing what Deserialize read.
// Without a game object there is no transform to ask, and the stored numbers stay.
void SpawPoint::InitData() {
    if (gameObject() == nullptr)
        return;
    const Engine::Vector3 p = transform()->position();
    const Engine::Vector3 n = transform()->forward().normalized();
    m_X = Millimetres(p.x);
    m_Y = Millimetres(p.y);
    m_Z = Millimetres(p.z);
    // The look-at value is a point, not a direction: it lies 1000 metres ahead along the unit
    // forward vector. With p.x = 2.5 and n.x = 1 the sum is 1002.5 metres, stored as 1002500.
    m_LookAtX = Millimetres(p.x + n.x * 1000.0f);
    m_LookAtY = Millimetres(p.y + n.y * 1000.0f);
    m_LookAtZ = Millimetres(p.z + n.z * 1000.0f);
}

void MainWellSpawPoint::Deserialize(const nlohmann::json& fields) {
    if (!fields.is_object())
        return;
    SpawPoint::Deserialize(fields);
    ReadInteger(fields, "MainWellSpawPoint", "m_BuildCfgId", m_BuildCfgId);
    ReadInteger(fields, "MainWellSpawPoint", "m_BuildLevel", m_BuildLevel);
    ReadInteger(fields, "MainWellSpawPoint", "m_AutoUnsealTime", m_AutoUnsealTime);
}

void WellSpawPoint::Deserialize(const nlohmann::json& fields) {
    if (!fields.is_object())
        return;
    SpawPoint::Deserialize(fields);
    ReadInteger(fields, "WellSpawPoint", "m_BuildCfgId", m_BuildCfgId);
    ReadInteger(fields, "WellSpawPoint", "m_BuildLevel", m_BuildLevel);
    // The component type searched for is that of the member, so an object without that component
    // counts as a failed reference.
    ReadReference(fields, "WellSpawPoint", "m_MonsterCfgs", m_MonsterCfgs);
    ReadInteger(fields, "WellSpawPoint", "m_AutoUnsealTime", m_AutoUnsealTime);
    ReadInteger(fields, "WellSpawPoint", "m_PerSpawMonsterCount", m_PerSpawMonsterCount);
    ReadInteger(fields, "WellSpawPoint", "m_SpawerInterval", m_SpawerInterval);
}

void GuardTowerSpawPoint::Deserialize(const nlohmann::json& fields) {
    if (!fields.is_object())
        return;
    SpawPoint::Deserialize(fields);
    ReadInteger(fields, "GuardTowerSpawPoint", "m_TowerCfgId", m_TowerCfgId);
    ReadInteger(fields, "GuardTowerSpawPoint", "m_Level", m_Level);
}

void WildMonsterSpawPoint::Deserialize(const nlohmann::json& fields) {
    if (!fields.is_object())
        return;
    SpawPoint::Deserialize(fields);
    ReadReference(fields, "WildMonsterSpawPoint", "m_MonsterCfgs", m_MonsterCfgs);
}

void PushCampSpawPoint::Deserialize(const nlohmann::json& fields) {
    if (!fields.is_object())
        return;
    SpawPoint::Deserialize(fields);
    constexpr const char* kOwner = "PushCampSpawPoint";
    ReadInteger(fields, kOwner, "m_BuildCfgId", m_BuildCfgId);
    ReadInteger(fields, kOwner, "m_Level", m_Level);
    ReadReference(fields, kOwner, "m_MonsterCfgs", m_MonsterCfgs);
    ReadInteger(fields, kOwner, "m_MonsterX", m_MonsterX);
    ReadInteger(fields, kOwner, "m_MonsterZ", m_MonsterZ);
    ReadInteger(fields, kOwner, "m_HeroX", m_HeroX);
    ReadInteger(fields, kOwner, "m_HeroZ", m_HeroZ);
    // Read by hand because these are plain integers and not references. A value that is not a list
    // is logged without returning, so the references further down are still read. In a list such
    // as [3, "a", 5] the text is logged and 3 and 5 are kept.
    if (const auto ids = fields.find("m_GuardTowerIds"); ids != fields.end()) {
        if (!ids->is_array()) {
            LogFieldError(kOwner, "m_GuardTowerIds", "is not a list");
        } else {
            m_GuardTowerIds.clear();
            for (const nlohmann::json& id : *ids) {
                if (id.is_number_integer())
                    m_GuardTowerIds.push_back(id.get<std::int32_t>());
                else
                    LogFieldError(kOwner, "m_GuardTowerIds", "holds an entry that is not an integer");
            }
        }
    }
    // These two objects are the source from which InitData later recomputes the monster and hero
    // coordinates read above.
    ReadObjectReference(fields, kOwner, "m_Monster", m_Monster);
    ReadObjectReference(fields, kOwner, "m_Hero", m_Hero);
    ReadReferenceList(fields, kOwner, "m_GuardTowers", m_GuardTowers);
}

void PushCampSpawPoint::InitData() {
    SpawPoint::InitData();
    // The stored X and Z survive when the object was never set or has since been destroyed. Height
    // is not kept for either point.
    if (const Engine::Transform* monster = m_Monster.Get()) {
        m_MonsterX = Millimetres(monster->position().x);
        m_MonsterZ = Millimetres(monster->position().z);
    }
    if (const Engine::Transform* hero = m_Hero.Get()) {
        m_HeroX = Millimetres(hero->position().x);
        m_HeroZ = Millimetres(hero->position().z);
    }
    // The ids are rebuilt from the linked towers, so ids read by Deserialize do not outlast this
    // call, even when no tower is linked. The id taken is m_MapConfigId, not m_Id, so the towers
    // must have been read before. Towers that no longer exist are left out.
    m_GuardTowerIds.clear();
    for (const Engine::WeakRef<GuardTowerSpawPoint>& tower : m_GuardTowers) {
        if (const GuardTowerSpawPoint* point = tower.Get())
            m_GuardTowerIds.push_back(point->m_MapConfigId);
    }
}

// Without a game object the result is zero, which a caller cannot tell from a marker standing at
// the origin.
VInt3 MarkerPosition(const Engine::Component& marker) {
    if (marker.gameObject() == nullptr)
        return VInt3::zero;
    const Engine::Vector3 p = marker.transform()->position();
    return VInt3(Float3{p.x, p.y, p.z});
}

// Normalised before the conversion to fixed point. A marker without a game object faces the
// default forward, so the caller still gets a usable direction instead of a zero vector.
VInt3 MarkerForward(const Engine::Component& marker) {
    if (marker.gameObject() == nullptr)
        return VInt3::forward;
    const Engine::Vector3 n = marker.transform()->forward().normalized();
    return VInt3(Float3{n.x, n.y, n.z});
}

void PassBuildingSpawPoint::Deserialize(const nlohmann::json& fields) {
    if (!fields.is_object())
        return;
    // Goes straight to the id base and not through SpawPoint, so keys such as m_X or m_LookAtX are
    // not read for this kind.
    MapConfigId::Deserialize(fields);
    ReadInteger(fields, "PassBuildingSpawPoint", "m_BuildingCfgId", m_BuildingCfgId);
}

void PassWorkerBuildingSpawPoint::Deserialize(const nlohmann::json& fields) {
    if (!fields.is_object())
        return;
    // Reads the id and the building number through the base chain, leaving just the extra object
    // to be resolved here.
    PassBuildingSpawPoint::Deserialize(fields);
    ReadObjectReference(fields, "PassWorkerBuildingSpawPoint", "m_ResPoint", m_ResPoint);
}

void PassWildMonsterSpawPoint::Deserialize(const nlohmann::json& fields) {
    if (!fields.is_object())
        return;
    MapConfigId::Deserialize(fields);
    constexpr const char* kOwner = "PassWildMonsterSpawPoint";
    ReadReference(fields, kOwner, "m_MonsterDatas", m_MonsterDatas);
    ReadInteger(fields, kOwner, "m_MinLevel", m_MinLevel);
    ReadInteger(fields, kOwner, "m_MaxLevel", m_MaxLevel);
}

void BRKMapConfig::Deserialize(const nlohmann::json& fields) {
    if (!fields.is_object())
        return;
    constexpr const char* kOwner = "BRKMapConfig";
    ReadReference(fields, kOwner, "m_MainWell", m_MainWell);
    // The lists keep their authored order, on which entity ids depend. An entry that fails to
    // resolve shortens its list and so shifts the ones behind it.
    ReadReferenceList(fields, kOwner, "m_GuardTowers", m_GuardTowers);
    ReadReferenceList(fields, kOwner, "m_GuardHeroes", m_GuardHeroes);
    ReadReferenceList(fields, kOwner, "m_Wells", m_Wells);
    ReadReferenceList(fields, kOwner, "m_PushCamps", m_PushCamps);
    ReadReferenceList(fields, kOwner, "m_WildMonsters", m_WildMonsters);
}

void RegisterMapConfigComponents() {
    using Engine::ComponentRegistry;
    // The string must match the type name written in the scene exactly, as it is given by hand and
    // not derived from the class. A new component kind needs its own line here.
    ComponentRegistry::Register<MapConfig>("ZEL.MapConfig");
    ComponentRegistry::Register<BRKMapConfig>("ZEL.BRKMapConfig");
    ComponentRegistry::Register<MapConfigId>("ZEL.MapConfigId");
    ComponentRegistry::Register<MainWellSpawPoint>("ZEL.MainWellSpawPoint");
    ComponentRegistry::Register<WellSpawPoint>("ZEL.WellSpawPoint");
    ComponentRegistry::Register<GuardTowerSpawPoint>("ZEL.GuardTowerSpawPoint");
    ComponentRegistry::Register<GuardHeroSpawPoint>("ZEL.GuardHeroSpawPoint");
    ComponentRegistry::Register<WildMonsterSpawPoint>("ZEL.WildMonsterSpawPoint");
    ComponentRegistry::Register<PushCampSpawPoint>("ZEL.PushCampSpawPoint");
    ComponentRegistry::Register<PassActorSpawPoint>("ZEL.PassActorSpawPoint");
    ComponentRegistry::Register<PassSpawPoint>("ZEL.PassSpawPoint");
    ComponentRegistry::Register<PassTowerSpawPoint>("ZEL.PassTowerSpawPoint");
    ComponentRegistry::Register<PassBuildingSpawPoint>("ZEL.PassBuildingSpawPoint");
    ComponentRegistry::Register<PassWorkerBuildingSpawPoint>("ZEL.PassWorkerBuildingSpawPoint");
    ComponentRegistry::Register<PassWildMonsterSpawPoint>("ZEL.PassWildMonsterSpawPoint");
    ComponentRegistry::Register<SpawMonsterGroupConfig>("ZEL.SpawMonsterGroupConfig");
    ComponentRegistry::Register<DropItemConfig>("ZEL.DropItemConfig");
}

}  // namespace ZEL
