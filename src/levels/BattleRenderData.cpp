/*
 * Holds, in static state, what the presentation needs to know about the running battle, and turns
 * screen clicks into sorted ray hits raised on the battle's event hub. Units and players are
 * resolved through the battle when asked for, and the player's record is cached only weakly, so
 * nothing here keeps it alive. The click marker is the one object owned here: it is built by the
 * first click shown and lasts until Destroy or the next Init.
 */
#include "levels/BattleRenderData.h"

#include <algorithm>
#include <limits>
#include <string>

#include "app/hotfix/HotFixSlot.h"
#include "battle/host/BattleManager.h"
#include "battle/host/BattleMode.h"
#include "battle/units/BattleUiLink.h"
#include "battle/units/PropertyEntity.h"
#include "levels/ClickSceneData.h"
#include "platform/core/Debug.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/time/Time.h"
#include "presentation/GameColor.h"
#include "presentation/ICamera.h"
#include "presentation/UResourceFactory.h"
#include "space/entity/IBattle.h"
#include "space/event/BattleEvent.h"
#include "space/grid/GridManager.h"

namespace GameDll {

void BattleRenderData::Init() {
    TM_HOTFIX_SLOT(GameDll::BattleRenderData, Init, nullptr);
    m_ClickFloorEff.reset();
}

void BattleRenderData::Destroy() {
    TM_HOTFIX_SLOT(GameDll::BattleRenderData, Destroy, nullptr);
    if (m_ClickFloorEff)
        m_ClickFloorEff->Destroy();
    m_ClickFloorEff.reset();
}

void BattleRenderData::ShowClickEffect(int32_t x, int32_t y) {
    TM_HOTFIX_SLOT(GameDll::BattleRenderData, ShowClickEffect, nullptr, x, y);
    // Only the first call builds and plays the marker; later calls just move it.
    if (!m_ClickFloorEff) {
        std::unique_ptr<UResource> made = UResourceFactory::New_EntityObject(
            static_cast<int32_t>(ResourceType::Effect), BattleDll::em_EntityType_Effect);
        // The factory hands back the base type. The cast is unchecked and relies on the Effect
        // type requested above yielding a UEffect.
        m_ClickFloorEff.reset(static_cast<UEffect*>(made.release()));
        m_ClickFloorEff->SetResName("effect/l_blue_fire.jpg", "l_blue_fire", false);
        m_ClickFloorEff->CreateObject();
        m_ClickFloorEff->SetActive(true);
        m_ClickFloorEff->Play();
    }
    // Without a running grid the marker stays where it was.
    if (const BattleDll::GridManager* grid = BattleDll::IBattle::RunningGrid())
        m_ClickFloorEff->SetPosition(UResource::ToWorld(grid->GetCellPos(x, y)));
}

namespace {
constexpr float kBagFullTipInterval = 5.0f;
}  // namespace

void BattleRenderData::SetCurPlayer(const std::shared_ptr<BattleDll::BattlePlayer>& player) {
    // The flag is kept apart from the id so that a player whose id is 0 still counts as set. The
    // id lets GetCurPlayer find the player again once the weak reference has expired.
    m_HasCurPlayer = player != nullptr;
    m_CurPlayerId = player != nullptr ? player->m_ID : 0;
    m_CurPlayer = player;
    // Head bars colour units of this group as friends.
    GameColor::SetLocalGroup(player != nullptr ? player->m_Group : -1);
}

void BattleRenderData::SetCurPlayerId(int64_t playerId) {
    m_HasCurPlayer = true;
    m_CurPlayerId = playerId;
    // The cached record may belong to another player, and GetCurPlayer would return it without
    // comparing ids.
    m_CurPlayer.reset();
}

std::shared_ptr<BattleDll::BattlePlayer> BattleRenderData::GetCurPlayer() {
    if (!m_HasCurPlayer)
        return nullptr;
    // The cached record serves as long as something else still owns it. After that the id is
    // looked up in the running battle; a failed lookup caches null, so the next call simply tries
    // again.
    if (auto player = m_CurPlayer.lock())
        return player;
    BattleDll::BattleMode* battle = BattleDll::BattleManager::GetBattle();
    auto player = battle != nullptr ? battle->GetPlayer(m_CurPlayerId) : nullptr;
    m_CurPlayer = player;
    return player;
}

void BattleRenderData::SetUIUnit(int32_t id, BattleDll::PropertyEntity* /*unit*/) {
    // Only the id is stored. GetUIUnit finds the entity anew on each call, so no pointer to a
    // destroyed unit is kept.
    m_UIUnitId = id;
}

BattleDll::PropertyEntity* BattleRenderData::GetUIUnit() {
    const BattleDll::ObjectManager* registry = BattleDll::IBattle::RunningRegistry();
    BattleDll::IEntity* entity =
        registry != nullptr && m_UIUnitId != 0 ? registry->GetEntity(m_UIUnitId) : nullptr;
    // An entity marked as destroyed counts as gone even if the registry still returns it.
    if (entity == nullptr || entity->IsDestroy())
        return nullptr;
    return dynamic_cast<BattleDll::PropertyEntity*>(entity);
}

int32_t BattleRenderData::GetUIUnitId() {
    TM_HOTFIX_SLOT(GameDll::BattleRenderData, GetUIUnitId, nullptr);
    return m_UIUnitId;
}

bool BattleRenderData::IsUIUnit(int32_t id) {
    const auto player = GetCurPlayer();
    // Compares with the hero id in the player's record, not with m_UIUnitId, so the two can
    // disagree when the controlled unit is not the hero.
    return player != nullptr && player->m_HeroId == id;
}

void BattleRenderData::BagFullTips(int64_t heroBattlePlayerId) {
    const auto player = GetCurPlayer();
    if (player == nullptr || heroBattlePlayerId != player->m_ID)
        return;
    const float now = Engine::Time::realtimeSinceStartup();
    // After a tip at 100 s, a call at 105 s is still dropped, because the gap must exceed 5. The
    // time is stored only when a tip goes out, so dropped calls do not prolong the wait.
    if (now - m_LastShowBagFullTipsTime <= kBagFullTipInterval)
        return;
    m_LastShowBagFullTipsTime = now;
    BattleDll::BattleUiLink::Events().OnShowTipLanId.Raise("bag_full_tips");
}

void BattleRenderData::SetLayerMask(const std::vector<int32_t>& layers) {
    int32_t mask = 0;
    for (int32_t layer : layers) {
        // Layers 0 and 5 give 1 + 32 = 33. Numbers outside 0 to 31 are skipped, since shifting by
        // them would be undefined.
        if (layer >= 0 && layer < 32)
            mask |= static_cast<int32_t>(1u << layer);
    }
    m_LayerMask = mask;
    // Kept apart from the mask so that a mask of 0 is still applied by OnClickGrid instead of
    // being read as no restriction.
    m_HasLayerMask = true;
    LogLayerMask();
}

void BattleRenderData::SetLayerMask(int32_t layer) {
    // The vector has to be spelled out: a bare braced layer would pick this overload again and
    // recurse without end.
    SetLayerMask(std::vector<int32_t>{layer});
}

void BattleRenderData::ClearLayerMask() {
    m_LayerMask = 0;
    m_HasLayerMask = false;
}

void BattleRenderData::LogLayerMask() {
    Engine::Debug::Log("当前只能点击layer bit：" + std::to_string(m_LayerMask));
}

void BattleRenderData::OnClickGrid(Engine::Vector3 screenPos) {
    TM_HOTFIX_SLOT(GameDll::BattleRenderData, OnClickGrid, nullptr, screenPos);
    BattleDll::IBattle* battle = BattleDll::IBattle::GetRunning();
    BattleDll::ICamera* battleCamera = battle != nullptr ? battle->GetCameraManager() : nullptr;
    const Engine::Camera* camera = battleCamera != nullptr ? battleCamera->GetCurrentCamera() : nullptr;
    ClickSceneData data;
    if (camera != nullptr) {
        const Engine::Ray ray = camera->ScreenPointToRay(screenPos);
        data.m_Hits = !m_HasLayerMask ? Engine::Physics::RaycastAll(ray)
                                      : Engine::Physics::RaycastAll(
                                            ray, std::numeric_limits<float>::infinity(), m_LayerMask);
        // Being stable, the sort leaves hits at equal distance in the order the ray cast gave
        // them.
        std::stable_sort(
            data.m_Hits.begin(), data.m_Hits.end(),
            [](const Engine::RaycastHit& a, const Engine::RaycastHit& b) { return a.distance < b.distance; });
    }
    // Raised even without a camera or a hit, so handlers must cope with an empty list. The data is
    // a local of this call, so a handler must copy what it wants to keep.
    if (BattleDll::BattleEvent* hub = BattleDll::IBattle::GetBattleEvent())
        hub->OnClickScene.Raise(&data);
}

void BattleRenderData::Reset() {
    GameColor::SetLocalGroup(-1);
    m_UIUnitId = 0;
    ClearLayerMask();
    m_LastShowBagFullTipsTime = 0.0f;
    m_HasCurPlayer = false;
    m_CurPlayerId = 0;
    m_CurPlayer.reset();
}

}  // namespace GameDll
