/*
 * Turns authored JSON fields into live references for components carried by models, effects and
 * map scenes. The work comes in two steps: Deserialize stores plain values and object paths, and
 * Awake resolves those paths below the carrier, so Deserialize has to run before Awake. The path
 * helpers at the top are shared by the components that refer to other objects. At the end, one
 * function registers the component types under the names by which templates refer to them.
 */
#include "presentation/ModelComponents.h"

#include <nlohmann/json.hpp>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Transform.h"
#include "platform/render/Light.h"
#include "presentation/AnimationController.h"
#include "presentation/AnimationSlot.h"
#include "presentation/EffectComponents.h"
#include "presentation/EntityAgent.h"
#include "presentation/HudComponents.h"
#include "presentation/ModelHooks.h"
#include "presentation/ProjectileMover.h"

namespace {

// A missing key and a value that is not a string both give an empty path, which Below then treats
// as unset.
std::string PathField(const nlohmann::json& fields, const char* key) {
    const auto field = fields.find(key);
    return field != fields.end() && field->is_string() ? field->get<std::string>() : std::string();
}

// Entries that are not strings are dropped and the rest keep their order, so ["a", 5, "b"] gives
// two paths, with "b" at index 1.
std::vector<std::string> PathList(const nlohmann::json& fields, const char* key) {
    std::vector<std::string> paths;
    const auto list = fields.find(key);
    if (list == fields.end() || !list->is_array())
        return paths;
    for (const nlohmann::json& entry : *list) {
        if (entry.is_string())
            paths.push_back(entry.get<std::string>());
    }
    return paths;
}

/// The object at a path below `root` ("" is root itself); null for an unset path or no such object.
Engine::GameObject* Below(const Engine::Component& root, const std::string& path, bool emptyIsSelf = false) {
    // An empty path means "unset" for most callers; only a caller passing emptyIsSelf gets the
    // carrier itself, as the light lookup does.
    if (path.empty())
        return emptyIsSelf ? root.gameObject() : nullptr;
    Engine::Transform* found = root.gameObject()->transform()->Find(path);
    return found != nullptr ? found->gameObject() : nullptr;
}

}  // namespace

namespace ZEL {

// Returns the first slot of the type that has a live object. Slots whose path found nothing are
// passed over, so before Awake has filled the references this gives null for every type.
const EntitySlotConfig* EntityAgent::FindSlot(EntitySlotType type) const {
    for (const EntitySlotConfig& slot : m_EquipSlot) {
        if (slot.m_SlotType == type && slot.m_Slot.Get() != nullptr)
            return &slot;
    }
    return nullptr;
}

void EntityAgent::Deserialize(const nlohmann::json& fields) {
    if (const auto id = fields.find("m_Id"); id != fields.end() && id->is_number_integer())
        m_Id = id->get<int32_t>();
    // Both lists are cleared and refilled together because Awake pairs them by index.
    m_SlotPaths.clear();
    m_EquipSlot.clear();
    if (const auto slots = fields.find("m_EquipSlot"); slots != fields.end() && slots->is_array()) {
        for (const nlohmann::json& entry : *slots) {
            if (!entry.is_object())
                continue;
            EntitySlotConfig slot;
            slot.m_SlotType = static_cast<EntitySlotType>(entry.value("m_SlotType", 0));
            // A position is taken only as an array of exactly three elements; with any other shape
            // the slot keeps its default position.
            if (const auto position = entry.find("m_Position");
                position != entry.end() && position->is_array() && position->size() == 3) {
                for (int i = 0; i < 3; ++i)
                    slot.m_Position[i] = (*position)[static_cast<size_t>(i)].get<int32_t>();
            }
            m_EquipSlot.push_back(slot);
            // This push must stay paired with the one above. Entries that are not objects were
            // skipped before either push, so the indexes still agree.
            m_SlotPaths.emplace_back(slot.m_SlotType, entry.value("m_Slot", std::string()));
        }
    }
    m_WeaponEffPaths = PathList(fields, "m_WeaponEffs");
    m_ShadowPath = PathField(fields, "m_Shadow");
    m_BasePath = PathField(fields, "m_Base");
    m_NavObjPath = PathField(fields, "m_NavObj");
    m_PaotongPath = PathField(fields, "m_Paotong");
}

// Resolves the stored paths against the object's present hierarchy. A path that is unset or leads
// nowhere leaves its reference null, so users of these fields have to check them.
void EntityAgent::Awake() {
    for (size_t i = 0; i < m_EquipSlot.size() && i < m_SlotPaths.size(); ++i)
        m_EquipSlot[i].m_Slot = Below(*this, m_SlotPaths[i].second);
    m_WeaponEffs.clear();
    for (const std::string& path : m_WeaponEffPaths) {
        // A path without an object adds no entry, so an index in m_WeaponEffs need not match the
        // one in m_WeaponEffPaths.
        if (Engine::GameObject* object = Below(*this, path))
            m_WeaponEffs.emplace_back(object->GetComponent<::weapon_eff>());
    }
    m_Shadow = Below(*this, m_ShadowPath);
    m_Base = Below(*this, m_BasePath);
    m_NavObj = Below(*this, m_NavObjPath);
    m_Paotong = Below(*this, m_PaotongPath);
}

void AnimationSlot::Deserialize(const nlohmann::json& fields) {
    // When the list is absent or not an array, the clips already held stay; an empty array clears
    // them.
    const auto clips = fields.find("m_Clips");
    if (clips == fields.end() || !clips->is_array())
        return;
    m_Clips.clear();
    for (const nlohmann::json& entry : *clips) {
        if (!entry.is_object())
            continue;
        AnimationClipData data;
        data.m_StateName = entry.value("m_StateName", std::string());
        // Without a clip object the entry is still added, carrying its state name but no clip data
        // from here. Each entry that has one gets its own AnimationClip, even if two entries use
        // the same clip name.
        if (const auto clip = entry.find("m_Clip"); clip != entry.end() && clip->is_object()) {
            data.m_Clip = std::make_shared<Engine::AnimationClip>();
            data.m_Clip->name = clip->value("name", std::string());
            data.m_Clip->length = clip->value("length", 0.0f);
            data.m_Clip->isLooping = clip->value("loop", false);
        }
        m_Clips.push_back(std::move(data));
    }
}

}  // namespace ZEL

void weapon_eff::Show(bool show) {
    for (const auto& eff : m_Effs) {
        Engine::GameObject* object = eff.Get();
        if (object != nullptr && object->activeSelf() != show)
            object->SetActive(show);
    }
}

void weapon_eff::Deserialize(const nlohmann::json& fields) {
    m_Paths = PathList(fields, "m_Effs");
}

void weapon_eff::Awake() {
    m_Effs.clear();
    // Unlike the agent's effect list, a path that finds nothing still adds an empty reference
    // here, so m_Effs keeps the order and length of m_Paths; Show skips the empty ones.
    for (const std::string& path : m_Paths) m_Effs.emplace_back(Below(*this, path));
}

void ResetRotation::ResetValue() {
    gameObject()->transform()->SetLocalEulerAngles({m_x, m_y, m_z});
}

void ResetRotation::Deserialize(const nlohmann::json& fields) {
    // The current value serves as the default, so an absent axis keeps what it had, which is 0 on
    // a fresh component.
    m_x = fields.value("m_x", m_x);
    m_y = fields.value("m_y", m_y);
    m_z = fields.value("m_z", m_z);
}

// The intensity is written to the light once, here; changing m_Intensity afterwards does not reach
// the light through this component.
void RuntimeLightParams::Awake() {
    Engine::GameObject* object = Below(*this, m_LightPath, true);
    m_Light = object != nullptr ? object->GetComponent<Engine::Light>() : nullptr;
    if (Engine::Light* light = m_Light.Get())
        light->intensity = m_Intensity;
}

void RuntimeLightParams::Deserialize(const nlohmann::json& fields) {
    m_Intensity = fields.value("m_Intensity", m_Intensity);
    m_LightPath = PathField(fields, "m_Light");
}

namespace GameDll {

// The strings are the lookup keys for authored data, so renaming a C++ type must leave its string
// unchanged. Types in the ZEL namespace carry that prefix, while the global ones are registered
// bare.
void RegisterModelComponents() {
    Engine::RegisterRenderComponents();
    Engine::ComponentRegistry::Register<ZEL::EntityAgent>("ZEL.EntityAgent");
    Engine::ComponentRegistry::Register<ZEL::AnimationSlot>("ZEL.AnimationSlot");
    Engine::ComponentRegistry::Register<ZEL::AnimationController>("ZEL.AnimationController");
    Engine::ComponentRegistry::Register<ZEL::HpBar>("ZEL.HpBar");
    Engine::ComponentRegistry::Register<ZEL::PlayerHud>("ZEL.PlayerHud");
    Engine::ComponentRegistry::Register<ZEL::HpText>("ZEL.HpText");
    Engine::ComponentRegistry::Register<weapon_eff>("weapon_eff");
    Engine::ComponentRegistry::Register<ResetGameObject>("ResetGameObject");
    Engine::ComponentRegistry::Register<ResetRotation>("ResetRotation");
    Engine::ComponentRegistry::Register<RuntimeLightParams>("RuntimeLightParams");
    Engine::ComponentRegistry::Register<ProjectileMover>("ProjectileMover");
    RegisterEffectComponents();
    RegisterBattleUiComponents();
}

}  // namespace GameDll
