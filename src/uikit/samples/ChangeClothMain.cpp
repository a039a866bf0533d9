/*
 * Builds the default character at start from numbered part files, then drives the shared preview
 * game every frame. The character is remembered by its index in the character manager and looked
 * up again on request.
 */
#include "uikit/samples/ChangeClothMain.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "uikit/samples/UCharacterMgr.h"

namespace UiKit {

void ChangeClothMain::Start() {
    weapon_list[DEFAULT_WEAPON] = true;
    head_list[DEFAULT_HEAD] = true;
    chest_list[DEFAULT_CHEST] = true;
    hand_list[DEFAULT_HAND] = true;
    feet_list[DEFAULT_FEET] = true;
    const std::string body = "ch_pc_hou_";
    // The DEFAULT_ values are positions in the index array, not part numbers: head 2 gives
    // "ch_pc_hou_008_tou.jpg" and feet 1 gives "ch_pc_hou_006_jiao.jpg".
    UCharacterController* made = ChangeClothApp::Game().CharacterMgr().Generatecharacter(
        "ch_pc_hou.jpg", std::string("ch_we_one_hou_") + index[DEFAULT_WEAPON] + ".jpg",
        body + index[DEFAULT_HEAD] + "_tou.jpg", body + index[DEFAULT_CHEST] + "_shen.jpg",
        body + index[DEFAULT_HAND] + "_shou.jpg", body + index[DEFAULT_FEET] + "_jiao.jpg", combine);
    m_Character = made->index;
    if (Engine::GameObject* instance = made->Instance.Get()) {
        instance->transform()->SetPosition({0.0f, -1.0f, -5.0f});
        instance->transform()->SetEulerAngles({0.0f, 180.0f, 0.0f});
    }
}

void ChangeClothMain::Update() {
    ChangeClothApp::Game().Update();
}

UCharacterController* ChangeClothMain::character() const {
    const auto& characters = ChangeClothApp::Game().CharacterMgr().Characters();
    // A search rather than direct access, so the starting value of -1 or a character no longer in
    // the manager gives null.
    const auto found = characters.find(m_Character);
    return found != characters.end() ? found->second.get() : nullptr;
}

}  // namespace UiKit
