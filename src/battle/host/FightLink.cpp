#include "battle/host/FightLink.h"

#include "framework/net/NetworkManager.h"
#include "framework/net/PacketHandlerManager.h"
#include "framework/net/WfPacket.h"
#include "platform/core/Debug.h"

namespace BattleDll {

void FightLink::SendFight(WfPacket* packet) {
    ZEL::NetworkManager::SendFightPacket(packet);
}

void FightLink::SendKcpFight(WfPacket* packet) {
    ZEL::NetworkManager::SendKcpFightPacket(packet);
}

void FightLink::SendMain(WfPacket* packet) {
    ZEL::NetworkManager::SendPacket(packet);
}

std::string FightLink::GetFightServerIP() {
    return ZEL::NetworkManager::GetFightServerIP();
}

void FightLink::StartKcp(const std::string& ip, int32_t port, int32_t conv) {
    ZEL::NetworkManager::StartKcpFightNetwork();
    ZEL::NetworkManager::InitKcpNet(ip, port, conv);
}

void FightLink::RegisterFight(int32_t msgId, std::function<void(WfPacket&)> handler) {
    GameDll::PacketHandlerManager* handlers = ZEL::NetworkManager::GetPacketHandlerManager();
    if (handlers == nullptr) {
        // The handler table comes with the network manager's Init; a group registered before it has nothing
        // to register into, and no fight message can arrive before it either.
        Engine::Debug::LogWarning("fight handler of message " + std::to_string(msgId) +
                                  " not registered: the network manager is not initialised");
        return;
    }
    if (!handlers->RegisterFight(msgId, std::move(handler)))
        Engine::Debug::LogError("fight handler of message " + std::to_string(msgId) + " registered twice");
}

}  // namespace BattleDll
