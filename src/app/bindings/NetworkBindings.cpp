/*
 * Gives Lua the network manager, packets and message handlers. A packet crosses as a shared
 * ModulePacket handle that either owns or borrows a WfPacket, and reading, writing and sending go
 * through PacketOf, so a handle whose packet is gone logs an error instead of touching it.
 * Outgoing packets run from CreatePacket through the writes to SendPacket, which gives them to the
 * link. Incoming ones are wrapped in a LentPacket around the Lua handler's call. Handlers can be
 * registered only once ZEL.NetworkManager.Init has run.
 */
#include "app/bindings/NetworkBindings.h"

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "app/bindings/Binder.h"
#include "framework/net/NetworkManager.h"
#include "framework/net/PacketHandlerManager.h"
#include "framework/net/WfPacket.h"
#include "platform/core/Debug.h"

namespace {

/// A packet as the module holds it. One the module made is owned until it is sent (then the link owns it)
/// or until the module lets go of it; one a handler receives is lent for the handler's call only. Either
/// way, once the packet is no longer the module's the handle reads as a packet that is gone.
class ModulePacket {
public:
    // From here on the handle is responsible for the packet: its destructor destroys it unless
    // Release has given it away first.
    static std::shared_ptr<ModulePacket> Owning(WfPacket* packet) {
        auto made = std::make_shared<ModulePacket>();
        made->m_Packet = packet;
        made->m_Owned = true;
        return made;
    }
    // m_Owned stays false, so dropping the handle leaves the dispatcher's packet alone. Only the
    // address is kept, so Release must run before the packet's lifetime ends.
    static std::shared_ptr<ModulePacket> Lending(WfPacket& packet) {
        auto lent = std::make_shared<ModulePacket>();
        lent->m_Packet = &packet;
        return lent;
    }
    // Runs when the last shared reference goes. It destroys only a packet that was made here and
    // never released; a sent or lent one is left to its owner.
    ~ModulePacket() {
        if (m_Owned && m_Packet != nullptr)
            m_Packet->DestroyClass();
    }
    /// The packet, or null (logged) once it has been sent or its handler has returned.
    WfPacket* Get() const {
        if (m_Packet == nullptr)
            Engine::Debug::LogError(Script::CurrentOperation() + ": the packet is no longer the module's");
        return m_Packet;
    }
    /// Gives the packet up: to the link that sends it, or back to the dispatcher after the handler.
    WfPacket* Release() {
        // Clearing the pointer makes later Get calls report the packet as gone, and clearing the
        // flag keeps the destructor from destroying it. Every copy of the shared handle sees the
        // change, and a second Release returns null.
        WfPacket* packet = m_Packet;
        m_Packet = nullptr;
        m_Owned = false;
        return packet;
    }

private:
    // Null means the packet has been released; the handle object itself may live on in Lua.
    WfPacket* m_Packet = nullptr;
    bool m_Owned = false;
};

}  // namespace

// Its own name: a handle of this kind is never read as the packet class itself.
TM_HOTFIX_TYPE_NAME(ModulePacket, "WfPacket.Handle");

namespace {
using Binding::Bind;
using GameDll::PacketHandlerManager;
using Script::RegisterFunction;
using PacketRef = std::shared_ptr<ModulePacket>;

/// The packet an operation was given; nil and a packet that is gone are logged.
WfPacket* PacketOf(const PacketRef& packet) {
    // The null handle is caught before Get is called on it, and the two cases log different
    // messages, so the log shows whether the module passed nil or a used-up packet.
    if (packet == nullptr) {
        Engine::Debug::LogError(Script::CurrentOperation() + ": the packet is nil");
        return nullptr;
    }
    return packet->Get();
}

PacketRef CreatePacket() {
    return ModulePacket::Owning(ZEL::NetworkManager::CreatePacket());
}

void InitWrite(PacketRef packet, int32_t msgType) {
    if (WfPacket* target = PacketOf(packet))
        target->InitWrite(msgType);
}

// T is named at registration, not taken from the Lua value, because it selects the WfPacket::Write
// overload: Write<int16_t> and Write<int32_t> may both receive 5 but call different writers.
template <class T>
void Write(PacketRef packet, T value) {
    if (WfPacket* target = PacketOf(packet))
        target->Write(value);
}

void Swap(PacketRef packet) {
    if (WfPacket* target = PacketOf(packet))
        target->Swap();
}

// The reader is a template argument, so each registration below is a separate function with its
// own result type for Bind. A missing packet gives T{}, that is 0, false or an empty string, which
// the module can tell from a real value only by the log.
template <auto Method, class T>
T Read(PacketRef packet) {
    WfPacket* source = PacketOf(packet);
    return source != nullptr ? (source->*Method)() : T{};
}

// A missing packet also answers 0, so 0 alone does not prove that a packet was read to its end.
int32_t GetRemaining(PacketRef packet) {
    WfPacket* source = PacketOf(packet);
    return source != nullptr ? source->GetRemaining() : 0;
}

int32_t GetOffset(PacketRef packet) {
    WfPacket* source = PacketOf(packet);
    return source != nullptr ? source->GetOffset() : 0;
}

int32_t GetCommand(PacketRef packet) {
    WfPacket* source = PacketOf(packet);
    return source != nullptr ? source->m_Command : 0;
}

/// Hands the packet to the main link, which owns it from then on.
void SendPacket(PacketRef packet) {
    // The check keeps a null from reaching the link. Release runs before SendPacket is entered, so
    // the handle no longer owns the packet while the link takes it, and sending the same handle
    // twice logs an error the second time.
    if (PacketOf(packet) != nullptr)
        ZEL::NetworkManager::SendPacket(packet->Release());
}

/// The address getters and the debug flag need their link; before it exists they log and answer neutrally.
template <class R, R (*Getter)()>
R NeedingLink() {
    // Only std::logic_error and its subclasses are turned into a log line and a neutral R{}, such
    // as "" for an address or 0 for a port. Other exceptions pass through.
    try {
        return Getter();
    } catch (const std::logic_error& error) {
        Engine::Debug::LogError(Script::CurrentOperation() + ": " + error.what());
        return R{};
    }
}

// Written out separately because NeedingLink fits only getters without parameters.
void SetEnableDebug(bool enable) {
    try {
        ZEL::NetworkManager::SetEnableDebug(enable);
    } catch (const std::logic_error& error) {
        Engine::Debug::LogError(Script::CurrentOperation() + ": " + error.what());
    }
}

/// The handler tables, or null (logged) before ZEL.NetworkManager.Init.
PacketHandlerManager* Handlers() {
    PacketHandlerManager* handlers = ZEL::NetworkManager::GetPacketHandlerManager();
    if (handlers == nullptr)
        Engine::Debug::LogError(Script::CurrentOperation() + ": ZEL.NetworkManager.Init has not run");
    return handlers;
}

/// A received packet lent to the module for one call; the handle reads as gone once the call returns.
struct LentPacket {
    explicit LentPacket(WfPacket& packet) : handle(ModulePacket::Lending(packet)) {}
    // Releasing in the destructor covers a handler that throws as well as one that returns.
    ~LentPacket() { handle->Release(); }
    // A copy would share the handle, and its destructor would release the packet while the handler
    // was still using it.
    LentPacket(const LentPacket&) = delete;
    LentPacket& operator=(const LentPacket&) = delete;
    PacketRef handle;
};

// Answers false both before Init and when the message is already taken; the log tells the two
// apart.
bool RegisterHandler(int32_t msg, std::function<void(PacketRef)> handler) {
    PacketHandlerManager* handlers = Handlers();
    if (handlers == nullptr)
        return false;
    // The Lua callback is moved into the stored closure because it has to outlive this call. If
    // the handler saves the packet in a table and calls ReadInt on it later, it gets 0 and a
    // logged error.
    const bool added = handlers->Register(msg, [handler = std::move(handler)](WfPacket& packet) {
        const LentPacket lent(packet);
        handler(lent.handle);
    });
    if (!added)
        Engine::Debug::LogError(Script::CurrentOperation() + ": message " + std::to_string(msg) +
                                " already has a handler");
    return added;
}

void Unregister(int32_t msg) {
    if (PacketHandlerManager* handlers = Handlers())
        handlers->Unregister(msg);
}

/// The hook of main-link messages without a handler; nil removes it.
void SetProcessPacketHook(std::optional<std::function<void(int32_t, int16_t, PacketRef)>> hook) {
    PacketHandlerManager* handlers = Handlers();
    if (handlers == nullptr)
        return;
    // Both empty forms count as removal: no value at all, and a value holding an empty function,
    // which would throw std::bad_function_call when invoked.
    if (!hook || !*hook) {
        handlers->PacketHandlerMgrHF_ProcessPacket = nullptr;
        return;
    }
    // There is a single slot, so a new hook replaces the former one, whereas RegisterHandler
    // reports a message that is already taken.
    handlers->PacketHandlerMgrHF_ProcessPacket = [hook = std::move(*hook)](int32_t id, int16_t length,
                                                                           WfPacket& packet) {
        const LentPacket lent(packet);
        hook(id, length, lent.handle);
    };
}

}  // namespace

// The dotted names are what scripts call, so changing one here breaks the scripts that use it.
void NetworkBindings::Register(Script::LuaDomain& domain) {
    using ZEL::NetworkManager;
    lua_State* state = domain.State();
    const std::string manager = "ZEL.NetworkManager.";
    RegisterFunction(state, manager + "Init", Bind<&NetworkManager::Init>(domain));
    RegisterFunction(state, manager + "StartNetwork", Bind<&NetworkManager::StartNetwork>(domain));
    RegisterFunction(state, manager + "InitTcpNet", Bind<&NetworkManager::InitTcpNet>(domain));
    RegisterFunction(state, manager + "ConnectTcpNet", Bind<&NetworkManager::ConnectTcpNet>(domain));
    // SendPacket and CreatePacket here are the wrappers above, not the manager's own functions,
    // which deal in raw WfPacket pointers and would bypass the ownership kept by the handle.
    RegisterFunction(state, manager + "SendPacket", Bind<&SendPacket>(domain));
    RegisterFunction(state, manager + "CreatePacket", Bind<&CreatePacket>(domain));
    RegisterFunction(state, manager + "Destroy", Bind<&NetworkManager::Destroy>(domain));
    RegisterFunction(state, manager + "Shutdown", Bind<&NetworkManager::Shutdown>(domain));
    RegisterFunction(state, manager + "IsNetRun", Bind<&NetworkManager::IsNetRun>(domain));
    RegisterFunction(state, manager + "IsFightNetRun", Bind<&NetworkManager::IsFightNetRun>(domain));
    RegisterFunction(state, manager + "IsConnectState", Bind<&NetworkManager::IsConnectState>(domain));
    RegisterFunction(state, manager + "IsConnectFightState",
                     Bind<&NetworkManager::IsConnectFightState>(domain));
    RegisterFunction(state, manager + "GetServerIP",
                     Bind<&NeedingLink<std::string, &NetworkManager::GetServerIP>>(domain));
    RegisterFunction(state, manager + "GetServerPort",
                     Bind<&NeedingLink<int32_t, &NetworkManager::GetServerPort>>(domain));
    RegisterFunction(state, manager + "GetFightServerIP",
                     Bind<&NeedingLink<std::string, &NetworkManager::GetFightServerIP>>(domain));
    RegisterFunction(state, manager + "GetFightServerPort",
                     Bind<&NeedingLink<int32_t, &NetworkManager::GetFightServerPort>>(domain));
    RegisterFunction(state, manager + "SetEnableDebug", Bind<&SetEnableDebug>(domain));
    // False can mean that debugging is off or that the link does not exist yet; only the second
    // case is logged.
    RegisterFunction(state, manager + "GetEnableDebug",
                     Bind<&NeedingLink<bool, &NetworkManager::GetEnableDebug>>(domain));

    const std::string packet = "WfPacket.";
    RegisterFunction(state, packet + "InitWrite", Bind<&InitWrite>(domain));
    RegisterFunction(state, packet + "WriteInt", Bind<&Write<int32_t>>(domain));
    RegisterFunction(state, packet + "WriteUInt", Bind<&Write<uint32_t>>(domain));
    RegisterFunction(state, packet + "WriteInt64", Bind<&Write<int64_t>>(domain));
    RegisterFunction(state, packet + "WriteUInt64", Bind<&Write<uint64_t>>(domain));
    RegisterFunction(state, packet + "WriteShort", Bind<&Write<int16_t>>(domain));
    RegisterFunction(state, packet + "WriteUShort", Bind<&Write<uint16_t>>(domain));
    RegisterFunction(state, packet + "WriteByte", Bind<&Write<uint8_t>>(domain));
    RegisterFunction(state, packet + "WriteSByte", Bind<&Write<int8_t>>(domain));
    RegisterFunction(state, packet + "WriteBool", Bind<&Write<bool>>(domain));
    RegisterFunction(state, packet + "WriteFloat", Bind<&Write<float>>(domain));
    RegisterFunction(state, packet + "WriteDouble", Bind<&Write<double>>(domain));
    RegisterFunction(state, packet + "WriteString", Bind<&Write<std::string_view>>(domain));
    RegisterFunction(state, packet + "Swap", Bind<&Swap>(domain));
    RegisterFunction(state, packet + "ReadInt", Bind<&Read<&WfPacket::ReadInt, int32_t>>(domain));
    RegisterFunction(state, packet + "ReadUInt", Bind<&Read<&WfPacket::ReadUInt, uint32_t>>(domain));
    RegisterFunction(state, packet + "ReadInt64", Bind<&Read<&WfPacket::ReadInt64, int64_t>>(domain));
    RegisterFunction(state, packet + "ReadUInt64", Bind<&Read<&WfPacket::ReadUInt64, uint64_t>>(domain));
    RegisterFunction(state, packet + "ReadShort", Bind<&Read<&WfPacket::ReadShort, int16_t>>(domain));
    RegisterFunction(state, packet + "ReadUShort", Bind<&Read<&WfPacket::ReadUShort, uint16_t>>(domain));
    RegisterFunction(state, packet + "ReadByte", Bind<&Read<&WfPacket::ReadByte, uint8_t>>(domain));
    RegisterFunction(state, packet + "ReadSByte", Bind<&Read<&WfPacket::ReadSByte, int8_t>>(domain));
    RegisterFunction(state, packet + "ReadBool", Bind<&Read<&WfPacket::ReadBool, bool>>(domain));
    RegisterFunction(state, packet + "ReadFloat", Bind<&Read<&WfPacket::ReadFloat, float>>(domain));
    RegisterFunction(state, packet + "ReadDouble", Bind<&Read<&WfPacket::ReadDouble, double>>(domain));
    // The cast spells out the exact member signature, selecting the ReadString that takes no
    // arguments and returns a std::string.
    RegisterFunction(
        state, packet + "ReadString",
        Bind<&Read<static_cast<std::string (WfPacket::*)()>(&WfPacket::ReadString), std::string>>(domain));
    RegisterFunction(state, packet + "GetRemaining", Bind<&GetRemaining>(domain));
    RegisterFunction(state, packet + "GetOffset", Bind<&GetOffset>(domain));
    RegisterFunction(state, packet + "GetCommand", Bind<&GetCommand>(domain));

    const std::string handlers = "GameDll.PacketHandlerManager.";
    RegisterFunction(state, handlers + "Register", Bind<&RegisterHandler>(domain));
    RegisterFunction(state, handlers + "Unregister", Bind<&Unregister>(domain));
    RegisterFunction(state, handlers + "SetProcessPacketHook", Bind<&SetProcessPacketHook>(domain));
}
