/*
 * Works through the same steps each frame: find the patcher, look at its state, then press the
 * button of a visible dialog. A step that finds nothing ends the frame's work, and the next frame
 * starts again, so the order in which the objects appear does not matter.
 */
#include "main/HeadlessPatchAnswer.h"

#include "framework/patch/UpdateManager.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Graphic.h"

namespace Launcher {

namespace {
constexpr const char* kPatcherObject = "UpdateManager";
constexpr const char* kWindowObject = "UpdateWindow";
}  // namespace

void HeadlessPatchAnswer::Update() {
    ZEL::UpdateManager* patcher = m_Patcher.Get();
    // An empty reference means "not made yet" before the patcher was seen and "gone" afterwards;
    // the flag tells the two apart.
    if (patcher == nullptr && m_PatcherSeen) {
        SetEnabled(false);
        return;
    }
    if (patcher == nullptr) {
        Engine::GameObject* patcherObject = Engine::GameObject::Find(kPatcherObject);
        patcher = patcherObject != nullptr ? patcherObject->GetComponent<ZEL::UpdateManager>() : nullptr;
        if (patcher == nullptr)
            return;
        m_Patcher = patcher;
        m_PatcherSeen = true;
    }
    // Tested before the dialog is looked up, so the exit dialog's button is never pressed here.
    if (patcher->GetState() == ZEL::UpdateManager::UpdateState::WaitExitGame) {
        Engine::Application::Quit();
        return;
    }
    Engine::GameObject* window = Engine::GameObject::Find(kWindowObject);
    Engine::Transform* dialog =
        window != nullptr ? window->transform()->Find("WindowContent/dialog") : nullptr;
    if (dialog == nullptr || !dialog->gameObject()->activeInHierarchy())
        return;
    Engine::Transform* accept = dialog->Find("buttons/btn0");
    if (auto* button = accept != nullptr ? accept->gameObject()->GetComponent<Engine::Button>() : nullptr)
        button->onClick.Invoke();
}

}  // namespace Launcher
