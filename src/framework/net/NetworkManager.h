#pragma once
/// The static facade of the client's networking; the module creates and connects its links.
#include "app/hotfix/HotFixTypeName.h"

namespace ZEL {

class NetworkManager {
public:
    /// Once per frame from the main component: link state reports and the dispatch of every received
    /// message, for each link that exists; nothing before the module has created a link.
    static void Update();
};

}  // namespace ZEL

TM_HOTFIX_TYPE_NAME(ZEL::NetworkManager, "ZEL.NetworkManager");
