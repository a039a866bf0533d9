/*
 * Keeps one TCP connection without making the main thread wait for the network. Connect posts an
 * asynchronous resolve and connect; OnConnectComplete wraps the socket in a ClientSocket, wires
 * its callbacks to Shared and publishes Connected. Received buffers and finished packets then
 * travel through two queues that Update drains on the main thread. Connect and Shutdown raise the
 * generation under the mutex, and a completion carrying an older number gives up, so a superseded
 * attempt cannot change the link. Packets stay in m_Writing from SendPacket until their write is
 * reported over.
 */
#include "framework/net/Net.h"

#include <algorithm>
#include <asio/connect.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/post.hpp>
#include <atomic>
#include <mutex>

#include "app/pool/ConcurrentQueue.h"
#include "framework/net/BufferData.h"
#include "framework/net/ClientSocket.h"
#include "framework/net/DataBytes.h"
#include "framework/net/NetThread.h"
#include "framework/net/WfPacket.h"
#include "platform/core/Debug.h"

struct Net::Shared {
    std::atomic<int32_t> state{Disconnected};
    // One flag stands for any number of changes; the reader learns that something changed and then
    // reads the latest state.
    std::atomic<bool> changed{false};
    /// Guards the socket and the generation, so that a completion never revives a link shut down meanwhile.
    std::mutex mutex;
    std::shared_ptr<ClientSocket> socket;
    /// Counts connects and shutdowns; a completion of an older one changes nothing.
    uint64_t generation = 0;
    ConcurrentQueue<BufferData*> received;
    /// Packets whose writes are over; only compared with the link's own list, never read here.
    ConcurrentQueue<WfPacket*> sent;

    /// The state is stored before the flag is raised, so the main thread never reports an older state.
    void SetState(int32_t next) {
        state.store(next);
        changed.store(true);
    }

    // Buffers can still arrive after ~Net has drained the queue, as long as a completion holds
    // this state; the last owner releases them.
    ~Shared() {
        BufferData* buffer = nullptr;
        while (received.TryDequeue(buffer)) {
            buffer->DestroyClass();
        }
    }
};

namespace {

/// Sockets and resolver of one connect attempt, kept alive by its completions.
struct ConnectAttempt {
    explicit ConnectAttempt(asio::io_context& context) : resolver(context), socket(context) {}
    asio::ip::tcp::resolver resolver;
    asio::ip::tcp::socket socket;
};

/// The desktop reaches its servers over the local network; phones report carrier data or none.
constexpr const char* kReachability = "ReachableViaLocalAreaNetwork";

void OnConnectComplete(const std::shared_ptr<Net::Shared>& shared, uint64_t generation,
                       const std::string& name, asio::ip::tcp::socket socket, const asio::error_code& error);

}  // namespace

Net::Net() : m_Shared(std::make_shared<Shared>()) {}

// The generation goes up first, so pending completions change nothing. The socket is moved out and
// closed after the lock is released, because the close callback takes the same non-recursive
// mutex.
Net::~Net() {
    std::shared_ptr<ClientSocket> socket;
    {
        std::lock_guard<std::mutex> lock(m_Shared->mutex);
        ++m_Shared->generation;
        socket = std::move(m_Shared->socket);
    }
    if (socket) {
        socket->CloseSocket(0, false);
    }
    BufferData* buffer = nullptr;
    while (m_Shared->received.TryDequeue(buffer)) {
        buffer->DestroyClass();
    }
    // Finished packets leave m_Writing first and go back in full; what remains is treated as in
    // flight.
    ReleaseSentPackets();
    // Writes still in flight read their bytes on the network thread: those arrays are let go of, not
    // returned to the byte pool.
    for (WfPacket* packet : m_Writing) {
        packet->DestroyClassKeepingArray();
    }
}

void Net::Init(std::function<void(WfPacket&)> callback) {
    m_ReceivedCall = std::move(callback);
}

int32_t Net::GetConnectState() const {
    return m_Shared->state.load();
}

bool Net::TakeNetStateChanged() {
    // Read and cleared in one step, so a change raised in between is not lost.
    return m_Shared->changed.exchange(false);
}

std::shared_ptr<ClientSocket> Net::CurrentSocket() const {
    std::lock_guard<std::mutex> lock(m_Shared->mutex);
    return m_Shared->socket;
}

bool Net::IsNetRun() const {
    const std::shared_ptr<ClientSocket> socket = CurrentSocket();
    return socket && socket->IsOpen();
}

void Net::Connect(const std::string& ip, int32_t port) {
    m_strServerIP = ip;
    m_nServerPort = port;
    // Only an established link needs closing; an attempt still under way is outdated by the new
    // generation below.
    if (isConnectState(Connected)) {
        Shutdown(false);
    }
    uint64_t generation = 0;
    {
        std::lock_guard<std::mutex> lock(m_Shared->mutex);
        generation = ++m_Shared->generation;
    }
    // Set before the attempt is posted, so its result cannot be overwritten by this state.
    m_Shared->SetState(PostConnecting);
    Engine::Debug::Log("Connect:" + ip + ":" + std::to_string(port) + " internettype:" + kReachability);
    if (ip.empty() || port == 0) {
        return;
    }
    if (port < 0 || port > 65535) {
        Engine::Debug::LogError("socket connect port out of range: " + std::to_string(port));
        return;
    }
    Engine::Debug::Log("socket begin connect, ip:" + ip + " port:" + std::to_string(port));
    auto attempt = std::make_shared<ConnectAttempt>(NetThread::Context());
    // Everything is captured by value, so the attempt depends on nothing in the Net object, which
    // may be gone when it finishes.
    asio::post(NetThread::Context(), [attempt, shared = m_Shared, generation, name = m_Name, ip,
                                      service = std::to_string(port)] {
        attempt->resolver.async_resolve(
            asio::ip::tcp::v4(), ip, service,
            [attempt, shared, generation, name](const asio::error_code& error,
                                                const asio::ip::tcp::resolver::results_type& results) {
                if (error) {
                    OnConnectComplete(shared, generation, name, std::move(attempt->socket), error);
                    return;
                }
                asio::async_connect(attempt->socket, results,
                                    [attempt, shared, generation, name](const asio::error_code& connectError,
                                                                        const asio::ip::tcp::endpoint&) {
                                        OnConnectComplete(shared, generation, name,
                                                          std::move(attempt->socket), connectError);
                                    });
            });
    });
}

namespace {

// Called for success and failure alike, on the network thread. The lock is held from the
// generation test to the state change, so a Shutdown takes effect either before both or after
// both.
void OnConnectComplete(const std::shared_ptr<Net::Shared>& shared, uint64_t generation,
                       const std::string& name, asio::ip::tcp::socket socket, const asio::error_code& error) {
    std::unique_lock<std::mutex> lock(shared->mutex);
    if (shared->generation != generation) {
        return;  // shut down or connected again meanwhile; the socket closes as it goes out of scope
    }
    if (error) {
        shared->SetState(Net::Disconnected);
        return;
    }
    Engine::Debug::Log("socket connect ok, socket start");
    auto client = std::make_shared<ClientSocket>(std::move(socket));
    client->SetName(name);
    const std::weak_ptr<Net::Shared> weak = shared;
    // The callbacks hold the state weakly because it owns the socket that owns them. A buffer with
    // no link left is released here.
    client->SetPacketCall([weak](int32_t /*id*/, BufferData* buffer) {
        if (const std::shared_ptr<Net::Shared> owner = weak.lock()) {
            owner->received.Enqueue(buffer);
        } else {
            buffer->DestroyClass();
        }
    });
    // With the state gone, ~Net has already let go of the packet, so it is not released here.
    client->SetSentCall([weak](WfPacket* packet) {
        if (const std::shared_ptr<Net::Shared> owner = weak.lock()) {
            owner->sent.Enqueue(packet);
        }
    });
    client->SetCloseCall([weak, generation] {
        const std::shared_ptr<Net::Shared> owner = weak.lock();
        if (!owner) {
            return;
        }
        Engine::Debug::Log("调用OnNetCloseCall");
        std::lock_guard<std::mutex> closeLock(owner->mutex);
        // Example: a link connected under generation 5 is shut down, which makes it 6; its late
        // close callback still carries 5 and leaves the newer state alone.
        if (owner->generation != generation) {
            return;
        }
        owner->socket.reset();
        owner->SetState(Net::Disconnected);
    });
    shared->socket = client;
    shared->SetState(Net::Connected);
    // Unlocked first, since a callback run from Start would wait for this mutex.
    lock.unlock();
    client->Start();
}

}  // namespace

void Net::SendPacket(WfPacket* msg) {
    const std::shared_ptr<ClientSocket> socket = CurrentSocket();
    if (!socket || !socket->IsOpen()) {
        msg->DestroyClass();
        return;
    }
    // Remembered until the write is reported over, because the network thread still reads the
    // packet's bytes.
    m_Writing.push_back(msg);
    socket->SendRequest(msg);
}

void Net::Shutdown(bool distEvent) {
    Engine::Debug::Log(std::string("调用Shutdown, distEvent：") + (distEvent ? "True" : "False"));
    std::shared_ptr<ClientSocket> socket;
    {
        std::lock_guard<std::mutex> lock(m_Shared->mutex);
        ++m_Shared->generation;
        socket = std::move(m_Shared->socket);
        // Stored without SetState, so that distEvent alone decides whether this shutdown raises
        // the flag.
        m_Shared->state.store(Disconnected);
    }
    if (socket) {
        if (socket->IsOpen()) {
            socket->CloseSocket(0, false);
        }
        Engine::Debug::LogWarning("socket底层关闭");
    }
    if (distEvent) {
        m_Shared->changed.store(true);
    }
}

void Net::Destroy() {
    Shutdown(false);
    Engine::Debug::Log("network is destroy, ip:" + m_strServerIP + " port:" + std::to_string(m_nServerPort));
}

void Net::Update() {
    BufferData* buffer = nullptr;
    while (m_Shared->received.TryDequeue(buffer)) {
        // Released whatever the callback does, so a failing handler loses no buffer.
        struct Release {
            BufferData* buffer;
            WfPacket* packet = nullptr;
            ~Release() {
                if (packet != nullptr) {
                    packet->DestroyClass();
                }
                buffer->DestroyClass();
            }
        } release{buffer};
        // Without a callback the message is dropped, though its buffer still goes back.
        if (m_ReceivedCall) {
            release.packet = WfPacket::CreateClass();
            release.packet->CreateReadData(buffer->length, buffer->buffer);
            m_ReceivedCall(*release.packet);
        }
    }
    ReleaseSentPackets();
}

void Net::ReleaseSentPackets() {
    WfPacket* packet = nullptr;
    while (m_Shared->sent.TryDequeue(packet)) {
        // A reported packet that is not listed is ignored; the list decides what the link still
        // owns.
        const auto found = std::find(m_Writing.begin(), m_Writing.end(), packet);
        if (found != m_Writing.end()) {
            m_Writing.erase(found);
            packet->DestroyClass();
        }
    }
}
