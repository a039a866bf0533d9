// The fast link against a scripted UDP peer on loopback: the hello exchange, who may say hello, what is
// sent before and after it, which received messages are dispatched, and shutting down.
#include <gtest/gtest.h>

#include <asio/io_context.hpp>
#include <asio/ip/udp.hpp>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "LoopbackPeer.h"
#include "framework/net/KCPNet.h"
#include "framework/net/NetworkManager.h"
#include "framework/net/PacketHandlerManager.h"
#include "framework/net/WfPacket.h"
#include "platform/core/Debug.h"
#include "platform/kcp/Clock.h"
#include "platform/kcp/Session.h"

namespace {
using asio::ip::udp;

// The conversation number has to be the same at both ends, because KCP accepts only segments that
// carry its own.
constexpr int32_t kConv = 4242;

/// A UDP socket on loopback that the test drives from its own thread.
class UdpPeer {
public:
    // Non-blocking mode lets TryReceive return at once when nothing is waiting, so one thread can
    // play the server and step the link in turn. Port 0 asks the system for a free port.
    UdpPeer() : m_Socket(m_Context, {asio::ip::address_v4::loopback(), 0}) { m_Socket.non_blocking(true); }

    int32_t Port() const { return m_Socket.local_endpoint().port(); }
    void SendTo(const std::vector<uint8_t>& bytes, const udp::endpoint& to) {
        m_Socket.send_to(asio::buffer(bytes), to);
    }
    /// The next datagram waiting, if any.
    std::optional<std::vector<uint8_t>> TryReceive() {
        // No UDP datagram is larger than this buffer, so none is cut short. The vector is then
        // reduced to the size received.
        std::vector<uint8_t> bytes(65536);
        asio::error_code error;
        const std::size_t size = m_Socket.receive_from(asio::buffer(bytes), m_LastSender, 0, error);
        // An empty queue is reported as an error on a non-blocking socket, so it ends up here like
        // other receive errors and reads as no datagram.
        if (error) {
            return std::nullopt;
        }
        bytes.resize(size);
        return bytes;
    }
    const udp::endpoint& LastSender() const { return m_LastSender; }
    /// Waits for the first datagram, which must be a client's hello; the client's address then.
    std::optional<udp::endpoint> TakeHello() {
        std::optional<std::vector<uint8_t>> hello;
        // The step keeps the first datagram once it has one. Without that, a further poll could
        // replace it with nothing. The hello must be exactly one byte of value 1, and other
        // content counts as no hello.
        if (!RunFramesUntil([&] { hello = hello ? hello : TryReceive(); },
                            [&] { return hello.has_value(); }) ||
            *hello != std::vector<uint8_t>{1}) {
            return std::nullopt;
        }
        return m_LastSender;
    }

private:
    asio::io_context m_Context;
    udp::socket m_Socket;
    udp::endpoint m_LastSender;
};

// Builds a message of the given payload size, with bytes counting up and wrapping after 255. The
// header adds 8 bytes, so a payload of 12 makes a message of 20. Callers pass the pointer on to
// the link and don't release it themselves.
WfPacket* Built(int32_t id, std::size_t payloadBytes) {
    WfPacket* packet = WfPacket::CreateClass();
    packet->InitWrite(id);
    for (std::size_t i = 0; i < payloadBytes; ++i) {
        packet->Write(static_cast<uint8_t>(i));
    }
    packet->Swap();
    return packet;
}

// Plays both ends on one thread. The stages build on each other: StartAndTakeHello learns the
// client's address, Handshake completes the exchange and creates the server's KCP session, and
// only then can Step be used.
class KcpLinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Each dispatched message is reduced to the id and length from its header, which is enough
        // for the tests to compare what arrived and in which order.
        m_Link = std::make_unique<KCPNet>([this](WfPacket& packet) {
            int32_t id = 0;
            int16_t length = 0;
            packet.ReadHeader(id, length);
            m_Received.emplace_back(id, length);
        });
    }

    /// Starts the link and waits for its hello; the client's address is then known.
    void StartAndTakeHello() {
        m_Link->Init("127.0.0.1", m_Server.Port(), kConv);
        const auto client = m_Server.TakeHello();
        ASSERT_TRUE(client.has_value());
        m_Client = *client;
    }

    /// Answers the hello (with any content) and waits for the link to run the protocol.
    void Handshake(const std::vector<uint8_t>& hello = {}) {
        StartAndTakeHello();
        // The default is an empty datagram, which UDP allows: it is still delivered and counts as
        // the server's hello.
        m_Server.SendTo(hello, m_Client);
        ASSERT_TRUE(RunFramesUntil([&] { m_Link->Update(); },
                                   [&] { return m_Link->isConnectState(KCPNet::HandShaked); }));
        std::optional<std::vector<uint8_t>> answer;
        // The link's answer is taken off the socket here. Left in the queue, this single byte
        // would be fed to the KCP session by the first Step, where it is no valid segment.
        ASSERT_TRUE(RunFramesUntil([&] { answer = answer ? answer : m_Server.TryReceive(); },
                                   [&] { return answer.has_value(); }));
        EXPECT_EQ(*answer, std::vector<uint8_t>{1});
        // Created only now because its output goes to m_Client, which is unknown before the hello.
        // The session does no input or output of its own: datagrams leave through this callback
        // and come in through Input.
        m_Session = std::make_unique<Kcp::Session>(kConv, [this](std::span<const uint8_t> d) {
            m_Server.SendTo({d.begin(), d.end()}, m_Client);
        });
        // The KCP settings for low delay: an update interval of 10 ms, a resend after two later
        // acknowledgements, and no congestion window.
        m_Session->SetNoDelay(true, 10, 2, true);
        // KCP's header takes 24 bytes of each segment, which leaves 488 for data. Larger messages
        // travel in pieces, so the 10000-byte message used below also tests putting them together
        // again.
        m_Session->SetMtu(512);
    }

    /// One frame on both sides: the server's end moves its datagrams, the link updates.
    void Step() {
        // Waiting datagrams go in before Update, so that the acknowledgements they call for can
        // leave in the same step. The messages completed by then are collected last.
        while (auto datagram = m_Server.TryReceive()) {
            m_Session->Input(*datagram);
        }
        m_Session->Update(Kcp::MonotonicMillis());
        m_Link->Update();
        // A negative size means that no complete message is waiting. Otherwise it is the size of
        // the next one, which the buffer must have before Receive is called.
        while (m_Session->PeekSize() >= 0) {
            std::vector<uint8_t> message(static_cast<std::size_t>(m_Session->PeekSize()));
            m_Session->Receive(message);
            m_ServerGot.push_back(std::move(message));
        }
    }
    /// Steps for a while, for checks that something does not happen.
    void StepFor(std::chrono::milliseconds span) {
        // Measured in real time, because both KCP ends run on the monotonic clock and not on a
        // frame count.
        const auto end = std::chrono::steady_clock::now() + span;
        while (std::chrono::steady_clock::now() < end) {
            Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    // m_Client holds a usable address only after StartAndTakeHello, and m_Session is null until
    // Handshake has run.
    UdpPeer m_Server;
    udp::endpoint m_Client;
    std::unique_ptr<KCPNet> m_Link;
    std::unique_ptr<Kcp::Session> m_Session;
    std::vector<std::pair<int32_t, int16_t>> m_Received;
    std::vector<std::vector<uint8_t>> m_ServerGot;
};

TEST_F(KcpLinkTest, EmptyHelloFromTheServerCompletesTheHandshakeAndIsAnsweredWithOneByte) {
    Engine::LogCapture log;
    // A link is in this state from its creation on, even before Init. The state alone therefore
    // doesn't tell whether a hello has been sent.
    EXPECT_TRUE(m_Link->isConnectState(KCPNet::PostingHandShake));
    Handshake({});
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Info, "开始裸udp握手， ip:127.0.0.1 port:"));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Info, "收到服务器发来的hello"));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Info, "裸udp握手完成，初始化kcp"));
    EXPECT_TRUE(m_Link->IsNetRun());
    // A second Init on a running link is refused with an error and leaves the finished handshake
    // as it was.
    m_Link->Init("127.0.0.1", m_Server.Port(), kConv);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "kcp link already started"));
    EXPECT_TRUE(m_Link->isConnectState(KCPNet::HandShaked));
}

TEST_F(KcpLinkTest, HelloFromAnotherPortOfTheServersAddressIsDropped) {
    StartAndTakeHello();
    UdpPeer stranger;
    // The content is the same as that of a real hello and the IP address matches too. Only the
    // source port differs, so the link has to compare the full endpoint.
    stranger.SendTo({1}, m_Client);
    StepFor(std::chrono::milliseconds(0));
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
    // Only the link is updated here. Step would use m_Session, which doesn't exist before the
    // handshake.
    while (std::chrono::steady_clock::now() < end) {
        m_Link->Update();
    }
    EXPECT_TRUE(m_Link->isConnectState(KCPNet::PostingHandShake));
    // The real server still gets through afterwards, and with other bytes than the usual hello:
    // who sends it counts, not what it contains.
    m_Server.SendTo({7, 7}, m_Client);
    EXPECT_TRUE(RunFramesUntil([&] { m_Link->Update(); },
                               [&] { return m_Link->isConnectState(KCPNet::HandShaked); }));
}

TEST_F(KcpLinkTest, MessageBeforeTheHandshakeIsNeitherSentNorKeptAndLaterOnesGoOutExactly) {
    // Sent before Init has even run. The link must drop the packet and not queue it, so nothing
    // may turn up after the handshake. The 100 ms below give a kept message the time to appear.
    m_Link->SendPacket(Built(4003, 4));
    Handshake();
    StepFor(std::chrono::milliseconds(100));
    EXPECT_TRUE(m_ServerGot.empty());
    m_Link->SendPacket(Built(4003, 12));  // 20 bytes in a 32-byte array of the byte pool
    ASSERT_TRUE(RunFramesUntil([&] { Step(); }, [&] { return !m_ServerGot.empty(); }));
    ASSERT_EQ(m_ServerGot.size(), 1u);
    // 8 header bytes and 12 of payload must arrive as exactly 20, without the unused rest of the
    // pooled array. The message starts with its length, high byte first, so byte 1 holds the 20.
    EXPECT_EQ(m_ServerGot[0].size(), 20u);
    EXPECT_EQ(m_ServerGot[0][1], 20);
}

TEST_F(KcpLinkTest, MessageOverTheLengthFieldsLimitIsRefused) {
    Handshake();
    Engine::LogCapture log;
    // The payload is 32760 bytes, and with the 8-byte header the message has 32768. That is one
    // more than 32767, the largest value a signed 16-bit length can hold.
    m_Link->SendPacket(Built(4003, 32767 - 8 + 1));
    StepFor(std::chrono::milliseconds(100));
    EXPECT_TRUE(m_ServerGot.empty());
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "length:32768"));
}

TEST_F(KcpLinkTest, OnlyFramedMessagesWhoseLengthMatchesAreDispatched) {
    Handshake();
    Engine::LogCapture log;
    const auto large = Frame(4004, std::vector<uint8_t>(10000 - 8, 5));  // past the TCP links' limit
    // The third argument replaces the length in the header. This message has 32 + 8 = 40 bytes but
    // claims 30, so its two lengths disagree.
    const auto lying = Frame(4010, std::vector<uint8_t>(32, 1), 30);
    // The length bytes say 4, which is the true size, but four bytes are less than the 8-byte
    // header. A matching length alone isn't enough.
    const std::vector<uint8_t> tiny{0, 4, 0, 0};
    // A valid message of 8 + 4 = 12 bytes. KCP delivers in order, so its arrival shows that the
    // two bad ones before it were skipped without ending the link.
    const auto last = Frame(4010, {0, 0, 0, 9});
    for (const auto* message : {&large, &lying, &tiny, &last}) {
        m_Session->Send(*message);
    }
    ASSERT_TRUE(RunFramesUntil([&] { Step(); }, [&] { return m_Received.size() >= 2; }));
    StepFor(std::chrono::milliseconds(50));
    ASSERT_EQ(m_Received.size(), 2u);
    EXPECT_EQ(m_Received[0], std::make_pair(4004, static_cast<int16_t>(10000)));
    EXPECT_EQ(m_Received[1], std::make_pair(4010, static_cast<int16_t>(12)));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "its header says 30 bytes, it has 40"));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "4 bytes is no framed message"));
}

TEST_F(KcpLinkTest, MalformedDatagramIsRefusedWithALogAndTheLinkGoesOn) {
    Handshake();
    Engine::LogCapture log;
    // 30 bytes are enough for KCP's 24-byte header, but filled with 0xEE they can't carry the
    // conversation number 4242. The message sent after it must still get through.
    m_Server.SendTo(std::vector<uint8_t>(30, 0xEE), m_Client);
    m_Session->Send(Frame(4010, {1, 2, 3, 4}));
    ASSERT_TRUE(RunFramesUntil([&] { Step(); }, [&] { return m_Received.size() == 1; }));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "kcp datagram refused"));
}

TEST_F(KcpLinkTest, ShutdownWhileWaitingForTheHelloIsForGood) {
    StartAndTakeHello();
    m_Link->Shutdown();
    // The late hello comes from the right server, so only the shutdown can be the reason to ignore
    // it.
    m_Server.SendTo({1}, m_Client);
    StepFor(std::chrono::milliseconds(0));
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(100);
    while (std::chrono::steady_clock::now() < end) {
        m_Link->Update();
    }
    EXPECT_TRUE(m_Link->isConnectState(KCPNet::Disconnected));
    // TakeHello has already removed the link's first hello from the socket. Anything found now
    // would be an answer to the late one.
    EXPECT_FALSE(m_Server.TryReceive().has_value());
}

TEST_F(KcpLinkTest, AHelloThatNeverComesEndsTheLinkWithOneWarning) {
    Engine::LogCapture log;
    StartAndTakeHello();
    const auto end =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(KCPNet::kHelloLimitMs + 1000);
    while (std::chrono::steady_clock::now() < end && !m_Link->isConnectState(KCPNet::Disconnected)) {
        m_Link->Update();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(m_Link->isConnectState(KCPNet::Disconnected));
    // One more update after the end shows that the warning isn't repeated in each frame.
    m_Link->Update();
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "the battle stays on TCP"), 1);
    // A hello arriving late no longer opens it.
    m_Server.SendTo({1}, m_Client);
    const auto late = std::chrono::steady_clock::now() + std::chrono::milliseconds(100);
    while (std::chrono::steady_clock::now() < late) {
        m_Link->Update();
    }
    EXPECT_TRUE(m_Link->isConnectState(KCPNet::Disconnected));
}

TEST_F(KcpLinkTest, UnresolvableAddressSendsNothing) {
    Engine::LogCapture log;
    m_Link->Init("", m_Server.Port(), kConv);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "kcp 检索ip或者域名失败，m_ServerIp："));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // A failed lookup is logged and not thrown, and no hello goes out. The short wait before this
    // check gives a datagram sent by mistake the time to arrive.
    EXPECT_FALSE(m_Server.TryReceive().has_value());
    EXPECT_TRUE(m_Link->isConnectState(KCPNet::PostingHandShake));
}

TEST(KcpNetworkManagerTest, NewLinkShutsTheOldOneDownFirst) {
    // NetworkManager keeps its link in static state, so Init and Destroy have to enclose each of
    // these tests.
    ZEL::NetworkManager::Init();
    UdpPeer server;
    ZEL::NetworkManager::StartKcpFightNetwork();
    ZEL::NetworkManager::InitKcpNet("127.0.0.1", server.Port(), kConv);
    const auto oldClient = server.TakeHello();
    ASSERT_TRUE(oldClient.has_value());

    // Starting again replaces the first link, which is still waiting for its hello. The new one
    // has had no InitKcpNet call and so sends nothing, which means that a datagram seen later
    // could only come from the old link.
    ZEL::NetworkManager::StartKcpFightNetwork();
    EXPECT_TRUE(ZEL::NetworkManager::IsKcpState(KCPNet::PostingHandShake));
    server.SendTo({1}, *oldClient);  // the old link would answer this hello
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(100);
    while (std::chrono::steady_clock::now() < end) {
        ZEL::NetworkManager::Update();
    }
    EXPECT_FALSE(server.TryReceive().has_value());
    ZEL::NetworkManager::SendKcpFightPacket(Built(4003, 2));  // released unsent before the handshake

    ZEL::NetworkManager::ShutdownKcpFight();
    // After the shutdown the state still reads as Disconnected, so callers can ask for it without
    // a running link.
    EXPECT_TRUE(ZEL::NetworkManager::IsKcpState(KCPNet::Disconnected));
    ZEL::NetworkManager::Destroy();
}

TEST(KcpNetworkManagerTest, HandlerThatStartsANewLinkEndsTheOldOnesDispatch) {
    ZEL::NetworkManager::Init();
    int handled = 0;
    ASSERT_TRUE(ZEL::NetworkManager::GetPacketHandlerManager()->RegisterFight(4010, [&](WfPacket&) {
        ++handled;
        // This runs inside the old link's own dispatch. That link must remain valid until the
        // handler returns, and then has to stop instead of handing out its next message.
        ZEL::NetworkManager::StartKcpFightNetwork();
    }));
    UdpPeer server;
    ZEL::NetworkManager::StartKcpFightNetwork();
    ZEL::NetworkManager::InitKcpNet("127.0.0.1", server.Port(), kConv);
    const auto taken = server.TakeHello();
    ASSERT_TRUE(taken.has_value());
    const udp::endpoint client = *taken;
    server.SendTo({1}, client);
    // The handshake must be finished first, since a datagram that arrives earlier would be taken
    // for the server's hello and not for KCP data.
    ASSERT_TRUE(RunFramesUntil([] { ZEL::NetworkManager::Update(); },
                               [] { return ZEL::NetworkManager::IsKcpState(KCPNet::HandShaked); }));
    Kcp::Session session(kConv, [&](std::span<const uint8_t> d) {
        server.SendTo({d.begin(), d.end()}, client);
    });
    session.SetNoDelay(true, 10, 2, true);
    // Both messages are queued before the single Update that sends them. The link can then have
    // the second one at hand while the handler for the first is replacing it.
    session.Send(Frame(4010, {0, 0, 0, 1}));
    session.Send(Frame(4010, {0, 0, 0, 2}));
    session.Update(Kcp::MonotonicMillis());
    EXPECT_TRUE(RunFramesUntil([] { ZEL::NetworkManager::Update(); }, [&] { return handled > 0; }));
    // A further update would reveal the second message if it had been kept or passed on to the new
    // link.
    ZEL::NetworkManager::Update();
    EXPECT_EQ(handled, 1);  // the second message went with the link that was shut down
    EXPECT_TRUE(ZEL::NetworkManager::IsKcpState(KCPNet::PostingHandShake));
    // The handler refers to the local counter, so it must not stay registered after this test.
    ZEL::NetworkManager::GetPacketHandlerManager()->UnregisterFight(4010);
    ZEL::NetworkManager::Destroy();
}

}  // namespace
