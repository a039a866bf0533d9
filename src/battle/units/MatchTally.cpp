/*
 * Keeps the battle's counters per side in one static array, turning each reported hit into damage
 * for the attacker's side and, when it fells the defender, a loss for the defender's side. Reports
 * from groups other than 0 and 1 change no counter. The hit listener is held apart from the
 * counters, so a reset leaves it installed.
 */
#include "battle/units/MatchTally.h"

#include "battle/units/Entity.h"

namespace BattleDll {

namespace {
MatchTally::HitListener gListener = nullptr;
void* gContext = nullptr;

bool IsTower(const Entity& entity) {
    return entity.GetObjectType() == em_EntityType_GuardTower;
}

bool IsWell(const Entity& entity) {
    const emEntityType type = entity.GetObjectType();
    return type == em_EntityType_Well || type == em_EntityType_MasterWell ||
           type == em_EntityType_MasterMainWell;
}
}  // namespace

std::array<MatchTally::Side, 2>& MatchTally::Sides() {
    static std::array<Side, 2> sides;
    return sides;
}

MatchTally::Side* MatchTally::Of(std::int32_t group) {
    return group == 0 || group == 1 ? &Sides()[static_cast<std::size_t>(group)] : nullptr;
}

void MatchTally::OnHit(std::int32_t attackerId, std::int32_t attackerGroup, const Entity* defender,
                       std::int64_t before, std::int64_t after) {
    if (defender == nullptr)
        return;
    // Comes before the filters, so heals are reported too: 70 to 100 HP passes -30, which adds no
    // damage below.
    if (gListener != nullptr)
        gListener(gContext, attackerId, defender, before - after);
    if (before > after)
        if (Side* side = Of(attackerGroup))
            side->damageDealt += before - after;
    // Only the hit that crosses zero counts a fall: 30 to -5 does, a later -5 to -10 does not.
    if (before <= 0 || after > 0)
        return;
    if (Side* fallen = Of(defender->GetGroup())) {
        if (defender->IsHeroClass())
            ++fallen->heroesFallen;
        else if (IsTower(*defender))
            ++fallen->towersFallen;
        else if (IsWell(*defender))
            ++fallen->wellsFallen;
    }
}

void MatchTally::OnItemPicked(std::int32_t group) {
    if (Side* side = Of(group))
        ++side->itemsPicked;
}

void MatchTally::OnCardChosen(std::int32_t group) {
    if (Side* side = Of(group))
        ++side->cardsChosen;
}

void MatchTally::SetHitListener(HitListener listener, void* context) {
    gListener = listener;
    gContext = context;
}

void MatchTally::Reset() {
    Sides() = {};
}

}  // namespace BattleDll
