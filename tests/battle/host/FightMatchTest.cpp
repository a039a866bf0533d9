// Two headless client processes play one match of scripted commands against the fight server on loopback,
// each recording its replay; both clients and both replays give the same battle state hash at every tick.
// Commands one client sends in the other player's name change nothing of that player's battle.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "support/ChildProcess.h"
#include "support/TempDir.h"

namespace {

using TestSupport::StartProgram;
using TestSupport::WaitProgram;

/// The match over the fight TCP link only, and with both clients switching to the fast link.
class FightMatchTest : public ::testing::TestWithParam<bool> {};

TEST_P(FightMatchTest, BothClientsAndBothReplaysAgreeOnEveryTick) {
    constexpr int kTicks = 150;
    const bool kcp = GetParam();
    const std::string mode = kcp ? "online-kcp" : "online";
    std::string listening;
    const pid_t server = StartProgram({TM_FIGHT_SERVER, "--port", "0", "--seed", "20240611", "--clients", "2",
                                       "--kcp", kcp ? "on" : "off", "--player", "A:1001:0:11:0:1", "--player",
                                       "B:1002:1:12:0:1", "--heroes", "1001:1", "--heroes", "1002:2"},
                                      {}, &listening);
    ASSERT_GT(server, 0);
    const std::string prefix = "fight-server listening on 127.0.0.1:";
    ASSERT_EQ(listening.rfind(prefix, 0), 0u) << listening;
    const std::string port = std::to_string(std::stoi(listening.substr(prefix.size())));

    TestSupport::TempDir first;
    TestSupport::TempDir second;
    const std::string fight = "777";
    const pid_t a =
        StartProgram({TM_FIGHT_CLIENT, mode, port, fight, "1001", first.String(), std::to_string(kTicks),
                      (first.Path() / "online.txt").string(), "5:1:12:12", "40:1:2:14", "90:1:15:0"});
    const pid_t b =
        StartProgram({TM_FIGHT_CLIENT, mode, port, fight, "1002", second.String(), std::to_string(kTicks),
                      (second.Path() / "online.txt").string(), "10:2:0:15", "60:2:9:3"});
    EXPECT_EQ(WaitProgram(a, std::chrono::seconds(90)), 0);
    EXPECT_EQ(WaitProgram(b, std::chrono::seconds(90)), 0);
    kill(server, SIGTERM);
    WaitProgram(server, std::chrono::seconds(10));

    for (const TestSupport::TempDir* folder : {&first, &second}) {
        const pid_t replay = StartProgram({TM_FIGHT_CLIENT, "replay", fight, folder->String(),
                                           std::to_string(kTicks), (folder->Path() / "replay.txt").string()});
        EXPECT_EQ(WaitProgram(replay, std::chrono::seconds(60)), 0);
    }

    const std::string hashes = TestSupport::ReadFile(first.Path() / "online.txt");
    ASSERT_FALSE(hashes.empty());
    EXPECT_EQ(std::count(hashes.begin(), hashes.end(), '\n'), kTicks);
    EXPECT_EQ(TestSupport::ReadFile(second.Path() / "online.txt"), hashes);
    EXPECT_EQ(TestSupport::ReadFile(first.Path() / "replay.txt"), hashes);
    EXPECT_EQ(TestSupport::ReadFile(second.Path() / "replay.txt"), hashes);
    // The scripted moves changed the world: the hashes are not those of a battle that only waits.
    EXPECT_NE(hashes.substr(0, hashes.find('\n')), hashes.substr(hashes.rfind('\n', hashes.size() - 2) + 1));
}

/// The fight server on a free port with the two players of the fixture battle; returns its port.
std::string StartServer(pid_t& server, const std::filesystem::path& output) {
    std::string listening;
    server = StartProgram(
        {TM_FIGHT_SERVER, "--port", "0", "--seed", "7", "--clients", "2", "--player", "A:1001:0:11:0:1",
         "--player", "B:1002:1:12:0:1", "--heroes", "1001:1", "--heroes", "1002:2"},
        output, &listening);
    const std::string prefix = "fight-server listening on 127.0.0.1:";
    if (server <= 0 || listening.rfind(prefix, 0) != 0)
        return {};
    return std::to_string(std::stoi(listening.substr(prefix.size())));
}

TEST(FightMatchBindingTest, ASurrenderAndMovesInTheOtherPlayersNameChangeNothingOfTheirBattle) {
    constexpr int kTicks = 120;
    TestSupport::TempDir serverFolder;
    pid_t server = 0;
    const std::string port = StartServer(server, serverFolder.Path() / "server.txt");
    ASSERT_FALSE(port.empty());

    TestSupport::TempDir first;
    TestSupport::TempDir second;
    const std::string fight = "778";
    // Player 1001 (group 0, hero 1) sends nothing. Player 1002 of the other side walks 1001's hero, walks its
    // own hero 2, which must still go, and later surrenders in 1001's name (a surrender would end the match
    // and with it every walk).
    const pid_t a = StartProgram({TM_FIGHT_CLIENT, "online", port, fight, "1001", first.String(),
                                  std::to_string(kTicks), (first.Path() / "online.txt").string()});
    const pid_t b = StartProgram({TM_FIGHT_CLIENT, "online", port, fight, "1002", second.String(),
                                  std::to_string(kTicks), (second.Path() / "online.txt").string(),
                                  "5:1:12:12", "8:2:9:3", "12:1:2:14", "60:giveup:0:1001"});
    EXPECT_EQ(WaitProgram(a, std::chrono::seconds(90)), 0);
    EXPECT_EQ(WaitProgram(b, std::chrono::seconds(90)), 0);
    kill(server, SIGTERM);
    WaitProgram(server, std::chrono::seconds(10));

    const std::string hashes = TestSupport::ReadFile(first.Path() / "online.txt");
    ASSERT_FALSE(hashes.empty());
    EXPECT_EQ(TestSupport::ReadFile(second.Path() / "online.txt"), hashes);
    const std::string summary = TestSupport::ReadFile(first.Path() / "summary.txt");
    EXPECT_NE(summary.find("hero 1 500 500\n"), std::string::npos) << summary;   // where it was spawned
    EXPECT_EQ(summary.find("hero 2 3500 500\n"), std::string::npos) << summary;  // its own walk went
    EXPECT_NE(summary.find("progress "), std::string::npos) << summary;
    EXPECT_EQ(summary.find("progress 3\n"), std::string::npos) << summary;  // not over: nobody gave up
    const std::string log = TestSupport::ReadFile(serverFolder.Path() / "server.txt");
    EXPECT_NE(log.find("in another's name 3"), std::string::npos) << log;
}

INSTANTIATE_TEST_SUITE_P(Links, FightMatchTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "Kcp" : "Tcp";
                         });

}  // namespace
