#include "battle/host/FightLink.h"

#include "framework/net/WfPacket.h"

namespace BattleDll {

// The network manager's links and handler tables are not in this build yet: a packet for a link that is
// not open is dropped, as the links do, and no fight message arrives to be handled.
void FightLink::SendFight(WfPacket* packet) {
    if (packet != nullptr)
        packet->DestroyClass();
}

void FightLink::SendKcpFight(WfPacket* packet) {
    SendFight(packet);
}

void FightLink::SendMain(WfPacket* packet) {
    SendFight(packet);
}

std::string FightLink::GetFightServerIP() {
    return {};
}

void FightLink::StartKcp(const std::string& /*ip*/, int32_t /*port*/, int32_t /*conv*/) {}

void FightLink::RegisterFight(int32_t /*msgId*/, std::function<void(WfPacket&)> /*handler*/) {}

}  // namespace BattleDll
