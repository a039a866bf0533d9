/*
 * Turns a requested shadow type into switches on the loaded model: the agent's blob object and the
 * casting mode of the renderers. SetShadowType stores the type and runs SetShadowTypeImp at once
 * or as a loaded call; that step reads m_ShadowType when it runs, so the last type set before the
 * load wins.
 */
#include "presentation/UShadowComponent.h"

#include "app/hotfix/HotFixSlot.h"
#include "platform/core/Application.h"
#include "platform/render/Renderer.h"
#include "presentation/EntityAgent.h"
#include "presentation/UResource.h"

namespace GameDll {

void UShadowComponent::SetShadowType(ShadowType type) {
    TM_HOTFIX_SLOT_OF(GameDll::UShadowComponent, SetShadowType, void(UShadowComponent::*)(ShadowType), this,
                      type);
    m_ShadowType = type;
    if (m_Resource == nullptr)
        return;
    if (m_Resource->IsObjectLoaded())
        SetShadowTypeImp();
    else
        m_Resource->AddLoadedCall([this] { SetShadowTypeImp(); });
}

void UShadowComponent::SetShadowTypeImp() {
    Engine::GameObject* model = m_Resource->GetShowObj();
    if (model == nullptr)
        return;
    const bool cast =
        m_ShadowType == ShadowType::Cast && Engine::Application::QualityLevel() >= kCastQualityLevel;
    // Cast falls back to the blob below the threshold of 2: at level 1 only blob is true, at level
    // 2 only cast is. None leaves both false.
    const bool blob = m_ShadowType == ShadowType::Simple || (m_ShadowType == ShadowType::Cast && !cast);
    if (ZEL::EntityAgent* agent = m_Resource->GetEntityAgent())
        if (Engine::GameObject* shadow = agent->m_Shadow.Get())
            shadow->SetActive(blob);
    for (Engine::Renderer* renderer : model->GetComponentsInChildren<Engine::Renderer>(true)) {
        renderer->receiveShadows = false;
        renderer->shadowCastingMode = cast ? Engine::ShadowCastingMode::On : Engine::ShadowCastingMode::Off;
    }
}

}  // namespace GameDll
