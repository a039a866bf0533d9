/*
 * Shows battle units as icons by mapping their ground positions (x and z) onto a rectangle on the
 * map (x and y). Init subscribes to the add and remove events; an added unit gets a reused or
 * copied icon and a node in the list of its kind, and Place moves the icon. Update then moves
 * heroes in each call and monsters at an interval, while towers, wells and camps are placed when
 * added and again by SetSceneNode. A node stores the unit's id and battle instead of a pointer,
 * and Lookup finds the unit anew each time. No icon is placed until SetSceneNode has supplied the
 * ground corners.
 */
#include "presentation/MiniMap.h"

#include <cmath>

#include "app/facade/RenderAPI.h"
#include "app/hotfix/HotFixSlot.h"
#include "app/tool/Tool.h"
#include "battle/host/LevelBridge.h"
#include "battle/units/Entity.h"
#include "battle/units/SealEvilWell.h"
#include "platform/core/AuthoredFields.h"
#include "platform/core/Debug.h"
#include "platform/time/Time.h"
#include "space/entity/IBattle.h"
#include "space/registry/ObjectManager.h"
#include "uikit/AuthoredRefs.h"
#include "uikit/ZUIButton.h"

namespace ZEL {

namespace {

enum class IconKind { None, Hero, Monster, Tower, Well, Camp };

// Decides a unit's template, list and cache, with the main well split off later. Types not listed
// give None, which AddMiniMap reports as an error and RemoveMiniMap passes over silently.
IconKind KindOf(BattleDll::emEntityType type) {
    using namespace BattleDll;
    switch (type) {
        case em_EntityType_PushHero:
        case em_EntityType_GuardHero:
        case em_EntityType_MasterHero:
            return IconKind::Hero;
        case em_EntityType_PushMonster:
        case em_EntityType_WildMonster:
        case em_EntityType_MasterMonster:
            return IconKind::Monster;
        case em_EntityType_GuardTower:
            return IconKind::Tower;
        case em_EntityType_Well:
        case em_EntityType_MasterWell:
        case em_EntityType_MasterMainWell:
            return IconKind::Well;
        case em_EntityType_PushCamp:
            return IconKind::Camp;
        default:
            return IconKind::None;
    }
}

/// The first node of the unit in a list.
std::vector<MiniMap::EntityNode>::iterator FindNode(std::vector<MiniMap::EntityNode>& nodes, int32_t id,
                                                    const void* battle) {
    // The battle is compared too, so that a node from another battle with the same id is not taken
    // for this unit.
    return std::find_if(nodes.begin(), nodes.end(), [id, battle](const MiniMap::EntityNode& node) {
        return node.m_EntityId == id && node.m_Battle == battle;
    });
}

// The icon is moved away and stays active, so a reused one only needs to be placed again.
void Park(const MiniMap::EntityNode& node) {
    if (Engine::GameObject* icon = node.m_Point.Get())
        icon->transform()->SetPosition(MiniMap::kParking);
}

}  // namespace

void MiniMap::Init() {
    TM_HOTFIX_SLOT(ZEL::MiniMap, Init, this);
    UnInit();  // a second Init does not listen twice
    // The handlers hold a weak reference, so an event raised after the map is gone does nothing.
    const Engine::WeakRef<MiniMap> self = this;
    m_AddHandler = GameDll::GRenderEvent->AddMiniMap.AddFunction([self](BattleDll::Entity* ent) {
        if (MiniMap* map = self.Get())
            map->AddMiniMap(ent);
    });
    m_RemoveHandler = GameDll::GRenderEvent->RemoveMiniMap.AddFunction([self](BattleDll::Entity* ent) {
        if (MiniMap* map = self.Get())
            map->RemoveMiniMap(ent);
    });
}

// Can be called repeatedly: each handler is removed only if it is set and is then reset, so Init
// and OnDestroy may both rely on it.
void MiniMap::UnInit() {
    TM_HOTFIX_SLOT(ZEL::MiniMap, UnInit, this);
    for (auto* nodes : {&m_MonsterNodes, &m_CacheMonsterNodes, &m_HeroNodes, &m_CacheHeroNodes, &m_CampNodes,
                        &m_WellNodes, &m_TowerNodes})
        nodes->clear();
    m_MainWellNode = EntityNode{};
    if (m_AddHandler)
        GameDll::GRenderEvent->AddMiniMap.Remove(m_AddHandler);
    if (m_RemoveHandler)
        GameDll::GRenderEvent->RemoveMiniMap.Remove(m_RemoveHandler);
    m_AddHandler = nullptr;
    m_RemoveHandler = nullptr;
}

void MiniMap::SetSceneNode(Engine::Transform* lbNode, Engine::Transform* rtNode) {
    TM_HOTFIX_SLOT(ZEL::MiniMap, SetSceneNode, this, lbNode, rtNode);
    m_lbScenePos = lbNode;
    m_rtScenePos = rtNode;
    // Set even when a corner is null. From then on missing corners count as an error that CanMap
    // reports, not as a state to wait in.
    m_SceneNodeGiven = true;
    // New corners get a fresh chance to report a failed mapping, which is logged once otherwise.
    m_LoggedNoMapping = false;
    // Units listed before the ground's corners were known get their icons placed now; towers, wells and
    // camps are placed nowhere else.
    if (lbNode == nullptr || rtNode == nullptr)
        return;
    for (const auto* nodes : {&m_HeroNodes, &m_MonsterNodes, &m_TowerNodes, &m_WellNodes, &m_CampNodes})
        for (const EntityNode& node : *nodes) Place(node);
    Place(m_MainWellNode);
}

// Without a template the result is null. The node is still listed, and Place and HookClick skip
// it.
Engine::GameObject* MiniMap::Copy(const Engine::GameObject* templ) {
    if (templ == nullptr)
        return nullptr;
    Engine::GameObject* icon = Engine::Object::Instantiate(templ, nullptr);
    icon->transform()->SetParent(templ->transform()->parent(), false);
    // Position and scale are reset after the parent is set, because both are relative to it.
    icon->transform()->SetLocalPosition(Engine::Vector3::zero());
    icon->transform()->SetLocalScale(Engine::Vector3::one());
    // The template may be kept hidden in the scene, so the copy is switched on explicitly.
    if (!icon->activeSelf())
        icon->SetActive(true);
    return icon;
}

void MiniMap::AddMiniMap(BattleDll::Entity* ent) {
    TM_HOTFIX_SLOT(ZEL::MiniMap, AddMiniMap, this, ent);
    if (ent == nullptr)
        return;
    const BattleDll::emEntityType type = ent->GetObjectType();
    EntityNode node;
    node.m_EntityId = ent->GetId();
    // Lookup later compares this with the running battle, so the node goes dead once another
    // battle runs.
    node.m_Battle = BattleDll::IBattle::GetRunning();
    std::vector<EntityNode>* list = nullptr;
    const auto fromCache = [&node](std::vector<EntityNode>& cache, const Engine::GameObject* templ) {
        // Only the icon is taken over from the cached node; the id and battle set above belong to
        // the new unit.
        if (!cache.empty()) {
            node.m_Point = cache.back().m_Point;
            cache.pop_back();
        } else {
            node.m_Point = Copy(templ);
        }
    };
    switch (KindOf(type)) {
        case IconKind::Hero:
            fromCache(m_CacheHeroNodes, m_HeroTemplate.Get());
            list = &m_HeroNodes;
            break;
        case IconKind::Monster:
            fromCache(m_CacheMonsterNodes, m_MonsterTemplate.Get());
            list = &m_MonsterNodes;
            break;
        case IconKind::Tower:
            node.m_Point = Copy(m_TowerTemplate.Get());
            list = &m_TowerNodes;
            break;
        case IconKind::Camp:
            node.m_Point = Copy(m_CampTemplate.Get());
            list = &m_CampNodes;
            break;
        case IconKind::Well:
            // A unit with a well type that is not a SealEvilWell leaves the list unset and ends in
            // the error below.
            if (const auto* well = dynamic_cast<const BattleDll::SealEvilWell*>(ent)) {
                if (well->GetWellType() == BattleDll::WellType::MainWell) {
                    // The main well uses the icon already in the scene and has a single node of
                    // its own, so a later main well replaces the earlier one.
                    node.m_Point = m_MainWell;
                    m_MainWellNode = node;
                    Place(m_MainWellNode);
                    HookClick(m_MainWellNode);
                    return;
                }
                node.m_Point = Copy(m_WellTemplate.Get());
                list = &m_WellNodes;
            }
            break;
        case IconKind::None:
            break;
    }
    if (list == nullptr) {
        Engine::Debug::LogError(std::string("minimap not find, entityType:") +
                                BattleDll::EntityTypeName(type));
        return;
    }
    // Working on the local node is enough: Place moves the shared icon and HookClick remembers the
    // icon, so neither depends on where the list stores the node.
    Place(node);
    HookClick(node);
    list->push_back(node);
}

// The click handler keeps the icon, not the node, because nodes move when a list grows or an entry
// is erased. Icons without a button are left unclickable.
void MiniMap::HookClick(const EntityNode& node) {
    Engine::GameObject* icon = node.m_Point.Get();
    auto* button = icon != nullptr ? icon->GetComponent<UiKit::ZUIButton>() : nullptr;
    if (button == nullptr)
        return;
    // The click reads the node's unit when it happens: a reused icon reports its current unit.
    const Engine::WeakRef<MiniMap> self = this;
    const Engine::WeakRef<Engine::GameObject> point = icon;
    ::RenderAPI::AddButtonClick(button, [self, point] {
        MiniMap* map = self.Get();
        if (map == nullptr)
            return;
        for (const auto* nodes : {&map->m_HeroNodes, &map->m_MonsterNodes, &map->m_TowerNodes,
                                  &map->m_WellNodes, &map->m_CampNodes}) {
            for (const EntityNode& entry : *nodes) {
                if (entry.m_Point.Get() != point.Get())
                    continue;
                // If the unit has gone or its battle is no longer running, the click raises
                // nothing. The search ends either way, since the icon's node has been found.
                if (const BattleDll::Entity* ent = Lookup(entry))
                    GameDll::GRenderEvent->OnClickMiniMapNode.Raise(
                        static_cast<int32_t>(ent->GetObjectType()), ent->GetId());
                return;
            }
        }
        // The main well is in none of the lists, so it is checked separately.
        if (map->m_MainWellNode.m_Point.Get() == point.Get())
            if (const BattleDll::Entity* ent = Lookup(map->m_MainWellNode))
                GameDll::GRenderEvent->OnClickMiniMapNode.Raise(static_cast<int32_t>(ent->GetObjectType()),
                                                                ent->GetId());
    });
}

// Frees the node of a unit in the running battle. Heroes and monsters hand their icon to a cache
// for the next unit of that kind; the other kinds have no cache.
void MiniMap::RemoveMiniMap(BattleDll::Entity* ent) {
    TM_HOTFIX_SLOT(ZEL::MiniMap, RemoveMiniMap, this, ent);
    if (ent == nullptr)
        return;
    const int32_t id = ent->GetId();
    const void* battle = BattleDll::IBattle::GetRunning();
    std::vector<EntityNode>* cache = nullptr;
    std::vector<EntityNode>* list = nullptr;
    switch (KindOf(ent->GetObjectType())) {
        case IconKind::Hero:
            list = &m_HeroNodes;
            cache = &m_CacheHeroNodes;
            break;
        case IconKind::Monster:
            list = &m_MonsterNodes;
            cache = &m_CacheMonsterNodes;
            break;
        case IconKind::Tower:
            list = &m_TowerNodes;
            break;
        case IconKind::Camp:
            list = &m_CampNodes;
            break;
        case IconKind::Well:
            list = &m_WellNodes;  // a main well is in no list: its icon stays
            break;
        case IconKind::None:
            return;
    }
    const auto found = FindNode(*list, id, battle);
    if (found == list->end())
        return;
    // Copied before the erase, which invalidates the iterator.
    EntityNode freed = *found;
    list->erase(found);
    Park(freed);
    // A cached node carries nothing but its icon. Clearing the id and battle keeps it from
    // matching a unit.
    freed.m_EntityId = std::numeric_limits<int32_t>::min();
    freed.m_Battle = nullptr;
    if (cache != nullptr)
        cache->push_back(freed);
}

// Must succeed before ReadMapping is called, because that follows the four corners without checks
// and divides by the map's extent.
bool MiniMap::CanMap() {
    const Engine::Transform* lbScene = m_lbScenePos.Get();
    const Engine::Transform* rtScene = m_rtScenePos.Get();
    const Engine::Transform* lb = m_lbPos.Get();
    const Engine::Transform* rt = m_rtPos.Get();
    // Before the ground's corners are given there is nothing to map by yet: the icons wait for SetSceneNode.
    if (!m_SceneNodeGiven)
        return false;
    bool ok = lbScene != nullptr && rtScene != nullptr && lb != nullptr && rt != nullptr;
    if (ok) {
        const Engine::Vector3 scene = rtScene->position() - lbScene->position();
        const Engine::Vector3 map = rt->position() - lb->position();
        // A ground extent of 0 would make a scale 0, by which Map divides; a map extent of 0 would
        // be a divisor in ReadMapping. The ground lies in x and z, the map in x and y.
        ok = scene.x != 0.0f && scene.z != 0.0f && map.x != 0.0f && map.y != 0.0f;
    }
    // Placement is tried over and over, so the flag keeps the error from repeating in each frame.
    if (!ok && !m_LoggedNoMapping) {
        m_LoggedNoMapping = true;
        Engine::Debug::LogError("minimap has no ground or minimap corners to map by: no icon is placed");
    }
    return ok;
}

// Zero is also a valid map position, so callers that must tell the difference check CanMap first,
// as Place does.
Engine::Vector3 MiniMap::Convert2MiniMap(Engine::Vector3 pos) {
    TM_HOTFIX_SLOT(ZEL::MiniMap, Convert2MiniMap, this, pos);
    if (!CanMap())
        return Engine::Vector3::zero();
    return ReadMapping().Map(pos);
}

MiniMap::Mapping MiniMap::ReadMapping() {
    Mapping mapping;
    mapping.lbScene = m_lbScenePos->position();
    const Engine::Vector3 rtScene = m_rtScenePos->position();
    mapping.lb = m_lbPos->position();
    const Engine::Vector3 rt = m_rtPos->position();
    // The scale is ground units per map unit: ground 100 wide on a map 200 wide gives 0.5.
    // Swapping both pairs of corners changes both signs and leaves the scale as it was.
    mapping.scaleX = (rtScene.x - mapping.lbScene.x) / (rt.x - mapping.lb.x);
    mapping.scaleZ = (rtScene.z - mapping.lbScene.z) / (rt.y - mapping.lb.y);
    mapping.rotate = m_RotateWithCamera;
    if (!mapping.rotate)
        return mapping;
    // When no yaw is available the last known rotation stays in use, so the map does not snap
    // back.
    if (const std::optional<float> yaw = BattleDll::LevelBridge::Get().GetCameraYaw())
        m_CameraRot = -*yaw;
    const Engine::Vector3 centre = (mapping.lb + rt) * 0.5f;
    mapping.pivot = {centre.x, centre.y, 0.0f};
    // The sign is turned twice: a yaw of 30 is stored as -30 and gives a z angle of 30.
    mapping.euler = {0.0f, 0.0f, -m_CameraRot};
    // If a replacement for the toolbox's rotation is set, Map has to call it for each point.
    // Otherwise the quaternion is computed once here and shared by all points mapped with it.
    mapping.turnPatched = HotFix::SlotOf<GameDll::Tool, decltype(&GameDll::Tool::RotatePointAroundPivot),
                                         "RotatePointAroundPivot">()
                              .IsSet();
    if (!mapping.turnPatched)
        mapping.turn = Engine::Quaternion::Euler(mapping.euler);
    return mapping;
}

// Takes the distance from the ground corner, scales it and adds the map corner: with corners at 0
// and 10 and a scale of 0.5, a ground x of 25 gives 25 / 0.5 + 10 = 60. The turn about the map's
// centre comes last, in map units.
Engine::Vector3 MiniMap::Mapping::Map(Engine::Vector3 pos) const {
    const Engine::Vector3 mapped{(pos.x - lbScene.x) / scaleX + lb.x, (pos.z - lbScene.z) / scaleZ + lb.y,
                                 0.0f};
    if (!rotate)
        return mapped;
    if (turnPatched)
        return GameDll::Tool::RotatePointAroundPivot(mapped, pivot, euler);
    return turn * (mapped - pivot) + pivot;  // the toolbox's turn about a pivot
}

BattleDll::Entity* MiniMap::Lookup(const EntityNode& node) {
    BattleDll::IBattle* battle = BattleDll::IBattle::GetRunning();
    // The battle is compared before the id is used, so an id from one battle is never looked up in
    // another. Free nodes and missing units give null.
    if (node.IsFree() || battle == nullptr || battle != node.m_Battle ||
        battle->GetObjectManager() == nullptr)
        return nullptr;
    return dynamic_cast<BattleDll::Entity*>(battle->GetObjectManager()->GetEntity(node.m_EntityId));
}

// With refresh, the first icon that can be placed fills the shared mapping and later ones reuse
// it. Without it, each call goes through Convert2MiniMap and reads the corners again.
void MiniMap::Place(const EntityNode& node, std::optional<Mapping>* refresh) {
    Engine::GameObject* icon = node.m_Point.Get();
    const BattleDll::Entity* ent = Lookup(node);
    if (icon == nullptr || ent == nullptr)
        return;
    const VInt3 at = ent->GetPosition();
    // Unit positions are integers in thousandths: 12500 becomes 12.5.
    const Engine::Vector3 ground{static_cast<float>(at.x) * 0.001f, static_cast<float>(at.y) * 0.001f,
                                 static_cast<float>(at.z) * 0.001f};
    Engine::Vector3 mapped;
    if (refresh != nullptr) {
        // A failed check leaves the mapping empty, so the next icon tests again and nothing is
        // mapped with unset values.
        if (!refresh->has_value()) {
            if (!CanMap())
                return;
            *refresh = ReadMapping();
        }
        mapped = (*refresh)->Map(ground);
    } else {
        // Tested here because Convert2MiniMap would answer zero and the icon would jump there.
        if (!CanMap())
            return;
        mapped = Convert2MiniMap(ground);
    }
    // The icon keeps its own z; only x and y come from the mapping.
    icon->transform()->SetPosition({mapped.x, mapped.y, icon->transform()->position().z});
}

void MiniMap::Update() {
    TM_HOTFIX_SLOT(ZEL::MiniMap, Update, this);
    // Nothing an icon's placement changes moves the corners or the camera: the mapping is read at the
    // first icon and kept for the rest, unless the module maps icons its own way.
    std::optional<Mapping> mapping;
    // If Convert2MiniMap has been replaced, a null refresh sends each icon through it, since a
    // shared mapping would bypass the replacement.
    std::optional<Mapping>* refresh =
        HotFix::SlotOf<MiniMap, decltype(&MiniMap::Convert2MiniMap), "Convert2MiniMap">().IsSet() ? nullptr
                                                                                                  : &mapping;
    const float now = Engine::Time::realtimeSinceStartup();
    // Monsters are moved only after the interval has passed, which saves a lookup and a mapping
    // for each of them in the calls between.
    if (now - m_LastUpdatePosTime >= m_UpdateInterval) {
        m_LastUpdatePosTime = now;
        for (const EntityNode& node : m_MonsterNodes) Place(node, refresh);
    }
    // Heroes move in each call and reuse the mapping if the monsters have already filled it.
    for (const EntityNode& node : m_HeroNodes) Place(node, refresh);
}

void MiniMap::OnDestroy() {
    TM_HOTFIX_SLOT(ZEL::MiniMap, OnDestroy, this);
    UnInit();  // no handler outlives the minimap
}

void MiniMap::Deserialize(const nlohmann::json& fields) {
    using UiKit::Authored::Ref;
    // This is the main well's icon itself, while the five templates below are only copied. The
    // ground corners are not read here; they come through SetSceneNode.
    m_MainWell = Ref<Engine::GameObject>(fields, "m_MainWell");
    m_TowerTemplate = Ref<Engine::GameObject>(fields, "m_TowerTemplate");
    m_WellTemplate = Ref<Engine::GameObject>(fields, "m_WellTemplate");
    m_CampTemplate = Ref<Engine::GameObject>(fields, "m_CampTemplate");
    m_MonsterTemplate = Ref<Engine::GameObject>(fields, "m_MonsterTemplate");
    m_HeroTemplate = Ref<Engine::GameObject>(fields, "m_HeroTemplate");
    m_lbPos = Ref<Engine::Transform>(fields, "m_lbPos");
    m_rtPos = Ref<Engine::Transform>(fields, "m_rtPos");
    Engine::Authored::Read(fields, "m_UpdateInterval", m_UpdateInterval);
    Engine::Authored::Read(fields, "m_RotateWithCamera", m_RotateWithCamera);
}

}  // namespace ZEL
