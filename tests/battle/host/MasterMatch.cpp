#include "MasterMatch.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "app/event/RenderEvent.h"
#include "battle/host/BattleManager.h"
#include "battle/host/BattleMode.h"
#include "battle/host/InputEventSender.h"
#include "battle/host/MasterBattleSpawer.h"
#include "battle/host/ReplayManager.h"
#include "battle/units/BattleUiLink.h"
#include "battle/units/EntityFactory.h"
#include "battle/units/Heroes.h"
#include "platform/core/ObjectBuilder.h"
#include "platform/core/SceneManager.h"
#include "space/SpaceComponents.h"
#include "support/SourcePaths.h"

namespace HostTest {

using namespace BattleDll;

namespace {
constexpr double kFrameMs = 400.0;
}

std::vector<Packet_BattlePlayer> MasterPlayers() {
    std::vector<Packet_BattlePlayer> players;
    const std::int64_t roles[] = {1, 0, 3};
    for (std::int32_t i = 0; i < 3; ++i) {
        Packet_BattlePlayer player;
        player.m_Name = "player" + std::to_string(i + 1);
        player.m_ID = 1001 + i;
        player.m_Group = GroupId::PushGroupId;
        player.m_RoleCfgId = roles[i];
        player.m_IsAI = 1;
        player.m_Level = 2;
        players.push_back(player);
    }
    return players;
}

std::shared_ptr<FC_BattleData> MasterStartData(std::int64_t fightId, std::uint32_t seed,
                                               std::vector<Packet_BattlePlayer> players) {
    auto data = std::make_shared<FC_BattleData>();
    data->m_Seed = seed;
    data->m_Stage = 1;
    data->m_FightId = fightId;
    data->m_BattleType = static_cast<std::int32_t>(BattleType::MasterLevel);
    data->m_Players = std::move(players);
    return data;
}

MasterMatch::MasterMatch()
    : m_Environment(std::make_unique<HostEnvironment>()),
      m_Tables(std::make_unique<UnitsTest::BundledTables>()),
      m_Events(std::make_shared<GameDll::RenderEvent>()) {
    RegisterSpaceComponents();
    EntityFactory::Install();
    BattleUiLink::SetEvents(m_Events);
    m_Events->OnBattleResult.Add(GameDll::RenderEvent::Callback<void(const BattleResultData&)>::MakeHandler(
        [this](const BattleResultData& result) { m_Result = result; }));
    BattleManager::SetRecordStateHashes(true);
    m_Environment->level->loginId = 1001;
}

MasterMatch::~MasterMatch() {
    End();
    BattleManager::SetRecordStateHashes(false);
    BattleUiLink::SetEvents(nullptr);
    Engine::SceneManager::Reset();
}

nlohmann::json MasterMatch::BundledMapConfig() {
    std::ifstream file(TestSupport::ContentDir() / "mapconfig" / "master_battle.json");
    return nlohmann::json::parse(file);
}

void MasterMatch::Load(const BattleData& data, const nlohmann::json* mapConfig) {
    Engine::SceneManager::LoadScene("master_battle");
    if (mapConfig != nullptr)
        Engine::ObjectBuilder::Build({mapConfig}, nullptr);
    BattleManager::Init(data, static_cast<std::int32_t>(ServerMode::Local_InputEvent), false,
                        data.m_FC_BattleData->m_BattleType);
    BattleManager::GetBattle()->OnLoadMap();
}

void MasterMatch::Start(const BattleData& data) {
    const nlohmann::json config = BundledMapConfig();
    Start(data, &config);
}

void MasterMatch::Start(const BattleData& data, const nlohmann::json* mapConfig) {
    m_Result.reset();
    m_Environment->level->replay = false;
    m_Environment->level->record = true;
    ReplayManager::StartRecord(data);
    BattleManager::StartLocalServer(nullptr, 0);
    Load(data, mapConfig);
    // The module switches the AI players' heroes on; here every player is one.
    if (MasterBattleSpawer* spawner = Spawner())
        for (const PushHero* hero : *spawner->GetPushHeroes())
            InputEventSender::SendOp_SetEnableAI(hero->GetId(), true);
}

bool MasterMatch::StartReplay(std::int64_t fightId) {
    FC_BattleData info;
    if (!ReplayManager::LoadRecord(fightId, info))
        return false;
    m_Result.reset();
    m_Environment->level->replay = true;
    m_Environment->level->record = false;
    BattleData data;
    data.m_FC_BattleData = std::make_shared<FC_BattleData>(info);
    data.m_FC_BattleData->m_BattleType = static_cast<std::int32_t>(BattleType::MasterLevel);
    BattleManager::StartLocalServer(&ReplayManager::GetFrames(), ReplayManager::GetFrameCount());
    const nlohmann::json config = BundledMapConfig();
    Load(data, &config);
    return true;
}

void MasterMatch::Frame() {
    m_Environment->AdvanceFrame(kFrameMs);
    BattleManager::Update();
}

bool MasterMatch::PlayToResult(std::int32_t battleTimeLimit) {
    while (!m_Result && BattleManager::GetBattleTime() <= battleTimeLimit) Frame();
    if (m_Environment->level->record)
        ReplayManager::SaveReplay(true);
    return m_Result.has_value();
}

void MasterMatch::PlayToEnd() {
    std::int32_t before = -1;
    while (before != BattleManager::GetLogicUpdateIndex()) {
        before = BattleManager::GetLogicUpdateIndex();
        Frame();
    }
}

void MasterMatch::End() {
    BattleManager::Destroy();
}

const std::vector<std::uint64_t>& MasterMatch::Hashes() const {
    return BattleManager::GetStateHashes();
}

MasterBattleSpawer* MasterMatch::Spawner() {
    BattleMode* battle = BattleManager::GetBattle();
    return battle ? dynamic_cast<MasterBattleSpawer*>(battle->GetBattleSpawer()) : nullptr;
}

}  // namespace HostTest
