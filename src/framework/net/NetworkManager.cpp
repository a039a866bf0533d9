#include "framework/net/NetworkManager.h"

namespace ZEL {

void NetworkManager::Update() {}

}  // namespace ZEL
