// The TCP link against a loopback peer: connect states, framing of received messages in every shape the
// peer can cut them, refused lengths, closes, and writes that arrive whole and in order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LoopbackPeer.h"
#include "app/pool/PooledClassManager.h"
#include "framework/net/Net.h"
#include "framework/net/NetworkManager.h"
#include "framework/net/WfPacket.h"
#include "platform/core/Debug.h"

namespace {

using Bytes = std::vector<uint8_t>;

// One message as the callback saw it. The length is the header's own field, which includes the 8
// header bytes, so a payload of 3 gives 11.
struct Received {
    int32_t id;
    int16_t length;
    Bytes payload;
};

// Drives one link directly, without the manager's dispatch in between. The tests call Update
// through Frames to hand received messages to the callback, and read state changes separately with
// TakeReports.
class TcpLinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        ZEL::NetworkManager::Init();
        // The name is the prefix of the link's error lines, which the refused length cases
        // compare.
        m_Link.SetName("TcpFightNet");
        m_Link.Init([this](WfPacket& packet) {
            Received message{};
            // ReadHeader moves the packet past its header, so the loop below collects the payload
            // alone and ends at once for a message without one.
            packet.ReadHeader(message.id, message.length);
            while (packet.GetRemaining() > 0) {
                message.payload.push_back(packet.ReadByte());
            }
            m_Received.push_back(message);
        });
    }

    /// Connects the link to the peer and waits for Connected.
    void ConnectToPeer() {
        m_Link.Connect("127.0.0.1", m_Peer.Port());
        m_Peer.Accept();
        ASSERT_TRUE(Frames([&] { return m_Link.isConnectState(Net::Connected); }));
    }

    bool Frames(const std::function<bool()>& done) {
        return RunFramesUntil([&] { m_Link.Update(); }, done);
    }

    /// Counts the state changes the link reports from now on, as the manager would read them.
    int TakeReports() {
        int reports = 0;
        // Each true result uses up a report, so the loop ends when none is pending and a second
        // count straight after gives 0.
        while (m_Link.TakeNetStateChanged()) {
            ++reports;
        }
        return reports;
    }

    LoopbackPeer m_Peer;
    Net m_Link;
    std::vector<Received> m_Received;
};

TEST_F(TcpLinkTest, ConnectEndsConnectedAndIsReported) {
    m_Link.Connect("127.0.0.1", m_Peer.Port());
    // A loopback connect may complete on the network thread before this line runs.
    EXPECT_FALSE(m_Link.isConnectState(Net::Disconnected));
    m_Peer.Accept();
    ASSERT_TRUE(Frames([&] { return m_Link.isConnectState(Net::Connected); }));
    EXPECT_GE(TakeReports(), 1);
    EXPECT_EQ(TakeReports(), 0);
    EXPECT_TRUE(m_Link.IsNetRun());
    EXPECT_EQ(m_Link.GetServerIP(), "127.0.0.1");
    EXPECT_EQ(m_Link.GetServerPort(), m_Peer.Port());
}

// Port 0 moves the link to PostConnecting and logs the address, but no socket connect is begun, so
// the link does not count as running.
TEST_F(TcpLinkTest, PortZeroOnlyReportsPostConnecting) {
    Engine::LogCapture log;
    m_Link.Connect("127.0.0.1", 0);
    EXPECT_TRUE(m_Link.isConnectState(Net::PostConnecting));
    EXPECT_EQ(TakeReports(), 1);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Info, "Connect:127.0.0.1:0 internettype:"));
    EXPECT_FALSE(log.Contains(Engine::LogLevel::Info, "socket begin connect"));
    EXPECT_FALSE(m_Link.IsNetRun());
}

TEST_F(TcpLinkTest, RefusedConnectEndsDisconnected) {
    int32_t closedPort = 0;
    {
        // Lets the system pick a free port, then gives it up at the end of the scope, so the
        // connect below meets a port without a listener.
        LoopbackPeer gone;
        closedPort = gone.Port();
    }  // nothing listens on that port any more
    m_Link.Connect("127.0.0.1", closedPort);
    ASSERT_TRUE(Frames([&] { return m_Link.isConnectState(Net::Disconnected); }));
    // Nothing read the reports while the connect was under way, so its state changes come out as a
    // single report.
    EXPECT_EQ(TakeReports(), 1);
    EXPECT_FALSE(m_Link.IsNetRun());
}

TEST_F(TcpLinkTest, MessageSentByteByByteIsDeliveredOnce) {
    ConnectToPeer();
    for (uint8_t byte : Frame(4004, {1, 2, 3})) {
        m_Peer.Send({byte});
        // The pause makes it likely that each byte arrives in a read of its own. The link then has
        // to keep an unfinished message between reads, starting with half a length field.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(Frames([&] { return !m_Received.empty(); }));
    ASSERT_EQ(m_Received.size(), 1u);
    EXPECT_EQ(m_Received[0].id, 4004);
    EXPECT_EQ(m_Received[0].length, 11);
    EXPECT_EQ(m_Received[0].payload, (Bytes{1, 2, 3}));
}

TEST_F(TcpLinkTest, MessagesOfTheLimitSizesAreDeliveredInOrder) {
    ConnectToPeer();
    Bytes both = Frame(1, {});
    // The smallest message, a bare 8-byte header, and the largest, 8192 bytes, travel in one write
    // of 8200 bytes. The limit is inclusive, so the link must still run afterwards; 8193 is
    // refused in the next test.
    const Bytes largest = Frame(2, Bytes(8192 - 8, 0x5A));
    both.insert(both.end(), largest.begin(), largest.end());
    m_Peer.Send(both);
    ASSERT_TRUE(Frames([&] { return m_Received.size() == 2; }));
    EXPECT_EQ(m_Received[0].id, 1);
    EXPECT_TRUE(m_Received[0].payload.empty());
    EXPECT_EQ(m_Received[1].id, 2);
    EXPECT_EQ(m_Received[1].payload.size(), 8192u - 8);
    EXPECT_TRUE(m_Link.IsNetRun());
}

TEST_F(TcpLinkTest, RefusedLengthsCloseTheLink) {
    struct Case {
        const char* name;
        Bytes bytes;
        const char* errorLine;
    };
    // Frame computes 8193 for the first case, one over the limit. The other two override the
    // field: 0 is shorter than the header itself, and 0x8000 is -32768 when taken as a signed
    // 16-bit length.
    const Case cases[] = {
        {"8193 bytes", Frame(3, Bytes(8193 - 8, 1)), "TcpFightNet 字节太长，无法存储"},
        {"length field 0", Frame(3, {}, 0), "TcpFightNet 消息长度不合法"},
        {"negative length field", Frame(3, {}, 0x8000), "TcpFightNet 消息长度不合法"},
    };
    for (const Case& c : cases) {
        Engine::LogCapture log;
        // A refusal closes the link, so each case gets its own peer and link.
        LoopbackPeer peer;
        Net link;
        link.SetName("TcpFightNet");
        int delivered = 0;
        link.Init([&](WfPacket&) { ++delivered; });
        link.Connect("127.0.0.1", peer.Port());
        peer.Accept();
        ASSERT_TRUE(
            RunFramesUntil([&] { link.Update(); }, [&] { return link.isConnectState(Net::Connected); }));
        // Uses up the reports of the connect, so the single one expected below can only come from
        // the refusal.
        while (link.TakeNetStateChanged()) {
        }
        peer.Send(c.bytes);
        ASSERT_TRUE(
            RunFramesUntil([&] { link.Update(); }, [&] { return link.isConnectState(Net::Disconnected); }))
            << c.name;
        EXPECT_EQ(delivered, 0) << c.name;
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, c.errorLine)) << c.name;
        EXPECT_TRUE(link.TakeNetStateChanged()) << c.name;
        EXPECT_FALSE(link.TakeNetStateChanged()) << c.name;
        EXPECT_FALSE(link.IsNetRun()) << c.name;
    }
}

TEST_F(TcpLinkTest, ServerCloseInsideAMessageReportsOnceAndDeliversNothing) {
    ConnectToPeer();
    TakeReports();
    Bytes half = Frame(9, {1, 2, 3, 4});
    // The whole message is 12 bytes; cutting it to 10 leaves the header and two of the four
    // payload bytes.
    half.resize(10);
    m_Peer.Send(half);
    // Gives the link time to read the partial message, so that the close finds it waiting for the
    // rest.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    m_Peer.Close();
    ASSERT_TRUE(Frames([&] { return m_Link.isConnectState(Net::Disconnected); }));
    EXPECT_EQ(TakeReports(), 1);
    EXPECT_TRUE(m_Received.empty());
}

TEST_F(TcpLinkTest, ShutdownWithoutEventReportsNothingAndTheLinkConnectsAgain) {
    ConnectToPeer();
    TakeReports();
    m_Link.Shutdown(false);
    EXPECT_TRUE(m_Link.isConnectState(Net::Disconnected));
    EXPECT_FALSE(m_Link.IsNetRun());
    // A report that came late would show up after this frame; Shutdown(false) must leave none
    // behind.
    m_Link.Update();
    EXPECT_EQ(TakeReports(), 0);

    LoopbackPeer second;
    m_Link.Connect("127.0.0.1", second.Port());
    second.Accept();
    ASSERT_TRUE(Frames([&] { return m_Link.isConnectState(Net::Connected); }));
    EXPECT_GE(TakeReports(), 1);
}

// The report is there as soon as Shutdown returns, with no Update in between.
TEST_F(TcpLinkTest, ShutdownWithEventIsReported) {
    ConnectToPeer();
    TakeReports();
    m_Link.Shutdown(true);
    EXPECT_EQ(TakeReports(), 1);
    EXPECT_TRUE(m_Link.isConnectState(Net::Disconnected));
}

TEST_F(TcpLinkTest, ConnectShutDownBeforeItCompletesStaysDisconnected) {
    m_Link.Connect("127.0.0.1", m_Peer.Port());
    m_Link.Shutdown(false);
    m_Peer.Accept();
    // Leaves time for a connect that finishes late; its completion must not bring the link back to
    // Connected.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    m_Link.Update();
    EXPECT_TRUE(m_Link.isConnectState(Net::Disconnected));
    EXPECT_FALSE(m_Link.IsNetRun());
}

TEST_F(TcpLinkTest, SentMessagesArriveWholeInOrderAndTheirPacketsReturn) {
    ConnectToPeer();
    const size_t freeBefore = PooledClassManager<WfPacket>::FreeCount();
    constexpr int kMessages = 50;
    for (int i = 0; i < kMessages; ++i) {
        WfPacket* packet = WfPacket::CreateClass();
        packet->InitWrite(4003);
        packet->Write(int32_t{i});
        // Swap ends the writing and must come before the send. The length field is not set here,
        // yet the peer receives 12 in it, so the link fills it in while sending.
        packet->Swap();
        // The link takes over the packet, so the test does not destroy it.
        m_Link.SendPacket(packet);
    }
    for (int i = 0; i < kMessages; ++i) {
        // Each message is 8 + 4 bytes, and i stays below 256, so it fits in the last byte of the
        // number.
        EXPECT_EQ(m_Peer.Receive(12), Frame(4003, {0, 0, 0, static_cast<uint8_t>(i)}));
    }
    // A packet may go back to the pool shortly after the peer has its bytes, so the count is
    // waited for.
    EXPECT_TRUE(Frames([&] { return PooledClassManager<WfPacket>::FreeCount() >= freeBefore; }));
}

TEST_F(TcpLinkTest, PacketWithoutAnOpenSocketIsReleased) {
    const size_t freeBefore = PooledClassManager<WfPacket>::FreeCount();
    WfPacket* packet = WfPacket::CreateClass();
    packet->InitWrite(1);
    packet->Swap();
    m_Link.SendPacket(packet);
    // With packets in the pool, one is taken and put back, so 3 stays 3. With an empty pool a new
    // packet is made and its release leaves 1.
    EXPECT_EQ(PooledClassManager<WfPacket>::FreeCount(), std::max<size_t>(freeBefore, 1));
}

TEST_F(TcpLinkTest, MessagesQueuedBeforeACloseAreStillDelivered) {
    ConnectToPeer();
    m_Peer.Send(Frame(7, {1}));
    // Lets the message reach the link before the close. No Update runs meanwhile, so it is still
    // queued, and the drop to Disconnected must not discard it.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    m_Peer.Close();
    ASSERT_TRUE(Frames([&] { return m_Link.isConnectState(Net::Disconnected) && m_Received.size() == 1; }));
    EXPECT_EQ(m_Received[0].id, 7);
}

}  // namespace
