#pragma once
// A fight server of our own for tests and demos: it answers the battle-data request with the battle of its
// options, gathers the commands of every client of a battle and sends them back to all of them in one frame
// per 40 ms tick, in arrival order, and answers link tests. With the fast link on, it opens a UDP endpoint
// for each client that asks and sends that client's frames over it once the hello exchange is over;
// otherwise it refuses the fast link. All of its work runs on the thread that runs its I/O context.
#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/steady_timer.hpp>
#include <chrono>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "FightOptions.h"

class BufferData;
class WfPacket;
template <class T>
class Array;

namespace FightServer {

/// What the server did with the commands (4003) it received.
struct FightStatistics {
    /// Taken for the next frames.
    uint64_t commandsRelayed = 0;
    /// Dropped as malformed or sent outside a battle.
    uint64_t commandsMalformed = 0;
    /// Dropped as acting for a unit or a player other than the sender's.
    uint64_t commandsForeign = 0;
};

class FightServer {
public:
    /// One frame per this many milliseconds.
    static constexpr int32_t kTickMilliseconds = 40;

    FightServer(asio::io_context& context, FightOptions options);
    ~FightServer();
    FightServer(const FightServer&) = delete;
    FightServer& operator=(const FightServer&) = delete;

    /// Binds the listening socket and starts accepting and ticking; false, logged, when it cannot bind.
    bool Start();
    /// The bound port.
    uint16_t Port() const;
    /// Stops accepting and ticking, closes every client and logs the statistics.
    void Stop();
    /// Read on the thread that runs the I/O context, or once it has stopped.
    const FightStatistics& Statistics() const { return m_Statistics; }

private:
    class Session;
    struct Battle {
        std::vector<std::shared_ptr<Session>> members;
        bool started = false;
        uint32_t nextFrameId = 0;
        /// Command bodies (type and fields) received since the last frame, in arrival order.
        std::deque<std::vector<uint8_t>> pending;
    };

    void Accept();
    void ScheduleTick();
    void Tick();
    void ScheduleKcpStep();
    void OpenKcp(const std::shared_ptr<Session>& session);
    void OnMessage(const std::shared_ptr<Session>& session, BufferData& buffer);
    /// One message of `messageLength` bytes from either of the session's links.
    void HandleMessage(const std::shared_ptr<Session>& session, const Array<uint8_t>& bytes,
                       int32_t messageLength);
    void OnClosed(const std::shared_ptr<Session>& session);
    void Join(const std::shared_ptr<Session>& session, int64_t fightId, int64_t playerId);
    void Leave(const std::shared_ptr<Session>& session);
    void StartIfLoaded(Battle& battle);
    void SendFrame(Battle& battle);
    /// Queues a command for the session's battle once it is bound to the session's player.
    void TakeCommand(const std::shared_ptr<Session>& session, WfPacket& packet, const Array<uint8_t>& bytes,
                     int16_t length);

    FightOptions m_Options;
    asio::io_context& m_Context;
    asio::ip::tcp::acceptor m_Acceptor;
    asio::steady_timer m_Timer;
    asio::steady_timer m_KcpTimer;
    uint32_t m_NextConv = 1;
    std::chrono::steady_clock::time_point m_NextTick;
    std::set<std::shared_ptr<Session>> m_Sessions;
    std::map<int64_t, Battle> m_Battles;
    FightStatistics m_Statistics;
    bool m_Stopped = false;
};

}  // namespace FightServer
