/*
 * Ties three component types to fixed name strings in the component registry; a lookup by one of
 * these names depends on this having run.
 */
#include "framework/net/NetComponents.h"

#include "framework/net/IPScanner.h"
#include "framework/net/NetworkPing.h"
#include "framework/net/WebAudioLoader.h"
#include "platform/core/ComponentRegistry.h"

namespace ZEL {

void NetComponents::Register() {
    Engine::ComponentRegistry::Register<NetworkPing>("ZEL.NetworkPing");
    Engine::ComponentRegistry::Register<IPScanner>("ZEL.IPScanner");
    Engine::ComponentRegistry::Register<WebAudioLoader>("ZEL.WebAudioLoader");
}

}  // namespace ZEL
