#include "levels/BattleRenderData.h"

#include <algorithm>

#include "app/hotfix/HotFixSlot.h"
#include "levels/ClickSceneData.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "presentation/ICamera.h"
#include "space/entity/IBattle.h"
#include "space/event/BattleEvent.h"

namespace GameDll {

int32_t BattleRenderData::GetUIUnitId() {
    TM_HOTFIX_SLOT(GameDll::BattleRenderData, GetUIUnitId, nullptr);
    return m_UIUnitId;
}

void BattleRenderData::OnClickGrid(Engine::Vector3 screenPos) {
    TM_HOTFIX_SLOT(GameDll::BattleRenderData, OnClickGrid, nullptr, screenPos);
    BattleDll::IBattle* battle = BattleDll::IBattle::GetRunning();
    BattleDll::ICamera* battleCamera = battle != nullptr ? battle->GetCameraManager() : nullptr;
    const Engine::Camera* camera = battleCamera != nullptr ? battleCamera->GetCurrentCamera() : nullptr;
    ClickSceneData data;
    if (camera != nullptr) {
        const Engine::Ray ray = camera->ScreenPointToRay(screenPos);
        data.m_Hits =
            m_LayerMask == kNoLayerMask
                ? Engine::Physics::RaycastAll(ray)
                : Engine::Physics::RaycastAll(ray, std::numeric_limits<float>::infinity(), m_LayerMask);
        std::stable_sort(
            data.m_Hits.begin(), data.m_Hits.end(),
            [](const Engine::RaycastHit& a, const Engine::RaycastHit& b) { return a.distance < b.distance; });
    }
    if (BattleDll::BattleEvent* hub = BattleDll::IBattle::GetBattleEvent())
        hub->OnClickScene.Raise(&data);
}

}  // namespace GameDll
