#pragma once
/// One hit's outcome on one defender (attacker record, critical roll, armour or spell-resistance reduction,
/// HP, number, control effects) and the area searches of hit passes and bullets.
#include <cstdint>
#include <vector>

#include "app/hotfix/HotFixTypeName.h"
#include "battle/units/skills/HurtInfo.h"

namespace BattleDll {

class Entity;
class PropertyEntity;

class DamageCal {
public:
    /// While set, hits change no HP; everything else still happens. Only the module sets it.
    inline static bool NoHurt = false;

    /// Applies one hit; a null defender is ignored.
    static void Cal(const HurtInfo& hurtInfo, Entity* defender);
    /// Reduction per mille of a resistance; 0 where the divisor is 0.
    static std::int64_t CalReduction(std::int64_t resistance);
    /// Appends every live, grown unit of an attackable kind and another group inside the area, the main
    /// target excepted.
    static void HitEnemies(const HitTestData& data, std::vector<Entity*>& list, const Entity* mainTarget);
    /// The shape test on the defender's position.
    static bool IsHitEnemy(const HitTestData& data, const Entity* defender);
    /// An attackable entity of another group whose hit point is within range (x-z) of the bullet.
    static bool BulletHitEnemy(const VInt3& bulletPos, std::int32_t bulletGroup, const Entity* actor,
                               std::int32_t range);
};

}  // namespace BattleDll

TM_HOTFIX_TYPE_NAME(BattleDll::DamageCal, "BattleDll.DamageCal");
