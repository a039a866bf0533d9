#include "framework/net/NetworkManager.h"

#include "app/hotfix/HotFixSlot.h"

namespace ZEL {

void NetworkManager::Update() {
    TM_HOTFIX_SLOT(ZEL::NetworkManager, Update, nullptr);
    // No link exists until the module creates one, so there is nothing to drain yet.
}

}  // namespace ZEL
