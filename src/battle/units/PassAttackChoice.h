#pragma once
/// The campaign's attack choice of its hero and its boss among their ready skills.
#include <vector>

namespace BattleDll {

class Entity;
class MoveableCreature;
class Skill;

/// One step of the campaign hero's or boss's fight with a defender; true when an attack was started.
/// At or beyond the unit's warning distance it walks toward the defender. Otherwise the ready skills (slot
/// order) that reach the defender are kept: one is cast, several give one drawn by `ZRandom`, none walks on.
/// With no skill ready, a unit within its normal skill's reach waits (a walking one stops and idles).
/// `ready` and `inRange` are the unit's scratch lists, reserved at set-up.
bool ChoosePassAttack(MoveableCreature& unit, Entity* defender, std::vector<Skill*>& ready,
                      std::vector<Skill*>& inRange);

}  // namespace BattleDll
