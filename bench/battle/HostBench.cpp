// The battle host's hot paths: decoding a received frame and dispatching its commands, per command kind;
// and playing a recorded replay (the host tests' fixture battle) back, in logic ticks per second.
#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "HostFixture.h"
#include "battle/host/BattleManager.h"
#include "battle/host/BattleMode.h"
#include "battle/host/FrameManager.h"
#include "battle/host/InputEventProcess.h"
#include "battle/host/InputEventSender.h"
#include "battle/host/LevelBridge.h"
#include "battle/host/ReplayManager.h"
#include "battle/host/WireForms.h"
#include "framework/net/NetworkManager.h"
#include "framework/res/CoreTool.h"
#include "platform/core/Application.h"
#include "platform/core/Debug.h"
#include "platform/time/Time.h"

namespace {

using namespace BattleDll;

// Each timed pass decodes and dispatches this many commands, so the item count is scaled by it and
// the reported rate is commands per second, not frames.
constexpr int32_t kCommandsPerFrame = 32;

/// The body of message 4004 holding kCommandsPerFrame commands of one kind, with its header.
Array<uint8_t> FrameMessage(int32_t type) {
    FramePtr frame = Frame::MakeNew();
    frame->m_Id = 1234;
    for (int32_t i = 0; i < kCommandsPerFrame; ++i) frame->AddCommand(CreateInputEvent(type));
    WfPacket* packet = ZEL::NetworkManager::CreatePacket();
    packet->InitWrite(4004);
    PacketWriter writer(*packet);
    WriteFpsData(*frame, writer);
    packet->Swap();
    (void)packet->SetHeadLength();
    // The bytes are copied into an array of their own because the message has to outlive the
    // packet, which is given up just below.
    Array<uint8_t> bytes = Array<uint8_t>::New(packet->GetOffset());
    std::memcpy(bytes.Data(), packet->GetReadBytes().Data(), static_cast<std::size_t>(bytes.Length()));
    packet->DestroyClass();
    return bytes;
}

// Every pass wraps the same prepared bytes in a new packet, so the measured time includes making
// and destroying that packet as well as decoding the frame and dispatching its commands.
void BM_FrameDecodeAndDispatch(benchmark::State& state) {
    const auto type = static_cast<int32_t>(state.range(0));
    const Array<uint8_t> message = FrameMessage(type);
    FrameManager frames;
    frames.OnCreate();
    InputEventProcess process;
    int64_t applied = 0;
    // The handler only counts, which keeps the cost of carrying out a command out of the figure.
    process.SetHandler(type, [&](IInputEvent&) { ++applied; });
    for (auto _ : state) {
        WfPacket* packet = ZEL::NetworkManager::CreatePacket();
        packet->CreateReadData(message.Length(), message);
        int32_t msgType = 0;
        int16_t msgLength = 0;
        // The header is read first because it precedes the frame data that AddFrame takes; the two
        // values read are not used.
        packet->ReadHeader(msgType, msgLength);
        frames.AddFrame(*packet);
        packet->DestroyClass();
        FramePtr frame = frames.LockFrameTurn();
        for (const auto& command : frame->m_CmdList) process.Process(*command);
    }
    benchmark::DoNotOptimize(applied);
    state.SetItemsProcessed(state.iterations() * kCommandsPerFrame);
    state.SetLabel("type " + std::to_string(type));
}
// DenseRange includes both ends, hence the minus one: the kinds run from 0 to kInputEventCount -
// 1.
BENCHMARK(BM_FrameDecodeAndDispatch)->DenseRange(0, kInputEventCount - 1);

/// A level that records; a replay level once told so.
class BenchLevel : public LevelBridge {
public:
    bool HasLevel() override { return true; }
    bool IsReplay() override { return replay; }
    // Recording is open exactly while the level is not a replay, so one flag moves the benchmark
    // from its recording phase to its playback phase.
    bool IsOpenRecord() override { return !replay; }
    bool replay = false;
};

// The battle is recorded once, before the timed loop; each iteration then loads that recording and
// plays it to its end.
void BM_ReplayPlayback(benchmark::State& state) {
    Engine::Debug::SetEnabled(false);
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "tm_bench_replay";
    Engine::Application::SetPersistentDataPath(folder.string());
    ZEL::CoreTool::ResetCachedPaths();
    auto level = std::make_shared<BenchLevel>();
    LevelBridge::Install(level);
    auto clock = std::make_shared<Engine::ManualClock>();
    Engine::Time::Reset();
    Engine::Time::SetClock(clock);
    Engine::Time::BeginFrame();

    BattleData data;
    data.m_FC_BattleData = std::make_shared<FC_BattleData>();
    // LoadRecord below asks for the recording by this same id, so the two must match.
    data.m_FC_BattleData->m_FightId = 7;
    data.m_FC_BattleData->m_Seed = 99;
    data.m_FC_BattleData->m_BattleType = 1;
    ReplayManager::StartRecord(data);
    BattleManager::StartLocalServer(nullptr, 0);
    auto recorded = std::make_unique<HostTest::FixtureBattle>(data, ServerMode::Local_InputEvent);
    for (int32_t frame = 0; frame < 1500; ++frame) {
        // One move goes in every 25 frames, 60 in all, with values worked out from the frame
        // number so each run records the same input. Frame 25 gives 15, 5 and 2; frame 50 gives
        // 14, 10 and 1.
        if (frame % 25 == 0)
            InputEventSender::OnInputMove(frame * 7 % 16, frame * 13 % 16, 1 + frame / 25 % 2);
        Engine::Time::BeginFrame(0.1);
        BattleManager::Update();
    }
    ReplayManager::SaveReplay(true);
    // The recording battle is destroyed only after the replay is saved, and before playback builds
    // a battle of its own.
    recorded.reset();

    level->replay = true;
    int64_t ticks = 0;
    for (auto _ : state) {
        FC_BattleData info;
        ReplayManager::LoadRecord(7, info);
        BattleData replay;
        replay.m_FC_BattleData = std::make_shared<FC_BattleData>(info);
        BattleManager::StartLocalServer(&ReplayManager::GetFrames(), ReplayManager::GetFrameCount());
        HostTest::FixtureBattle battle(replay, ServerMode::Local_InputEvent);
        // Starting at -1 lets the loop run at least once from index 0. It stops at the first
        // update that advances no logic tick, so the clock step must be long enough for a tick
        // while frames remain.
        int32_t before = -1;
        while (before != BattleManager::GetLogicUpdateIndex()) {
            before = BattleManager::GetLogicUpdateIndex();
            Engine::Time::BeginFrame(0.4);
            BattleManager::Update();
        }
        // The index is read while the battle still exists, since it is destroyed at the end of
        // each iteration.
        ticks += BattleManager::GetLogicUpdateIndex();
    }
    state.SetItemsProcessed(ticks);
    state.counters["ticks_per_second"] =
        benchmark::Counter(static_cast<double>(ticks), benchmark::Counter::kIsRate);
    LevelBridge::Install(nullptr);
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_ReplayPlayback)->Unit(benchmark::kMillisecond);

}  // namespace
