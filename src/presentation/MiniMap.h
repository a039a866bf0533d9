#pragma once
/// The battle window's minimap: one icon per hero, monster, guard tower, well and camp of the running battle,
/// placed by a linear mapping from the battle ground to the minimap rectangle turned with the camera. It
/// learns of units only through the callback table, and keeps them as ids looked up in the running battle,
/// so it outlives battles and holds nothing of one that has ended.
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <vector>

#include "app/event/RenderEvent.h"
#include "app/hotfix/HotFixTypeName.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Transform.h"
#include "platform/core/Vector3.h"
#include "space/entity/EntityTypes.h"

namespace BattleDll {
class Entity;
}

namespace ZEL {

class MiniMap final : public Engine::Component {
public:
    /// One icon and the unit it shows.
    struct EntityNode {
        /// The unit's id; none while the node is free.
        int32_t m_EntityId = std::numeric_limits<int32_t>::min();
        /// The battle the unit belongs to.
        const void* m_Battle = nullptr;
        Engine::WeakRef<Engine::GameObject> m_Point;
        bool IsFree() const { return m_EntityId == std::numeric_limits<int32_t>::min(); }
    };

    /// The minimap's rotation in degrees, as last read from the camera (45 until one is read).
    float m_CameraRot = 45.0f;
    /// Whether the icons turn with the camera at all.
    bool m_RotateWithCamera = true;
    /// Real seconds between two monster refreshes.
    float m_UpdateInterval = 0.5f;
    Engine::WeakRef<Engine::GameObject> m_MainWell;
    Engine::WeakRef<Engine::GameObject> m_TowerTemplate;
    Engine::WeakRef<Engine::GameObject> m_WellTemplate;
    Engine::WeakRef<Engine::GameObject> m_CampTemplate;
    Engine::WeakRef<Engine::GameObject> m_MonsterTemplate;
    Engine::WeakRef<Engine::GameObject> m_HeroTemplate;
    /// Lower-left and upper-right corners of the minimap rectangle.
    Engine::WeakRef<Engine::Transform> m_lbPos;
    Engine::WeakRef<Engine::Transform> m_rtPos;
    /// Lower-left and upper-right corners of the battle ground.
    Engine::WeakRef<Engine::Transform> m_lbScenePos;
    Engine::WeakRef<Engine::Transform> m_rtScenePos;
    std::vector<EntityNode> m_MonsterNodes, m_CacheMonsterNodes, m_HeroNodes, m_CacheHeroNodes, m_CampNodes,
        m_WellNodes, m_TowerNodes;
    EntityNode m_MainWellNode;
    float m_LastUpdatePosTime = 0.0f;

    /// Where a freed icon waits.
    static constexpr Engine::Vector3 kParking{10000.0f, 0.0f, 0.0f};

    /// Listens to the callback table's AddMiniMap and RemoveMiniMap (the handlers already there stay).
    void Init();
    /// Empties every node list (icons stay where they are) and stops listening.
    void UnInit();
    /// The ground's two corners; the icons of units already listed are placed by them at once.
    void SetSceneNode(Engine::Transform* lbNode, Engine::Transform* rtNode);
    void AddMiniMap(BattleDll::Entity* ent);
    void RemoveMiniMap(BattleDll::Entity* ent);
    /// The minimap point of a ground position; the height is not used.
    Engine::Vector3 Convert2MiniMap(Engine::Vector3 pos);

    void Update() override;
    void OnDestroy() override;
    /// Reads the templates, the main-well icon and the corners (references), "m_UpdateInterval" and
    /// "m_RotateWithCamera".
    void Deserialize(const nlohmann::json& fields) override;

private:
    /// The unit of a node in the running battle; null when it is gone or of another battle.
    static BattleDll::Entity* Lookup(const EntityNode& node);
    /// Copies a template under the template's parent.
    static Engine::GameObject* Copy(const Engine::GameObject* templ);
    /// The mapping from the ground to the minimap by the corners and the camera's turn as they are now.
    struct Mapping {
        Engine::Vector3 lbScene;
        Engine::Vector3 lb;
        float scaleX = 1.0f;
        float scaleZ = 1.0f;
        bool rotate = false;
        Engine::Vector3 pivot;
        Engine::Vector3 euler;
        /// The module turns points its own way: each point goes through the toolbox.
        bool turnPatched = false;
        Engine::Quaternion turn;
        Engine::Vector3 Map(Engine::Vector3 pos) const;
    };
    /// Reads the corners (CanMap must hold) and, when the icons turn, the camera's yaw into m_CameraRot.
    Mapping ReadMapping();
    /// Places the icon of a node at its unit's mapped position. A refresh passes its mapping, read at its
    /// first icon placed and kept for the others; without one each icon is mapped by Convert2MiniMap.
    void Place(const EntityNode& node, std::optional<Mapping>* refresh = nullptr);
    /// True when the corners make a mapping; once they have been given, logs once when they do not.
    bool CanMap();
    void HookClick(const EntityNode& node);

    GameDll::RenderEvent::Callback<void(BattleDll::Entity*)>::Handler m_AddHandler;
    GameDll::RenderEvent::Callback<void(BattleDll::Entity*)>::Handler m_RemoveHandler;
    bool m_LoggedNoMapping = false;
    /// Whether SetSceneNode has been called: until then the icons wait without a log.
    bool m_SceneNodeGiven = false;
};

}  // namespace ZEL

TM_HOTFIX_TYPE_NAME(ZEL::MiniMap, "ZEL.MiniMap");
