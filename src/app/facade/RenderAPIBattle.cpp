#include "app/facade/RenderAPI.h"
#include "app/hotfix/HotFixSlot.h"
#include "battle/units/Entity.h"
#include "config/ConfigTables.h"
#include "levels/BattleRenderData.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "presentation/EntityAgent.h"
#include "presentation/ICamera.h"
#include "presentation/RenderEffManager.h"
#include "presentation/UResource.h"
#include "space/entity/IBattle.h"
#include "space/registry/ObjectManager.h"

bool RenderAPI::IsNeedShowNumber(Engine::Vector3 value, int32_t group, int32_t entId, int32_t defenderId,
                                 bool baoji) {
    TM_HOTFIX_SLOT(RenderAPI, IsNeedShowNumber, nullptr, value, group, entId, defenderId, baoji);
    const int32_t ownUnit = GameDll::BattleRenderData::GetUIUnitId();
    if (baoji || entId == ownUnit || defenderId == ownUnit)
        return true;
    BattleDll::IBattle* battle = BattleDll::IBattle::GetRunning();
    BattleDll::ICamera* camera = battle != nullptr ? battle->GetCameraManager() : nullptr;
    const auto& player = GameDll::BattleRenderData::m_CurPlayer;
    if (camera == nullptr || player == nullptr)
        return false;
    return camera->GetHigh() < HighNoHurtNumber &&
           Engine::Vector3::Distance(camera->GetViewPosition(), value) < DistNoHurtNumber &&
           group == player->m_Group;
}

GameDll::RenderEff* RenderAPI::PlayEntityEff(GameDll::UResource* render, int32_t effCfgId, bool autoPool) {
    TM_HOTFIX_SLOT(RenderAPI, PlayEntityEff, nullptr, render, effCfgId, autoPool);
    Engine::GameObject* model = render != nullptr ? render->GetShowObj() : nullptr;
    if (IsNull(model))
        return nullptr;
    GameDll::RenderEffManager* pool = GameDll::RenderEffManager::GetInstance();
    GameDll::RenderEff* eff = pool->CreateRenderEff(effCfgId);
    eff->SetParent(model->transform());
    eff->ShowEff(true, Engine::Vector3::zero(), Engine::Vector3::zero(), Engine::Vector3::one());
    if (autoPool) {
        // A row that does not exist has already been reported by the pool; its effect goes back at once.
        const auto row = t_effectBean::GetConfig(effCfgId);
        eff->SetDuringTime(row ? static_cast<float>(row->t_time) / 1000.0f : 0.0f);
        pool->SetAutoPool(eff);
    }
    return eff;
}

BattleDll::Entity* RenderAPI::GetEntityByAgent(Engine::GameObject* go) {
    TM_HOTFIX_SLOT_OF(RenderAPI, GetEntityByAgent, BattleDll::Entity * (*)(Engine::GameObject*), nullptr, go);
    if (IsNull(go))
        return nullptr;
    ZEL::EntityAgent* agent = go->GetComponentInParent<ZEL::EntityAgent>();
    return agent != nullptr ? GetEntityByAgent(static_cast<Engine::Component*>(agent)) : nullptr;
}

BattleDll::Entity* RenderAPI::GetEntityByAgent(Engine::Component* agent) {
    TM_HOTFIX_SLOT_OF(RenderAPI, GetEntityByAgent, BattleDll::Entity * (*)(Engine::Component*), nullptr,
                      agent);
    if (IsNull(agent))
        return nullptr;
    auto* entityAgent = dynamic_cast<ZEL::EntityAgent*>(agent);
    if (entityAgent == nullptr) {
        Engine::Debug::LogError("GetEntityByAgent: the component is not a ZEL.EntityAgent");
        return nullptr;
    }
    const BattleDll::ObjectManager* registry = BattleDll::IBattle::RunningRegistry();
    if (registry == nullptr)
        return nullptr;
    if (entityAgent->m_Id != 0)
        return dynamic_cast<BattleDll::Entity*>(registry->GetEntity(entityAgent->m_Id));
    for (BattleDll::IEntity* creature : registry->GetCreatures()) {
        auto* render = dynamic_cast<GameDll::UResource*>(creature->GetRender());
        if (render != nullptr && render->GetEntityAgent() == entityAgent)
            return dynamic_cast<BattleDll::Entity*>(creature);
    }
    return nullptr;
}
