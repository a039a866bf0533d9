/*
 * Finishes a unit that has already been made and placed: facing, level, look, visibility, then
 * registration. The unit needs its group and id beforehand, because Present reads them.
 */
#include "battle/units/UnitSpawn.h"

#include "battle/units/MoveableCreature.h"
#include "battle/units/UnitLook.h"
#include "fixmath/ZRandom.h"

namespace BattleDll::UnitSpawn {

void Register(MoveableCreature& unit, std::int64_t level, ObjectManager& registry, const std::string& lanName,
              const char* objectName) {
    // Two separate statements fix the order of the draws; as arguments of one call their order
    // would be unspecified, and the same random sequence could give another facing.
    const std::int32_t x = ZRandom::Random(-kFacingRange, kFacingRange);
    const std::int32_t z = ZRandom::Random(-kFacingRange, kFacingRange);
    unit.SetForward(VInt3(x, 0, z));
    unit.InitLevel(level);
    UnitLook::Present(unit, lanName, {true, 1, false, true, objectName});
    unit.SetVisiable(true);
    if (IRenderObject* render = unit.GetRender())
        render->ShowWeaponEff(false);
    registry.AddPropertyEntity(&unit);
}

void PlaySpawnEffect(MoveableCreature& unit) {
    if (IRenderObject* render = unit.GetRender())
        render->PlayEffectAt(kSpawnEffect, unit.GetPosition());
}

}  // namespace BattleDll::UnitSpawn
