/*
 * Resolves entity ids through a registered lookup, but only while the battle they were made in is
 * current.
 */
#include "app/hotfix/BattleEntityIds.h"

namespace HotFix {

void BattleEntityIds::BattleChanged() {
    ++s_Battle;
}

uint64_t BattleEntityIds::CurrentBattle() {
    return s_Battle;
}

void BattleEntityIds::SetLookup(Lookup lookup) {
    s_Lookup = lookup;
}

void* BattleEntityIds::Find(const BattleEntityId& id) {
    // After BattleChanged moves the counter from 3 to 4, an id holding 3 gives null without
    // reaching the lookup.
    if (id.battle != s_Battle || s_Lookup == nullptr)
        return nullptr;
    return s_Lookup(id.entity);
}

std::set<std::string, std::less<>>& BattleEntityIds::HandleTypes() {
    static std::set<std::string, std::less<>> names;
    return names;
}

bool BattleEntityIds::IsHandleType(std::string_view type) {
    return HandleTypes().contains(type);
}

}  // namespace HotFix
