#pragma once
/// Monster and soldier classes of the three battle types.
#include "battle/units/MoveableCreature.h"

namespace BattleDll {

/// Soldier of the main match's camps.
class PushMonster : public MoveableCreature {};
/// Wild monster of the main match.
class WildMonster : public MoveableCreature {};
/// Monster of the master match.
class MasterMonster : public MoveableCreature {};
/// Campaign monster.
class PassMonster : public MoveableCreature {};
/// Campaign boss.
class PassMonsterHero : public MoveableCreature {};
/// Campaign wild monster.
class PassWildMonster : public MoveableCreature {};

}  // namespace BattleDll
