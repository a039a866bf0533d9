#pragma once
/// The static facade of the client's networking: the network byte pool, the main and fight TCP links and
/// the handler tables. The module initialises it, creates and connects the links and decides about
/// reconnection; the main component runs Update once per frame. Everything here is main-thread only.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "app/hotfix/HotFixTypeName.h"
#include "app/pool/ArrayPool.h"

class ISerializePacket;
class KCPNet;
class Net;
class WfPacket;

namespace GameDll {
class PacketHandlerManager;
}

namespace ZEL {

class NetworkManager {
public:
    /// Makes the network byte pool (buckets up to 8192 bytes with 50 arrays each while byte pooling is on,
    /// otherwise a pool that allocates on every request) and a new handler manager.
    static void Init();

    /// Makes the main link "TcpNet"; a main link made before is shut down first.
    static void StartNetwork();
    /// Makes the fight link "TcpFightNet"; a fight link made before is shut down first.
    static void StartFightNetwork();
    /// Makes the fight KCP link, its messages pointed at the fight table; a KCP link made before is shut
    /// down first.
    static void StartKcpFightNetwork();
    /// Starts the KCP link's hello exchange towards ip:port with conversation id conv; nothing without a
    /// KCP link.
    static void InitKcpNet(const std::string& ip, int32_t port, int32_t conv);
    /// Points the main link's received messages at the main table.
    static void InitTcpNet();
    /// Points the fight link's received messages at the fight table.
    static void InitTcpFightNet();
    static void ConnectTcpNet(const std::string& ip, int32_t port);
    static void ConnectTcpFightNet(const std::string& ip, int32_t port);

    /// Hands a built packet to the main link, which owns it from then on; without a link or an open socket
    /// it is released unsent.
    static void SendPacket(WfPacket* packet);
    static void SendFightPacket(WfPacket* packet);
    /// Hands a built packet to the KCP link; before its hello exchange is over it is released unsent.
    static void SendKcpFightPacket(WfPacket* packet);
    /// Builds the record's message and sends it as above. A record that does not fit in the write buffer
    /// throws std::out_of_range and nothing is sent.
    static void SendPacket(ISerializePacket& msg, int32_t msgType);
    static void SendFightPacket(ISerializePacket& msg, int32_t msgType);
    static void SendKcpFightPacket(ISerializePacket& msg, int32_t msgType);
    /// Builds the record's message (its length filled in) and dispatches it at once as if the main link
    /// had received it; nothing goes on the wire.
    static void SendPacketToMe(ISerializePacket& msg, int32_t msgType);
    /// Takes a packet from its pool.
    static WfPacket* CreatePacket();

    /// Once per frame from the main component: for each link, its state change (if any) to the callback
    /// table, then every message it received since the last frame to its handler table.
    static void Update();
    /// Destroys both TCP links without events and forgets them, then shuts the KCP link down.
    static void Destroy();
    static void Shutdown(bool distEvent);
    static void ShutdownFight(bool distEvent);
    /// Shuts the KCP link down for good; the link is kept, so its state still reads Disconnected.
    static void ShutdownKcpFight();

    static bool IsNetRun();
    static bool IsFightNetRun();
    static bool IsConnectState(int32_t state);
    static bool IsConnectFightState(int32_t state);
    static bool IsKcpState(int32_t state);
    /// Address of the link's last connect; throw std::logic_error before the link has been started.
    static std::string GetServerIP();
    static int32_t GetServerPort();
    static std::string GetFightServerIP();
    static int32_t GetFightServerPort();
    /// The main link's debug flag (the receive log); throw std::logic_error before the link exists.
    static void SetEnableDebug(bool enable);
    static bool GetEnableDebug();
    /// The main link's debug flag, false without a main link.
    static bool IsMainLinkDebug();

    /// Fight messages of this id handed to the fight table so far, from the fight KCP link or from the fight
    /// TCP link: which link a battle's frames came over.
    static int64_t FightMessagesReceived(bool kcp, int32_t msgId);

    /// The network byte pool; a bucketed one until Init chooses.
    static const std::shared_ptr<ArrayPool<uint8_t>>& GetBytePool() { return m_ArrayPool; }
    /// The handler tables; none before Init.
    static GameDll::PacketHandlerManager* GetPacketHandlerManager();

    /// Chooses the kind of byte pool that Init makes.
    static inline bool m_bUseBytePool = true;

private:
    static std::shared_ptr<ArrayPool<uint8_t>> MakeBytePool();
    /// Takes a packet and builds the record's message in it; released again when building fails.
    static WfPacket* BuildPacket(ISerializePacket& msg, int32_t msgType);
    static Net& RequireLink(Net* link, const char* name);
    static void ReplaceLink(std::unique_ptr<Net>& link, const char* name);
    static void UpdateLink(Net& link, bool fight);

    static inline std::shared_ptr<ArrayPool<uint8_t>> m_ArrayPool = MakeBytePool();
    /// Per link (0 TCP, 1 KCP): message id -> count.
    static inline std::map<int32_t, int64_t> m_FightMessages[2];
};

}  // namespace ZEL

TM_HOTFIX_TYPE_NAME(ZEL::NetworkManager, "ZEL.NetworkManager");
