#include "MainMatch.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "app/event/RenderEvent.h"
#include "battle/host/BRKBattleSpawer.h"
#include "battle/host/BattleManager.h"
#include "battle/host/BattleMode.h"
#include "battle/host/InputEventSender.h"
#include "battle/host/ReplayManager.h"
#include "battle/units/BattleUiLink.h"
#include "battle/units/EntityFactory.h"
#include "battle/units/Heroes.h"
#include "platform/core/Application.h"
#include "platform/core/ObjectBuilder.h"
#include "platform/core/SceneManager.h"
#include "space/SpaceComponents.h"
#include "support/SourcePaths.h"

namespace HostTest {

using namespace BattleDll;

namespace {
constexpr double kFrameMs = 400.0;
}

std::vector<Packet_BattlePlayer> MatchPlayers() {
    std::vector<Packet_BattlePlayer> players;
    for (std::int32_t i = 0; i < 5; ++i) {
        Packet_BattlePlayer player;
        player.m_Name = "player" + std::to_string(i + 1);
        player.m_ID = 1001 + i;
        player.m_Group = i % 2;
        player.m_RoleCfgId = 1 + i % 4;
        player.m_IsAI = 1;
        player.m_Level = 1;
        players.push_back(player);
    }
    return players;
}

std::shared_ptr<FC_BattleData> MatchStartData(std::int64_t fightId, std::uint32_t seed,
                                              std::vector<Packet_BattlePlayer> players) {
    auto data = std::make_shared<FC_BattleData>();
    data->m_Seed = seed;
    data->m_Stage = 1;
    data->m_FightId = fightId;
    data->m_BattleType = static_cast<std::int32_t>(BattleType::ChessLevel);
    data->m_Players = std::move(players);
    return data;
}

MainMatch::MainMatch()
    : m_Environment(std::make_unique<HostEnvironment>()),
      m_Tables(std::make_unique<UnitsTest::BundledTables>()),
      m_Events(std::make_shared<GameDll::RenderEvent>()) {
    RegisterSpaceComponents();
    EntityFactory::Install();
    BattleUiLink::SetEvents(m_Events);
    m_Events->OnBattleResult.Add(GameDll::RenderEvent::Callback<void(const BattleResultData&)>::MakeHandler(
        [this](const BattleResultData& result) {
            m_Result = result;
            ++m_ResultCount;
        }));
    BattleManager::SetRecordStateHashes(true);
    m_Environment->level->loginId = 1001;
}

MainMatch::~MainMatch() {
    End();
    BattleManager::SetRecordStateHashes(false);
    BattleUiLink::SetEvents(nullptr);
    Engine::SceneManager::Reset();
}

nlohmann::json MainMatch::BundledMapConfig() {
    std::ifstream file(TestSupport::ContentDir() / "mapconfig" / "chess_battle.json");
    return nlohmann::json::parse(file);
}

void MainMatch::Load(const BattleData& data, const nlohmann::json* mapConfig) {
    Engine::SceneManager::LoadScene("chess_battle");
    if (mapConfig != nullptr)
        Engine::ObjectBuilder::Build({mapConfig}, nullptr);
    BattleManager::Init(data, static_cast<std::int32_t>(ServerMode::Local_InputEvent), false,
                        data.m_FC_BattleData->m_BattleType);
    BattleManager::GetBattle()->OnLoadMap();
}

void MainMatch::Start(const BattleData& data) {
    const nlohmann::json config = BundledMapConfig();
    Start(data, &config);
}

void MainMatch::Start(const BattleData& data, const nlohmann::json* mapConfig) {
    m_FightId = data.m_FC_BattleData->m_FightId;
    m_Result.reset();
    m_ResultCount = 0;
    m_Environment->level->replay = false;
    m_Environment->level->record = true;
    ReplayManager::StartRecord(data);
    BattleManager::StartLocalServer(nullptr, 0);
    Load(data, mapConfig);
    // The module switches the AI players' heroes on; here every player is one.
    if (BRKBattleSpawer* spawner = Spawner()) {
        for (const GuardHero* hero : *spawner->GetGuardHeroes())
            InputEventSender::SendOp_SetEnableAI(hero->GetId(), true);
        for (const PushHero* hero : *spawner->GetPushHeroes())
            InputEventSender::SendOp_SetEnableAI(hero->GetId(), true);
    }
}

bool MainMatch::StartReplay(std::int64_t fightId) {
    FC_BattleData info;
    if (!ReplayManager::LoadRecord(fightId, info))
        return false;
    m_FightId = fightId;
    m_Result.reset();
    m_ResultCount = 0;
    m_Environment->level->replay = true;
    m_Environment->level->record = false;
    BattleData data;
    data.m_FC_BattleData = std::make_shared<FC_BattleData>(info);
    data.m_FC_BattleData->m_BattleType = static_cast<std::int32_t>(BattleType::ChessLevel);
    BattleManager::StartLocalServer(&ReplayManager::GetFrames(), ReplayManager::GetFrameCount());
    const nlohmann::json config = BundledMapConfig();
    Load(data, &config);
    return true;
}

void MainMatch::Frame() {
    m_Environment->AdvanceFrame(kFrameMs);
    BattleManager::Update();
}

bool MainMatch::PlayToResult(std::int32_t battleTimeLimit) {
    while (!m_Result && BattleManager::GetBattleTime() <= battleTimeLimit) Frame();
    if (m_Environment->level->record)
        ReplayManager::SaveReplay(true);
    return m_Result.has_value();
}

void MainMatch::PlayToEnd() {
    std::int32_t before = -1;
    while (before != BattleManager::GetLogicUpdateIndex()) {
        before = BattleManager::GetLogicUpdateIndex();
        Frame();
    }
}

void MainMatch::End() {
    BattleManager::Destroy();
}

const std::vector<std::uint64_t>& MainMatch::Hashes() const {
    return BattleManager::GetStateHashes();
}

BRKBattleSpawer* MainMatch::Spawner() {
    BattleMode* battle = BattleManager::GetBattle();
    return battle ? dynamic_cast<BRKBattleSpawer*>(battle->GetBattleSpawer()) : nullptr;
}

}  // namespace HostTest
