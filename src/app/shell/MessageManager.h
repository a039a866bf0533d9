#pragma once
/// The list of registered message handler groups.
#include <vector>

#include "app/hotfix/HotFixTypeName.h"
#include "app/event/IMessage.h"

namespace GameDll {

class MessageManager {
public:
    /// Registered groups in registration order; the groups are process-wide singletons, not owned here.
    static inline std::vector<IMessage*> m_MsgList;

    /// Registers the core's one group, the battle messages.
    static void RegMessages();
    /// Ignores null; otherwise lets the group register its handlers and appends it to the list.
    static void InitMessage(IMessage* msg);
    /// Empties the list; the handlers the groups registered stay registered.
    static void UnregMessages();
};

}  // namespace GameDll

TM_HOTFIX_TYPE_NAME(GameDll::MessageManager, "GameDll.MessageManager");
