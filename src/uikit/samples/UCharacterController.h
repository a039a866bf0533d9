#pragma once
/// One previewed character: a skeleton from the built-in resources dressed with four part models (head,
/// chest, hand, feet) merged onto it, a weapon in its right hand, and its legacy animation standing.
#include <cstdint>
#include <string>

#include "platform/core/GameObject.h"

namespace Engine {
class Animation;
}

namespace UiKit {

class UCombineSkinnedTool;

class UCharacterController {
public:
    /// Built-in resources are read from this folder, followed by the model's name.
    static constexpr const char* kPrefabFolder = "Prefab/";
    /// The bone the weapon hangs from.
    static constexpr const char* kWeaponBone = "weapon_hand_r";
    /// Degrees per second of game time while `rotate` is set.
    static constexpr float kTurnSpeed = 90.0f;

    /// Instantiates the skeleton, merges the parts onto it, hangs the weapon and plays standing; a missing
    /// model is logged and skipped.
    UCharacterController(int32_t index, const std::string& skeleton, const std::string& weapon,
                         const std::string& head, const std::string& chest, const std::string& hand,
                         const std::string& feet, bool combine, const UCombineSkinnedTool& tool);
    UCharacterController(const UCharacterController&) = delete;
    UCharacterController& operator=(const UCharacterController&) = delete;

    /// Looping "breath", state 0.
    void PlayStand();
    /// "attack1" to "attack4" once each, one after the other, state 1; started again while in state 1.
    void PlayAttack();
    /// Index 0 head, 1 chest, 2 hand, 3 feet takes the new part; the four parts are merged again. Another
    /// index is logged and changes nothing.
    void ChangeEquipment(int32_t index, const std::string& equipment, bool combine);
    void ChangeHeadEquipment(const std::string& equipment, bool combine) {
        ChangeEquipment(0, equipment, combine);
    }
    void ChangeChestEquipment(const std::string& equipment, bool combine) {
        ChangeEquipment(1, equipment, combine);
    }
    void ChangeHandEquipment(const std::string& equipment, bool combine) {
        ChangeEquipment(2, equipment, combine);
    }
    void ChangeFeetEquipment(const std::string& equipment, bool combine) {
        ChangeEquipment(3, equipment, combine);
    }
    /// The new weapon takes the old one's place, which is destroyed.
    void ChangeWeapon(const std::string& weapon);
    /// Starts the attacks again once they have ended in state 1; turns the character while `rotate` is set.
    void Update();

    Engine::WeakRef<Engine::GameObject> Instance;
    Engine::WeakRef<Engine::GameObject> WeaponInstance;
    std::string skeleton;
    std::string equipment_head;
    std::string equipment_chest;
    std::string equipment_hand;
    std::string equipment_feet;
    int32_t index = 0;
    bool rotate = false;
    /// 0 standing, 1 attacking.
    int32_t animationState = 0;

private:
    /// The four current parts, instantiated, merged onto the skeleton and destroyed at once.
    void Dress(bool combine);
    /// An instance of the built-in model; null, logged, when there is none.
    static Engine::GameObject* Instantiate(const std::string& name);
    void HangWeapon(Engine::GameObject* weapon, Engine::Transform* hand);

    const UCombineSkinnedTool& m_Tool;
    Engine::WeakRef<Engine::Animation> animationController;
};

}  // namespace UiKit
