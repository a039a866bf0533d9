/*
 * Runs whole battles by stepping engine frames until a result, a time limit or the end of the
 * recorded frames. Start and StartReplay both go through Load and the patrols; they differ in
 * where the commands come from, which are sent anew in Start and read back from the record in
 * StartReplay. The match result comes in through an event handler while frames are stepped. Much
 * of the state touched here is process-wide, so the destructor undoes the event, hash and scene
 * settings.
 */
#include "BattleMatch.h"

#include <fstream>
#include <string>

#include "battle/host/BattleManager.h"
#include "battle/host/BattleMode.h"
#include "battle/host/IBattleSpawer.h"
#include "battle/host/InputEventSender.h"
#include "battle/host/ReplayManager.h"
#include "battle/units/AI.h"
#include "battle/units/BattleUiLink.h"
#include "battle/units/EntityFactory.h"
#include "battle/units/Heroes.h"
#include "platform/core/ObjectBuilder.h"
#include "platform/core/SceneManager.h"
#include "presentation/ModelComponents.h"
#include "space/SpaceComponents.h"
#include "space/tool/BattleTool.h"
#include "support/SourcePaths.h"

namespace HostTest {

using namespace BattleDll;

std::shared_ptr<FC_BattleData> StartData(BattleType battleType, std::int64_t fightId, std::uint32_t seed,
                                         std::vector<Packet_BattlePlayer> players) {
    auto data = std::make_shared<FC_BattleData>();
    data->m_Seed = seed;
    data->m_Stage = 1;
    data->m_FightId = fightId;
    data->m_BattleType = static_cast<std::int32_t>(battleType);
    data->m_Players = std::move(players);
    return data;
}

BattleMatch::BattleMatch(const MatchKind& kind)
    : m_Kind(kind),
      m_Environment(std::make_unique<HostEnvironment>()),
      m_Tables(std::make_unique<UnitsTest::BundledTables>()),
      m_Events(std::make_shared<GameDll::RenderEvent>()) {
    // Component types and the entity factory are registered here, ahead of the scene load and the
    // spawning that Start and StartReplay set off.
    RegisterSpaceComponents();
    GameDll::RegisterModelComponents();  // the scene's light and its parameters
    EntityFactory::Install();
    BattleUiLink::SetEvents(m_Events);
    // Keeps the latest result and counts the calls, so a result raised twice shows as a count of
    // 2. The handler captures this, which is why the destructor takes the events away again.
    m_Events->OnBattleResult.Add(GameDll::RenderEvent::Callback<void(const BattleResultData&)>::MakeHandler(
        [this](const BattleResultData& result) {
            m_Result = result;
            ++m_ResultCount;
        }));
    // An AI hero keeps the first card of every bonus offer, by command, as the default module does.
    m_Events->OnThreeOneChange.Add(
        GameDll::RenderEvent::Callback<void(std::int32_t)>::MakeHandler([this](std::int32_t heroId) {
            // In a replay the commands come from the recorded frames, so sending the choice again
            // would add a second one.
            if (!m_Environment->level->replay)
                InputEventSender::SendOp_ThreeOne(heroId, 0);
        }));
    BattleManager::SetRecordStateHashes(true);
    m_Environment->level->loginId = 1001;
}

// The battle ends first, while the environment and the events it may still use exist; the members
// themselves are destroyed only after this body.
BattleMatch::~BattleMatch() {
    End();
    BattleManager::SetRecordStateHashes(false);
    BattleUiLink::SetEvents(nullptr);
    Engine::SceneManager::Reset();
}

nlohmann::json BattleMatch::BundledMapConfig(const MatchKind& kind) {
    // A file that cannot be opened makes the parse throw, so a wrong scene name does not pass as
    // an empty configuration.
    std::ifstream file(TestSupport::ContentDir() / "mapconfig" / (std::string(kind.scene) + ".json"));
    return nlohmann::json::parse(file);
}

void BattleMatch::Load(const BattleData& data, const nlohmann::json* mapConfig) {
    Engine::SceneManager::LoadScene(m_Kind.scene);
    if (mapConfig != nullptr)
        Engine::ObjectBuilder::Build({mapConfig}, nullptr);
    BattleManager::Init(data, static_cast<std::int32_t>(ServerMode::Local_InputEvent), false,
                        data.m_FC_BattleData->m_BattleType);
    BattleManager::GetBattle()->OnLoadMap();
}

void BattleMatch::Start(const BattleData& data) {
    const nlohmann::json config = BundledMapConfig(m_Kind);
    Start(data, &config);
}

// The result is cleared and the record and replay flags are set before the battle exists.
// Recording begins before the local server and the map load, so commands sent from here on fall
// within it.
void BattleMatch::Start(const BattleData& data, const nlohmann::json* mapConfig) {
    m_Result.reset();
    m_ResultCount = 0;
    m_Environment->level->replay = false;
    m_Environment->level->record = true;
    ReplayManager::StartRecord(data);
    BattleManager::StartLocalServer(nullptr, 0);
    Load(data, mapConfig);
    // As the default module does: patrols for every hero, then the AI players' heroes switched on; here
    // every player is one.
    if (m_GivePatrols)
        GivePatrols();
    if (IBattleSpawer* spawner = RunningSpawner()) {
        // The spawner may return null for a list of heroes, so each list is tested before it is
        // walked.
        if (const std::vector<GuardHero*>* heroes = spawner->GetGuardHeroes())
            for (const GuardHero* hero : *heroes) InputEventSender::SendOp_SetEnableAI(hero->GetId(), true);
        if (const std::vector<PushHero*>* heroes = spawner->GetPushHeroes())
            for (const PushHero* hero : *heroes) InputEventSender::SendOp_SetEnableAI(hero->GetId(), true);
    }
}

namespace {
// As the default module asks: a patrol of at least 20 points, drawn at most eight times.
void GivePatrol(PropertyEntity& hero) {
    // A path under 20 points is drawn again. After the eighth try the last one stays, even if it
    // is short.
    for (int tries = 0; tries < 8; ++tries) {
        BattleTool::SetRandomWander(&hero);
        const auto* wander = dynamic_cast<const AIWander*>(hero.GetAI());
        if (wander != nullptr && wander->GetPoints().size() >= 20)
            return;
    }
}
}  // namespace

// Guard heroes come before push heroes. Patrols are random draws, so the order must be the same in
// a match and in its replay.
void BattleMatch::GivePatrols() {
    if (IBattleSpawer* spawner = RunningSpawner()) {
        if (const std::vector<GuardHero*>* heroes = spawner->GetGuardHeroes())
            for (GuardHero* hero : *heroes) GivePatrol(*hero);
        if (const std::vector<PushHero*>* heroes = spawner->GetPushHeroes())
            for (PushHero* hero : *heroes) GivePatrol(*hero);
    }
}

bool BattleMatch::StartReplay(std::int64_t fightId) {
    FC_BattleData info;
    // A record that cannot be read returns here, before the previous result or the level flags are
    // touched.
    if (!ReplayManager::LoadRecord(fightId, info))
        return false;
    m_Result.reset();
    m_ResultCount = 0;
    m_Environment->level->replay = true;
    m_Environment->level->record = false;
    BattleData data;
    data.m_FC_BattleData = std::make_shared<FC_BattleData>(info);
    // The battle type comes from the match kind and replaces the one in the record.
    data.m_FC_BattleData->m_BattleType = static_cast<std::int32_t>(m_Kind.battleType);
    BattleManager::StartLocalServer(&ReplayManager::GetFrames(), ReplayManager::GetFrameCount());
    const nlohmann::json config = BundledMapConfig(m_Kind);
    Load(data, &config);
    // Patrols are set directly and not by command, so the recorded frames do not hold them and
    // they must be drawn again. Switching the AI on was a command, so it is not repeated here.
    if (m_GivePatrols)
        GivePatrols();
    return true;
}

void BattleMatch::Frame(double ms) {
    m_Environment->AdvanceFrame(ms);
    BattleManager::Update();
}

bool BattleMatch::PlayToResult() {
    return PlayToResult(m_Kind.defaultLimit);
}

// The limit is tested between frames, so the battle can run past it by up to one frame: with a
// limit of 1000 and 400 ms frames it stops at 1200. The replay is saved even when no result came.
bool BattleMatch::PlayToResult(std::int32_t battleTimeLimit) {
    while (!m_Result && BattleManager::GetBattleTime() <= battleTimeLimit) Frame();
    if (m_Environment->level->record)
        ReplayManager::SaveReplay(true);
    return m_Result.has_value();
}

void BattleMatch::PlayToEnd() {
    std::int32_t before = -1;
    // A frame that leaves the logic index unchanged ends the loop, so a caller must not use this
    // while ticks are merely delayed.
    while (before != BattleManager::GetLogicUpdateIndex()) {
        before = BattleManager::GetLogicUpdateIndex();
        Frame();
    }
}

void BattleMatch::End() {
    BattleManager::Destroy();
}

const std::vector<std::uint64_t>& BattleMatch::Hashes() const {
    return BattleManager::GetStateHashes();
}

IBattleSpawer* BattleMatch::RunningSpawner() {
    BattleMode* battle = BattleManager::GetBattle();
    return battle ? battle->GetBattleSpawer() : nullptr;
}

}  // namespace HostTest
