#include "battle/host/BattleMode.h"

#include "battle/host/BattleManager.h"
#include "battle/units/BattleUiLink.h"
#include "battle/units/Entity.h"
#include "battle/units/MatchTally.h"
#include "battle/units/buffs/Buff.h"
#include "battle/units/buffs/BuffPool.h"
#include "battle/units/effects/PlayableEffectObjPool.h"

namespace BattleDll {

namespace {
/// Buffs of each class ready at the start: the trigger areas of a main match of ten heroes keep up to
/// sixteen attribute buffs at once.
constexpr std::size_t kBuffsReady = 24;
}  // namespace

BattleMode::~BattleMode() {
    OnRelease();
}

int32_t BattleMode::GetBattleTime() const {
    return BattleManager::GetBattleTime();
}

void BattleMode::OnCreate(const BattleData& /*info*/) {
    m_ThreeOneManager = std::make_unique<ThreeOneManager>();
    m_ThreeOneManager->Init();
    ThreeOneManager::SetRunning(m_ThreeOneManager.get());
    MatchTally::Reset();
}

void BattleMode::CreateWorld() {
    m_GridManager = std::make_unique<GridManager>();
    m_GridManager->OnCreate(this);
    m_ObjectManager = std::make_unique<ObjectManager>();
    m_ObjectManager->Init();
    m_InputEventProcess = std::make_unique<InputEventProcess>();
    m_InputEventProcess->OnCreate(this);
    BuffPool::Fill(kBuffsReady);
    BuffTemplate::ReadRows();
}

void BattleMode::CreateCamera(int32_t battleType) {
    m_Camera = BattleCameraMaker::New(battleType);
    // The follow reaches the camera of the battle running at the call, so it never outlives a mode.
    if (m_Camera)
        BattleUiLink::SetCameraFollow([](Entity* entity) {
            IBattle* running = IBattle::GetRunning();
            if (IBattleCamera* camera = running != nullptr ? running->GetBattleCamera() : nullptr)
                camera->FollowEntity(entity != nullptr ? entity->GetId() : 0);
        });
}

void BattleMode::OnLoadMap() {
    if (m_GridManager)
        m_GridManager->OnLoadMap();
    if (m_Camera)
        m_Camera->OnLoadMap();
}

void BattleMode::Update(int32_t dt) {
    if (m_GridManager)
        m_GridManager->Update();
    if (m_ObjectManager)
        m_ObjectManager->Update(dt);
    if (m_ThreeOneManager)
        m_ThreeOneManager->Update();
}

void BattleMode::UpdateRender() {
    if (m_ObjectManager)
        m_ObjectManager->UpdateRender();
    if (m_Camera)
        m_Camera->Update();
}

void BattleMode::OnRelease() {
    // The pools hand their parked objects back before the registry that owns them is cleared.
    EffectObjPools::Release();
    if (m_GridManager) {
        m_GridManager->OnRelease();
        m_GridManager.reset();
    }
    if (m_InputEventProcess) {
        m_InputEventProcess->OnRelease();
        m_InputEventProcess.reset();
    }
    if (m_ObjectManager) {
        m_ObjectManager->ClearAll();
        BuffPool::Clear();  // after the units, which hand their buffs back as they go
        OnRegistryCleared();
        m_ObjectManager.reset();
    }
    if (m_ThreeOneManager) {
        m_ThreeOneManager->Destroy();
        if (ThreeOneManager::GetRunning() == m_ThreeOneManager.get())
            ThreeOneManager::SetRunning(nullptr);
        m_ThreeOneManager.reset();
    }
    if (m_Camera) {
        BattleUiLink::SetCameraFollow(nullptr);
        m_Camera->Destroy();
        m_Camera.reset();
    }
    MatchTally::Reset();
}

std::shared_ptr<BattlePlayer> BattleMode::GetPlayer(int64_t id) const {
    for (const auto& player : m_BattlePlayers) {
        if (player->m_ID == id)
            return player;
    }
    return nullptr;
}

}  // namespace BattleDll
