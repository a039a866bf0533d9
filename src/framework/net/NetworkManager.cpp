/*
 * Routes the client's traffic over a main TCP link, a fight TCP link and a fight KCP link, held
 * with the handler tables in one lazily made static. Init makes the tables; each link is then made
 * by its Start call, given its receiver or address by its Init call and, for TCP, connected. A
 * record going out is serialised into a pooled packet that passes to the link, or is released when
 * there is no link. Messages coming in surface during Update, go to the handler tables, and are
 * counted per link if they are fight messages.
 */
#include "framework/net/NetworkManager.h"

#include <new>
#include <stdexcept>

#include "app/event/RenderEvent.h"
#include "app/hotfix/HotFixSlot.h"
#include "framework/net/ISerializePacket.h"
#include "framework/net/KCPNet.h"
#include "framework/net/Net.h"
#include "framework/net/PacketHandlerManager.h"
#include "framework/net/WfPacket.h"

namespace ZEL {

namespace {
constexpr int32_t kPooledArrayLength = 8192;
constexpr int32_t kPooledArraysPerBucket = 50;
constexpr const char* kMainLinkName = "TcpNet";
constexpr const char* kFightLinkName = "TcpFightNet";

/// The links and the handler tables. Made once and never destroyed: the process may end with links open,
/// and closing them during static teardown would log into a torn-down log.
struct Links {
    std::unique_ptr<Net> m_TcpNet;
    std::unique_ptr<Net> m_TcpFightNet;
    /// Shared so that a handler which starts a new KCP link cannot destroy the one dispatching to it.
    std::shared_ptr<KCPNet> m_KcpFightNet;
    std::unique_ptr<GameDll::PacketHandlerManager> m_PacketHandlerManager;
};

// In static storage rather than on the heap: the first caller may be a battle tick sending a link test.
Links& TheLinks() {
    // The array needs alignas because a plain byte array promises no alignment for Links. The only
    // static object is the pointer, which has no destructor, so nothing runs ~Links at exit.
    alignas(Links) static unsigned char storage[sizeof(Links)];
    static Links* links = new (storage) Links();
    return *links;
}

Net* MainLink() {
    return TheLinks().m_TcpNet.get();
}
Net* FightLink() {
    return TheLinks().m_TcpFightNet.get();
}
KCPNet* KcpLink() {
    return TheLinks().m_KcpFightNet.get();
}
GameDll::PacketHandlerManager* Handlers() {
    return TheLinks().m_PacketHandlerManager.get();
}

}  // namespace

// Reads the flag at the moment of the call, so a change to m_bUseBytePool takes effect at the next
// Init. It also runs once during static initialisation, when the flag still has its initial true.
std::shared_ptr<ArrayPool<uint8_t>> NetworkManager::MakeBytePool() {
    if (m_bUseBytePool) {
        return ArrayPool<uint8_t>::Create(kPooledArrayLength, kPooledArraysPerBucket);
    }
    return ArrayPool<uint8_t>::System();
}

void NetworkManager::Init() {
    TM_HOTFIX_SLOT(ZEL::NetworkManager, Init, nullptr);
    // Arrays still out keep the pool they came from alive and go back to it.
    m_ArrayPool = MakeBytePool();
    // Handlers registered in the previous manager go with it, so registration has to follow Init.
    TheLinks().m_PacketHandlerManager = std::make_unique<GameDll::PacketHandlerManager>();
}

// The new link has neither receiver nor address. After each replacement the matching Init and
// Connect calls have to be made again, or the link stays idle.
void NetworkManager::ReplaceLink(std::unique_ptr<Net>& link, const char* name) {
    // The old link would otherwise keep its socket, undrained, until the server ends it.
    if (link) {
        link->Destroy();
    }
    link = std::make_unique<Net>();
    link->SetName(name);
}

void NetworkManager::StartNetwork() {
    TM_HOTFIX_SLOT(ZEL::NetworkManager, StartNetwork, nullptr);
    ReplaceLink(TheLinks().m_TcpNet, kMainLinkName);
}

void NetworkManager::StartFightNetwork() {
    TM_HOTFIX_SLOT(ZEL::NetworkManager, StartFightNetwork, nullptr);
    ReplaceLink(TheLinks().m_TcpFightNet, kFightLinkName);
}

void NetworkManager::StartKcpFightNetwork() {
    TM_HOTFIX_SLOT(ZEL::NetworkManager, StartKcpFightNetwork, nullptr);
    std::shared_ptr<KCPNet>& link = TheLinks().m_KcpFightNet;
    // An old link left running would keep its socket and answer the server's datagrams.
    if (link) {
        // The old link is shut down explicitly because resetting this pointer need not destroy it:
        // when called from a KCP handler, Update still holds a reference.
        link->Shutdown();
    }
    link = std::make_shared<KCPNet>([](WfPacket& packet) {
        if (GameDll::PacketHandlerManager* handlers = Handlers()) {
            handlers->ProcessFightPacket(packet);
            // Counted after dispatch, and also when the id has no handler or its handler threw,
            // because ProcessFightPacket drops the one and logs the other without throwing. A
            // message arriving before Init is not counted.
            ++m_FightMessages[1][packet.m_Command];
        }
    });
}

void NetworkManager::InitKcpNet(const std::string& ip, int32_t port, int32_t conv) {
    TM_HOTFIX_SLOT(ZEL::NetworkManager, InitKcpNet, nullptr, ip, port, conv);
    if (KCPNet* link = KcpLink()) {
        link->Init(ip, port, conv);
    }
}

// Has to follow StartNetwork; without a main link the call does nothing and leaves no receiver
// behind for a later one.
void NetworkManager::InitTcpNet() {
    TM_HOTFIX_SLOT(ZEL::NetworkManager, InitTcpNet, nullptr);
    if (Net* link = MainLink()) {
        // The table is looked up per message, so a later Init's new table takes over.
        link->Init([](WfPacket& packet) {
            if (GameDll::PacketHandlerManager* handlers = Handlers()) {
                handlers->ProcessPacket(packet);
            }
        });
    }
}

void NetworkManager::InitTcpFightNet() {
    TM_HOTFIX_SLOT(ZEL::NetworkManager, InitTcpFightNet, nullptr);
    if (Net* link = FightLink()) {
        link->Init([](WfPacket& packet) {
            if (GameDll::PacketHandlerManager* handlers = Handlers()) {
                handlers->ProcessFightPacket(packet);
                // Index 0 is the TCP link, matching the lookup in FightMessagesReceived.
                ++m_FightMessages[0][packet.m_Command];
            }
        });
    }
}

// Without a link the address is dropped without an error, so a caller learns of it only by asking
// IsConnectState or IsNetRun.
void NetworkManager::ConnectTcpNet(const std::string& ip, int32_t port) {
    TM_HOTFIX_SLOT(ZEL::NetworkManager, ConnectTcpNet, nullptr, ip, port);
    if (Net* link = MainLink()) {
        link->Connect(ip, port);
    }
}

void NetworkManager::ConnectTcpFightNet(const std::string& ip, int32_t port) {
    TM_HOTFIX_SLOT(ZEL::NetworkManager, ConnectTcpFightNet, nullptr, ip, port);
    if (Net* link = FightLink()) {
        link->Connect(ip, port);
    }
}

// The packet is given up on both paths, so the caller must not touch it afterwards. A null packet
// is ignored here only when there is no link; otherwise it is passed on as it is.
void NetworkManager::SendPacket(WfPacket* packet) {
    if (Net* link = MainLink()) {
        link->SendPacket(packet);
    } else if (packet != nullptr) {
        packet->DestroyClass();
    }
}

void NetworkManager::SendFightPacket(WfPacket* packet) {
    if (Net* link = FightLink()) {
        link->SendPacket(packet);
    } else if (packet != nullptr) {
        packet->DestroyClass();
    }
}

void NetworkManager::SendKcpFightPacket(WfPacket* packet) {
    if (KCPNet* link = KcpLink()) {
        link->SendPacket(packet);
    } else if (packet != nullptr) {
        packet->DestroyClass();
    }
}

// The packet is prepared for its message id before the record writes into it, and Swap comes last,
// once the content is complete. The caller owns the result and must pass it to a link or release
// it.
WfPacket* NetworkManager::BuildPacket(ISerializePacket& msg, int32_t msgType) {
    WfPacket* packet = WfPacket::CreateClass();
    try {
        packet->InitWrite(msgType);
        msg.Serialize(*packet);
        packet->Swap();
    } catch (...) {
        // The packet has no other owner yet, so it goes back before the exception travels on to
        // the caller.
        packet->DestroyClass();
        throw;
    }
    return packet;
}

// BuildPacket finishes before the link is involved, so a record that fails to serialise leaves the
// link untouched.
void NetworkManager::SendPacket(ISerializePacket& msg, int32_t msgType) {
    SendPacket(BuildPacket(msg, msgType));
}

void NetworkManager::SendFightPacket(ISerializePacket& msg, int32_t msgType) {
    SendFightPacket(BuildPacket(msg, msgType));
}

void NetworkManager::SendKcpFightPacket(ISerializePacket& msg, int32_t msgType) {
    SendKcpFightPacket(BuildPacket(msg, msgType));
}

// The handler runs inside this call, so its effects are in place on return. Ownership stays here,
// unlike in the sending methods, which is why the packet is released at the end.
void NetworkManager::SendPacketToMe(ISerializePacket& msg, int32_t msgType) {
    WfPacket* packet = BuildPacket(msg, msgType);
    // The hook is told the message's real length, as for a received one.
    GameDll::PacketHandlerManager* handlers = Handlers();
    // Without a length or a handler manager the message is dropped. ProcessPacket lets no handler
    // exception out, so the release below is still reached.
    if (packet->SetHeadLength() && handlers != nullptr) {
        handlers->ProcessPacket(*packet);
    }
    packet->DestroyClass();
}

// Uses find so that asking about an unseen id adds no entry. After three messages of id 7 over
// KCP, (true, 7) gives 3 and (false, 7) gives 0. Restarting or destroying links does not reset the
// counts.
int64_t NetworkManager::FightMessagesReceived(bool kcp, int32_t msgId) {
    const auto& counts = m_FightMessages[kcp ? 1 : 0];
    const auto found = counts.find(msgId);
    return found == counts.end() ? 0 : found->second;
}

GameDll::PacketHandlerManager* NetworkManager::GetPacketHandlerManager() {
    return Handlers();
}

WfPacket* NetworkManager::CreatePacket() {
    return WfPacket::CreateClass();
}

// The state event goes out before the messages, so listeners know of a new connection before its
// first message is handled. Several changes between two frames give one event carrying the state
// read now.
void NetworkManager::UpdateLink(Net& link, bool fight) {
    if (link.TakeNetStateChanged()) {
        const int32_t state = link.GetConnectState();
        GameDll::RenderEvent& events = *GameDll::GRenderEvent;
        (fight ? events.OnFightNetStateChanged : events.OnNetStateChanged).Raise(state);
    }
    link.Update();
}

void NetworkManager::Update() {
    TM_HOTFIX_SLOT(ZEL::NetworkManager, Update, nullptr);
    if (Net* link = MainLink()) {
        UpdateLink(*link, false);
    }
    // Looked up after the main link's update, so a fight link started by a main-link handler is
    // already served in the same frame.
    if (Net* link = FightLink()) {
        UpdateLink(*link, true);
    }
    // The local copy keeps the KCP link alive until its Update returns, even if a handler puts a
    // new one in its place.
    if (const std::shared_ptr<KCPNet> kcp = TheLinks().m_KcpFightNet) {
        kcp->Update();
    }
}

// Once the TCP links are forgotten, their state queries answer false and their address getters
// throw until they are started again.
void NetworkManager::Destroy() {
    TM_HOTFIX_SLOT(ZEL::NetworkManager, Destroy, nullptr);
    if (Net* link = MainLink()) {
        link->Destroy();
        TheLinks().m_TcpNet.reset();
    }
    if (Net* link = FightLink()) {
        link->Destroy();
        TheLinks().m_TcpFightNet.reset();
    }
    ShutdownKcpFight();
}

// Keeps the link object, unlike Destroy, so the address and debug getters still work afterwards.
void NetworkManager::Shutdown(bool distEvent) {
    TM_HOTFIX_SLOT(ZEL::NetworkManager, Shutdown, nullptr, distEvent);
    if (Net* link = MainLink()) {
        link->Shutdown(distEvent);
    }
}

void NetworkManager::ShutdownFight(bool distEvent) {
    TM_HOTFIX_SLOT(ZEL::NetworkManager, ShutdownFight, nullptr, distEvent);
    if (Net* link = FightLink()) {
        link->Shutdown(distEvent);
    }
}

void NetworkManager::ShutdownKcpFight() {
    TM_HOTFIX_SLOT(ZEL::NetworkManager, ShutdownKcpFight, nullptr);
    if (KCPNet* link = KcpLink()) {
        link->Shutdown();
    }
}

bool NetworkManager::IsNetRun() {
    TM_HOTFIX_SLOT(ZEL::NetworkManager, IsNetRun, nullptr);
    return MainLink() != nullptr && MainLink()->IsNetRun();
}

bool NetworkManager::IsFightNetRun() {
    TM_HOTFIX_SLOT(ZEL::NetworkManager, IsFightNetRun, nullptr);
    return FightLink() != nullptr && FightLink()->IsNetRun();
}

bool NetworkManager::IsConnectState(int32_t state) {
    TM_HOTFIX_SLOT(ZEL::NetworkManager, IsConnectState, nullptr, state);
    return MainLink() != nullptr && MainLink()->isConnectState(state);
}

bool NetworkManager::IsConnectFightState(int32_t state) {
    TM_HOTFIX_SLOT(ZEL::NetworkManager, IsConnectFightState, nullptr, state);
    return FightLink() != nullptr && FightLink()->isConnectState(state);
}

bool NetworkManager::IsKcpState(int32_t state) {
    TM_HOTFIX_SLOT(ZEL::NetworkManager, IsKcpState, nullptr, state);
    return KcpLink() != nullptr && KcpLink()->isConnectState(state);
}

// Turns a missing link into an error naming it, such as "TcpNet has not been started". The
// reference holds only until that link is replaced or destroyed.
Net& NetworkManager::RequireLink(Net* link, const char* name) {
    if (link == nullptr) {
        throw std::logic_error(std::string(name) + " has not been started");
    }
    return *link;
}

std::string NetworkManager::GetServerIP() {
    return RequireLink(MainLink(), kMainLinkName).GetServerIP();
}

int32_t NetworkManager::GetServerPort() {
    return RequireLink(MainLink(), kMainLinkName).GetServerPort();
}

std::string NetworkManager::GetFightServerIP() {
    return RequireLink(FightLink(), kFightLinkName).GetServerIP();
}

int32_t NetworkManager::GetFightServerPort() {
    return RequireLink(FightLink(), kFightLinkName).GetServerPort();
}

void NetworkManager::SetEnableDebug(bool enable) {
    RequireLink(MainLink(), kMainLinkName).SetEnableDebug(enable);
}

bool NetworkManager::GetEnableDebug() {
    return RequireLink(MainLink(), kMainLinkName).GetEnableDebug();
}

// Must not throw: ProcessPacket asks this before looking up a handler, and a message from
// SendPacketToMe can arrive without a main link. An exception there would be logged and the
// handler skipped.
bool NetworkManager::IsMainLinkDebug() {
    return MainLink() != nullptr && MainLink()->GetEnableDebug();
}

}  // namespace ZEL
