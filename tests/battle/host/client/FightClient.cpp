// A headless test client of the battle host: plays the fixture battle online against a fight server,
// recording its replay, or plays a recorded replay back; either way it writes the battle state hash of
// every tick. Stands in for the launcher's online mode in the two-process tests.
//
//   battle_fight_client online PORT FIGHT_ID PLAYER_ID DATA_DIR TICKS HASH_FILE [COMMAND ...]
//   battle_fight_client online-kcp (the same arguments)
//   battle_fight_client replay FIGHT_ID DATA_DIR TICKS HASH_FILE
//
// A COMMAND is sent once the battle reaches its tick: TICK:HERO:COLUMN:ROW moves a hero to a cell,
// TICK:giveup:GROUP:PLAYER surrenders. online-kcp asks for the fast link once the battle data has come and
// sends its commands on it as soon as its hello exchange is over. An online run ends by writing DATA_DIR/
// summary.txt: a line "hero ID X Z" per hero and "progress STATE".
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "HostFixture.h"
#include "battle/host/BattleInMessage.h"
#include "battle/host/BattleMode.h"
#include "battle/host/BattleProgress.h"
#include "battle/host/InputEventSender.h"
#include "battle/host/ReplayManager.h"
#include "framework/net/KCPNet.h"
#include "framework/net/NetworkManager.h"
#include "framework/res/CoreTool.h"
#include "platform/core/Application.h"
#include "platform/core/Debug.h"

namespace {

using namespace BattleDll;

/// A scripted move, or a surrender when `giveup` (then `column` is the group and `player` the player).
struct ScriptedMove {
    int32_t tick, hero, column, row;
    bool giveup;
    long long player;
};

std::optional<ScriptedMove> ParseScripted(const char* text) {
    ScriptedMove move{};
    if (std::sscanf(text, "%d:giveup:%d:%lld", &move.tick, &move.column, &move.player) == 3) {
        move.giveup = true;
        return move;
    }
    if (std::sscanf(text, "%d:%d:%d:%d", &move.tick, &move.hero, &move.column, &move.row) == 4)
        return move;
    return std::nullopt;
}

/// Where each hero stands and the match's progress state, for the tests to check what happened.
bool WriteSummary(const std::string& path, const HostTest::FixtureBattle& battle) {
    std::ofstream out(path, std::ios::trunc);
    for (const PushHero* hero : battle.heroes) {
        const VInt3 position = hero->GetPosition();
        out << "hero " << hero->GetId() << ' ' << position.x << ' ' << position.z << '\n';
    }
    IBattleProgress* progress = BattleManager::GetBattle()->GetBattleProgress();
    out << "progress " << (progress != nullptr ? progress->GetState() : -1) << '\n';
    return static_cast<bool>(out);
}

/// The level side of the client: an online level records; a replay level plays.
class ClientLevel : public LevelBridge {
public:
    bool HasLevel() override { return battle != nullptr; }
    bool IsReplay() override { return replay; }
    bool IsOpenRecord() override { return !replay; }
    int64_t GetLoginPlayerId() override { return playerId; }
    void CreateBattle(const GameDll::LevelInputData& data) override {
        ReplayManager::StartRecord(data.m_BattleData);
        battle = std::make_unique<HostTest::FixtureBattle>(data.m_BattleData, ServerMode::Net);
    }

    bool replay = false;
    int64_t playerId = 0;
    std::unique_ptr<HostTest::FixtureBattle> battle;
};

bool WriteHashes(const std::string& path, int32_t ticks) {
    const std::vector<uint64_t>& hashes = BattleManager::GetStateHashes();
    if (static_cast<int32_t>(hashes.size()) < ticks) {
        std::fprintf(stderr, "only %zu of %d ticks played\n", hashes.size(), ticks);
        return false;
    }
    std::ofstream out(path, std::ios::trunc);
    for (int32_t i = 0; i < ticks; ++i) out << std::hex << hashes[static_cast<std::size_t>(i)] << '\n';
    return static_cast<bool>(out);
}

void UseDataFolder(const std::string& folder) {
    Engine::Application::SetPersistentDataPath(folder);
    ZEL::CoreTool::ResetCachedPaths();
}

int PlayOnline(ClientLevel& level, char** argv, int argc, bool useKcp) {
    const auto port = std::atoi(argv[2]);
    const int64_t fightId = std::atoll(argv[3]);
    level.playerId = std::atoll(argv[4]);
    UseDataFolder(argv[5]);
    const int32_t ticks = std::atoi(argv[6]);
    std::vector<ScriptedMove> script;
    for (int i = 8; i < argc; ++i) {
        if (const std::optional<ScriptedMove> move = ParseScripted(argv[i]))
            script.push_back(*move);
    }

    ZEL::NetworkManager::Init();
    ZEL::NetworkManager::StartFightNetwork();
    ZEL::NetworkManager::InitTcpFightNet();
    ZEL::NetworkManager::ConnectTcpFightNet("127.0.0.1", port);
    BattleInMessage& messages = *BattleInMessage::GetInstance();
    messages.AddMessage();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    bool asked = false;
    bool loaded = false;
    bool askedKcp = false;
    std::size_t nextMove = 0;
    while (BattleManager::GetLogicUpdateIndex() < ticks || !loaded) {
        if (std::chrono::steady_clock::now() > deadline) {
            std::fprintf(stderr, "timed out after %d ticks\n", BattleManager::GetLogicUpdateIndex());
            return 1;
        }
        ZEL::NetworkManager::Update();
        if (!asked && ZEL::NetworkManager::IsConnectFightState(2)) {
            messages.Send_CS_BattleData(fightId, level.playerId);
            asked = true;
        }
        if (level.battle && !loaded) {
            messages.Send_CF_LoadedBattle(fightId, level.playerId);
            loaded = true;
        }
        if (useKcp && level.battle && !askedKcp) {
            messages.TryKcp(true);
            askedKcp = true;
        }
        InputEventSender::m_bUseKcp = useKcp && ZEL::NetworkManager::IsKcpState(KCPNet::HandShaked);
        if (level.battle) {
            while (nextMove < script.size() &&
                   script[nextMove].tick <= BattleManager::GetLogicUpdateIndex()) {
                const ScriptedMove& move = script[nextMove++];
                if (move.giveup)
                    InputEventSender::SendOp_Giveup(move.player, move.column);
                else
                    InputEventSender::OnInputMove(move.column, move.row, move.hero);
            }
            BattleManager::Update();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (useKcp && !ZEL::NetworkManager::IsKcpState(KCPNet::HandShaked)) {
        std::fprintf(stderr, "the fast link never came up\n");
        return 1;
    }
    ReplayManager::SaveReplay(true);
    const bool written =
        WriteHashes(argv[7], ticks) && WriteSummary(std::string(argv[5]) + "/summary.txt", *level.battle);
    ReplayManager::ClearReplay();
    level.battle.reset();
    ZEL::NetworkManager::Destroy();
    return written ? 0 : 1;
}

int PlayReplay(ClientLevel& level, char** argv) {
    const int64_t fightId = std::atoll(argv[2]);
    UseDataFolder(argv[3]);
    const int32_t ticks = std::atoi(argv[4]);
    level.replay = true;
    FC_BattleData info;
    if (!ReplayManager::LoadRecord(fightId, info)) {
        std::fprintf(stderr, "no replay of fight %lld\n", static_cast<long long>(fightId));
        return 1;
    }
    auto clock = std::make_shared<Engine::ManualClock>();
    Engine::Time::SetClock(clock);
    Engine::Time::BeginFrame();
    BattleData data;
    data.m_FC_BattleData = std::make_shared<FC_BattleData>(info);
    BattleManager::StartLocalServer(&ReplayManager::GetFrames(), ReplayManager::GetFrameCount());
    level.battle = std::make_unique<HostTest::FixtureBattle>(data, ServerMode::Local_InputEvent);
    int32_t before = -1;
    while (before != BattleManager::GetLogicUpdateIndex()) {
        before = BattleManager::GetLogicUpdateIndex();
        clock->Advance(0.4);
        Engine::Time::BeginFrame(0.4);
        BattleManager::Update();
    }
    const bool written = WriteHashes(argv[5], ticks);
    level.battle.reset();
    return written ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    const bool online = mode == "online" || mode == "online-kcp";
    if (!((online && argc >= 8) || (mode == "replay" && argc == 6))) {
        std::fprintf(stderr,
                     "usage: %s online|online-kcp PORT FIGHT_ID PLAYER_ID DATA_DIR TICKS HASH_FILE "
                     "[COMMAND ...]\n"
                     "       %s replay FIGHT_ID DATA_DIR TICKS HASH_FILE\n",
                     argv[0], argv[0]);
        return 2;
    }
    Engine::Debug::SetConsoleEcho(false);
    auto level = std::make_shared<ClientLevel>();
    LevelBridge::Install(level);
    BattleManager::SetRecordStateHashes(true);
    const int result =
        online ? PlayOnline(*level, argv, argc, mode == "online-kcp") : PlayReplay(*level, argv);
    LevelBridge::Install(nullptr);
    return result;
}
