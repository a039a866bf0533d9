/*
 * Connects the battle host and the units to the level layer. Install registers a bridge object
 * with the host and hands the units two lookup functions; from then on, questions about the
 * running battle are answered from the level CBattleLogic holds at that moment, with a neutral
 * value when there is none. CreateBattle works the other way: it turns a start record into a
 * level, initialises it and makes it the holder's current one. The class has no fields, so its
 * answers follow the holder.
 */
#include "levels/LevelLink.h"

#include "app/facade/RenderAPI.h"
#include "battle/host/BattleData.h"
#include "battle/host/BattleManager.h"
#include "battle/host/CGameInput.h"
#include "battle/units/BattleUiLink.h"
#include "battle/units/EntityFactory.h"
#include "battle/units/Heroes.h"
#include "battle/units/PropertyEntity.h"
#include "levels/BattleRenderData.h"
#include "levels/CBattleLogic.h"
#include "levels/ChessLevel.h"
#include "levels/PassLevel.h"
#include "platform/core/Debug.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "presentation/ICamera.h"
#include "presentation/MoveCamera.h"
#include "presentation/ProjectileMover.h"
#include "space/entity/EntityTypes.h"
#include "space/entity/IBattle.h"

namespace GameDll {

namespace {

/// The current campaign level's hero building of a job, for the campaign heroes' clones.
HeroBuilding* CampaignHeroBuilding(int32_t job) {
    // The cast gives null without a level and also for a main or master match, so only a campaign
    // level yields a building.
    const auto level = std::dynamic_pointer_cast<PassLevel>(CBattleLogic::GetInstance()->GetScene());
    return level != nullptr ? level->GetTrackManager().GetPassBuildings().GetHeroBuilding(job) : nullptr;
}

}  // namespace

void LevelLink::Install() {
    BattleDll::EntityFactory::Install();
    BattleDll::LevelBridge::Install(std::make_shared<LevelLink>());
    BattleDll::MoveCamera::SetGroundClick(&BattleRenderData::OnClickGrid);
    BattleDll::BattleUiLink::SetUIUnitIdSource([] { return BattleRenderData::GetUIUnitId(); });
    BattleDll::PassHero::SetHeroBuildingSource(&CampaignHeroBuilding);
}

void LevelLink::Uninstall() {
    BattleDll::LevelBridge::Install(nullptr);
    BattleDll::BattleUiLink::SetUIUnitIdSource(nullptr);
    BattleDll::PassHero::SetHeroBuildingSource(nullptr);
}

bool LevelLink::HasLevel() {
    return CBattleLogic::GetInstance()->GetScene() != nullptr;
}

bool LevelLink::IsReplay() {
    const auto level = CBattleLogic::GetInstance()->GetScene();
    return level != nullptr && level->IsReplay();
}

bool LevelLink::IsOpenRecord() {
    const auto level = CBattleLogic::GetInstance()->GetScene();
    return level != nullptr && level->IsOpenRecord();
}

// Answers 0 without a level, while a level whose Init has not set its stage yet answers 1.
int32_t LevelLink::GetStage() {
    const auto level = CBattleLogic::GetInstance()->GetScene();
    return level != nullptr ? level->GetStage() : 0;
}

int64_t LevelLink::GetLoginPlayerId() {
    return CBattleLogic::GetInstance()->GetLoginPlayerId();
}

void LevelLink::SetCurPlayer(std::shared_ptr<BattleDll::BattlePlayer> player) {
    BattleRenderData::SetCurPlayer(player);
}

void LevelLink::SetUIUnit(int32_t id, BattleDll::Entity* unit) {
    // A unit that is not a PropertyEntity fails the cast, so the id is then passed on with a null
    // unit.
    BattleRenderData::SetUIUnit(id, dynamic_cast<BattleDll::PropertyEntity*>(unit));
}

void LevelLink::InitRenderData(int32_t serverMode) {
    // The factor is static, so the value set for one battle stays in force until it is written
    // again.
    ProjectileMover::m_SpeedFix =
        serverMode == static_cast<int32_t>(BattleDll::ServerMode::Local_InputEvent) ? 1.0f : 0.73f;
}

void LevelLink::OnLoadMap() {
    BattleRenderData::OnLoadMap();
}

void LevelLink::OpenWindow(const std::string& className) {
    RenderAPI::OpenWindow(className, Variant{}, VariantArray{});
}

std::optional<float> LevelLink::GetCameraYaw() {
    BattleDll::IBattle* battle = BattleDll::IBattle::GetRunning();
    BattleDll::ICamera* camera = battle != nullptr ? battle->GetCameraManager() : nullptr;
    Engine::Camera* engineCamera = camera != nullptr ? camera->GetCurrentCamera() : nullptr;
    // The yaw is empty when no battle runs, when the battle has no camera manager or when the
    // manager has no current camera.
    if (engineCamera == nullptr)
        return std::nullopt;
    return engineCamera->transform()->eulerAngles().y;
}

void LevelLink::EnableInput(bool enable) {
    BattleDll::CGameInput::SetEnableInput(enable);
}

void LevelLink::CreateBattle(const LevelInputData& data) {
    std::shared_ptr<IBattleScene> level;
    switch (static_cast<BattleDll::BattleType>(data.m_BattleType)) {
        case BattleDll::BattleType::ChessLevel:
            level = std::make_shared<ChessLevel>();
            break;
        case BattleDll::BattleType::MasterLevel:
            level = std::make_shared<MasterLevel>();
            break;
        case BattleDll::BattleType::PassLevel:
            level = std::make_shared<PassLevel>();
            break;
        // An unknown type leaves before the holder is touched, so a level that is already running
        // carries on.
        default:
            Engine::Debug::LogError("CreateBattle: battle type " + std::to_string(data.m_BattleType) +
                                    " has no level");
            BattleDll::BattleUiLink::Events().OnCallFunction.Raise("BattleTypeError",
                                                                   std::to_string(data.m_BattleType));
            return;
    }
    CBattleLogic& holder = *CBattleLogic::GetInstance();
    // The battle host is reached through static calls and shared by the levels, so the old level
    // has to stop before the new one's Init sets the host up again.
    if (holder.GetScene() != nullptr) {
        Engine::Debug::LogWarning("CreateBattle: the running level is stopped first");
        holder.StopBattleLogic();
    }
    // A battle still valid at this point does not come from a level of the holder; the new level
    // is dropped without having been initialised.
    if (BattleDll::BattleManager::IsBattleValid()) {
        Engine::Debug::LogError("CreateBattle refused: a battle without a level is running");
        return;
    }
    // Init needs the level to be held by a shared pointer already, but the holder gets it only
    // afterwards, so the bridge does not answer from the new level while Init runs.
    level->Init(data);
    holder.SetScene(std::move(level));
}

}  // namespace GameDll
