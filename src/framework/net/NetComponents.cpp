#include "framework/net/NetComponents.h"

#include "framework/net/IPScanner.h"
#include "framework/net/NetworkPing.h"
#include "platform/core/ComponentRegistry.h"

namespace ZEL {

void NetComponents::Register() {
    Engine::ComponentRegistry::Register<NetworkPing>("ZEL.NetworkPing");
    Engine::ComponentRegistry::Register<IPScanner>("ZEL.IPScanner");
}

}  // namespace ZEL
