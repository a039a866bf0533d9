/*
 * Holds the running battle as static state and fixes the order in which its parts are made, driven
 * and released. Init prepares the event object, tables, frame manager and lock-step before it
 * creates the mode that matches the battle type. Update then drives the frame source and
 * lock-step, while LogicUpdate advances the mode and the battle clock by one fixed step. Init does
 * not release the parts of an earlier battle, so Destroy has to come first.
 */
#include "battle/host/BattleManager.h"

#include "app/hotfix/HotFixSlot.h"
#include "battle/host/BattleInMessage.h"
#include "battle/host/BattleModes.h"
#include "battle/host/FrameManager.h"
#include "battle/host/InputEventSender.h"
#include "battle/host/LevelBridge.h"
#include "battle/host/LocalServer.h"
#include "battle/host/LockStep.h"
#include "battle/host/SnapshotManager.h"
#include "battle/host/WildMonsterGroup.h"
#include "battle/units/BattleStateHash.h"
#include "battle/units/BattleUiLink.h"
#include "battle/units/MasterWells.h"
#include "battle/units/PushCamp.h"
#include "battle/units/SkillManager.h"
#include "battle/units/States.h"
#include "battle/units/Tower.h"
#include "battle/units/skills/DamageCal.h"
#include "config/TableCatalogue.h"
#include "platform/core/Debug.h"
#include "space/event/BattleEvent.h"

namespace BattleDll {

// Defined here because the header only forward-declares these types, and destroying a unique_ptr's
// object needs the complete type.
std::unique_ptr<LockStep> BattleManager::m_LockStep;
std::unique_ptr<BattleMode> BattleManager::m_Battle;
std::unique_ptr<FrameManager> BattleManager::m_FrameManager;
std::unique_ptr<LocalServer> BattleManager::m_LocalServer;

namespace {

/// The process-wide values that a battle, or the module during it, may change: each goes back to its
/// start value so that nothing of one battle reaches the next.
void ResetProcessWideBattleValues() {
    DamageCal::NoHurt = false;
    SkillManager::SetHasSkillPoint(false);
    LockStep::TestMode = false;
    InputEventSender::m_bUseKcp = false;
    GuardTower::OpenGuardTowerAttackRange = true;
    PassTower::OpenPassTowerAttackRange = true;
    PushCamp::m_GMSpaw = true;
    MasterSealEvilWell::m_GMSpaw = true;
    MasterMainSealEvilWell::m_GMSpaw = true;
    ChessWildMonsterSpawer::m_OpenChessSpaw = true;
    State_Attack::m_GMGroupNotAttack = -1;
    BattleInMessage::GetInstance()->ForgetBattle();
}

}  // namespace

void BattleManager::Init(const BattleData& info, int32_t isLocal, bool snapshot, int32_t battleType) {
    Engine::Debug::Log("初始化BattleManager");
    // Each battle gets a new event object, so subscriptions made on the previous one do not carry
    // over. Destroy leaves it in place, and GetBattleEvent returns it until the next Init.
    m_BattleEvent = std::make_shared<BattleEvent>();
    IBattle::SetBattleEvent(m_BattleEvent);
    m_IsBattleValid = true;
    m_battleTime = 0;
    m_logicUpdateIndex = 0;
    m_StateHashes.clear();
    m_ServerMode = static_cast<ServerMode>(isLocal);
    LevelBridge::Get().InitRenderData(isLocal);
    // Done before the mode is created, so that table values altered in memory earlier cannot enter
    // this battle's logic and make it diverge from other clients.
    InitBean();
    m_FrameManager = std::make_unique<FrameManager>();
    m_FrameManager->OnCreate();
    m_LockStep = std::make_unique<LockStep>();
    m_LockStep->OnCreate();
    m_LockStep->Start();
    m_bOpenSnapshot = snapshot;
    if (m_bOpenSnapshot) {
        // A campaign battle has no network record, so its snapshot is started with id 0 and
        // SnapshotInputData logs an error instead of writing a header.
        SnapshotManager::StartSnapshot(info.m_FC_BattleData ? info.m_FC_BattleData->m_FightId : 0);
        SnapshotInputData(info);
    }
    m_BattleType = battleType;
    switch (static_cast<BattleType>(battleType)) {
        case BattleType::PassLevel:
            m_HasSkillPoint = false;
            m_Battle = std::make_unique<PassBattle>();
            break;
        case BattleType::MasterLevel:
            m_HasSkillPoint = true;
            m_Battle = std::make_unique<MasterBattle>();
            break;
        case BattleType::ChessLevel:
            m_HasSkillPoint = true;
            m_Battle = std::make_unique<ChessBattle>();
            break;
        default:
            Engine::Debug::LogError("BattleManager: no battle mode for battle type " +
                                    std::to_string(battleType));
            break;
    }
    SkillManager::SetHasSkillPoint(m_HasSkillPoint);
    if (m_Battle) {
        // Both m_Battle and the running pointer are set before OnCreate, so code called during
        // creation can already reach the battle through them.
        IBattle::SetRunning(m_Battle.get());
        m_Battle->OnCreate(info);
        Engine::Debug::Log("m_Battle.OnCreate(info);");
    }
    BattleUiLink::Events().OnCallFunction.Raise("BattleManagerInited", "");
}

void BattleManager::InitBean() {
    Engine::Debug::Log("清理配置表，防止误修改导致不同步");
    GameDll::TableCatalogue::ClearAllConfigs();
    Engine::Debug::Log("清理配置表完毕");
}

void BattleManager::SnapshotInputData(const BattleData& info) {
    if (!info.m_FC_BattleData) {
        Engine::Debug::LogError("BattleManager: a snapshot needs the network start data");
        return;
    }
    SnapshotManager::WriteHeader(*info.m_FC_BattleData);
}

void BattleManager::StartLocalServer(std::vector<FramePtr>* video, int32_t frameCount) {
    // Init does not make this source and Destroy drops it, so each local battle needs its own
    // call.
    m_LocalServer = std::make_unique<LocalServer>();
    m_LocalServer->Init(video, frameCount);
}

void BattleManager::Update() {
    TM_HOTFIX_SLOT(BattleDll::BattleManager, Update, nullptr);
    // While unpaced frames remain, PlayUnpaced is given the lock-step directly. The return keeps
    // the paced path below from also updating it in the same engine frame.
    if (m_LocalServer && m_LockStep && LocalServer::UnpacedFrames() > 0) {
        m_LocalServer->PlayUnpaced(*m_LockStep);
        return;
    }
    // The source goes first so that what it supplies is available to the lock-step within the same
    // call.
    if (m_LocalServer)
        m_LocalServer->Update();
    if (m_LockStep)
        m_LockStep->Update();
}

void BattleManager::UpdateRender() {
    TM_HOTFIX_SLOT(BattleDll::BattleManager, UpdateRender, nullptr);
    if (m_Battle)
        m_Battle->UpdateRender();
}

void BattleManager::LogicUpdate() {
    TM_HOTFIX_SLOT(BattleDll::BattleManager, LogicUpdate, nullptr);
    // The mode and the snapshot see the time and index from the start of the tick, and both
    // advance afterwards. In the first tick they see time 0 and index 0; the hash is then taken
    // with the time one step on.
    if (m_Battle)
        m_Battle->Update(LockStepConfig::cLogicUpdateTime);
    if (m_bOpenSnapshot)
        SnapshotManager::UpdateFrame(m_logicUpdateIndex, m_battleTime);
    m_battleTime += LockStepConfig::cLogicUpdateTime;
    m_logicUpdateIndex += 1;
    WriteStateHash();
}

void BattleManager::WriteStateHash() {
    // Hashing is skipped when nobody wants the result, and one hash serves both uses. The index
    // has already advanced, so the snapshot entry subtracts 1: after the first tick it is 1 and
    // the hash is filed under 0.
    if (!m_RecordStateHashes && !m_bOpenSnapshot)
        return;
    const uint64_t hash = ComputeBattleStateHash(m_battleTime);
    if (m_RecordStateHashes)
        m_StateHashes.push_back(hash);
    if (m_bOpenSnapshot)
        SnapshotManager::WriteStateHash(m_logicUpdateIndex - 1, hash);
}

void BattleManager::Destroy() {
    TM_HOTFIX_SLOT(BattleDll::BattleManager, Destroy, nullptr);
    if (m_bOpenSnapshot) {
        SnapshotManager::CancelSnapshot();
        m_bOpenSnapshot = false;
    }
    // Cleared before anything is released, so Handle_SC_Frame refuses frames from here on.
    m_IsBattleValid = false;
    ResetProcessWideBattleValues();
    // The lock-step goes before the mode, frame manager and local source, so it cannot run against
    // parts that are already gone. The null checks let Destroy run again, or after an Init that
    // made no mode.
    if (m_LockStep) {
        m_LockStep->OnRelease();
        m_LockStep.reset();
    }
    if (m_Battle) {
        // OnRelease runs while m_Battle and the running pointer are still set, so release code can
        // reach the registry and grid. The running pointer is cleared before the object is
        // deleted, so that it does not dangle.
        m_Battle->OnRelease();
        IBattle::SetRunning(nullptr);
        m_Battle.reset();
    }
    if (m_FrameManager) {
        m_FrameManager->OnRelease();
        m_FrameManager.reset();
    }
    m_LocalServer.reset();
}

void BattleManager::LostFrame(int32_t startFrame) {
    TM_HOTFIX_SLOT(BattleDll::BattleManager, LostFrame, nullptr, startFrame);
    CS_LostFrame request;
    // Only the start frame is filled in; the record's other contents keep their defaults.
    request.m_StartFrame = startFrame;
    BattleInMessage::GetInstance()->Send_CS_LostFrame(request);
}

InputEventProcess* BattleManager::GetInputEventProcess() {
    // As with the two accessors below, this still answers during the mode's OnRelease and gives
    // null once Destroy has dropped the mode.
    return m_Battle ? m_Battle->GetInputEventProcess() : nullptr;
}

ObjectManager* BattleManager::GetObjectManager() {
    return m_Battle ? m_Battle->GetObjectManager() : nullptr;
}

GridManager* BattleManager::GetGridManager() {
    return m_Battle ? m_Battle->GetGridManager() : nullptr;
}

}  // namespace BattleDll
