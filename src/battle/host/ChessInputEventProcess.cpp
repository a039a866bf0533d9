/*
 * Applies the bag-delete and surrender commands to the running battle. Each call looks its target
 * up afresh through BattleManager and keeps nothing between calls. A command whose hero, battle or
 * player does not fit changes nothing.
 */
#include "battle/host/ChessInputEventProcess.h"

#include <string>

#include "battle/host/BattleManager.h"
#include "battle/host/BattleMode.h"
#include "battle/host/HostTypes.h"
#include "battle/units/Hero.h"
#include "platform/core/Debug.h"
#include "space/registry/ObjectManager.h"
#include "space/tool/BattleTool.h"

namespace BattleDll {

void ChessInputEventProcess::Handle_BagDelItem(int32_t entityId, int32_t slot) {
    const ObjectManager* registry = BattleManager::GetObjectManager();
    auto* hero = registry != nullptr ? dynamic_cast<Hero*>(registry->GetCreatureById(entityId)) : nullptr;
    if (!BattleTool::IsEntityValide(hero, 0))
        return;
    if (!hero->IsEntityType(em_EntityType_PushHero) && !hero->IsEntityType(em_EntityType_GuardHero))
        return;
    hero->GetHeroBag().RemoveEquip(slot);
}

void ChessInputEventProcess::Handle_Giveup(int64_t playerId, int32_t group) {
    // Logged before the checks, so this line does not show that the surrender was accepted.
    Engine::Debug::Log("收到玩家投降的操作， playerId：" + std::to_string(playerId) +
                       " group:" + std::to_string(group));
    BattleMode* battle = BattleManager::GetBattle();
    if (battle == nullptr)
        return;
    // Frames carry no sender: a surrender counts only for a player who fights on the side it names.
    const auto player = battle->GetPlayer(playerId);
    if (player == nullptr || player->m_Group != group)
        return;
    // The group handed on is the one that gave up, not the winner.
    if (IBattleProgress* progress = battle->GetBattleProgress())
        progress->OnFinishGame(static_cast<int32_t>(FinishReason::Giveup), group);
}

}  // namespace BattleDll
