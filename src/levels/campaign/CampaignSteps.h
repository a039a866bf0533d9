#pragma once
/// Steps the campaign managers share: whether a unit still fights, the all-dead rule, the removal that never
/// removes a unit twice, and a made unit's presentation.
#include <cstdint>
#include <string>
#include <vector>

#include "battle/units/PropertyEntity.h"
#include "space/registry/ObjectManager.h"

namespace GameDll::CampaignSteps {

/// Group of the player's heroes, towers and buildings, and of the monsters.
constexpr int32_t kPlayerGroup = 0;
constexpr int32_t kMonsterGroup = 1;
constexpr int32_t kMonsterAngularSpeed = 720;

/// Present, not destroyed and with HP left.
bool IsAlive(const BattleDll::Entity* unit);
/// No member has HP above 0; an empty list counts as all dead.
template <typename Unit>
bool AllDead(const std::vector<Unit*>& units) {
    for (const Unit* unit : units)
        if (unit != nullptr && !unit->IsDestroy() && unit->GetHP() > 0)
            return false;
    return true;
}
/// The battle's registry; null between battles.
BattleDll::ObjectManager* Registry();
/// Removes the unit from the registry, destroying it, unless its dead state already has.
void RemoveFromBattle(BattleDll::Entity* unit);
/// Head bar, name and visibility of a made unit: the head bar and the row's name shown, weapon effect off.
void Present(BattleDll::Entity& unit, const std::string& nameLanId, const std::string& objectName);
/// Full HP with its notice and the head bar, for a unit at or below 0 HP; true when it was revived.
bool ReviveAtFull(BattleDll::PropertyEntity& unit);
/// Heals a living, wounded unit to full with its notice and the floating "add_hp" number; false otherwise.
bool HealToFull(BattleDll::PropertyEntity& unit);
/// Registers skill ids by slot; a slot without a level takes level 1.
void RegisterSkills(BattleDll::Entity& unit, const std::vector<int64_t>& ids,
                    const std::vector<int64_t>& levels);
/// Orders the unit to close in on the target and attack it, unless controlled or casting.
void OrderAttack(BattleDll::PropertyEntity& unit, BattleDll::Entity* target);
/// The unit may choose a target now: not controlled, not waiting on its AI and not casting.
bool IsReady(BattleDll::PropertyEntity& unit);

}  // namespace GameDll::CampaignSteps
