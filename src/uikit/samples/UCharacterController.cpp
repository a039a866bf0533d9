/*
 * Builds a character from named models and changes its equipment, weapon and animation afterwards.
 * The constructor instantiates the skeleton first, since the merged parts, the weapon bone and the
 * Animation are all looked for on it. Dress works from the four equipment names, so changing one
 * part means storing its name and merging the four again. The scene objects are held weakly, and
 * methods check them before use. The owner has to call Update for the attacks to repeat and the
 * character to turn.
 */
#include "uikit/samples/UCharacterController.h"

#include <functional>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/assets/Resources.h"
#include "platform/core/Debug.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/core/Transform.h"
#include "platform/render/Renderer.h"
#include "platform/time/Time.h"
#include "uikit/samples/UCombineSkinnedTool.h"

namespace UiKit {

namespace {

/// The first transform of that name at or below `root`, inactive ones included, depth first.
Engine::Transform* FindDeep(Engine::Transform* root, const std::string& name) {
    if (root->gameObject()->name() == name)
        return root;
    // A child's whole subtree is searched before the next child, so of two equal names the one in
    // the earlier branch wins.
    for (int i = 0; i < root->childCount(); ++i)
        if (Engine::Transform* found = FindDeep(root->GetChild(i), name))
            return found;
    return nullptr;
}

}  // namespace

// Without a skeleton the construction stops early: the names are stored, but Instance,
// WeaponInstance and the animation stay empty. The tool is kept by reference and must outlive the
// character.
UCharacterController::UCharacterController(int32_t index, const std::string& skeleton,
                                           const std::string& weapon, const std::string& head,
                                           const std::string& chest, const std::string& hand,
                                           const std::string& feet, bool combine,
                                           const UCombineSkinnedTool& tool)
    : skeleton(skeleton),
      equipment_head(head),
      equipment_chest(chest),
      equipment_hand(hand),
      equipment_feet(feet),
      index(index),
      m_Tool(tool) {
    Instance = Instantiate(skeleton);
    Engine::GameObject* body = Instance.Get();
    if (body == nullptr)
        return;
    Dress(combine);
    if (Engine::GameObject* held = Instantiate(weapon)) {
        Engine::Transform* bone = FindDeep(body->transform(), kWeaponBone);
        if (bone == nullptr) {
            Engine::Debug::LogError("the skeleton " + skeleton + " has no " + kWeaponBone);
            // Without a bone the weapon has no place on the body, so it is destroyed instead of
            // being left loose in the scene.
            Engine::Object::Destroy(held);
        } else {
            HangWeapon(held, bone);
        }
    }
    animationController = body->GetComponent<Engine::Animation>();
    PlayStand();
}

Engine::GameObject* UCharacterController::Instantiate(const std::string& name) {
    const std::shared_ptr<Engine::ObjectTemplate> model =
        Engine::Resources::LoadTemplate(kPrefabFolder + name);
    if (model == nullptr) {
        Engine::Debug::LogError(std::string("no model ") + kPrefabFolder + name);
        return nullptr;
    }
    return model->Instantiate();
}

// Clears the local scale, position and angles after parenting, so the weapon takes the bone's own
// place and direction whatever its model was authored with.
void UCharacterController::HangWeapon(Engine::GameObject* weapon, Engine::Transform* hand) {
    Engine::Transform* transform = weapon->transform();
    transform->SetParent(hand, false);
    transform->SetLocalScale(Engine::Vector3::one());
    transform->SetLocalPosition({});
    transform->SetLocalEulerAngles({});
    WeaponInstance = weapon;
}

void UCharacterController::Dress(bool combine) {
    std::vector<Engine::GameObject*> parts;
    for (const std::string* name : {&equipment_head, &equipment_chest, &equipment_hand, &equipment_feet}) {
        Engine::GameObject* part = Instantiate(*name);
        if (part == nullptr)
            continue;
        // A part without a skinned mesh has nothing to merge, so it is dropped here and the others
        // go on.
        if (part->GetComponentInChildren<Engine::SkinnedMeshRenderer>(true) == nullptr) {
            Engine::Debug::LogError("the part " + *name + " has no skinned mesh");
            Engine::Object::DestroyImmediate(part);
            continue;
        }
        parts.push_back(part);
    }
    m_Tool.CombineObject(Instance.Get(), parts, combine);
    // The parts were just sources for the merge; destroying them immediately keeps them from
    // lasting beyond this call.
    for (Engine::GameObject* part : parts) Engine::Object::DestroyImmediate(part);
}

void UCharacterController::PlayStand() {
    if (Engine::Animation* player = animationController.Get()) {
        player->wrapMode = Engine::WrapMode::Loop;
        player->Play("breath");
    }
    animationState = 0;
}

// Play starts the first clip at once and the others wait in the queue. The state becomes 1 even
// without an Animation, and Update relies on it to repeat the series.
void UCharacterController::PlayAttack() {
    if (Engine::Animation* player = animationController.Get()) {
        player->wrapMode = Engine::WrapMode::Once;
        player->Play("attack1");
        for (const char* next : {"attack2", "attack3", "attack4"}) player->PlayQueued(next);
    }
    animationState = 1;
}

void UCharacterController::ChangeEquipment(int32_t slot, const std::string& equipment, bool combine) {
    // The order here gives the slot numbers their meaning and must match the four
    // Change...Equipment wrappers. The new name is stored even when the character has no body to
    // dress.
    std::string* const names[] = {&equipment_head, &equipment_chest, &equipment_hand, &equipment_feet};
    if (slot < 0 || slot > 3) {
        Engine::Debug::LogError("no equipment slot " + std::to_string(slot));
        return;
    }
    *names[slot] = equipment;
    if (Instance.Get() != nullptr)
        Dress(combine);
}

void UCharacterController::ChangeWeapon(const std::string& weapon) {
    Engine::GameObject* old = WeaponInstance.Get();
    // The bone is taken from the old weapon's parent, so a character that holds no weapon cannot
    // be given one here.
    Engine::Transform* hand = old != nullptr ? old->transform()->parent() : nullptr;
    if (hand == nullptr) {
        Engine::Debug::LogError("the character " + skeleton + " holds no weapon to change");
        return;
    }
    // Made before the old weapon is touched: if the model is missing, the character keeps what it
    // holds.
    Engine::GameObject* held = Instantiate(weapon);
    if (held == nullptr)
        return;
    HangWeapon(held, hand);
    Engine::Object::Destroy(old);
}

void UCharacterController::Update() {
    // isPlaying turns false once the queued attacks have run out, and the series then starts over
    // from "attack1".
    if (Engine::Animation* player = animationController.Get();
        animationState == 1 && player != nullptr && !player->isPlaying())
        PlayAttack();
    if (!rotate)
        return;
    // Scaled by frame time: half a second turns the body 45 degrees.
    if (Engine::GameObject* body = Instance.Get())
        body->transform()->Rotate({0.0f, kTurnSpeed * Engine::Time::deltaTime(), 0.0f});
}

}  // namespace UiKit
