#include "framework/net/NetworkManager.h"

#include <stdexcept>

#include "app/facade/RenderAPI.h"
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

Links& TheLinks() {
    static auto* links = new Links();
    return *links;
}

}  // namespace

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
    TheLinks().m_PacketHandlerManager = std::make_unique<GameDll::PacketHandlerManager>();
}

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
        link->Shutdown();
    }
    link = std::make_shared<KCPNet>([](WfPacket& packet) {
        if (TheLinks().m_PacketHandlerManager) {
            TheLinks().m_PacketHandlerManager->ProcessFightPacket(packet);
        }
    });
}

void NetworkManager::InitKcpNet(const std::string& ip, int32_t port, int32_t conv) {
    TM_HOTFIX_SLOT(ZEL::NetworkManager, InitKcpNet, nullptr, ip, port, conv);
    if (TheLinks().m_KcpFightNet) {
        TheLinks().m_KcpFightNet->Init(ip, port, conv);
    }
}

void NetworkManager::InitTcpNet() {
    TM_HOTFIX_SLOT(ZEL::NetworkManager, InitTcpNet, nullptr);
    if (TheLinks().m_TcpNet) {
        // The table is looked up per message, so a later Init's new table takes over.
        TheLinks().m_TcpNet->Init([](WfPacket& packet) {
            if (TheLinks().m_PacketHandlerManager) {
                TheLinks().m_PacketHandlerManager->ProcessPacket(packet);
            }
        });
    }
}

void NetworkManager::InitTcpFightNet() {
    TM_HOTFIX_SLOT(ZEL::NetworkManager, InitTcpFightNet, nullptr);
    if (TheLinks().m_TcpFightNet) {
        TheLinks().m_TcpFightNet->Init([](WfPacket& packet) {
            if (TheLinks().m_PacketHandlerManager) {
                TheLinks().m_PacketHandlerManager->ProcessFightPacket(packet);
            }
        });
    }
}

void NetworkManager::ConnectTcpNet(const std::string& ip, int32_t port) {
    TM_HOTFIX_SLOT(ZEL::NetworkManager, ConnectTcpNet, nullptr, ip, port);
    if (TheLinks().m_TcpNet) {
        TheLinks().m_TcpNet->Connect(ip, port);
    }
}

void NetworkManager::ConnectTcpFightNet(const std::string& ip, int32_t port) {
    TM_HOTFIX_SLOT(ZEL::NetworkManager, ConnectTcpFightNet, nullptr, ip, port);
    if (TheLinks().m_TcpFightNet) {
        TheLinks().m_TcpFightNet->Connect(ip, port);
    }
}

void NetworkManager::SendPacket(WfPacket* packet) {
    if (TheLinks().m_TcpNet) {
        TheLinks().m_TcpNet->SendPacket(packet);
    } else if (packet != nullptr) {
        packet->DestroyClass();
    }
}

void NetworkManager::SendFightPacket(WfPacket* packet) {
    if (TheLinks().m_TcpFightNet) {
        TheLinks().m_TcpFightNet->SendPacket(packet);
    } else if (packet != nullptr) {
        packet->DestroyClass();
    }
}

void NetworkManager::SendKcpFightPacket(WfPacket* packet) {
    if (TheLinks().m_KcpFightNet) {
        TheLinks().m_KcpFightNet->SendPacket(packet);
    } else if (packet != nullptr) {
        packet->DestroyClass();
    }
}

WfPacket* NetworkManager::BuildPacket(ISerializePacket& msg, int32_t msgType) {
    WfPacket* packet = WfPacket::CreateClass();
    try {
        packet->InitWrite(msgType);
        msg.Serialize(*packet);
        packet->Swap();
    } catch (...) {
        packet->DestroyClass();
        throw;
    }
    return packet;
}

void NetworkManager::SendPacket(ISerializePacket& msg, int32_t msgType) {
    SendPacket(BuildPacket(msg, msgType));
}

void NetworkManager::SendFightPacket(ISerializePacket& msg, int32_t msgType) {
    SendFightPacket(BuildPacket(msg, msgType));
}

void NetworkManager::SendKcpFightPacket(ISerializePacket& msg, int32_t msgType) {
    SendKcpFightPacket(BuildPacket(msg, msgType));
}

void NetworkManager::SendPacketToMe(ISerializePacket& msg, int32_t msgType) {
    WfPacket* packet = BuildPacket(msg, msgType);
    // The hook is told the message's real length, as for a received one.
    if (packet->SetHeadLength() && TheLinks().m_PacketHandlerManager) {
        TheLinks().m_PacketHandlerManager->ProcessPacket(*packet);
    }
    packet->DestroyClass();
}

GameDll::PacketHandlerManager* NetworkManager::GetPacketHandlerManager() {
    return TheLinks().m_PacketHandlerManager.get();
}

WfPacket* NetworkManager::CreatePacket() {
    return WfPacket::CreateClass();
}

void NetworkManager::UpdateLink(Net& link, bool fight) {
    if (link.TakeNetStateChanged()) {
        const int32_t state = link.GetConnectState();
        GameDll::RenderEvent& events = *RenderAPI::GRenderEvent;
        (fight ? events.OnFightNetStateChanged : events.OnNetStateChanged).Raise(state);
    }
    link.Update();
}

void NetworkManager::Update() {
    TM_HOTFIX_SLOT(ZEL::NetworkManager, Update, nullptr);
    if (TheLinks().m_TcpNet) {
        UpdateLink(*TheLinks().m_TcpNet, false);
    }
    if (TheLinks().m_TcpFightNet) {
        UpdateLink(*TheLinks().m_TcpFightNet, true);
    }
    if (const std::shared_ptr<KCPNet> kcp = TheLinks().m_KcpFightNet) {
        kcp->Update();
    }
}

void NetworkManager::Destroy() {
    TM_HOTFIX_SLOT(ZEL::NetworkManager, Destroy, nullptr);
    if (TheLinks().m_TcpNet) {
        TheLinks().m_TcpNet->Destroy();
        TheLinks().m_TcpNet.reset();
    }
    if (TheLinks().m_TcpFightNet) {
        TheLinks().m_TcpFightNet->Destroy();
        TheLinks().m_TcpFightNet.reset();
    }
    ShutdownKcpFight();
}

void NetworkManager::Shutdown(bool distEvent) {
    TM_HOTFIX_SLOT(ZEL::NetworkManager, Shutdown, nullptr, distEvent);
    if (TheLinks().m_TcpNet) {
        TheLinks().m_TcpNet->Shutdown(distEvent);
    }
}

void NetworkManager::ShutdownFight(bool distEvent) {
    TM_HOTFIX_SLOT(ZEL::NetworkManager, ShutdownFight, nullptr, distEvent);
    if (TheLinks().m_TcpFightNet) {
        TheLinks().m_TcpFightNet->Shutdown(distEvent);
    }
}

void NetworkManager::ShutdownKcpFight() {
    TM_HOTFIX_SLOT(ZEL::NetworkManager, ShutdownKcpFight, nullptr);
    if (TheLinks().m_KcpFightNet) {
        TheLinks().m_KcpFightNet->Shutdown();
    }
}

bool NetworkManager::IsNetRun() {
    TM_HOTFIX_SLOT(ZEL::NetworkManager, IsNetRun, nullptr);
    return TheLinks().m_TcpNet && TheLinks().m_TcpNet->IsNetRun();
}

bool NetworkManager::IsFightNetRun() {
    TM_HOTFIX_SLOT(ZEL::NetworkManager, IsFightNetRun, nullptr);
    return TheLinks().m_TcpFightNet && TheLinks().m_TcpFightNet->IsNetRun();
}

bool NetworkManager::IsConnectState(int32_t state) {
    TM_HOTFIX_SLOT(ZEL::NetworkManager, IsConnectState, nullptr, state);
    return TheLinks().m_TcpNet && TheLinks().m_TcpNet->isConnectState(state);
}

bool NetworkManager::IsConnectFightState(int32_t state) {
    TM_HOTFIX_SLOT(ZEL::NetworkManager, IsConnectFightState, nullptr, state);
    return TheLinks().m_TcpFightNet && TheLinks().m_TcpFightNet->isConnectState(state);
}

bool NetworkManager::IsKcpState(int32_t state) {
    TM_HOTFIX_SLOT(ZEL::NetworkManager, IsKcpState, nullptr, state);
    return TheLinks().m_KcpFightNet && TheLinks().m_KcpFightNet->isConnectState(state);
}

const Net& NetworkManager::RequireLink(const std::unique_ptr<Net>& link, const char* name) {
    if (!link) {
        throw std::logic_error(std::string(name) + " has not been started");
    }
    return *link;
}

std::string NetworkManager::GetServerIP() {
    return RequireLink(TheLinks().m_TcpNet, kMainLinkName).GetServerIP();
}

int32_t NetworkManager::GetServerPort() {
    return RequireLink(TheLinks().m_TcpNet, kMainLinkName).GetServerPort();
}

std::string NetworkManager::GetFightServerIP() {
    return RequireLink(TheLinks().m_TcpFightNet, kFightLinkName).GetServerIP();
}

int32_t NetworkManager::GetFightServerPort() {
    return RequireLink(TheLinks().m_TcpFightNet, kFightLinkName).GetServerPort();
}

void NetworkManager::SetEnableDebug(bool enable) {
    RequireLink(TheLinks().m_TcpNet, kMainLinkName);
    TheLinks().m_TcpNet->SetEnableDebug(enable);
}

bool NetworkManager::GetEnableDebug() {
    return RequireLink(TheLinks().m_TcpNet, kMainLinkName).GetEnableDebug();
}

bool NetworkManager::IsMainLinkDebug() {
    return TheLinks().m_TcpNet && TheLinks().m_TcpNet->GetEnableDebug();
}

}  // namespace ZEL
