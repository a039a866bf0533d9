#include "battle/host/BattleAPI.h"

#include <limits>

#include "battle/host/BattleManager.h"
#include "battle/host/BattleMode.h"

namespace BattleDll {

BattleMode* BattleAPI::GetBattle() { return BattleManager::GetBattle(); }

ObjectManager* BattleAPI::GetObjectManager() { return BattleManager::GetObjectManager(); }

IEntity* BattleAPI::GetEntity(int32_t id) {
    const ObjectManager* registry = GetObjectManager();
    return registry != nullptr ? registry->GetCreatureById(id) : nullptr;
}

int32_t BattleAPI::GetTime() { return BattleManager::GetBattleTime(); }

int32_t BattleAPI::GetStageTime() {
    BattleMode* battle = GetBattle();
    IBattleProgress* progress = battle != nullptr ? battle->GetBattleProgress() : nullptr;
    return progress != nullptr ? progress->GetStateTime() : std::numeric_limits<int32_t>::max();
}

}  // namespace BattleDll
