/*
 * Each query is forwarded to BattleManager's static state at the moment of the call and nothing is
 * stored here, so a pointer got through it should be fetched again rather than kept across a
 * battle's teardown.
 */
#include "battle/host/BattleAPI.h"

#include <limits>

#include "battle/host/BattleManager.h"
#include "battle/host/BattleMode.h"
#include "battle/units/Entity.h"

namespace BattleDll {

BattleMode* BattleAPI::GetBattle() {
    return BattleManager::GetBattle();
}

ObjectManager* BattleAPI::GetObjectManager() {
    return BattleManager::GetObjectManager();
}

IEntity* BattleAPI::GetEntity(int32_t id) {
    const ObjectManager* registry = GetObjectManager();
    return registry != nullptr ? registry->GetCreatureById(id) : nullptr;
}

SkillManager* BattleAPI::GetSkillManager(int32_t entityId) {
    // The cast turns a null result into null, so an unknown id and a unit that is not an Entity
    // end the same way.
    const auto* unit = dynamic_cast<const Entity*>(GetEntity(entityId));
    return unit != nullptr ? unit->GetSkillManager() : nullptr;
}

int32_t BattleAPI::GetTime() {
    return BattleManager::GetBattleTime();
}

int32_t BattleAPI::GetStageTime() {
    BattleMode* battle = GetBattle();
    IBattleProgress* progress = battle != nullptr ? battle->GetBattleProgress() : nullptr;
    return progress != nullptr ? progress->GetStateTime() : std::numeric_limits<int32_t>::max();
}

}  // namespace BattleDll
