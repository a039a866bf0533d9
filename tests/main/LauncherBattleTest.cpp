// The launcher's main job as a user runs it: an offline main match to its result and its replay giving the
// same state hash and snapshot text at every tick, each giving back every bundle it loaded at teardown, two
// launchers against the loopback fight server agreeing on every tick both played (also with a skill that
// one of them aims with the battle window's stick, in a module update), a campaign stage to its result and
// its recording giving every tick's hash again, and broken replays and bad options refused with their exit
// status.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "battle/host/RecordCodec.h"
#include "battle/host/ReplayManager.h"
#include "battle/host/ReplayRecords.h"
#include "framework/net/FileForm.h"
#include "support/ChildProcess.h"
#include "support/GoldenHashes.h"
#include "support/SourcePaths.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

using TestSupport::StartProgram;
using TestSupport::WaitProgram;

struct LaunchResult {
    int status;
    std::string output;
};

LaunchResult Launch(const TestSupport::TempDir& folder, std::vector<std::string> arguments,
                    std::chrono::seconds limit = std::chrono::seconds(300)) {
    arguments.insert(arguments.begin(), TM_LAUNCHER);
    const fs::path output = folder.Path() / "output.txt";
    const int status = WaitProgram(StartProgram(arguments, output), limit);
    return {status, TestSupport::ReadFile(output)};
}

/// The only snapshot text of a folder.
std::string OnlySnapshot(const fs::path& folder) {
    std::vector<fs::path> files;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error))
        if (entry.path().extension() == ".txt")
            files.push_back(entry.path());
    return files.size() == 1 ? TestSupport::ReadFile(files[0]) : std::string();
}

/// What the bundle trees hold before any battle: the shader list, held for good, and nothing of the UI tree.
/// After a battle's teardown they hold the same.
void ExpectOnlyTheBootBundlesHeld(const std::string& output) {
    EXPECT_NE(output.find("held bundles main: shader/shaderslist.jpg\n"), std::string::npos) << output;
    EXPECT_NE(output.find("held bundles ui:\n"), std::string::npos) << output;
}

/// The module's battle window, opened before the battle and closed at its teardown, before the bundles are
/// listed.
void ExpectTheBattleWindowOpenedAndClosed(const std::string& output) {
    const size_t opened = output.find("open window: battle_wnd\n");
    const size_t closed = output.find("close window: battle_wnd\n");
    EXPECT_NE(opened, std::string::npos) << output;
    EXPECT_NE(closed, std::string::npos) << output;
    EXPECT_LT(opened, closed);
    EXPECT_LT(closed, output.find("held bundles ui:"));
}

TEST(LauncherBattleTest, AnOfflineMainMatchPlaysToItsResultAndItsReplayAgreesOnEveryTick) {
    TestSupport::TempDir live;
    const LaunchResult played =
        Launch(live, {"--headless", "--data-dir", live.String(), "--seed", "7", "--snapshot",
                      "--held-bundles", "--state-hashes", (live.Path() / "hashes.txt").string()});
    ASSERT_EQ(played.status, 0) << played.output;
    EXPECT_NE(played.output.find("battle 1:00"), std::string::npos) << played.output;
    EXPECT_NE(played.output.find("result: "), std::string::npos) << played.output;
    EXPECT_NE(played.output.find("level torn down"), std::string::npos) << played.output;
    ExpectOnlyTheBootBundlesHeld(played.output);
    ExpectTheBattleWindowOpenedAndClosed(played.output);
    const fs::path replayFile = live.Path() / "windows/replay/1.jpg";
    EXPECT_TRUE(fs::is_regular_file(replayFile));
    EXPECT_TRUE(fs::is_regular_file(live.Path() / "windows/replay/1.side"));
    const std::string hashes = TestSupport::ReadFile(live.Path() / "hashes.txt");
    ASSERT_GT(std::count(hashes.begin(), hashes.end(), '\n'), 100);
    EXPECT_EQ(hashes.substr(0, 2), "0 ");
    EXPECT_EQ(hashes.find('\n'), 2u + 16u);

    TestSupport::TempDir again;
    const LaunchResult replayed = Launch(
        again, {"--headless", "--data-dir", again.String(), "--replay", replayFile.string(), "--snapshot",
                "--held-bundles", "--state-hashes", (again.Path() / "hashes.txt").string()});
    ASSERT_EQ(replayed.status, 0) << replayed.output;
    ExpectOnlyTheBootBundlesHeld(replayed.output);
    ExpectTheBattleWindowOpenedAndClosed(replayed.output);
    EXPECT_EQ(TestSupport::ReadFile(again.Path() / "hashes.txt"), hashes);
    const std::string snapshot = OnlySnapshot(live.Path() / "windows/snapshot");
    ASSERT_FALSE(snapshot.empty());
    EXPECT_EQ(OnlySnapshot(again.Path() / "windows/snapshot"), snapshot);
}

/// Replay bytes: a header of a fight with two players, with its frame count, then `records` as given.
std::string ReplayBytes(int32_t frameCount, const std::vector<uint8_t>& records = {}) {
    BattleDll::ReplayHeader header;
    header.m_FightId = 5;
    header.m_Seed = 3;
    header.m_Stage = 1;
    header.m_FrameCount = frameCount;
    header.m_Players.push_back({"a", 1001, 0});
    header.m_Players.push_back({"b", 1002, 1});
    FileFormWriter writer;
    BattleDll::WriteRecord(writer, header);
    std::string bytes(writer.Bytes().begin(), writer.Bytes().end());
    bytes.append(records.begin(), records.end());
    return bytes;
}

std::span<const uint8_t> BytesOf(const std::string& text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

std::string SidecarText(const BattleDll::ReplaySidecar& sidecar) {
    FileFormWriter writer;
    BattleDll::WriteRecord(writer, sidecar);
    return std::string(writer.Bytes().begin(), writer.Bytes().end());
}

/// The sidecar that goes with those replay bytes: their length and digest, the given frame count.
std::string SidecarBytes(const std::string& replay, int32_t frameCount) {
    BattleDll::ReplaySidecar sidecar;
    sidecar.m_FightId = 5;
    sidecar.m_BattleType = 1;
    sidecar.m_Players.push_back({1001, 1, 1, 1});
    sidecar.m_Players.push_back({1002, 2, 1, 1});
    sidecar.m_ReplayLength = static_cast<int64_t>(replay.size());
    sidecar.m_FrameCount = frameCount;
    sidecar.m_Seed = 3;
    sidecar.m_Digest = BattleDll::ReplayManager::Digest(BytesOf(replay));
    return SidecarText(sidecar);
}

BattleDll::ReplaySidecar ReadSidecar(const fs::path& path) {
    const std::string text = TestSupport::ReadFile(path);
    FileFormReader reader(BytesOf(text));
    BattleDll::ReplaySidecar sidecar;
    EXPECT_TRUE(BattleDll::ReadRecord(reader, sidecar)) << path;
    return sidecar;
}

/// Sets a little-endian 32-bit value at `offset`.
void PutInt32(std::string& bytes, std::size_t offset, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes[offset + static_cast<std::size_t>(i)] = static_cast<char>(value >> (8 * i));
}

TEST(LauncherBattleTest, ABrokenReplayIsRefusedWithAClearError) {
    const std::string whole = ReplayBytes(20);
    // Two frame records (one stop command for entity 1 each), the second with an earlier id.
    const std::vector<uint8_t> frames = {3, 0, 0, 0, 1, 0, 0, 0, 2, 0, 1, 0, 0, 0,
                                         2, 0, 0, 0, 1, 0, 0, 0, 2, 0, 1, 0, 0, 0};
    const std::pair<const char*, std::string> cases[] = {
        {"cut short", whole.substr(0, whole.size() / 2)},
        {"negative count", ReplayBytes(-1)},
        {"frames out of order", ReplayBytes(20, frames)},
    };
    for (const auto& [name, bytes] : cases) {
        TestSupport::TempDir folder;
        const fs::path file = folder.Write("broken.jpg", bytes);
        folder.Write("broken.side", SidecarBytes(bytes, 20));
        const LaunchResult run =
            Launch(folder, {"--headless", "--data-dir", folder.String(), "--replay", file.string()},
                   std::chrono::seconds(60));
        EXPECT_NE(run.status, 0) << name;
        EXPECT_NE(run.output.find("ReplayManager: refused"), std::string::npos) << name << ": " << run.output;
    }
    TestSupport::TempDir folder;
    const fs::path file = folder.Write("lone.jpg", whole);
    const LaunchResult lone =
        Launch(folder, {"--headless", "--data-dir", folder.String(), "--replay", file.string()},
               std::chrono::seconds(60));
    EXPECT_EQ(lone.status, 1);
    EXPECT_NE(lone.output.find("its sidecar"), std::string::npos) << lone.output;
}

/// One offline main match of a seed, played to its result in `folder`; the replay's path.
fs::path PlayedMainMatch(const TestSupport::TempDir& folder, const std::string& seed) {
    const LaunchResult played = Launch(folder, {"--headless", "--data-dir", folder.String(), "--seed", seed,
                                                "--state-hashes", (folder.Path() / "hashes.txt").string()});
    EXPECT_EQ(played.status, 0) << played.output;
    return folder.Path() / "windows/replay/1.jpg";
}

TEST(LauncherBattleTest, ReplaysThatAreNotWholeOrNotTheirSidecarsEndWithinSecondsWithStatusOne) {
    TestSupport::TempDir seedOne;
    TestSupport::TempDir seedTwo;
    const fs::path replayFile = PlayedMainMatch(seedOne, "1");
    const fs::path otherFile = PlayedMainMatch(seedTwo, "2");
    const std::string replay = TestSupport::ReadFile(replayFile);
    const std::string sidecar = TestSupport::ReadFile(fs::path(replayFile).replace_extension(".side"));
    const BattleDll::ReplaySidecar own = ReadSidecar(fs::path(replayFile).replace_extension(".side"));
    ASSERT_EQ(own.m_ReplayLength, static_cast<int64_t>(replay.size()));
    ASSERT_EQ(own.m_BattleType, 1);
    ASSERT_GT(own.m_FrameCount, 1000);

    // The match's frame records: the header is the replay without them.
    FileFormReader reader(BytesOf(replay));
    BattleDll::ReplayHeader header;
    ASSERT_TRUE(BattleDll::ReadRecord(reader, header));
    const std::size_t headerBytes = reader.Position();
    ASSERT_LT(headerBytes, replay.size());
    std::string otherSeed = replay;
    PutInt32(otherSeed, 16, header.m_Seed + 1);
    // The frames stop long before the result: a sidecar made for it matches, so it plays and then ends.
    std::string early = replay;
    PutInt32(early, 0, 100);
    BattleDll::ReplaySidecar earlySidecar = own;
    earlySidecar.m_FrameCount = 100;
    earlySidecar.m_Digest = BattleDll::ReplayManager::Digest(BytesOf(early));
    BattleDll::ReplaySidecar noLevel = own;
    noLevel.m_BattleType = 9;

    struct Case {
        const char* name;
        std::string replay;
        std::string sidecar;
        const char* says;
    };
    const Case cases[] = {
        {"cut at a frame-record boundary", replay.substr(0, headerBytes), sidecar, "its sidecar says"},
        {"another seed in the header", otherSeed, sidecar, "digest"},
        // Another seed's match may differ in length or only in its bytes: either way the pair is refused.
        {"another match's sidecar", replay,
         TestSupport::ReadFile(fs::path(otherFile).replace_extension(".side")), "ReplayManager: refused"},
        {"frames that stop before the result", early, SidecarText(earlySidecar),
         "the replay ended at tick 101 before its result"},
        {"a battle type without a level", replay, SidecarText(noLevel), "battle type 9, which has no level"},
    };
    for (const Case& c : cases) {
        TestSupport::TempDir folder;
        const fs::path file = folder.Write("r.jpg", c.replay);
        folder.Write("r.side", c.sidecar);
        const LaunchResult run =
            Launch(folder, {"--headless", "--data-dir", folder.String(), "--replay", file.string()},
                   std::chrono::seconds(30));
        EXPECT_EQ(run.status, 1) << c.name << ": " << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << c.name << ": " << run.output;
    }

    // A battle cut short by --frames leaves its replay unsaved (frame count 0) and without a sidecar.
    TestSupport::TempDir cut;
    const LaunchResult cutRun =
        Launch(cut, {"--headless", "--data-dir", cut.String(), "--frames", "600"}, std::chrono::seconds(60));
    ASSERT_EQ(cutRun.status, 0) << cutRun.output;
    const fs::path cutReplay = cut.Path() / "windows/replay/1.jpg";
    ASSERT_TRUE(fs::is_regular_file(cutReplay));
    EXPECT_FALSE(fs::exists(cut.Path() / "windows/replay/1.side"));
    TestSupport::TempDir again;
    const LaunchResult replayed =
        Launch(again, {"--headless", "--data-dir", again.String(), "--replay", cutReplay.string()},
               std::chrono::seconds(30));
    EXPECT_EQ(replayed.status, 1) << replayed.output;
    EXPECT_NE(replayed.output.find("its sidecar"), std::string::npos) << replayed.output;
}

/// The hashes of a --state-hashes file ("<tick> <16 hex digits>" a line), in tick order.
std::vector<std::uint64_t> StateHashes(const fs::path& file) {
    std::vector<std::uint64_t> hashes;
    std::istringstream lines(TestSupport::ReadFile(file));
    std::size_t tick = 0;
    std::string hex;
    while (lines >> tick >> hex) {
        EXPECT_EQ(tick, hashes.size());
        hashes.push_back(std::stoull(hex, nullptr, 16));
    }
    return hashes;
}

TEST(LauncherBattleTest, ACampaignStagePlaysItsWavesAndBossToItsResultAndItsRecordingGivesEveryTickAgain) {
    TestSupport::TempDir live;
    const LaunchResult played =
        Launch(live, {"--headless", "--data-dir", live.String(), "--battle", "campaign", "--seed", "3",
                      "--state-hashes", (live.Path() / "hashes.txt").string()});
    ASSERT_EQ(played.status, 0) << played.output;
    // Three waves won, the boss fight asked for and won: the stage's result, then the teardown.
    EXPECT_NE(played.output.find("battle 1:00"), std::string::npos) << played.output;
    EXPECT_NE(played.output.find("result: stage 1 won (the boss fell)"), std::string::npos) << played.output;
    EXPECT_NE(played.output.find("fights won 4 lost 0"), std::string::npos) << played.output;
    EXPECT_NE(played.output.find("level torn down"), std::string::npos) << played.output;
    const fs::path recording = live.Path() / "windows/replay/1.pass";
    ASSERT_TRUE(fs::is_regular_file(recording));
    EXPECT_NE(played.output.find("recording: " + recording.string()), std::string::npos) << played.output;

    const std::vector<std::uint64_t> hashes = StateHashes(live.Path() / "hashes.txt");
    const fs::path golden = TestSupport::SourceDir() / "tests/battle/data/campaign_stage_hashes.txt";
    TestSupport::WriteGoldenHashesWhenAsked(golden, hashes);
    const std::vector<std::uint64_t> expected = TestSupport::ReadGoldenHashes(golden);
    ASSERT_EQ(hashes.size(), expected.size());
    for (std::size_t tick = 0; tick < hashes.size(); ++tick)
        ASSERT_EQ(hashes[tick], expected[tick]) << "first difference at tick " << tick;

    TestSupport::TempDir again;
    const LaunchResult replayed =
        Launch(again, {"--headless", "--data-dir", again.String(), "--replay", recording.string(),
                       "--state-hashes", (again.Path() / "hashes.txt").string()});
    ASSERT_EQ(replayed.status, 0) << replayed.output;
    EXPECT_NE(replayed.output.find("result: stage 1 won"), std::string::npos) << replayed.output;
    EXPECT_EQ(StateHashes(again.Path() / "hashes.txt"), hashes);

    // A recording cut short or damaged is refused as a whole, and a stage without its row cannot start.
    const std::string bytes = TestSupport::ReadFile(recording);
    std::string damaged = bytes;
    damaged[0] = static_cast<char>(damaged[0] ^ 0x5a);
    const std::pair<const char*, std::string> broken[] = {
        {"cut short", bytes.substr(0, bytes.size() / 2)},
        {"damaged", damaged},
        {"with bytes after its end", bytes + "x"},
    };
    for (const auto& [name, content] : broken) {
        TestSupport::TempDir folder;
        const fs::path file = folder.Write("stage.pass", content);
        const LaunchResult run =
            Launch(folder, {"--headless", "--data-dir", folder.String(), "--replay", file.string()},
                   std::chrono::seconds(60));
        EXPECT_EQ(run.status, 1) << name << ": " << run.output;
        EXPECT_NE(run.output.find("is refused"), std::string::npos) << name << ": " << run.output;
    }
    // A stage cut off by --frames leaves a recording that ends before its result: played back, status 1.
    TestSupport::TempDir cut;
    const LaunchResult cutRun =
        Launch(cut, {"--headless", "--data-dir", cut.String(), "--battle", "campaign", "--frames", "300"},
               std::chrono::seconds(60));
    ASSERT_EQ(cutRun.status, 0) << cutRun.output;
    EXPECT_EQ(cutRun.output.find("recording: "), std::string::npos) << cutRun.output;
    TestSupport::TempDir cutAgain;
    const LaunchResult cutReplay = Launch(cutAgain,
                                          {"--headless", "--data-dir", cutAgain.String(), "--replay",
                                           (cut.Path() / "windows/replay/1.pass").string()},
                                          std::chrono::seconds(60));
    EXPECT_EQ(cutReplay.status, 1) << cutReplay.output;
    EXPECT_NE(cutReplay.output.find("the stage recording ended before its result"), std::string::npos)
        << cutReplay.output;

    TestSupport::TempDir missing;
    const LaunchResult noStage = Launch(
        missing, {"--headless", "--data-dir", missing.String(), "--battle", "campaign", "--stage", "99"},
        std::chrono::seconds(60));
    EXPECT_EQ(noStage.status, 1) << noStage.output;
    EXPECT_NE(noStage.output.find("PassLevelError"), std::string::npos) << noStage.output;
    EXPECT_EQ(noStage.output.find("result: "), std::string::npos) << noStage.output;
}

TEST(LauncherBattleTest, ARelativeDataFolderWorksAndOneThatCannotBeMadeIsStatusTwo) {
    TestSupport::TempDir folder;
    // Started from the folder, so "relative/data" lies below it.
    const std::string command = "cd '" + folder.String() + "' && exec " + TM_LAUNCHER +
                                " --headless --frames 200 --data-dir relative/data";
    const pid_t pid = StartProgram({"/bin/sh", "-c", command}, folder.Path() / "output.txt");
    EXPECT_EQ(WaitProgram(pid, std::chrono::seconds(60)), 0)
        << TestSupport::ReadFile(folder.Path() / "output.txt");
    EXPECT_TRUE(fs::is_directory(folder.Path() / "relative/data/windows"));
    EXPECT_NE(TestSupport::ReadFile(folder.Path() / "output.txt").find("main start time:"),
              std::string::npos);

    folder.Write("a-file", "not a folder");
    const LaunchResult blocked = Launch(
        folder, {"--headless", "--frames", "3", "--data-dir", (folder.Path() / "a-file/below").string()},
        std::chrono::seconds(30));
    EXPECT_EQ(blocked.status, 2) << blocked.output;
    EXPECT_NE(blocked.output.find("cannot be made"), std::string::npos) << blocked.output;
}

TEST(LauncherBattleTest, ABadOptionValueIsAClearErrorWithStatusTwo) {
    const std::vector<std::vector<std::string>> cases = {
        {"--battle", "side"},
        {"--seed", "-3"},
        {"--online", "localhost"},
        {"--online", "h:0"},
        {"--frames", "many"},
        {"--fast-link", "off"},
        {"--online", "127.0.0.1:9", "--fight-id", "1", "--player-id", "2", "--fast-link", "maybe"},
        {"--online", "127.0.0.1:9", "--fight-id", "1"},
        {"--replay", "a", "--online", "127.0.0.1:9", "--fight-id", "1", "--player-id", "2"},
        {"--battle", "campaign", "--stage", "first"},
        {"--stage", "2"},
    };
    for (const auto& arguments : cases) {
        TestSupport::TempDir folder;
        const LaunchResult run = Launch(folder, arguments, std::chrono::seconds(30));
        EXPECT_EQ(run.status, 2) << arguments[0];
        EXPECT_EQ(run.output.rfind("tarnmoor: ", 0), 0u) << run.output;
        EXPECT_NE(run.output.find("usage: tarnmoor"), std::string::npos);
    }
    TestSupport::TempDir folder;
    const LaunchResult help = Launch(folder, {"--help"}, std::chrono::seconds(30));
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.output.find("--state-hashes FILE"), std::string::npos);
}

TEST(LauncherBattleTest, AFightLinkThatNeverOpensEndsWithAFailure) {
    TestSupport::TempDir folder;
    // Port 1 on loopback has no listener: the connection is refused.
    const LaunchResult run = Launch(folder,
                                    {"--online", "127.0.0.1:1", "--fight-id", "1", "--player-id", "1",
                                     "--frames", "600", "--data-dir", folder.String()},
                                    std::chrono::seconds(60));
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find("the fight link closed before the battle's result"), std::string::npos)
        << run.output;
}

struct OnlineRun {
    std::string outputs[2];
    std::string hashes[2];
};

/// Two launchers against one loopback fight server (fast link offered or not), each asked to take the fast
/// link or told not to, each stopped after `frames` engine frames; with `update`, each runs the module update
/// installed in that persistent folder.
OnlineRun TwoOnlineLaunchers(bool offerKcp, bool fastLink, int frames = 400, const fs::path& update = {}) {
    TestSupport::TempDir server;
    std::vector<std::string> command = {
        TM_FIGHT_SERVER, "--port", "0", "--seed", "11", "--clients", "2", "--kcp", offerKcp ? "on" : "off"};
    for (int i = 0; i < 10; ++i) {
        const int id = 1001 + i;
        const bool human = i == 0 || i == 5;
        command.insert(command.end(),
                       {"--player", "p" + std::to_string(i) + ":" + std::to_string(id) + ":" +
                                        std::to_string(i < 5 ? 0 : 1) + ":" + std::to_string(i % 4 + 1) +
                                        ":" + (human ? "0" : "1") + ":1"});
    }
    // The bundled main map numbers its heroes after its 14 wells, towers and camps: five guard heroes, then
    // five push heroes, for the first five players; 1006 gets none.
    command.insert(command.end(), {"--heroes", "1001:15,20"});
    std::string listening;
    const pid_t fightServer = StartProgram(command, server.Path() / "server.txt", &listening);
    const std::string prefix = "fight-server listening on 127.0.0.1:";
    EXPECT_EQ(listening.rfind(prefix, 0), 0u) << listening;
    OnlineRun run;
    if (listening.rfind(prefix, 0) != 0)
        return run;
    const std::string address = "127.0.0.1:" + std::to_string(std::stoi(listening.substr(prefix.size())));

    TestSupport::TempDir first;
    TestSupport::TempDir second;
    const auto client = [&](const TestSupport::TempDir& folder, const char* playerId) {
        if (!update.empty())
            fs::copy(update / "windows", folder.Path() / "windows", fs::copy_options::recursive);
        return StartProgram(
            {TM_LAUNCHER, "--online", address, "--fight-id", "77", "--player-id", playerId, "--frames",
             std::to_string(frames), "--fast-link", fastLink ? "on" : "off", "--data-dir", folder.String(),
             "--state-hashes", (folder.Path() / "hashes.txt").string()},
            folder.Path() / "output.txt");
    };
    const pid_t a = client(first, "1001");
    const pid_t b = client(second, "1006");
    const TestSupport::TempDir* folders[2] = {&first, &second};
    const pid_t pids[2] = {a, b};
    for (int i = 0; i < 2; ++i) {
        const int status = WaitProgram(pids[i], std::chrono::seconds(120));
        run.outputs[i] = TestSupport::ReadFile(folders[i]->Path() / "output.txt");
        run.hashes[i] = TestSupport::ReadFile(folders[i]->Path() / "hashes.txt");
        EXPECT_EQ(status, 0) << run.outputs[i];
    }
    kill(fightServer, SIGTERM);
    WaitProgram(fightServer, std::chrono::seconds(10));
    const std::string log = TestSupport::ReadFile(server.Path() / "server.txt");
    EXPECT_NE(log.find("in another's name 0"), std::string::npos) << log;
    return run;
}

/// The number in "fight frames: T over TCP, K over the fast link" for one link.
long FramesOver(const std::string& output, const std::string& link) {
    const std::size_t line = output.find("fight frames: ");
    if (line == std::string::npos)
        return -1;
    long overTcp = -1;
    long overKcp = -1;
    std::sscanf(output.c_str() + line, "fight frames: %ld over TCP, %ld over the fast link", &overTcp,
                &overKcp);
    return link == "tcp" ? overTcp : overKcp;
}

TEST(LauncherBattleTest, TwoOnlineLaunchersAgreeOnEveryTickBothPlayed) {
    const struct {
        const char* name;
        bool offerKcp;
        bool fastLink;
        bool expectKcp;
    } cases[] = {
        {"no fast link offered", false, true, false},
        {"the fast link offered and taken", true, true, true},
        {"the fast link offered, --fast-link off", true, false, false},
    };
    for (const auto& c : cases) {
        const OnlineRun run = TwoOnlineLaunchers(c.offerKcp, c.fastLink);
        const std::string& one = run.hashes[0];
        const std::string& two = run.hashes[1];
        const std::size_t common = std::min(one.size(), two.size());
        ASSERT_GT(std::count(one.begin(), one.begin() + static_cast<std::ptrdiff_t>(common), '\n'), 50)
            << c.name;
        EXPECT_EQ(one.substr(0, common), two.substr(0, common)) << c.name;
        for (const std::string& output : run.outputs) {
            if (c.expectKcp) {
                EXPECT_GT(FramesOver(output, "kcp"), 50) << c.name << ": " << output;
            } else {
                EXPECT_EQ(FramesOver(output, "kcp"), 0) << c.name << ": " << output;
                EXPECT_GT(FramesOver(output, "tcp"), 50) << c.name << ": " << output;
            }
        }
        if (!c.offerKcp && c.fastLink) {
            EXPECT_NE(run.outputs[0].find("服务器返回创建UDP失败信息"), std::string::npos) << run.outputs[0];
        }
    }
}

/// The lines of `output` that start with `prefix`, without it.
std::vector<std::string> LinesAfter(const std::string& output, const std::string& prefix) {
    std::vector<std::string> found;
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line))
        if (const std::size_t at = line.find(prefix); at != std::string::npos)
            found.push_back(line.substr(at + prefix.size()));
    return found;
}

TEST(LauncherBattleTest, AnAimWithTheBattleWindowsStickReachesBothOnlineClientsInTheSameTick) {
    // Both clients run the module update in which player 1001 aims its hero's first skill once through the
    // stick's bound operations; the other player's client only watches that hero's skill.
    const OnlineRun run = TwoOnlineLaunchers(true, true, 900, TM_STICK_AIM_UPDATE);
    const std::vector<std::string> played = LinesAfter(run.outputs[0], "stick aim: player 1001 plays hero ");
    ASSERT_EQ(played.size(), 1u) << run.outputs[0];
    const std::string hero = played[0];
    EXPECT_EQ(LinesAfter(run.outputs[0], "stick aim: skill 1 of hero "),
              std::vector<std::string>{hero + " released"})
        << run.outputs[0];
    EXPECT_TRUE(LinesAfter(run.outputs[1], "stick aim: skill 1 of hero ").empty()) << run.outputs[1];
    // The hero plays by no AI, so its skill's only cast is the aim's: command 10, relayed by the server to
    // both clients, which report the cast.
    for (const std::string& output : run.outputs) {
        const std::vector<std::string> casts = LinesAfter(output, "stick aim: hero " + hero + " cast ");
        EXPECT_EQ(casts, std::vector<std::string>{"skill 1"}) << output;
    }
    EXPECT_LT(run.outputs[0].find("stick aim: skill 1 of hero " + hero + " released"),
              run.outputs[0].find("stick aim: hero " + hero + " cast skill 1"));
    // The state hash holds every skill's cast time and direction: the two agree on every tick both played,
    // so both applied the aim in one tick, with one direction.
    const std::string& one = run.hashes[0];
    const std::string& two = run.hashes[1];
    const std::size_t common = std::min(one.size(), two.size());
    ASSERT_GT(std::count(one.begin(), one.begin() + static_cast<std::ptrdiff_t>(common), '\n'), 50);
    EXPECT_EQ(one.substr(0, common), two.substr(0, common));
}

}  // namespace
