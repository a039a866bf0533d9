/*
 * Runs a UDP link in two phases: a one-byte hello exchange, then framed messages through a
 * reliable session. Init resolves the address and posts SendHello; WaitForHello answers the
 * server's hello, and StartKcp creates the session, publishes HandShaked and starts ReceiveLoop.
 * From then on arriving datagrams enter the session on the network thread, while Update on the
 * main thread takes whole messages out for the callback; outgoing datagrams are posted to the
 * network thread. Both sides meet in Shared, whose state never leaves Disconnected once it gets
 * there.
 */
#include "framework/net/KCPNet.h"

#include <array>
#include <asio/ip/udp.hpp>
#include <asio/post.hpp>
#include <atomic>
#include <mutex>
#include <optional>
#include <vector>

#include "framework/net/DataBytes.h"
#include "framework/net/NetThread.h"
#include "framework/net/WfPacket.h"
#include "framework/net/ZBitConverter.h"
#include "platform/core/Debug.h"
#include "platform/kcp/Clock.h"
#include "platform/kcp/Session.h"

namespace {
using asio::ip::udp;

constexpr int kIntervalMs = 10;
constexpr int kFastResend = 2;
constexpr int kWindow = 64;
constexpr int kMtu = 512;
// A UDP datagram's length field has 16 bits, so no datagram is longer than this buffer and none is
// cut.
constexpr std::size_t kLargestDatagram = 65536;
// Has static storage, so the asynchronous hello sends can point at it without keeping a copy
// alive.
constexpr uint8_t kHello = 1;

const char* RefusalReason(Kcp::InputResult result) {
    switch (result) {
        case Kcp::InputResult::TooShort:
            return "cut short";
        case Kcp::InputResult::WrongConversation:
            return "another conversation";
        case Kcp::InputResult::BadSegment:
            return "malformed segment";
        case Kcp::InputResult::Accepted:
            break;
    }
    return "accepted";
}
}  // namespace

struct KCPNet::Shared {
    Shared() : socket(NetThread::Context()) {}

    bool IsShutDown() const { return state.load() == Disconnected; }
    // Hands out a counted copy, so a caller can go on using the session after the lock is gone,
    // even if Shutdown drops the link's own pointer meanwhile.
    std::shared_ptr<Kcp::Session> CurrentSession() {
        std::lock_guard lock(mutex);
        return session;
    }

    std::atomic<int32_t> state{PostingHandShake};
    // The socket, the endpoints and the receive buffer are used on the network thread only.
    udp::socket socket;
    udp::endpoint server;  // where the hello must come from
    udp::endpoint remote;  // the server's KCP side: the hello's sender
    udp::endpoint sender;
    std::array<uint8_t, kLargestDatagram> incoming{};
    uint32_t conv = 0;
    /// Guards the session pointer; the session serialises its own state.
    std::mutex mutex;
    std::shared_ptr<Kcp::Session> session;
};

namespace {
using Shared = KCPNet::Shared;

void SendDatagram(const std::shared_ptr<Shared>& shared, std::shared_ptr<std::vector<uint8_t>> bytes) {
    if (shared->IsShutDown()) {
        return;
    }
    // The completion handler does nothing but own the bytes, which have to outlive the
    // asynchronous send.
    shared->socket.async_send_to(asio::buffer(*bytes), shared->remote,
                                 [bytes](const asio::error_code&, std::size_t) {});
}

void ReceiveLoop(const std::shared_ptr<Shared>& shared) {
    shared->socket.async_receive_from(
        asio::buffer(shared->incoming), shared->sender,
        [shared](const asio::error_code& error, std::size_t size) {
            if (error || shared->IsShutDown()) {
                return;  // closed by Shutdown, or the socket failed: the loop ends
            }
            if (shared->sender == shared->remote) {
                if (const auto session = shared->CurrentSession()) {
                    const auto result = session->Input(std::span(shared->incoming.data(), size));
                    if (result != Kcp::InputResult::Accepted) {
                        Engine::Debug::LogError(std::string("kcp datagram refused (") +
                                                RefusalReason(result) + "), bytes: " + std::to_string(size));
                    }
                }
            }
            // Started again only after Input has returned, since the new receive overwrites the
            // same buffer and sender.
            ReceiveLoop(shared);
        });
}

void StartKcp(const std::shared_ptr<Shared>& shared) {
    Engine::Debug::Log("服务器验证udp登陆完成");
    Engine::Debug::Log("裸udp握手完成，初始化kcp");
    // The session must not keep the link's shared state alive: it is part of it.
    std::weak_ptr<Shared> weak = shared;
    // The bytes are copied because the send happens later than this call: Update drives the
    // session from the main thread, but the socket is used on the network thread only.
    auto session = std::make_shared<Kcp::Session>(shared->conv, [weak](std::span<const uint8_t> datagram) {
        if (auto owner = weak.lock()) {
            auto bytes = std::make_shared<std::vector<uint8_t>>(datagram.begin(), datagram.end());
            asio::post(owner->socket.get_executor(), [owner, bytes] { SendDatagram(owner, bytes); });
        }
    });
    session->SetNoDelay(true, kIntervalMs, kFastResend, true);
    session->SetWindows(kWindow, kWindow);
    session->SetMtu(kMtu);
    {
        // Stored before the state changes, so a main thread that sees HandShaked finds a session.
        std::lock_guard lock(shared->mutex);
        shared->session = std::move(session);
    }
    // Published last, and only while the link is still waiting: a shutdown meanwhile stays a shutdown.
    int32_t waiting = KCPNet::PostingHandShake;
    if (shared->state.compare_exchange_strong(waiting, KCPNet::HandShaked)) {
        ReceiveLoop(shared);
    }
}

// A receive error is not retried: the state stays PostingHandShake until Update's time limit ends
// the link. The same holds when SendHello cannot open the socket.
void WaitForHello(const std::shared_ptr<Shared>& shared) {
    shared->socket.async_receive_from(
        asio::buffer(shared->incoming), shared->sender, [shared](const asio::error_code& error, std::size_t) {
            if (error || shared->IsShutDown()) {
                return;
            }
            if (shared->sender != shared->server) {
                Engine::Debug::LogWarning("kcp hello from an unexpected sender dropped");
                // The wait begins anew, but the limit still counts from Init, so stray datagrams
                // cannot prolong it.
                WaitForHello(shared);
                return;
            }
            shared->remote = shared->sender;
            Engine::Debug::Log("收到服务器发来的hello");
            Engine::Debug::Log("给服务器返回hello too");
            shared->socket.async_send_to(
                asio::buffer(&kHello, 1), shared->remote,
                [](const asio::error_code& sendError, std::size_t sent) {
                    if (!sendError) {
                        Engine::Debug::Log("给服务器返回hello too 结束, 发送字节数：" + std::to_string(sent));
                    }
                });
            StartKcp(shared);
        });
}

void SendHello(const std::shared_ptr<Shared>& shared) {
    asio::error_code error;
    shared->socket.open(shared->server.protocol(), error);
    if (error) {
        Engine::Debug::LogError("kcp udp socket not opened: " + error.message());
        return;
    }
    Engine::Debug::Log("BeginSend 向服务器发送hello");
    // The send comes before the first receive because it gives the unbound socket the local port
    // on which the answer arrives.
    shared->socket.async_send_to(
        asio::buffer(&kHello, 1), shared->server, [](const asio::error_code& sendError, std::size_t sent) {
            if (!sendError) {
                Engine::Debug::Log("EndSend 向服务器发送hello结束, 发送字节数：" + std::to_string(sent));
            }
        });
    Engine::Debug::Log("连接udp,等待服务器的hello");
    WaitForHello(shared);
}

// A literal address is taken as it is; a name is looked up synchronously, so Init blocks its
// caller for that time, and the first result wins. Empty when the lookup fails or finds nothing.
std::optional<asio::ip::address> ResolveAddress(const std::string& ip) {
    asio::error_code error;
    const auto literal = asio::ip::make_address(ip, error);
    if (!error) {
        return literal;
    }
    udp::resolver resolver(NetThread::Context());
    const auto results = resolver.resolve(ip, "", error);
    if (error || results.empty()) {
        return std::nullopt;
    }
    return results.begin()->endpoint().address();
}
}  // namespace

KCPNet::KCPNet(std::function<void(WfPacket&)> received)
    : m_Shared(std::make_shared<Shared>()), m_Received(std::move(received)) {}

KCPNet::~KCPNet() {
    Shutdown();
}

int32_t KCPNet::GetConnectState() const {
    return m_Shared->state.load();
}

// The address and port checks return before m_Started is set, so a call they refuse may be
// repeated with other values: port 0 or 65536 is refused, 65535 is accepted.
void KCPNet::Init(const std::string& ip, int32_t port, int32_t conv) {
    if (m_Started) {
        Engine::Debug::LogError("kcp link already started towards " + m_ServerIp +
                                "; a new link is a new KCPNet");
        return;
    }
    m_ServerIp = ip;
    m_ServerPort = port;
    m_Conv = conv;
    Engine::Debug::Log("开始裸udp握手， ip:" + ip + " port:" + std::to_string(port));
    const auto address = ResolveAddress(ip);
    if (!address || port <= 0 || port > 65535) {
        Engine::Debug::LogError("kcp 检索ip或者域名失败，m_ServerIp：" + ip);
        return;
    }
    if (m_Shared->IsShutDown()) {
        return;
    }
    m_Shared->server = udp::endpoint(*address, static_cast<uint16_t>(port));
    m_Shared->conv = static_cast<uint32_t>(m_Conv);
    m_Started = true;
    m_StartedAt = Kcp::MonotonicMillis();
    // Captures the shared state, not this, so the link may be destroyed before the hello is sent.
    asio::post(m_Shared->socket.get_executor(), [shared = m_Shared] { SendHello(shared); });
}

void KCPNet::SendPacket(WfPacket* pak) {
    if (pak == nullptr) {
        return;
    }
    struct Release {
        WfPacket* packet;
        ~Release() { packet->DestroyClass(); }
    } release{pak};
    if (!pak->SetHeadLength() || !isConnectState(HandShaked)) {
        return;
    }
    if (const auto session = m_Shared->CurrentSession()) {
        const std::span<const uint8_t> message(pak->GetReadBytes().Data(),
                                               static_cast<std::size_t>(pak->GetOffset()));
        if (!session->Send(message)) {
            Engine::Debug::LogError("kcp message not sent, bytes: " + std::to_string(message.size()));
        }
    }
}

void KCPNet::Update() {
    // Unsigned subtraction keeps the elapsed time right when the clock wraps: a start at
    // 4294966296 and a reading of 4001 give 5001, which is over the limit of 5000.
    if (m_Started && isConnectState(PostingHandShake) &&
        static_cast<uint32_t>(Kcp::MonotonicMillis() - m_StartedAt) > kHelloLimitMs) {
        // The server offered the link but its hello never came (a blocked port, a lost datagram): the fight
        // TCP link carries on alone.
        Engine::Debug::LogWarning("kcp hello not answered within " + std::to_string(kHelloLimitMs / 1000) +
                                  " s: the fast link is not used, the battle stays on TCP");
        Shutdown();
        return;
    }
    if (!isConnectState(HandShaked)) {
        return;
    }
    const auto session = m_Shared->CurrentSession();
    if (!session) {
        return;
    }
    session->Update(Kcp::MonotonicMillis());
    // A handler may shut this link down; what is still queued then goes with it.
    for (int size; isConnectState(HandShaked) && (size = session->PeekSize()) >= 0;) {
        if (!DispatchNext(*session, size)) {
            break;
        }
    }
}

// The false result stops Update's loop, which would otherwise peek at the same message again and
// again. A rejected message is still taken out and gives true, so those behind it are handled.
bool KCPNet::DispatchNext(Kcp::Session& session, int32_t size) {
    if (size < WfPacket::GetHeaderLength() || size > WfPacket::MaxMessageLength) {
        std::vector<uint8_t> discarded(static_cast<std::size_t>(size));
        Engine::Debug::LogError("kcp message dropped: " + std::to_string(size) +
                                " bytes is no framed message");
        return session.Receive(discarded) >= 0;
    }
    // The destructor lets the packet go before the bytes it was built from, also when the handler
    // throws.
    struct Release {
        DataBytes* bytes = DataBytes::CreateClass();
        WfPacket* packet = nullptr;
        ~Release() {
            if (packet != nullptr) {
                packet->DestroyClass();
            }
            bytes->DestroyClass();
        }
    } release;
    release.bytes->SetBytes(size, {});
    const Array<uint8_t>& array = release.bytes->GetBytes();
    if (session.Receive(std::span(array.Data(), static_cast<std::size_t>(size))) < 0) {
        return false;
    }
    int32_t offset = 0;
    // The first two bytes hold the length of the whole message, header included: a message of 20
    // bytes whose header says 18 is logged and dropped.
    const int16_t length = ZBitConverter::ToInt16(std::span<const uint8_t>(array.Data(), 2), offset);
    if (length != size) {
        Engine::Debug::LogError("kcp message dropped: its header says " + std::to_string(length) +
                                " bytes, it has " + std::to_string(size));
        return true;
    }
    if (m_Received) {
        release.packet = WfPacket::CreateClass();
        release.packet->CreateReadData(size, array);
        m_Received(*release.packet);
    }
    return true;
}

// The state comes first, so completions that run from here on stop at their IsShutDown test. The
// socket is closed on the network thread, which alone uses it; closing ends a pending receive with
// an error, and its handler then releases the shared state.
void KCPNet::Shutdown() {
    m_Shared->state.store(Disconnected);
    {
        std::lock_guard lock(m_Shared->mutex);
        m_Shared->session.reset();
    }
    asio::post(m_Shared->socket.get_executor(), [shared = m_Shared] {
        asio::error_code ignored;
        shared->socket.close(ignored);
    });
}
