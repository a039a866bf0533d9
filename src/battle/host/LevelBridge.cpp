/*
 * Holds the one process-wide bridge in a function-local static, neutral on first use and never
 * null, so Get dereferences it unchecked.
 */
#include "battle/host/LevelBridge.h"

namespace BattleDll {

namespace {
std::shared_ptr<LevelBridge>& Installed() {
    static std::shared_ptr<LevelBridge> bridge = std::make_shared<LevelBridge>();
    return bridge;
}
}  // namespace

LevelBridge& LevelBridge::Get() {
    return *Installed();
}

void LevelBridge::Install(std::shared_ptr<LevelBridge> bridge) {
    Installed() = bridge ? std::move(bridge) : std::make_shared<LevelBridge>();
}

}  // namespace BattleDll
