#pragma once
/// The handler tables of received messages: one for the main link, one shared by the fight links, and the
/// hook through which the module gets every main-link message without a handler of its own. Handlers run
/// on the main thread, get the packet positioned after its header and must not keep it.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>

#include "app/hotfix/HotFixTypeName.h"

class WfPacket;

namespace GameDll {

class PacketHandlerManager {
public:
    using Handler = std::function<void(WfPacket&)>;
    /// Message id, total length, and the packet positioned after its header.
    using FallbackHook = std::function<void(int32_t, int16_t, WfPacket&)>;

    /// Adds the main-link handler of an id; false, with the first handler kept, when the id has one.
    [[nodiscard]] bool Register(int32_t msg, Handler handler);
    /// The same for the fight links.
    [[nodiscard]] bool RegisterFight(int32_t msg, Handler handler);
    void Unregister(int32_t msg);
    void UnregisterFight(int32_t msg);

    /// Dispatches one main-link message: its handler, else the hook, else nothing. A failure while
    /// reading or handling is logged and goes no further.
    void ProcessPacket(WfPacket& packet);
    /// Dispatches one fight-link message to its handler; an id without one is dropped without a word.
    void ProcessFightPacket(WfPacket& packet);

    /// Set by the module.
    FallbackHook PacketHandlerMgrHF_ProcessPacket;

private:
    using Table = std::map<int32_t, std::shared_ptr<const Handler>>;
    static bool Add(Table& table, int32_t msg, Handler handler);
    /// The id's handler, held for the call so that a handler may unregister itself.
    static std::shared_ptr<const Handler> Find(const Table& table, int32_t msg);

    Table m_Handlers;
    Table m_FightHandlers;
};

}  // namespace GameDll

TM_HOTFIX_TYPE_NAME(GameDll::PacketHandlerManager, "GameDll.PacketHandlerManager");
