/*
 * Applies the unit checks and state changes shared by the campaign managers, so that heroes and
 * buildings follow the same rules. It keeps no state of its own: the registry is fetched from the
 * running battle at each use, and a caller has to expect null. Changes to HP go through
 * SetHpRuntime followed by OnHpChanged.
 */
#include "levels/campaign/CampaignSteps.h"

#include "battle/host/SpawnSteps.h"
#include "space/entity/IBattle.h"
#include "space/entity/IRenderObject.h"

namespace GameDll::CampaignSteps {

bool IsAlive(const BattleDll::Entity* unit) {
    return unit != nullptr && !unit->IsDestroy() && !unit->IsDead();
}

BattleDll::ObjectManager* Registry() {
    return BattleDll::IBattle::RunningRegistry();
}

void RemoveFromBattle(BattleDll::Entity* unit) {
    BattleDll::ObjectManager* registry = Registry();
    if (unit == nullptr || unit->IsDestroy() || registry == nullptr)
        return;
    registry->RemovePropertyEntity(unit, true);
}

void Present(BattleDll::Entity& unit, const std::string& /*nameLanId*/, const std::string& /*objectName*/) {
    BattleDll::SpawnSteps::ShowHud(unit);
    unit.SetVisiable(true);
    if (BattleDll::IRenderObject* render = unit.GetRender())
        render->ShowWeaponEff(false);
}

bool ReviveAtFull(BattleDll::PropertyEntity& unit) {
    if (unit.GetHP() >= 1)
        return false;
    unit.SetHpRuntime(unit.GetMaxHP());
    unit.OnHpChanged();
    BattleDll::SpawnSteps::ShowHud(unit);
    return true;
}

bool HealToFull(BattleDll::PropertyEntity& unit) {
    // The gain is taken before HP is overwritten, because the floating number needs it afterwards:
    // 320 of 500 HP shows 180.
    const int64_t healed = unit.GetMaxHP() - unit.GetHP();
    if (!IsAlive(&unit) || healed <= 0)
        return false;
    unit.SetHpRuntime(unit.GetMaxHP());
    unit.OnHpChanged();
    if (BattleDll::IRenderObject* render = unit.GetRender())
        render->ShowNumber(BattleDll::NumberKind::Heal, healed, 1);
    return true;
}

void RegisterSkills(BattleDll::Entity& unit, const std::vector<int64_t>& ids,
                    const std::vector<int64_t>& levels) {
    // With ids {7, 8, 9} and levels {3}, slot 0 gets level 3 and slots 1 and 2 get level 1;
    // surplus levels are ignored.
    for (std::size_t slot = 0; slot < ids.size(); ++slot)
        unit.RegisterSkill(ids[slot], slot < levels.size() ? levels[slot] : 1, static_cast<int32_t>(slot));
}

bool IsReady(BattleDll::PropertyEntity& unit) {
    return !unit.IsBeingControlled() && !unit.IsInWaitAITime() &&
           unit.GetCurrentStateType() != BattleDll::em_EntityState_Attack;
}

void OrderAttack(BattleDll::PropertyEntity& unit, BattleDll::Entity* target) {
    if (!IsAlive(target)) {
        unit.SetDefender(nullptr);
        return;
    }
    // The target is stored even when the unit cannot act yet, so a later pass finds it through
    // GetDefender and repeats the order.
    unit.SetDefender(target);
    if (unit.IsBeingControlled() || unit.GetCurrentStateType() == BattleDll::em_EntityState_Attack)
        return;
    unit.AttackRange(target);
}

}  // namespace GameDll::CampaignSteps
