/*
 * Runs lockstep battles by collecting the clients' commands and sending them back to all members
 * as numbered frames on a fixed tick, without playing the battle itself. A session joins a fight
 * with its battle-data request, reports loaded, and the battle starts once enough members have
 * done so. Messages from the TCP link and the optional KCP link meet in HandleMessage; accepted
 * commands wait in the battle's queue until SendFrame takes them. The server owns the sessions,
 * which point back to it until they are detached. The work runs in handlers of the io_context
 * given at construction.
 */
#include "FightServer.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "CommandBinding.h"
#include "FightMessages.h"
#include "KcpEndpoint.h"
#include "framework/net/BufferData.h"
#include "framework/net/NormalSocket.h"
#include "framework/net/WfPacket.h"
#include "platform/core/Debug.h"
#include "platform/kcp/Clock.h"

namespace FightServer {

namespace {

/// The largest message a client link accepts.
constexpr size_t kMaxMessage = static_cast<size_t>(BufferData::Capacity);

/// The fast links run the protocol on this step.
constexpr std::chrono::milliseconds kKcpStep{10};

Array<uint8_t> ToArray(std::span<const uint8_t> bytes) {
    Array<uint8_t> array = Array<uint8_t>::New(static_cast<int32_t>(bytes.size()));
    std::memcpy(array.Data(), bytes.data(), bytes.size());
    return array;
}

}  // namespace

/// One connected client.
class FightServer::Session : public NormalSocket {
public:
    Session(asio::ip::tcp::socket socket, FightServer* server, uint32_t conv)
        : NormalSocket(std::move(socket)), m_Conv(conv), m_Server(server) {
        // The name is fixed while the peer's address is at hand and serves the log lines,
        // including the one for a closed session.
        SetName("FightClient " + GetRemoteIpAddress() + ":" + std::to_string(GetRemotePort()));
    }

    void Start() override { AsyncHandshake(); }
    void OnReadHandler(BufferData* data) override {
        // The server pointer is null after Detach, but the buffer still has to be released. It
        // goes as soon as OnMessage returns, so whatever must outlast the call has to be copied,
        // as TakeCommand does with a command's body.
        if (m_Server != nullptr) {
            m_Server->OnMessage(Self(), *data);
        }
        data->DestroyClass();
    }
    void OnClose(int32_t /*error*/) override {
        if (m_Server != nullptr) {
            m_Server->OnClosed(Self());
        }
    }

    void Send(const Array<uint8_t>& message) {
        // A message that could not be built arrives here with length 0 and is dropped.
        if (message.Length() > 0) {
            AsyncWrite(message, message.Length(), [] {});
        }
    }
    /// Frames go on the fast link once the client runs it, else on this one.
    void SendFrame(const Array<uint8_t>& frame) {
        // The endpoint exists from the moment the server offers it, before the client has used it,
        // so its presence alone does not make it fit for frames.
        if (m_Kcp && m_Kcp->IsUp()) {
            m_Kcp->Send(std::span<const uint8_t>(frame.Data(), static_cast<size_t>(frame.Length())));
        } else {
            Send(frame);
        }
    }
    /// Cuts the session off from the server before it goes.
    void Detach() {
        m_Server = nullptr;
        CloseKcp();
    }
    void CloseKcp() {
        if (m_Kcp) {
            m_Kcp->Close();
            m_Kcp.reset();
        }
    }

    std::shared_ptr<Session> Self() { return std::static_pointer_cast<Session>(shared_from_this()); }

    /// The fight id of the battle joined, when joined.
    std::optional<int64_t> m_FightId;
    /// The player the session's battle-data request named: every command it sends acts for this player.
    int64_t m_PlayerId = 0;
    // Set by the loaded report and cleared by Leave, so it counts for the current fight only.
    bool m_Loaded = false;
    /// Conversation id of the session's fast link, sent with the battle data.
    const uint32_t m_Conv;
    // Null until OpenKcp has started an endpoint; a repeated request replaces it.
    std::shared_ptr<KcpEndpoint> m_Kcp;

private:
    // Not owned; null once the session is detached.
    FightServer* m_Server;
};

FightServer::FightServer(asio::io_context& context, FightOptions options)
    : m_Options(std::move(options)),
      m_Context(context),
      m_Acceptor(context),
      m_Timer(context),
      m_KcpTimer(context) {}

FightServer::~FightServer() {
    Stop();
}

// Setup goes through error codes, so a bad address or a port in use gives a log line and false
// instead of an exception. Accept and the timers only queue work; clients are served once the
// io_context runs.
bool FightServer::Start() {
    asio::error_code error;
    const asio::ip::address address = asio::ip::make_address(m_Options.host, error);
    if (!error) {
        const asio::ip::tcp::endpoint endpoint(address, m_Options.port);
        m_Acceptor.open(endpoint.protocol(), error);
        if (!error) {
            m_Acceptor.set_option(asio::ip::tcp::acceptor::reuse_address(true), error);
            m_Acceptor.bind(endpoint, error);
        }
        if (!error) {
            m_Acceptor.listen(asio::socket_base::max_listen_connections, error);
        }
    }
    if (error) {
        Engine::Debug::LogError("fight-server cannot listen on " + m_Options.host + ":" +
                                std::to_string(m_Options.port) + ": " + error.message());
        return false;
    }
    Accept();
    // ScheduleTick adds to this value, so it must hold the present time first; otherwise the first
    // deadlines would lie far in the past.
    m_NextTick = std::chrono::steady_clock::now();
    ScheduleTick();
    if (m_Options.kcp) {
        ScheduleKcpStep();
    }
    return true;
}

uint16_t FightServer::Port() const {
    asio::error_code error;
    // Asks the socket and not the options, because with port 0 the system picks the number.
    return m_Acceptor.local_endpoint(error).port();
}

void FightServer::Stop() {
    if (m_Stopped) {
        return;
    }
    // Set before anything is closed, so handlers that still run see it and do not re-arm. It also
    // makes a second call, such as the destructor's after an explicit Stop, return early without
    // logging the statistics again.
    m_Stopped = true;
    asio::error_code ignored;
    m_Acceptor.close(ignored);
    m_Timer.cancel();
    m_KcpTimer.cancel();
    for (const std::shared_ptr<Session>& session : m_Sessions) {
        // Detaching comes first: an OnClose caused by the close below then no longer reaches
        // OnClosed, which would erase from m_Sessions while this loop walks it.
        session->Detach();
        session->CloseSocket(0, false);
    }
    m_Sessions.clear();
    m_Battles.clear();
    Engine::Debug::Log("fight-server statistics: commands relayed " +
                       std::to_string(m_Statistics.commandsRelayed) + ", malformed " +
                       std::to_string(m_Statistics.commandsMalformed) + ", in another's name " +
                       std::to_string(m_Statistics.commandsForeign));
}

void FightServer::Accept() {
    m_Acceptor.async_accept([this](const asio::error_code& error, asio::ip::tcp::socket socket) {
        if (m_Stopped) {
            return;
        }
        if (!error) {
            auto session = std::make_shared<Session>(std::move(socket), this, m_NextConv++);
            Engine::Debug::Log("fight-server: " + session->GetName() + " connected");
            m_Sessions.insert(session);
            session->Start();
        }
        // Re-armed after a failed accept as well, so one bad connection does not end listening.
        Accept();
    });
}

void FightServer::ScheduleTick() {
    // The deadline advances from the previous deadline, not from now, so delays do not add up: a
    // tick handled 5 ms late makes the next wait 5 ms shorter.
    m_NextTick += std::chrono::milliseconds(kTickMilliseconds);
    m_Timer.expires_at(m_NextTick);
    m_Timer.async_wait([this](const asio::error_code& error) {
        if (!error && !m_Stopped) {
            Tick();
            ScheduleTick();
        }
    });
}

void FightServer::ScheduleKcpStep() {
    // Counted from now, unlike the frame tick: missed steps need no catching up, since Update is
    // given the current clock.
    m_KcpTimer.expires_after(kKcpStep);
    m_KcpTimer.async_wait([this](const asio::error_code& error) {
        if (error || m_Stopped) {
            return;
        }
        const uint32_t now = Kcp::MonotonicMillis();
        // A message may close its session, so the sessions are walked over a copy.
        const std::vector<std::shared_ptr<Session>> sessions(m_Sessions.begin(), m_Sessions.end());
        for (const std::shared_ptr<Session>& session : sessions) {
            // The local copy keeps the endpoint alive through Update, whose message callback may
            // replace or close the session's own pointer.
            if (const std::shared_ptr<KcpEndpoint> kcp = session->m_Kcp) {
                kcp->Update(now);
            }
        }
        ScheduleKcpStep();
    });
}

void FightServer::OpenKcp(const std::shared_ptr<Session>& session) {
    BattleDll::FC_StartUdp answer;
    // The answer starts as a refusal and becomes 0, with a port, only after the endpoint has
    // started; on every other path the client is told 1 and frames stay on TCP.
    answer.m_Rst = 1;
    asio::error_code error;
    const asio::ip::address client = asio::ip::make_address(session->GetRemoteIpAddress(), error);
    if (m_Options.kcp && !error) {
        // The old endpoint goes first, because a session has one conversation id and the new
        // endpoint uses it again.
        session->CloseKcp();
        // The session owns the endpoint and the endpoint keeps this callback, so a shared pointer
        // here would form a cycle that keeps both alive.
        std::weak_ptr<Session> weak = session;
        auto kcp = std::make_shared<KcpEndpoint>(
            m_Context, client, session->m_Conv, [this, weak](std::span<const uint8_t> message) {
                if (const auto owner = weak.lock()) {
                    HandleMessage(owner, ToArray(message), static_cast<int32_t>(message.size()));
                }
            });
        // Bound to the address the TCP listener uses, so both links are reached at the same host.
        if (kcp->Start(m_Acceptor.local_endpoint(error).address())) {
            session->m_Kcp = kcp;
            answer.m_Rst = 0;
            answer.m_Port = kcp->Port();
        }
    }
    session->Send(ToArray(BuildStartUdpAnswer(answer)));
}

void FightServer::Tick() {
    for (auto& [fightId, battle] : m_Battles) {
        // A started battle gets a frame on each tick even when no command is waiting; its command
        // count is then 0.
        if (battle.started) {
            SendFrame(battle);
        }
    }
}

void FightServer::SendFrame(Battle& battle) {
    // A frame takes the oldest commands that fit in one message; the rest wait for the next tick.
    std::vector<std::vector<uint8_t>> commands;
    // Starts at the 14 bytes of frame overhead, so two waiting commands of 20 bytes make a message
    // of 54.
    size_t size = kFrameOverhead;
    // The limit on the number of commands matches the 16-bit count that BuildFrame writes.
    while (!battle.pending.empty() && commands.size() < UINT16_MAX &&
           size + battle.pending.front().size() <= kMaxMessage) {
        size += battle.pending.front().size();
        commands.push_back(std::move(battle.pending.front()));
        battle.pending.pop_front();
    }
    // The id rises by one per frame of this battle, and the same bytes go to all members, so they
    // receive the same commands in the same order.
    const Array<uint8_t> frame = ToArray(BuildFrame(battle.nextFrameId++, commands));
    for (const std::shared_ptr<Session>& member : battle.members) {
        member->SendFrame(frame);
    }
}

void FightServer::OnMessage(const std::shared_ptr<Session>& session, BufferData& buffer) {
    HandleMessage(session, buffer.buffer, buffer.length);
}

void FightServer::HandleMessage(const std::shared_ptr<Session>& session, const Array<uint8_t>& bytes,
                                int32_t messageLength) {
    WfPacket* packet = WfPacket::CreateClass();
    // Reading may throw; the catch below logs it and falls through to the single release at the
    // end, and the session stays connected.
    try {
        packet->CreateReadData(messageLength, bytes);
        int32_t id = 0;
        int16_t length = 0;
        packet->ReadHeader(id, length);
        switch (id) {
            case BattleDll::em_CF_BattleData: {
                BattleDll::CF_BattleData request;
                if (!ReadMessage(*packet, request)) {
                    Engine::Debug::LogError("fight-server: malformed battle-data request from " +
                                            session->GetName());
                    break;
                }
                Join(session, request.m_FightId, request.m_PlayerId);
                break;
            }
            case BattleDll::em_CF_LoadedBattle: {
                BattleDll::CF_LoadedBattle loaded;
                // An unset fight id equals no battle id, so a report before joining is refused
                // too. A match also means the battle exists, so the lookup below does not create
                // one.
                if (!ReadMessage(*packet, loaded) || session->m_FightId != loaded.m_BattleId) {
                    Engine::Debug::LogError("fight-server: loaded report outside its battle from " +
                                            session->GetName());
                    break;
                }
                session->m_Loaded = true;
                StartIfLoaded(m_Battles[loaded.m_BattleId]);
                break;
            }
            case BattleDll::em_CS_Input:
                TakeCommand(session, *packet, bytes, length);
                break;
            case BattleDll::em_CF_StartUdp:
                OpenKcp(session);
                break;
            case BattleDll::em_CF_TestTcpNet: {
                BattleDll::CF_TestTcpNet test;
                if (!ReadMessage(*packet, test)) {
                    Engine::Debug::LogError("fight-server: malformed link test from " + session->GetName());
                    break;
                }
                BattleDll::FC_TestTcpNet answer;
                answer.m_SendId = test.m_SendId;
                session->Send(ToArray(BuildTestAnswer(answer)));
                break;
            }
            default:
                Engine::Debug::LogWarning("fight-server: message " + std::to_string(id) + " ignored");
                break;
        }
    } catch (const std::exception& error) {
        Engine::Debug::LogError("fight-server: message refused from " + session->GetName() + ": " +
                                error.what());
    }
    packet->DestroyClass();
}

void FightServer::TakeCommand(const std::shared_ptr<Session>& session, WfPacket& packet,
                              const Array<uint8_t>& bytes, int16_t length) {
    const std::unique_ptr<BattleDll::IInputEvent> command =
        session->m_FightId ? ReadOneCommand(packet) : nullptr;
    if (command == nullptr) {
        ++m_Statistics.commandsMalformed;
        Engine::Debug::LogError("fight-server: command refused from " + session->GetName());
        return;
    }
    if (const std::optional<std::string> refusal =
            RefuseForeignCommand(*command, session->m_PlayerId, m_Options)) {
        ++m_Statistics.commandsForeign;
        Engine::Debug::LogError("fight-server: command in another's name dropped from " + session->GetName() +
                                " (player " + std::to_string(session->m_PlayerId) + "): " + *refusal);
        return;
    }
    ++m_Statistics.commandsRelayed;
    // Decoding served only for the checks; the body is relayed byte for byte as received, without
    // the header. Commands that arrive before the battle starts wait in the queue for its first
    // frames.
    const uint8_t* body = bytes.Data() + WfPacket::HeaderLength;
    m_Battles[*session->m_FightId].pending.emplace_back(body, body + (length - WfPacket::HeaderLength));
}

void FightServer::Join(const std::shared_ptr<Session>& session, int64_t fightId, int64_t playerId) {
    session->m_PlayerId = playerId;
    // A repeated request for the same fight keeps the membership and loaded state and merely gets
    // the data again. For another fight, Leave must run before the new id is set, since it uses
    // the old id to find the battle and then clears it.
    if (session->m_FightId != fightId) {
        Leave(session);
        session->m_FightId = fightId;
        // The first member to join creates the battle.
        m_Battles[fightId].members.push_back(session);
        Engine::Debug::Log("fight-server: " + session->GetName() + " joined fight " +
                           std::to_string(fightId));
    }
    BattleDll::FC_BattleData data;
    data.m_Seed = m_Options.seed;
    data.m_Players = m_Options.players;
    data.m_Stage = m_Options.stage;
    data.m_FightId = fightId;
    data.m_BattleType = m_Options.battleType;
    data.m_KcpConv = static_cast<int32_t>(session->m_Conv);
    session->Send(ToArray(BuildBattleData(data)));
}

void FightServer::StartIfLoaded(Battle& battle) {
    const auto loaded =
        std::count_if(battle.members.begin(), battle.members.end(),
                      [](const std::shared_ptr<Session>& member) { return member->m_Loaded; });
    // With --clients 2 the first report counts 1 and nothing happens; the second starts the
    // battle. Later reports change nothing, because `started` is already set.
    if (!battle.started && loaded >= m_Options.clients) {
        battle.started = true;
        Engine::Debug::Log("fight-server: battle starts with " + std::to_string(loaded) + " clients");
    }
}

void FightServer::Leave(const std::shared_ptr<Session>& session) {
    if (!session->m_FightId) {
        return;
    }
    // Looked up before the reset below, which discards the key.
    const auto found = m_Battles.find(*session->m_FightId);
    session->m_FightId.reset();
    session->m_Loaded = false;
    if (found == m_Battles.end()) {
        return;
    }
    std::erase(found->second.members, session);
    if (found->second.members.empty()) {
        // The last member takes the battle with it, including waiting commands and the frame
        // counter, so a later join with the same id begins a new one.
        m_Battles.erase(found);
    }
}

void FightServer::OnClosed(const std::shared_ptr<Session>& session) {
    Engine::Debug::Log("fight-server: " + session->GetName() + " left");
    Leave(session);
    session->Detach();
    // The caller's shared pointer keeps the session alive past this erase, which drops the
    // server's own reference.
    m_Sessions.erase(session);
}

}  // namespace FightServer
