#pragma once
/// The battle host's road onto the network manager's links.
#include <cstdint>
#include <functional>
#include <string>

class WfPacket;

namespace BattleDll {

struct FightLink {
    /// Sends a finished packet on the fight TCP link (dropped when it is not open); takes the packet.
    static void SendFight(WfPacket* packet);
    /// Sends a finished packet on the fight KCP link; takes the packet.
    static void SendKcpFight(WfPacket* packet);
    /// Sends a finished packet on the main server link; takes the packet.
    static void SendMain(WfPacket* packet);
    /// Address of the fight TCP link's server.
    static std::string GetFightServerIP();
    /// Makes a new KCP fight link and starts it towards the address, port and conversation id.
    static void StartKcp(const std::string& ip, int32_t port, int32_t conv);
    /// Adds a fight-link handler for a message id.
    static void RegisterFight(int32_t msgId, std::function<void(WfPacket&)> handler);
};

}  // namespace BattleDll
