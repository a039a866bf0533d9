/*
 * Builds, ticks and tears down the battles of the three modes. The networked modes share one
 * creation path, in which overridable makers supply the progress, statistics, spawner and camera
 * type. Each of their ticks runs the progress first, whose state decides whether the rest runs at
 * all. The campaign leaves that path out: it takes stage, fight id and seed from its own record,
 * and the step installed on it does its work at the end of each unpaused tick.
 */
#include "battle/host/BattleModes.h"

#include "battle/host/BRKBattleSpawer.h"
#include "battle/host/LevelBridge.h"
#include "battle/host/MasterBattleSpawer.h"
#include "battle/units/BattleUiLink.h"
#include "battle/units/Entity.h"
#include "battle/units/PassResBuilding.h"
#include "fixmath/ZRandom.h"
#include "platform/core/Debug.h"
#include "space/entity/IBattle.h"

namespace BattleDll {

void NetworkedBattle::OnCreate(const BattleData& info) {
    BattleMode::OnCreate(info);
    static const FC_BattleData kNoStartData;
    // Without start data a default record stands in, so creation still runs through, with no
    // players.
    const FC_BattleData& start = info.m_FC_BattleData ? *info.m_FC_BattleData : kNoStartData;
    m_Stage = start.m_Stage;
    m_FIghtId = start.m_FightId;
    m_Seed = start.m_Seed;
    // Seeded before the world, players and spawner are made, so that anything they draw follows
    // from this battle's seed.
    ZRandom::Seed(m_Seed);
    CreateWorld();
    m_Process = MakeProgress();
    // The master match's Init asks the running battle for its stage, so m_Stage has to be set
    // before this.
    m_Process->Init();
    InitPlayers(start.m_Players);
    m_BattleSpawer = MakeSpawner();
    if (m_BattleSpawer)
        m_BattleSpawer->OnCreate(this);
    m_BattleStat = MakeStatistics();
    m_BattleStat->Init();
    CreateCamera(CameraBattleType());
}

// Players keep the order of the records; should two share an id, GetPlayer finds the earlier one.
void NetworkedBattle::InitPlayers(const std::vector<Packet_BattlePlayer>& players) {
    const int64_t loginId = LevelBridge::Get().GetLoginPlayerId();
    for (const Packet_BattlePlayer& record : players) {
        auto player = std::make_shared<BattlePlayer>();
        player->m_Group = record.m_Group;
        player->m_ID = record.m_ID;
        player->m_Name = record.m_Name;
        player->m_RoleCfgId = record.m_RoleCfgId;
        player->m_Level = record.m_Level;
        player->m_IsAI = record.m_IsAI == 1;
        // Has to come before AddPlayer, since the move there leaves `player` null.
        if (player->m_ID == loginId)
            LevelBridge::Get().SetCurPlayer(player);
        AddPlayer(std::move(player));
    }
}

void NetworkedBattle::OnLoadMap() {
    BattleMode::OnLoadMap();  // grid and camera
    if (m_BattleSpawer)
        m_BattleSpawer->OnLoadMap();
    LevelBridge::Get().OnLoadMap();
}

void NetworkedBattle::Update(int32_t dt) {
    if (m_Process) {
        m_Process->Update(dt);
        // Read after the progress update, so the very tick that runs out of time already skips the
        // spawner, grid, registry and statistics.
        if (m_Process->GetState() == static_cast<int32_t>(ChessBattleState::GameOver))
            return;
    }
    if (m_BattleSpawer)
        m_BattleSpawer->Update(dt);
    BattleMode::Update(dt);
    if (m_BattleStat)
        m_BattleStat->Update(dt);
}

void NetworkedBattle::OnRelease() {
    // The base release reaches OnRegistryCleared, which frees the spawner; the statistics stay
    // available through GetBattleStat until it is done.
    BattleMode::OnRelease();
    if (m_BattleStat) {
        m_BattleStat->Destroy();
        m_BattleStat.reset();
    }
}

void NetworkedBattle::OnRegistryCleared() {
    if (m_BattleSpawer) {
        m_BattleSpawer->OnRelease();
        m_BattleSpawer.reset();
    }
}

std::unique_ptr<IBattleProgress> ChessBattle::MakeProgress() const {
    return std::make_unique<ChessBattleProcess>();
}

std::unique_ptr<IBattleStatistical> ChessBattle::MakeStatistics() const {
    return std::make_unique<BRKBattleStatistical>();
}

std::unique_ptr<IBattleSpawer> ChessBattle::MakeSpawner() const {
    return std::make_unique<BRKBattleSpawer>();
}

void MasterBattle::OnCreate(const BattleData& info) {
    Engine::Debug::Log("OnCreate(BattleData battleData)");
    NetworkedBattle::OnCreate(info);
    Engine::Debug::Log("OnCreate(BattleData battleData) finish");
}

std::unique_ptr<IBattleProgress> MasterBattle::MakeProgress() const {
    return std::make_unique<MasterBattleProcess>();
}

std::unique_ptr<IBattleStatistical> MasterBattle::MakeStatistics() const {
    return std::make_unique<MasterBattleStatistical>();
}

std::unique_ptr<IBattleSpawer> MasterBattle::MakeSpawner() const {
    return std::make_unique<MasterBattleSpawer>();
}

void PassBattle::OnCreate(const BattleData& info) {
    GameDll::PassResBuilding::m_EnableWorker = true;  // every campaign battle starts with workers and income
    BattleMode::OnCreate(info);
    static const PassBattleData kNoStartRecord;
    const PassBattleData& start = info.m_PassBattleData ? *info.m_PassBattleData : kNoStartRecord;
    m_Stage = start.m_Stage;
    m_FightId = start.m_FightId;
    // A stage draws from its own seed, never on from whatever ran before.
    ZRandom::Seed(start.m_Seed);
    CreateWorld();
    CreateCamera(0);
}

void PassBattle::Update(int32_t dt) {
    // The dt of a paused tick is dropped, not saved up, so the battle resumes with the next tick's
    // dt alone.
    if (m_PauseBattle)
        return;
    BattleMode::Update(dt);
    if (m_Process)
        m_Process->Update(dt);
    if (m_CampaignStep)
        m_CampaignStep(dt);
}

}  // namespace BattleDll
