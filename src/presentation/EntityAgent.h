#pragma once
/// The component authored on every unit, item and building model; it ties the model to its battle entity
/// and names the model's parts that the render objects reach. Parts are authored as paths below the
/// model's root and found when the model wakes.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

class weapon_eff;

namespace ZEL {

/// What an attachment point of a model serves for.
enum class EntitySlotType : int32_t { BodyCenterSlot = 0, HudSlot = 1, FireSlot = 2 };

/// One attachment point of a model.
struct EntitySlotConfig {
    EntitySlotType m_SlotType = EntitySlotType::BodyCenterSlot;
    /// The scene object whose world position is the point.
    Engine::WeakRef<Engine::GameObject> m_Slot;
    /// Authored, read by no operation.
    int32_t m_Position[3] = {0, 0, 0};
};

class EntityAgent final : public Engine::Component {
public:
    /// Id of the owning entity, set when the model is placed; 0 when not set.
    int32_t m_Id = 0;
    std::vector<EntitySlotConfig> m_EquipSlot;
    /// Weapon effect groups switched by the unit render objects.
    std::vector<Engine::WeakRef<::weapon_eff>> m_WeaponEffs;
    Engine::WeakRef<Engine::GameObject> m_Shadow;
    Engine::WeakRef<Engine::GameObject> m_Base;
    Engine::WeakRef<Engine::GameObject> m_NavObj;
    Engine::WeakRef<Engine::GameObject> m_Paotong;

    /// The first slot of a kind whose object exists; null when there is none.
    const EntitySlotConfig* FindSlot(EntitySlotType type) const;

    /// Reads "m_Id", "m_EquipSlot" ([{"m_SlotType": 0, "m_Slot": "path", "m_Position": [x, y, z]}]),
    /// "m_WeaponEffs" (paths of objects carrying a weapon_eff), "m_Shadow", "m_Base", "m_NavObj" and
    /// "m_Paotong" (paths).
    void Deserialize(const nlohmann::json& fields) override;
    /// Finds the authored parts below the model's root.
    void Awake() override;

private:
    std::vector<std::pair<EntitySlotType, std::string>> m_SlotPaths;
    std::vector<std::string> m_WeaponEffPaths;
    std::string m_ShadowPath, m_BasePath, m_NavObjPath, m_PaotongPath;
};

}  // namespace ZEL
