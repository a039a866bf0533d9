#include "app/bindings/LevelBindings.h"

#include <string>
#include <vector>

#include "app/bindings/BattleRecordBinding.h"
#include "app/bindings/Binder.h"
#include "battle/host/BattleInMessage.h"
#include "battle/host/BattleManager.h"
#include "battle/host/InputEventSender.h"
#include "battle/host/ReplayManager.h"
#include "battle/units/AI.h"
#include "battle/units/Hero.h"
#include "framework/net/NetworkManager.h"
#include "levels/BattleJob.h"
#include "levels/BattleRenderData.h"
#include "levels/CBattleLogic.h"
#include "presentation/RenderEffManager.h"
#include "space/registry/ObjectManager.h"
#include "space/tool/BattleTool.h"

namespace {
using Binding::Bind;
using GameDll::CBattleLogic;
using Script::RegisterFunction;

void SetLoginPlayerId(int64_t id) {
    CBattleLogic::GetInstance()->SetLoginPlayerId(id);
}

int64_t GetLoginPlayerId() {
    return CBattleLogic::GetInstance()->GetLoginPlayerId();
}

void StartBattleLogic(int64_t fightId) {
    CBattleLogic::GetInstance()->StartBattleLogic(fightId);
}

void StopBattleLogic() {
    CBattleLogic::GetInstance()->StopBattleLogic();
}

void CreateBattle(GameDll::LevelInputData data) {
    BattleDll::BattleInMessage::GetInstance()->CreateBattle(data);
}

/// The current level's scene state; -1 without a level.
int32_t GetSceneStatus() {
    const auto level = CBattleLogic::GetInstance()->GetScene();
    return level != nullptr ? static_cast<int32_t>(level->GetSceneStatus()) : -1;
}

void SetSceneStatus(int32_t state) {
    const auto level = CBattleLogic::GetInstance()->GetScene();
    if (level != nullptr && state >= 0 && state <= static_cast<int32_t>(GameDll::ESceneState::Error))
        level->SetSceneStatus(static_cast<GameDll::ESceneState>(state));
}

/// The start data of the replay of a fight id in the replay folder, its frames kept for the replay level;
/// nil when there is none or it is refused (logged).
Variant LoadRecord(int64_t fightId) {
    BattleDll::FC_BattleData info;
    if (!BattleDll::ReplayManager::LoadRecord(fightId, info))
        return Variant{};
    return BattleRecord::ToList(info);
}

/// Entity ids of the running battle's heroes of every player (all players when `all`), in registry order.
std::vector<int32_t> HeroIds(int64_t playerId, bool all) {
    std::vector<int32_t> ids;
    const BattleDll::ObjectManager* registry = BattleDll::BattleManager::GetObjectManager();
    if (registry == nullptr)
        return ids;
    for (BattleDll::IEntity* entity : registry->GetCreatures()) {
        const auto* hero = entity->IsHeroClass() ? dynamic_cast<const BattleDll::Hero*>(entity) : nullptr;
        if (hero != nullptr && !entity->IsDestroy() && (all || hero->GetBattlePlayerId() == playerId))
            ids.push_back(hero->GetId());
    }
    return ids;
}

std::vector<int32_t> GetHeroIdsOf(int64_t playerId) {
    return HeroIds(playerId, false);
}

std::vector<int32_t> GetHeroIds() {
    return HeroIds(0, true);
}

/// Gives the running battle's unit of an entity id a random patrol; returns the number of points of the
/// patrol it got (0 for the stand behaviour or an unknown id), so the caller can ask again for a longer one.
int32_t SetRandomWander(int32_t entityId) {
    const BattleDll::ObjectManager* registry = BattleDll::BattleManager::GetObjectManager();
    BattleDll::IEntity* entity = registry != nullptr ? registry->GetEntity(entityId) : nullptr;
    if (entity == nullptr || entity->IsDestroy())
        return 0;
    BattleDll::BattleTool::SetRandomWander(entity);
    const auto* unit = entity->IsPropertyEntity() ? static_cast<BattleDll::PropertyEntity*>(entity) : nullptr;
    const auto* wander = unit != nullptr ? dynamic_cast<const BattleDll::AIWander*>(unit->GetAI()) : nullptr;
    return wander != nullptr ? static_cast<int32_t>(wander->GetPoints().size()) : 0;
}

void SendLoadedBattle(int64_t battleId, int64_t playerId) {
    BattleDll::BattleInMessage::GetInstance()->Send_CF_LoadedBattle(battleId, playerId);
}

/// Asks the fight server for the fast link (message 4007); its answer, 4008, opens it or leaves the battle
/// on TCP.
void TryKcp(bool getNew) {
    BattleDll::BattleInMessage::GetInstance()->TryKcp(getNew);
}

/// {kind, seed, fight id, player id, snapshot, host, port, replay start data or nil, fast link, stage,
/// campaign recording's start record {stage, seed, fight id} or nil}.
Variant GetBattleJob() {
    const GameDll::BattleJob& job = GameDll::BattleJob::Current();
    return Variant(VariantArray{
        Variant(job.m_Kind), Variant(job.m_Seed), Variant(job.m_FightId), Variant(job.m_PlayerId),
        Variant(job.m_Snapshot), Variant(job.m_Host), Variant(job.m_Port),
        job.m_Replay ? BattleRecord::ToList(*job.m_Replay) : Variant{}, Variant(job.m_FastLink),
        Variant(job.m_Stage),
        job.m_PassReplay
            ? Variant(VariantArray{Variant(job.m_PassReplay->m_Stage), Variant(job.m_PassReplay->m_Seed),
                                   Variant(job.m_PassReplay->m_FightId)})
            : Variant{}});
}

/// Takes "GameMain/RenderEff" as the root of every pooled effect.
void InitRenderEffects() {
    GameDll::RenderEffManager::GetInstance()->Init();
}

/// Destroys the pooled and automatically returned effects, giving their templates' bundles back.
void DestroyRenderEffects() {
    GameDll::RenderEffManager::GetInstance()->Destroy();
}

}  // namespace

void LevelBindings::Register(Script::LuaDomain& domain) {
    lua_State* state = domain.State();
    const std::string logic = "GameDll.CBattleLogic.";
    RegisterFunction(state, logic + "SetLoginPlayerId", Bind<&SetLoginPlayerId>(domain));
    RegisterFunction(state, logic + "GetLoginPlayerId", Bind<&GetLoginPlayerId>(domain));
    RegisterFunction(state, logic + "StartBattleLogic", Bind<&StartBattleLogic>(domain));
    RegisterFunction(state, logic + "StopBattleLogic", Bind<&StopBattleLogic>(domain));
    RegisterFunction(state, logic + "CreateBattle", Bind<&CreateBattle>(domain));
    RegisterFunction(state, logic + "GetSceneStatus", Bind<&GetSceneStatus>(domain));
    RegisterFunction(state, logic + "SetSceneStatus", Bind<&SetSceneStatus>(domain));

    const std::string renderData = "GameDll.BattleRenderData.";
    RegisterFunction(state, renderData + "ShowClickEffect",
                     Bind<&GameDll::BattleRenderData::ShowClickEffect>(domain));
    RegisterFunction(state, renderData + "GetUIUnitId",
                     Bind<&GameDll::BattleRenderData::GetUIUnitId>(domain));
    RegisterFunction(state, renderData + "SetCurPlayerId",
                     Bind<&GameDll::BattleRenderData::SetCurPlayerId>(domain));

    RegisterFunction(state, "BattleDll.ReplayManager.LoadRecord", Bind<&LoadRecord>(domain));
    RegisterFunction(state, "BattleDll.BattleManager.GetHeroIdsOf", Bind<&GetHeroIdsOf>(domain));
    RegisterFunction(state, "BattleDll.BattleManager.GetHeroIds", Bind<&GetHeroIds>(domain));
    RegisterFunction(state, "BattleDll.BattleInMessage.Send_CF_LoadedBattle",
                     Bind<&SendLoadedBattle>(domain));
    RegisterFunction(state, "BattleDll.BattleInMessage.TryKcp", Bind<&TryKcp>(domain));
    RegisterFunction(state, "BattleDll.InputEventSender.SendOp_SetEnableAI",
                     Bind<&BattleDll::InputEventSender::SendOp_SetEnableAI>(domain));
    RegisterFunction(state, "BattleDll.InputEventSender.SendOp_ThreeOne",
                     Bind<&BattleDll::InputEventSender::SendOp_ThreeOne>(domain));
    RegisterFunction(state, "BattleDll.BattleTool.SetRandomWander", Bind<&SetRandomWander>(domain));

    const std::string network = "ZEL.NetworkManager.";
    RegisterFunction(state, network + "StartFightNetwork",
                     Bind<&ZEL::NetworkManager::StartFightNetwork>(domain));
    RegisterFunction(state, network + "InitTcpFightNet", Bind<&ZEL::NetworkManager::InitTcpFightNet>(domain));
    RegisterFunction(state, network + "ConnectTcpFightNet",
                     Bind<&ZEL::NetworkManager::ConnectTcpFightNet>(domain));

    RegisterFunction(state, "GameDll.BattleJob.Get", Bind<&GetBattleJob>(domain));
    RegisterFunction(state, "GameDll.RenderEffManager.Init", Bind<&InitRenderEffects>(domain));
    RegisterFunction(state, "GameDll.RenderEffManager.Destroy", Bind<&DestroyRenderEffects>(domain));
}
