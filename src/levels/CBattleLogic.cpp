/*
 * Passes the frame calls on to the battle level currently held and ends that level on request.
 * StartBattleLogic only sends a request; a level is put in place through SetScene, and while there
 * is none the frame calls do nothing.
 */
#include "levels/CBattleLogic.h"

#include "app/hotfix/HotFixSlot.h"
#include "battle/host/BattleInMessage.h"
#include "battle/host/CGameInput.h"
#include "platform/core/Debug.h"

namespace GameDll {

CBattleLogic* CBattleLogic::GetInstance() {
    static CBattleLogic instance;
    return &instance;
}

void CBattleLogic::SetLoginPlayerId(int64_t id) {
    TM_HOTFIX_SLOT(GameDll::CBattleLogic, SetLoginPlayerId, this, id);
    m_LoginPlayerId = id;
}

int64_t CBattleLogic::GetLoginPlayerId() {
    TM_HOTFIX_SLOT(GameDll::CBattleLogic, GetLoginPlayerId, this);
    return m_LoginPlayerId;
}

void CBattleLogic::StartBattleLogic(int64_t fightId) {
    TM_HOTFIX_SLOT(GameDll::CBattleLogic, StartBattleLogic, this, fightId);
    // SetLoginPlayerId has to come first, otherwise the request goes out with player id 0.
    BattleDll::BattleInMessage::GetInstance()->Send_CS_BattleData(fightId, m_LoginPlayerId);
}

void CBattleLogic::StartLocalBattleLogic(int64_t battleId) {
    TM_HOTFIX_SLOT(GameDll::CBattleLogic, StartLocalBattleLogic, this, battleId);
}

void CBattleLogic::StopBattleLogic() {
    TM_HOTFIX_SLOT(GameDll::CBattleLogic, StopBattleLogic, this);
    if (m_Battle) {
        // The level is destroyed while m_Battle still points to it, so code run by its Destroy can
        // reach it through GetScene.
        m_Battle->Destroy();
        m_Battle.reset();
    }
}

void CBattleLogic::Destroy() {
    TM_HOTFIX_SLOT(GameDll::CBattleLogic, Destroy, this);
    Engine::Debug::Log("start CBattleLogic Destroy");
    StopBattleLogic();
    Engine::Debug::Log("end CBattleLogic Destroy");
}

void CBattleLogic::Update() {
    TM_HOTFIX_SLOT(GameDll::CBattleLogic, Update, this);
    // Held for the call: a level stopped from inside its own update (by the module's result handling) is
    // destroyed only after the update has returned.
    if (const std::shared_ptr<IBattleScene> level = m_Battle) {
        level->Update();
        // Still runs when the level has just stopped itself, as the condition was tested on the
        // held pointer before the update.
        BattleDll::CGameInput::Update();
    }
}

void CBattleLogic::LateUpdate() {
    TM_HOTFIX_SLOT(GameDll::CBattleLogic, LateUpdate, this);
    if (m_Battle) {
        m_Battle->LateUpdate();
    }
}

void CBattleLogic::OnDrawGizmos() {
    TM_HOTFIX_SLOT(GameDll::CBattleLogic, OnDrawGizmos, this);
    if (m_Battle) {
        m_Battle->OnDrawGizmos();
    }
}

}  // namespace GameDll
