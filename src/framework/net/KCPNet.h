#pragma once
/// The fight server's fast link: framed messages carried by the reliable datagram protocol over UDP, after
/// a one-byte hello each way. Init, SendPacket, Update and Shutdown run on the main thread; the hello and
/// the datagram receive loop complete on the network thread, which feeds the protocol engine's input (the
/// engine takes its own lock) and publishes the state last.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class WfPacket;
namespace Kcp {
class Session;
}

class KCPNet {
public:
    enum EConnectState : int32_t {
        PostingHandShake = 0,
        HandShaked = 2,
        Disconnected = 99,
    };

    /// `received` gets every complete message, positioned at its start.
    explicit KCPNet(std::function<void(WfPacket&)> received);
    /// Shuts the link down.
    ~KCPNet();
    KCPNet(const KCPNet&) = delete;
    KCPNet& operator=(const KCPNet&) = delete;

    /// Stores the server address and the conversation id and starts the hello exchange. The hello is
    /// taken only from that address and port; the server's KCP side is wherever it came from.
    void Init(const std::string& ip, int32_t port, int32_t conv);
    /// How long the hello exchange may take; past it the link shuts itself down (one warning logged).
    static constexpr uint32_t kHelloLimitMs = 5000;

    /// Advances the engine on the monotonic clock and dispatches every complete message; ends a hello
    /// exchange that has taken longer than its limit.
    void Update();
    /// Sends the packet's message once the hello exchange is over; before, it is neither sent nor kept.
    /// The packet is released either way.
    void SendPacket(WfPacket* pak);
    /// For good: a later hello or datagram is ignored and Update does nothing.
    void Shutdown();

    bool isConnectState(int32_t state) const { return GetConnectState() == state; }
    int32_t GetConnectState() const;
    bool IsNetRun() const { return true; }
    const std::string& GetServerIP() const { return m_ServerIp; }
    int32_t GetServerPort() const { return m_ServerPort; }

    /// What the link shares with its completions; it outlives the link while a completion still runs.
    struct Shared;

private:
    /// Takes the next message of `size` bytes out of the engine and dispatches it when it is one framed
    /// message; false when nothing could be taken out.
    bool DispatchNext(Kcp::Session& session, int32_t size);

    std::shared_ptr<Shared> m_Shared;
    std::string m_ServerIp;
    int32_t m_ServerPort = 0;
    int32_t m_Conv = 0;
    bool m_Started = false;
    uint32_t m_StartedAt = 0;  ///< monotonic milliseconds of Init
    std::function<void(WfPacket&)> m_Received;
};
