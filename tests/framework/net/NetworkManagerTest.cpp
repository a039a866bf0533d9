// The network manager's frame step and dispatch, with the fight link on a loopback peer and the main link
// through messages sent to itself.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "LoopbackPeer.h"
#include "app/facade/RenderAPI.h"
#include "framework/net/ISerializePacket.h"
#include "framework/net/Net.h"
#include "framework/net/NetworkManager.h"
#include "framework/net/PacketHandlerManager.h"
#include "framework/net/WfPacket.h"
#include "platform/core/Debug.h"

namespace {

using ZEL::NetworkManager;
using Bytes = std::vector<uint8_t>;

/// A record of one int32 and one string.
struct Probe : ISerializePacket {
    int32_t number = 0;
    std::string text;
    // DeSerialize must read the fields in this same order: the message carries no tags, only four
    // bytes for the number, then a four-byte count and the bytes of the text.
    void Serialize(WfPacket& w) override {
        w.Write(number);
        w.Write(text);
    }
    void DeSerialize(WfPacket& r) override {
        number = r.ReadInt();
        text = r.ReadString();
    }
};

// Each test starts from a newly initialised manager and takes it down at the end, because the
// manager is reached through static calls and its links and handlers would otherwise carry over.
// The fight tests use a real loopback connection; the main link is covered by SendPacketToMe,
// which needs no socket.
class NetworkManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        NetworkManager::Init();
        // Every reported fight state is appended, so a test can check how many reports came as
        // well as which state each one carried.
        m_StateHandler = RenderAPI::GRenderEvent->OnFightNetStateChanged.AddFunction(
            [this](int32_t state) { m_FightStates.push_back(state); });
    }
    void TearDown() override {
        // The callback captures the fixture, so it is removed while the fixture still exists; left
        // registered, a later report would write to a destroyed vector.
        RenderAPI::GRenderEvent->OnFightNetStateChanged.Remove(m_StateHandler);
        NetworkManager::Destroy();
    }

    GameDll::PacketHandlerManager& Handlers() { return *NetworkManager::GetPacketHandlerManager(); }

    /// Starts the fight link and connects it to the peer; the reports of the way there are cleared.
    void ConnectFight() {
        NetworkManager::StartFightNetwork();
        NetworkManager::InitTcpFightNet();
        NetworkManager::ConnectTcpFightNet("127.0.0.1", m_Peer.Port());
        // Accept blocks until a client connects, so the connect has to be started on the line
        // before it.
        m_Peer.Accept();
        ASSERT_TRUE(Frames([] { return NetworkManager::IsConnectFightState(Net::Connected); }));
        // RunFramesUntil runs one more Update after the condition holds, which gives the report of
        // Connected a frame to go out before the list is emptied.
        m_FightStates.clear();
    }

    static bool Frames(const std::function<bool()>& done) {
        return RunFramesUntil(NetworkManager::Update, done);
    }

    LoopbackPeer m_Peer;
    std::vector<int32_t> m_FightStates;
    GameDll::RenderEvent::Callback<void(int32_t)>::Handler m_StateHandler;
};

// With no link started, every state query answers false, even the one for Disconnected: a missing
// link is in no state at all.
TEST_F(NetworkManagerTest, UpdateWithoutLinksDoesNothing) {
    NetworkManager::Update();
    EXPECT_TRUE(m_FightStates.empty());
    EXPECT_FALSE(NetworkManager::IsNetRun());
    EXPECT_FALSE(NetworkManager::IsFightNetRun());
    EXPECT_FALSE(NetworkManager::IsConnectFightState(Net::Disconnected));
}

TEST_F(NetworkManagerTest, AddressAndDebugFlagNeedTheirLink) {
    EXPECT_THROW(NetworkManager::GetServerIP(), std::logic_error);
    EXPECT_THROW(NetworkManager::GetFightServerPort(), std::logic_error);
    EXPECT_THROW(NetworkManager::SetEnableDebug(true), std::logic_error);
    NetworkManager::StartFightNetwork();
    // Port 0 stores the address without needing a listener, so the getters can be checked with no
    // peer involved.
    NetworkManager::ConnectTcpFightNet("127.0.0.1", 0);
    EXPECT_EQ(NetworkManager::GetFightServerIP(), "127.0.0.1");
    EXPECT_EQ(NetworkManager::GetFightServerPort(), 0);
}

// The first registration for an id wins: the second returns false and its handler is not called.
// Removing an id twice must do no harm, and after that the message no longer reaches the first
// handler.
TEST_F(NetworkManagerTest, SecondHandlerForAnIdIsRefused) {
    int first = 0;
    int second = 0;
    EXPECT_TRUE(Handlers().Register(7, [&](WfPacket&) { ++first; }));
    EXPECT_FALSE(Handlers().Register(7, [&](WfPacket&) { ++second; }));
    Probe probe;
    NetworkManager::SendPacketToMe(probe, 7);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    Handlers().Unregister(7);
    Handlers().Unregister(7);
    NetworkManager::SendPacketToMe(probe, 7);
    EXPECT_EQ(first, 1);
}

TEST_F(NetworkManagerTest, MessageToItselfReachesItsHandlerBeforeTheCallReturns) {
    Probe received;
    int32_t offsetSeen = -1;
    ASSERT_TRUE(Handlers().Register(12, [&](WfPacket& packet) {
        // The offset is taken before DeSerialize moves it. It is 8 because the header has already
        // been read when the handler runs, so handlers start directly at the payload.
        offsetSeen = packet.GetOffset();
        received.DeSerialize(packet);
    }));
    Probe sent;
    sent.number = 41;
    sent.text = "ok";
    NetworkManager::SendPacketToMe(sent, 12);
    // No Update runs between the send and these checks, so they hold only if the dispatch happens
    // inside SendPacketToMe.
    EXPECT_EQ(offsetSeen, 8);
    EXPECT_EQ(received.number, 41);
    EXPECT_EQ(received.text, "ok");
}

TEST_F(NetworkManagerTest, MainMessageWithoutHandlerGoesToTheHook) {
    int32_t hookId = 0;
    int16_t hookLength = 0;
    int32_t hookOffset = 0;
    Handlers().PacketHandlerMgrHF_ProcessPacket = [&](int32_t id, int16_t length, WfPacket& packet) {
        hookId = id;
        hookLength = length;
        hookOffset = packet.GetOffset();
    };
    Probe probe;
    probe.text = "abc";
    NetworkManager::SendPacketToMe(probe, 3001);
    EXPECT_EQ(hookId, 3001);
    // The length counts the whole message: 8 for the header, 4 for the number, 4 for the string
    // count and 3 for "abc", which makes 19.
    EXPECT_EQ(hookLength, 8 + 4 + 4 + 3);
    EXPECT_EQ(hookOffset, 8);
}

TEST_F(NetworkManagerTest, ReceiveLogFollowsTheMainLinksDebugFlag) {
    Engine::LogCapture log;
    Probe probe;
    NetworkManager::SendPacketToMe(probe, 55);
    EXPECT_FALSE(log.Contains(Engine::LogLevel::Info, "收到:55"));
    // The debug flag belongs to the main link, so the link has to be started before
    // SetEnableDebug, which throws without it.
    NetworkManager::StartNetwork();
    NetworkManager::SetEnableDebug(true);
    EXPECT_TRUE(NetworkManager::GetEnableDebug());
    NetworkManager::SendPacketToMe(probe, 55);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Info, "收到:55"));
}

TEST_F(NetworkManagerTest, FightMessagesReachTheirHandlersAndOthersAreDroppedSilently) {
    ConnectFight();
    std::vector<int32_t> numbers;
    ASSERT_TRUE(
        Handlers().RegisterFight(4010, [&](WfPacket& packet) { numbers.push_back(packet.ReadInt()); }));
    // The capture begins after the connect, which writes log lines of its own and would spoil the
    // check that nothing was logged.
    Engine::LogCapture log;
    Bytes messages = Frame(4999, {1, 2, 3});
    const Bytes known = Frame(4010, {0, 0, 0, 9});
    // Both messages go out in one write with the unknown id first. The link must step over exactly
    // its 11 bytes to find the next header, and the handler then reads 0, 0, 0, 9 as 9.
    messages.insert(messages.end(), known.begin(), known.end());
    m_Peer.Send(messages);
    ASSERT_TRUE(Frames([&] { return !numbers.empty(); }));
    EXPECT_EQ(numbers, std::vector<int32_t>{9});
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(NetworkManagerTest, FailingHandlerIsLoggedAndTheNextMessageStillDispatched) {
    ConnectFight();
    int calls = 0;
    ASSERT_TRUE(Handlers().RegisterFight(4004, [&](WfPacket& packet) {
        // Counted before the read, so the call that throws is included and the wait below can
        // reach 2. The first payload has one byte where ReadInt64 needs eight; the second has all
        // eight, hence a single error line.
        ++calls;
        packet.ReadInt64();  // the first message is too short for this
    }));
    Engine::LogCapture log;
    Bytes messages = Frame(4004, {1});
    const Bytes whole = Frame(4004, {0, 0, 0, 0, 0, 0, 0, 1});
    messages.insert(messages.end(), whole.begin(), whole.end());
    m_Peer.Send(messages);
    ASSERT_TRUE(Frames([&] { return calls == 2; }));
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, "消息处理异常, id:4004"), 1);
}

TEST_F(NetworkManagerTest, SeveralChangesBetweenFramesAreReportedOnceWithTheCurrentState) {
    ConnectFight();
    m_Peer.Close();
    // Neither wait calls Update, so the loss of the connection and the new connect both happen
    // between two frames. One deadline covers both waits.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (!NetworkManager::IsConnectFightState(Net::Disconnected) &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    LoopbackPeer second;
    NetworkManager::ConnectTcpFightNet("127.0.0.1", second.Port());
    second.Accept();
    while (!NetworkManager::IsConnectFightState(Net::Connected) &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    NetworkManager::Update();
    // The report carries the state at the time of Update, so the Disconnected in between is not
    // seen by listeners.
    EXPECT_EQ(m_FightStates, std::vector<int32_t>{Net::Connected});
}

TEST_F(NetworkManagerTest, RecordsSentOnTheFightLinkArriveFramed) {
    ConnectFight();
    Probe probe;
    probe.number = 258;
    probe.text = "é";
    NetworkManager::SendFightPacket(probe, 4009);
    // 18 bytes are 8 of header, 4 for 258 (0x0102, so 0, 0, 1, 2), 4 for the count and 2 for the
    // letter, which is counted in UTF-8 bytes.
    EXPECT_EQ(m_Peer.Receive(18), Frame(4009, {0, 0, 1, 2, 0, 0, 0, 2, 0xC3, 0xA9}));
}

TEST_F(NetworkManagerTest, RecordTooLargeToBuildIsRefusedAndNothingSent) {
    ConnectFight();
    Probe probe;
    // The text alone is as long as the write buffer, so the header and the count in front of it
    // push it over the end.
    probe.text = std::string(WfPacket::WriteBufferLength, 'x');
    EXPECT_THROW(NetworkManager::SendFightPacket(probe, 4009), std::out_of_range);
    Probe small;
    NetworkManager::SendFightPacket(small, 4009);
    // The peer reads from the start of the stream, so any byte of the refused record would show up
    // here ahead of the small one.
    EXPECT_EQ(m_Peer.Receive(16), Frame(4009, {0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST_F(NetworkManagerTest, NewFightLinkShutsTheOldOneDown) {
    ConnectFight();
    NetworkManager::StartFightNetwork();
    EXPECT_FALSE(NetworkManager::IsFightNetRun());
    // The old connection is closed from the client's side: the peer reads its end.
    EXPECT_THROW(m_Peer.Receive(1), std::system_error);
}

}  // namespace
