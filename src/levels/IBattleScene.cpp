/*
 * Gives the battle level base its two working defaults: one narrows the light named by the scenes'
 * RuntimeLightParams to the battle layers, the other readies the HUD pools, and both pass a
 * hot-fix slot first.
 */
#include "levels/IBattleScene.h"

#include "app/hotfix/HotFixSlot.h"
#include "platform/core/FindObjects.h"
#include "presentation/HudManager.h"
#include "presentation/ModelHooks.h"

namespace GameDll {

namespace {
/// Layers 9, 10, 11, 13, 14 and 15.
constexpr int kBattleLightMask = 0xEE00;
}  // namespace

void IBattleScene::SetLightInfo() {
    TM_HOTFIX_SLOT(GameDll::IBattleScene, SetLightInfo, this);
    const RuntimeLightParams* params = Engine::FindObjectOfType<RuntimeLightParams>();
    if (params == nullptr)
        return;
    if (Engine::Light* light = params->m_Light.Get())
        light->cullingMask = kBattleLightMask;
}

void IBattleScene::LoadCache() {
    TM_HOTFIX_SLOT(GameDll::IBattleScene, LoadCache, this);
    HudManager::Init();
}

}  // namespace GameDll
