#pragma once
// The fight server's end of one client's fast link: a UDP socket of its own (its port is announced in the
// answer to the client's request), a one-byte hello each way, then the reliable datagram protocol. It
// takes datagrams only from the client's address; it runs on the thread of the server's I/O context.
#include <array>
#include <asio/io_context.hpp>
#include <asio/ip/udp.hpp>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

namespace Kcp {
class Session;
}

namespace FightServer {

class KcpEndpoint : public std::enable_shared_from_this<KcpEndpoint> {
public:
    using Received = std::function<void(std::span<const uint8_t> message)>;

    KcpEndpoint(asio::io_context& context, asio::ip::address client, uint32_t conv, Received received);
    ~KcpEndpoint();
    KcpEndpoint(const KcpEndpoint&) = delete;
    KcpEndpoint& operator=(const KcpEndpoint&) = delete;

    /// Binds to `host` on a free port and waits for the client's hello; false, logged, when it cannot.
    bool Start(const asio::ip::address& host);
    uint16_t Port() const;
    /// True once the client has answered the hello and runs its side of the protocol.
    bool IsUp() const { return m_Up; }
    /// Queues one framed message; sent at the next update.
    void Send(std::span<const uint8_t> message);
    /// Advances the protocol and hands every complete message to the receive callback.
    void Update(uint32_t nowMs);
    void Close();

private:
    void Receive();
    void OnDatagram(std::size_t size);

    asio::ip::udp::socket m_Socket;
    asio::ip::address m_Client;
    uint32_t m_Conv;
    Received m_Received;
    std::unique_ptr<Kcp::Session> m_Session;
    asio::ip::udp::endpoint m_Peer;
    asio::ip::udp::endpoint m_Sender;
    std::array<uint8_t, 65536> m_Incoming{};
    bool m_Up = false;
};

}  // namespace FightServer
