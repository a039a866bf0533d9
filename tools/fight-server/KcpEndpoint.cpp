/*
 * Runs one client's UDP link from handshake to message delivery. The first datagram from the
 * expected address fixes the peer and creates the protocol session; later ones either mark the
 * link up or are fed into that session. Receiving rearms itself after each datagram, but messages
 * reach the callback only from Update, so the owner has to keep calling it.
 */
#include "KcpEndpoint.h"

#include "platform/core/Debug.h"
#include "platform/kcp/Session.h"

namespace FightServer {

namespace {
constexpr uint8_t kHello = 1;
}

KcpEndpoint::KcpEndpoint(asio::io_context& context, asio::ip::address client, uint32_t conv,
                         Received received)
    : m_Socket(context), m_Client(std::move(client)), m_Conv(conv), m_Received(std::move(received)) {}

KcpEndpoint::~KcpEndpoint() {
    Close();
}

bool KcpEndpoint::Start(const asio::ip::address& host) {
    asio::error_code error;
    const asio::ip::udp::endpoint local(host, 0);
    m_Socket.open(local.protocol(), error);
    if (!error) {
        m_Socket.bind(local, error);
    }
    if (error) {
        Engine::Debug::LogError("fight-server cannot open a kcp endpoint: " + error.message());
        return false;
    }
    Receive();
    return true;
}

uint16_t KcpEndpoint::Port() const {
    asio::error_code error;
    // Gives 0 when the socket is not open, since the failed lookup returns a default endpoint.
    return m_Socket.local_endpoint(error).port();
}

void KcpEndpoint::Close() {
    asio::error_code ignored;
    m_Socket.close(ignored);
    m_Up = false;
}

void KcpEndpoint::Receive() {
    // The handler's shared pointer keeps the socket and buffer alive while a receive is pending.
    // Close ends the chain: the aborted receive reports an error, is not rearmed and drops its
    // reference.
    m_Socket.async_receive_from(asio::buffer(m_Incoming), m_Sender,
                                [self = shared_from_this()](const asio::error_code& error, std::size_t size) {
                                    if (!error) {
                                        self->OnDatagram(size);
                                        self->Receive();
                                    }
                                });
}

void KcpEndpoint::OnDatagram(std::size_t size) {
    // Before the hello only the address counts, afterwards the port too: if the hello came from
    // port 5000, a datagram from port 5001 is ignored.
    if (m_Sender.address() != m_Client || (m_Session && m_Sender != m_Peer)) {
        return;  // not the client of this endpoint
    }
    if (!m_Session) {
        // The client's hello: answer it from this socket, whose port the client was told.
        m_Peer = m_Sender;
        asio::error_code ignored;
        m_Socket.send_to(asio::buffer(&kHello, 1), m_Peer, 0, ignored);
        // Capturing the bare pointer suffices because the endpoint owns the session; a shared
        // pointer here would form a cycle.
        m_Session = std::make_unique<Kcp::Session>(m_Conv, [this](std::span<const uint8_t> datagram) {
            asio::error_code ignored;
            m_Socket.send_to(asio::buffer(datagram.data(), datagram.size()), m_Peer, 0, ignored);
        });
        m_Session->SetNoDelay(true, 10, 2, true);
        m_Session->SetWindows(64, 64);
        m_Session->SetMtu(512);
        return;
    }
    if (size < 24) {
        // No segment is this short: the client's answer to our hello, after which it runs the protocol.
        if (!m_Up) {
            Engine::Debug::Log("fight-server: kcp link up with " + m_Peer.address().to_string() + ":" +
                               std::to_string(m_Peer.port()));
        }
        m_Up = true;
        return;
    }
    if (m_Session->Input(std::span(m_Incoming.data(), size)) != Kcp::InputResult::Accepted) {
        Engine::Debug::LogError("fight-server: kcp datagram refused, bytes: " + std::to_string(size));
    }
}

void KcpEndpoint::Send(std::span<const uint8_t> message) {
    // Before the hello there is no session, and the message is dropped without a log line.
    if (m_Session && !m_Session->Send(message)) {
        Engine::Debug::LogError("fight-server: kcp message not sent, bytes: " +
                                std::to_string(message.size()));
    }
}

void KcpEndpoint::Update(uint32_t nowMs) {
    if (!m_Session) {
        return;
    }
    m_Session->Update(nowMs);
    std::vector<uint8_t> message;
    // Several messages may be complete at once, so this drains until the size turns negative. The
    // buffer is reused, so the callback's span is valid only during the call.
    for (int size; (size = m_Session->PeekSize()) >= 0;) {
        message.resize(static_cast<std::size_t>(size));
        if (m_Session->Receive(message) < 0) {
            break;
        }
        if (m_Received) {
            m_Received(message);
        }
    }
}

}  // namespace FightServer
