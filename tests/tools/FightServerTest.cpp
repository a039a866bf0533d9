// The fight server on loopback: battle data from its options, frames relayed to every client of a battle
// in arrival order once enough clients have loaded, link tests, the refused fast link, refused commands,
// and the process itself with its listening line.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <asio/io_context.hpp>
#include <asio/ip/udp.hpp>
#include <chrono>
#include <cstdio>
#include <future>
#include <thread>
#include <vector>

#include "../framework/net/LoopbackPeer.h"
#include "CommandBinding.h"
#include "FightMessages.h"
#include "FightServer.h"
#include "battle/host/RecordCodec.h"
#include "battle/host/WireForms.h"
#include "framework/net/Net.h"
#include "framework/net/NetworkManager.h"
#include "framework/net/WfPacket.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Message(int32_t id, const Bytes& body) {
    return Frame(id, body);
}

// The highest byte comes first: 77 becomes seven zero bytes and then 77.
Bytes Int64(int64_t value) {
    Bytes bytes;
    for (int i = 7; i >= 0; --i) bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
    return bytes;
}

// The first argument is taken by value, so the copy can be extended and returned, and calls can be
// nested.
Bytes Join(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

/// A stop-move command for an entity (type 2, one int32).
Bytes StopMove(uint8_t entity) {
    // The type takes two bytes and the entity four, highest byte first. Only the lowest byte is
    // filled, so entities up to 255 can be named.
    return {0, 2, 0, 0, 0, entity};
}

// The header is already taken off, so tests compare bodies alone.
struct Received {
    int32_t id;
    Bytes body;
};

/// A client: one TCP link, and the messages it has received.
class Client {
public:
    explicit Client(uint16_t port) {
        m_Link.SetName("TcpFightNet");
        // The handler captures this, so a client must stay where it was built. It keeps each
        // message, whatever its id, so a test can ask later for one that came early.
        m_Link.Init([this](WfPacket& packet) {
            Received message{};
            int16_t length = 0;
            packet.ReadHeader(message.id, length);
            while (packet.GetRemaining() > 0) message.body.push_back(packet.ReadByte());
            m_Received.push_back(message);
        });
        m_Link.Connect("127.0.0.1", port);
        EXPECT_TRUE(Until([&] { return m_Link.isConnectState(Net::Connected); }));
    }

    void Send(const Bytes& message) { m_Link.SendPacket(Rebuilt(message)); }

    /// Waits until `count` messages of an id have come in; returns them.
    std::vector<Received> WaitFor(int32_t id, size_t count) {
        // Messages are not used up by a wait: each check searches the whole list again, so a
        // second wait for the same id counts the earlier ones too. When time runs out the result
        // is shorter than asked, which is why callers check its size.
        std::vector<Received> found;
        Until([&] {
            found.clear();
            for (const Received& message : m_Received)
                if (message.id == id)
                    found.push_back(message);
            return found.size() >= count;
        });
        return found;
    }

    // Updates the link about once a millisecond between checks, for at most three seconds. The
    // condition is tested first, so one that already holds returns without an update.
    bool Until(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            m_Link.Update();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    const std::vector<Received>& All() const { return m_Received; }

private:
    /// The message built the way senders build one.
    static WfPacket* Rebuilt(const Bytes& message) {
        WfPacket* packet = WfPacket::CreateClass();
        // The id lies in bytes 2 to 5, highest first, and the body starts at byte 8; 4001 reads as
        // 0, 0, 15, 161. The other header bytes are not carried over.
        const int32_t id = (message[2] << 24) | (message[3] << 16) | (message[4] << 8) | message[5];
        packet->InitWrite(id);
        for (size_t i = 8; i < message.size(); ++i) packet->Write(message[i]);
        packet->Swap();
        return packet;
    }

    Net m_Link;
    std::vector<Received> m_Received;
};

class FightServerTest : public ::testing::Test {
protected:
    // Tests call this before making a client, as it also initialises the network manager. Once it
    // returns, the server works on m_Thread, so state that changes while it runs has to be read by
    // posting to m_Context.
    void StartServer(FightServer::FightOptions options) {
        ZEL::NetworkManager::Init();
        m_Server = std::make_unique<FightServer::FightServer>(m_Context, std::move(options));
        // Start comes before the thread because run returns at once on a context without work. A
        // failed assertion leaves only this function, with m_Thread not started, hence the
        // joinable check in TearDown.
        ASSERT_TRUE(m_Server->Start());
        m_Thread = std::thread([this] { m_Context.run(); });
    }
    void TearDown() override {
        if (m_Thread.joinable()) {
            // Stop is posted so that it runs on the thread that serves the context. The join then
            // waits until run has no work left and returns.
            asio::post(m_Context, [this] { m_Server->Stop(); });
            m_Thread.join();
        }
    }

    // Declared before the server, so it is destroyed after the server that uses it.
    asio::io_context m_Context;
    std::unique_ptr<FightServer::FightServer> m_Server;
    std::thread m_Thread;
};

TEST_F(FightServerTest, BattleDataComesFromTheOptionsWithTheRequestsFightId) {
    FightServer::FightOptions options;
    options.seed = 12345;
    options.battleType = 2;
    options.stage = 3;
    // The name outside ASCII also checks that text survives encoding and decoding.
    options.players.push_back({"甲", 11, 0, 1001, 0, 5});
    options.players.push_back({"Bot", 12, 1, 1002, 1, 1});
    StartServer(options);
    Client client(m_Server->Port());
    // The request holds the fight id 77 and the player id 11. The options contain no 77, so
    // finding it in the answer shows that it came from the request.
    client.Send(Message(4001, Join(Int64(77), Int64(11))));
    const std::vector<Received> answers = client.WaitFor(4002, 1);
    ASSERT_EQ(answers.size(), 1u);

    Array<uint8_t> bytes = Array<uint8_t>::New(static_cast<int32_t>(answers[0].body.size()) + 8);
    // The client has already removed the header, so eight bytes are left free in front for
    // ReadHeader to step over. The id and length it reads there are not used.
    std::copy(answers[0].body.begin(), answers[0].body.end(), bytes.Data() + 8);
    WfPacket* packet = WfPacket::CreateClass();
    packet->CreateReadData(bytes.Length(), bytes);
    int32_t id = 0;
    int16_t length = 0;
    packet->ReadHeader(id, length);
    BattleDll::PacketReader reader(*packet);
    BattleDll::FC_BattleData data;
    ASSERT_TRUE(BattleDll::ReadRecord(reader, data));
    // Nothing may be left over, so writer and reader agree on the record down to its last byte.
    EXPECT_EQ(reader.Remaining(), 0u);
    packet->DestroyClass();
    EXPECT_EQ(data.m_Seed, 12345u);
    EXPECT_EQ(data.m_BattleType, 2);
    EXPECT_EQ(data.m_Stage, 3);
    EXPECT_EQ(data.m_FightId, 77);
    ASSERT_EQ(data.m_Players.size(), 2u);
    EXPECT_EQ(data.m_Players[0].m_Name, "甲");
    EXPECT_EQ(data.m_Players[1].m_IsAI, 1);
    EXPECT_EQ(data.m_Players[1].m_RoleCfgId, 1002);
}

/// Players 1 (group 0, hero 1) and 2 (group 1, hero 2).
FightServer::FightOptions TwoPlayers() {
    FightServer::FightOptions options;
    options.players.push_back({"A", 1, 0, 1001, 0, 1});
    options.players.push_back({"B", 2, 1, 1002, 0, 1});
    // Maps a player's id to the entities that player may command.
    options.heroes[1] = {1};
    options.heroes[2] = {2};
    return options;
}

TEST_F(FightServerTest, CommandsOfEveryClientReachAllOfThemInOneFrameStreamInArrivalOrder) {
    FightServer::FightOptions options = TwoPlayers();
    options.clients = 2;
    StartServer(options);
    Client first(m_Server->Port());
    Client second(m_Server->Port());
    first.Send(Message(4001, Join(Int64(5), Int64(1))));
    second.Send(Message(4001, Join(Int64(5), Int64(2))));
    // Both answers are awaited first, so both clients have joined the battle before any command is
    // sent.
    first.WaitFor(4002, 1);
    second.WaitFor(4002, 1);

    first.Send(Message(4006, Join(Int64(5), Int64(1))));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    first.Until([] { return true; });
    EXPECT_TRUE(first.WaitFor(4004, 0).empty()) << "frames wait for both clients";

    // Commands sent before the battle starts go into its first frame.
    first.Send(Message(4003, StopMove(1)));
    // The commands travel over separate links, which have no order between them. The pause lets
    // the first arrive before the second is sent, as the check of frame 0 expects.
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    second.Send(Message(4003, StopMove(2)));
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    second.Send(Message(4006, Join(Int64(5), Int64(2))));

    const std::vector<Received> framesA = first.WaitFor(4004, 5);
    const std::vector<Received> framesB = second.WaitFor(4004, 5);
    ASSERT_GE(framesA.size(), 5u);
    ASSERT_GE(framesB.size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(framesA[i].body, framesB[i].body) << "frame " << i;
        // A frame's body opens with its number in four bytes, highest first, counting from 0.
        const Bytes id = {static_cast<uint8_t>(i >> 24), static_cast<uint8_t>(i >> 16),
                          static_cast<uint8_t>(i >> 8), static_cast<uint8_t>(i)};
        EXPECT_TRUE(std::equal(id.begin(), id.end(), framesA[i].body.begin())) << "frame " << i;
    }
    // Four bytes of frame number 0, two bytes for a count of 2, then both commands just as they
    // were sent. Frame 1 has a count of 0, so commands are not repeated.
    EXPECT_EQ(framesA[0].body, Join(Join(Bytes{0, 0, 0, 0, 0, 2}, StopMove(1)), StopMove(2)));
    EXPECT_EQ(framesA[1].body, (Bytes{0, 0, 0, 1, 0, 0}));
}

TEST_F(FightServerTest, LinkTestIsAnsweredAndTheFastLinkRefused) {
    StartServer({});
    Client client(m_Server->Port());
    // The bytes stand for 300 (1 * 256 + 44), and the same value has to come back.
    client.Send(Message(4009, {0, 0, 1, 44}));
    client.Send(Message(4007, {}));
    const std::vector<Received> tests = client.WaitFor(4010, 1);
    const std::vector<Received> udp = client.WaitFor(4008, 1);
    ASSERT_EQ(tests.size(), 1u);
    EXPECT_EQ(tests[0].body, (Bytes{0, 0, 1, 44}));
    ASSERT_EQ(udp.size(), 1u);
    // The first four bytes are the result, 1 for a refusal, and the last four the port, 0 when
    // none is offered.
    EXPECT_EQ(udp[0].body, (Bytes{0, 0, 0, 1, 0, 0, 0, 0}));
}

TEST_F(FightServerTest, WithTheFastLinkOnItOffersAnEndpointThatAnswersTheHello) {
    FightServer::FightOptions options;
    options.kcp = true;
    StartServer(options);
    Client client(m_Server->Port());
    client.Send(Message(4007, {}));
    const std::vector<Received> udp = client.WaitFor(4008, 1);
    ASSERT_EQ(udp.size(), 1u);
    ASSERT_EQ(udp[0].body.size(), 8u);
    EXPECT_EQ(Bytes(udp[0].body.begin(), udp[0].body.begin() + 4), (Bytes{0, 0, 0, 0}));
    // The port is sent in four bytes, of which the last two are enough: 195, 80 gives 195 * 256 +
    // 80 = 50000.
    const auto port = static_cast<uint16_t>(udp[0].body[6] << 8 | udp[0].body[7]);
    ASSERT_NE(port, 0);

    asio::io_context context;
    asio::ip::udp::socket socket(context, {asio::ip::address_v4::loopback(), 0});
    const asio::ip::udp::endpoint endpoint(asio::ip::address_v4::loopback(), port);
    socket.send_to(asio::buffer(Bytes{1}), endpoint);
    Bytes hello(16);
    asio::ip::udp::endpoint from;
    // Shrinking the buffer to the size received makes an answer of another length fail the
    // comparison.
    hello.resize(socket.receive_from(asio::buffer(hello), from));
    EXPECT_EQ(hello, Bytes{1});
    EXPECT_EQ(from, endpoint);  // from the port it announced
}

TEST_F(FightServerTest, MalformedCommandsAndCommandsOutsideABattleAreNotRelayed) {
    StartServer({});
    Client outsider(m_Server->Port());
    // This client never sends 4001, so it belongs to no battle when its command arrives.
    outsider.Send(Message(4003, StopMove(9)));
    Client client(m_Server->Port());
    client.Send(Message(4001, Join(Int64(1), Int64(1))));
    client.WaitFor(4002, 1);
    client.Send(Message(4003, {0, 99, 0, 0, 0, 1}));        // unknown command type
    client.Send(Message(4003, {0, 2, 0, 0}));               // body cut short
    client.Send(Message(4003, Join(StopMove(3), {0, 0})));  // bytes beyond the command
    client.Send(Message(4001, {0, 0, 0}));                  // malformed request: no new answer
    // One link keeps its messages in order, so the faulty commands reach the server before this
    // start signal. One that got through would show up in the frames.
    client.Send(Message(4006, Join(Int64(1), Int64(1))));
    const std::vector<Received> frames = client.WaitFor(4004, 3);
    ASSERT_GE(frames.size(), 3u);
    for (const Received& frame : frames) {
        // Six bytes are the frame number and the command count, with no command behind them.
        EXPECT_EQ(frame.body.size(), 6u) << "every frame is empty";
    }
    // This counts the answer received at the start; a reply to the malformed request would have to
    // arrive as a second one.
    EXPECT_EQ(client.WaitFor(4002, 1).size(), 1u);
    EXPECT_TRUE(outsider.WaitFor(4004, 0).empty());
}

/// A surrender (type 11: int32 group, int64 player).
Bytes Giveup(uint8_t group, int64_t player) {
    // Group and player are separate arguments so that cases can make them disagree.
    return Join({0, 11, 0, 0, 0, group}, Int64(player));
}

TEST(CommandBindingTest, ACommandActsOnlyForTheSendersHeroesAndTheSendersSide) {
    const FightServer::FightOptions options = TwoPlayers();
    struct Case {
        const char* what;
        Bytes command;
        int64_t sender;
        bool relayed;
    };
    // In the move, 0, 0, 0, 2 names entity 2 and 0, 0, 3, 232 is 1000. In the joystick casts the
    // caster is the 2 or 1 just before the last four bytes. A surrender has to match the sender in
    // both player and group, and a sender who is not among the players is refused even for an
    // existing hero.
    const std::vector<Case> cases = {
        {"own hero", StopMove(1), 1, true},
        {"another's hero", StopMove(2), 1, false},
        {"no one's unit", StopMove(7), 1, false},
        {"move of another's hero", {0, 1, 0, 0, 0, 2, 0, 0, 3, 232, 0, 0, 0, 0}, 1, false},
        {"joystick cast by another's hero", {0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 3, 232}, 1, false},
        {"joystick cast by own hero", {0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 3, 232}, 1, true},
        {"own surrender", Giveup(0, 1), 1, true},
        {"surrender in another's name", Giveup(1, 2), 1, false},
        {"own name, other side", Giveup(1, 1), 1, false},
        {"another's name, own side", Giveup(0, 2), 1, false},
        {"sender not of the battle", StopMove(1), 3, false},
        {"card placement names no unit", {0, 0, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 3}, 2, true},
    };
    for (const Case& test : cases) {
        const Bytes message = Message(4003, test.command);
        // The message still has its header here, so it can be read as it is, without a server or a
        // link.
        Array<uint8_t> bytes = Array<uint8_t>::New(static_cast<int32_t>(message.size()));
        std::copy(message.begin(), message.end(), bytes.Data());
        WfPacket* packet = WfPacket::CreateClass();
        packet->CreateReadData(bytes.Length(), bytes);
        int32_t id = 0;
        int16_t length = 0;
        packet->ReadHeader(id, length);
        const std::unique_ptr<BattleDll::IInputEvent> command = FightServer::ReadOneCommand(*packet);
        packet->DestroyClass();
        // Each case must decode, so that a refusal comes from the ownership check and not from
        // parsing.
        ASSERT_NE(command, nullptr) << test.what;
        // The check returns a value when it refuses, so an empty result means the command may
        // pass.
        EXPECT_EQ(!FightServer::RefuseForeignCommand(*command, test.sender, options).has_value(),
                  test.relayed)
            << test.what;
    }
}

TEST_F(FightServerTest, CommandsInAnotherPlayersNameAreDroppedAndCounted) {
    StartServer(TwoPlayers());
    Client first(m_Server->Port());
    Client second(m_Server->Port());
    first.Send(Message(4001, Join(Int64(5), Int64(1))));
    second.Send(Message(4001, Join(Int64(5), Int64(2))));
    first.WaitFor(4002, 1);
    second.WaitFor(4002, 1);
    second.Send(Message(4003, Giveup(0, 1)));  // player 2 gives up for player 1
    second.Send(Message(4003, StopMove(1)));   // and stops player 1's hero
    second.Send(Message(4003, StopMove(2)));
    second.Send(Message(4009, {0, 0, 0, 1}));  // answered once the commands before it were taken
    ASSERT_EQ(second.WaitFor(4010, 1).size(), 1u);
    // One loaded client is enough, since TwoPlayers leaves the clients option at its default; the
    // second never sends 4006.
    first.Send(Message(4006, Join(Int64(5), Int64(1))));
    const std::vector<Received> frames = first.WaitFor(4004, 2);
    ASSERT_GE(frames.size(), 2u);
    // Of the three commands, only the one for player 2's own hero is in the frame, so the count is
    // 1.
    EXPECT_EQ(frames[0].body, Join(Bytes{0, 0, 0, 0, 0, 1}, StopMove(2)));
    EXPECT_EQ(frames[1].body, (Bytes{0, 0, 0, 1, 0, 0}));

    std::promise<FightServer::FightStatistics> counted;
    // The counters are read on the server's own thread and handed over through the promise.
    // Waiting on the future also keeps the captured locals alive until the posted call has used
    // them.
    asio::post(m_Context, [&] { counted.set_value(m_Server->Statistics()); });
    const FightServer::FightStatistics statistics = counted.get_future().get();
    // Both refused commands were readable, so they count as foreign and not as malformed.
    EXPECT_EQ(statistics.commandsForeign, 2u);
    EXPECT_EQ(statistics.commandsRelayed, 1u);
    EXPECT_EQ(statistics.commandsMalformed, 0u);
}

/// Runs the server's process with arguments; returns its pid and the first line it printed.
pid_t Spawn(const std::vector<std::string>& arguments, std::string& firstLine) {
    int pipes[2];
    if (pipe(pipes) != 0)
        return -1;
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(pipes[1], STDOUT_FILENO);
        close(pipes[0]);
        std::vector<char*> argv{const_cast<char*>(TM_FIGHT_SERVER)};
        for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        execv(TM_FIGHT_SERVER, argv.data());
        // Reached only when execv fails; _exit skips the exit handlers copied from the test
        // program.
        _exit(127);
    }
    // With this end closed, a server that exits without printing gives end of file. fgets then
    // returns null and firstLine stays as it was.
    close(pipes[1]);
    FILE* output = fdopen(pipes[0], "r");
    char line[256] = {};
    if (std::fgets(line, sizeof line, output) != nullptr)
        firstLine = line;
    std::fclose(output);
    return pid;
}

TEST(FightServerProcessTest, ListensOnTheLineItPrintsAndEndsOnTermination) {
    std::string line;
    // Port 0 lets the system choose a free port, so the test learns the number from the printed
    // line.
    const pid_t pid = Spawn({"--port", "0", "--seed", "9", "--player", "A:1:0:1001:0:1"}, line);
    ASSERT_GT(pid, 0);
    const std::string prefix = "fight-server listening on 127.0.0.1:";
    // Searching backwards from position 0 tries only the start of the line, so a result of 0 means
    // that it begins with the prefix.
    ASSERT_EQ(line.rfind(prefix, 0), 0u) << line;
    // stoi stops at the first character that is not a digit, such as the newline fgets keeps.
    const auto port = static_cast<uint16_t>(std::stoi(line.substr(prefix.size())));
    {
        ZEL::NetworkManager::Init();
        Client client(port);
        client.Send(Message(4009, {0, 0, 0, 7}));
        EXPECT_EQ(client.WaitFor(4010, 1).size(), 1u);
    }
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    // By default SIGTERM would kill the process and this would be false, so the server has to
    // catch the signal and exit by itself.
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(FightServerProcessTest, BadOptionsAreRefusedWithUsage) {
    // In the last case each option is well formed on its own, but players 1 and 2 both claim hero
    // 5.
    const std::vector<std::vector<std::string>> cases = {
        {"--battle-type", "0"},
        {"--clients", "0"},
        {"--player", "A:1:0"},
        {"--port"},
        {"--colour", "red"},
        {"--heroes", "1"},
        {"--heroes", "1:"},
        {"--heroes", "9:1", "--player", "A:1:0:1001:0:1"},  // no player 9
        {"--player", "A:1:0:1001:0:1", "--player", "B:2:1:1002:0:1", "--heroes", "1:5", "--heroes", "2:5"}};
    for (const auto& arguments : cases) {
        std::string line;
        const pid_t pid = Spawn(arguments, line);
        int status = 0;
        waitpid(pid, &status, 0);
        // Code 2 also tells a refusal apart from a failed execv, which gives 127.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << arguments[0];
    }
}

}  // namespace
