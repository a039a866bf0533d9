#pragma once
/// The module's bindings of the network layer: the network manager's main link ("ZEL.NetworkManager.*"),
/// packets to build and read ("WfPacket.*") and the main link's handler table
/// ("GameDll.PacketHandlerManager.*").
namespace Script {
class LuaDomain;
}

class NetworkBindings {
public:
    /// Registers the bindings; handlers the module registers are called on this domain, which must outlive
    /// them.
    static void Register(Script::LuaDomain& domain);
};
