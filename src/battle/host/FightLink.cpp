#include "battle/host/FightLink.h"

#include "framework/net/NetworkManager.h"
#include "framework/net/PacketHandlerManager.h"
#include "framework/net/WfPacket.h"
#include "platform/core/Debug.h"

namespace BattleDll {

void FightLink::SendFight(WfPacket* packet) {
    ZEL::NetworkManager::SendFightPacket(packet);
}

// There is no KCP link in this build: nothing goes out on it, as before a KCP link's hello exchange.
void FightLink::SendKcpFight(WfPacket* packet) {
    if (packet != nullptr)
        packet->DestroyClass();
}

void FightLink::SendMain(WfPacket* packet) {
    ZEL::NetworkManager::SendPacket(packet);
}

std::string FightLink::GetFightServerIP() {
    return ZEL::NetworkManager::GetFightServerIP();
}

void FightLink::StartKcp(const std::string& /*ip*/, int32_t /*port*/, int32_t /*conv*/) {
    Engine::Debug::LogWarning("no KCP link in this build: commands stay on the fight TCP link");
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
