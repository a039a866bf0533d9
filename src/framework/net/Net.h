#pragma once
/// One TCP link to a server carrying framed messages. Connect, send, shut down and drain run on the main
/// thread; the connect, read and write completions run on the network thread and reach the main thread only
/// through the receive queue, the queue of finished writes and the state fields.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class BufferData;
class ClientSocket;
class WfPacket;

class Net {
public:
    enum EConnectState : int32_t {
        PostConnecting = 0,
        Connected = 2,
        Disconnected = 99,
    };

    Net();
    /// Closes the socket without an event and lets go of everything still queued.
    ~Net();
    Net(const Net&) = delete;
    Net& operator=(const Net&) = delete;

    /// Where received messages go.
    void Init(std::function<void(WfPacket&)> callback);
    /// Starts an asynchronous connect (a connected link is shut down without event first); with an empty ip
    /// or port 0 the link only reports PostConnecting.
    void Connect(const std::string& ip, int32_t port);
    /// Hands a built packet to the open socket, which writes it after those sent before; without one the
    /// packet is released. The link owns the packet from here on.
    void SendPacket(WfPacket* msg);
    /// Closes the link; `distEvent` decides whether the change is reported.
    void Shutdown(bool distEvent);
    /// Shutdown without event, and a log line.
    void Destroy();
    /// Main-thread drain: every received message, oldest first, to the callback; then the packets whose
    /// writes are over back to their pool.
    void Update();

    bool IsNetRun() const;
    int32_t GetConnectState() const;
    bool isConnectState(int32_t state) const { return GetConnectState() == state; }
    /// Clears the changed flag and says whether it was raised.
    bool TakeNetStateChanged();
    const std::string& GetServerIP() const { return m_strServerIP; }
    int32_t GetServerPort() const { return m_nServerPort; }
    void SetName(std::string name) { m_Name = std::move(name); }
    const std::string& GetName() const { return m_Name; }
    void SetEnableDebug(bool enable) { m_bEnableDebug = enable; }
    bool GetEnableDebug() const { return m_bEnableDebug; }

    /// What the link shares with its completions; it outlives the link while a completion still runs.
    struct Shared;

private:
    std::shared_ptr<ClientSocket> CurrentSocket() const;
    void ReleaseSentPackets();

    std::shared_ptr<Shared> m_Shared;
    std::string m_strServerIP;
    int32_t m_nServerPort = 0;
    std::string m_Name;
    bool m_bEnableDebug = false;
    std::function<void(WfPacket&)> m_ReceivedCall;
    /// Packets handed to the socket whose writes are not known to be over yet (main thread only).
    std::vector<WfPacket*> m_Writing;
};
