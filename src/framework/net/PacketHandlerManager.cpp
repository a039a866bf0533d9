/*
 * Dispatches received messages by id, from two separate tables for main and fight links. Each
 * dispatch reads the header, finds the handler and calls it, all inside a guard that logs
 * exceptions, so one bad message does not stop the caller's loop.
 */
#include "framework/net/PacketHandlerManager.h"

#include <exception>
#include <string>

#include "framework/net/NetworkManager.h"
#include "framework/net/WfPacket.h"
#include "platform/core/Debug.h"

namespace GameDll {

namespace {

void LogException(int32_t id, const char* what) {
    Engine::Debug::LogError("消息处理异常, id:" + std::to_string(id) + " " + what);
}

/// Runs one dispatch step, logging whatever it throws.
template <class Step>
void Guarded(WfPacket& packet, Step&& step) {
    try {
        step();
    } catch (const std::exception& error) {
        LogException(packet.m_Command, error.what());
    } catch (...) {
        LogException(packet.m_Command, "unknown exception");
    }
}

}  // namespace

// try_emplace leaves an existing entry alone, so replacing a handler takes an Unregister first.
bool PacketHandlerManager::Add(Table& table, int32_t msg, Handler handler) {
    return table.try_emplace(msg, std::make_shared<const Handler>(std::move(handler))).second;
}

std::shared_ptr<const PacketHandlerManager::Handler> PacketHandlerManager::Find(const Table& table,
                                                                                int32_t msg) {
    const auto found = table.find(msg);
    return found != table.end() ? found->second : nullptr;
}

bool PacketHandlerManager::Register(int32_t msg, Handler handler) {
    return Add(m_Handlers, msg, std::move(handler));
}

bool PacketHandlerManager::RegisterFight(int32_t msg, Handler handler) {
    return Add(m_FightHandlers, msg, std::move(handler));
}

// An unknown id is ignored. A handler removed while running finishes normally, as the dispatch
// holds its own reference.
void PacketHandlerManager::Unregister(int32_t msg) {
    m_Handlers.erase(msg);
}

void PacketHandlerManager::UnregisterFight(int32_t msg) {
    m_FightHandlers.erase(msg);
}

void PacketHandlerManager::ProcessPacket(WfPacket& packet) {
    Guarded(packet, [&] {
        int32_t id = 0;
        int16_t length = 0;
        // Inside the guard because reading the header may fail as well; it also moves the packet
        // to the body for the handler.
        packet.ReadHeader(id, length);
        if (ZEL::NetworkManager::IsMainLinkDebug()) {
            Engine::Debug::Log("收到:" + std::to_string(id));
        }
        if (const std::shared_ptr<const Handler> handler = Find(m_Handlers, id)) {
            (*handler)(packet);
        } else if (PacketHandlerMgrHF_ProcessPacket) {
            // Called through a copy, so the hook may be reassigned or cleared while it runs.
            const FallbackHook hook = PacketHandlerMgrHF_ProcessPacket;
            hook(id, length, packet);
        }
    });
}

// Uses neither the fallback hook nor the receive log.
void PacketHandlerManager::ProcessFightPacket(WfPacket& packet) {
    Guarded(packet, [&] {
        int32_t id = 0;
        int16_t length = 0;
        packet.ReadHeader(id, length);
        if (const std::shared_ptr<const Handler> handler = Find(m_FightHandlers, id)) {
            (*handler)(packet);
        }
    });
}

}  // namespace GameDll
