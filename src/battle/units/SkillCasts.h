#pragma once
/// The casts of every unit that owns a skill manager (heroes, the master boss, towers): by slot toward a
/// point and a target id, by slot along a direction, a given skill on a defender, and the end of a cast. Each
/// aims the skill, stamps its cooldown and hands it to the manager.
#include <cstdint>

#include "fixmath/VInt3.h"

namespace BattleDll {

class Entity;
class Skill;
class SkillManager;
enum class AttackFinishReason : std::int32_t;

struct SkillCasts {
    /// Where a unit's casts start: its position (walking units) or its fire point (towers).
    enum class Origin { Position, FirePoint };

    /// Turns toward the point when it is set, then casts the slot's skill on the unit of the target id (none
    /// when the id finds no battle entity); nothing for an empty slot.
    static void BySlot(Entity& caster, SkillManager& skills, std::int32_t slot, const VInt3& forward,
                       const VInt3& position, std::int32_t targetId, Origin origin = Origin::Position);
    /// Casts the slot's skill along the direction, aimed at the skill's cast distance.
    static void ByDirection(Entity& caster, SkillManager& skills, std::int32_t slot, const VInt3& forward,
                            Origin origin = Origin::Position);
    /// Turns toward the point and casts the skill on the defender; nothing for a null skill.
    static void BySkill(Entity& caster, SkillManager& skills, Skill* skill, const VInt3& dir,
                        const VInt3& pos, Entity* defender, Origin origin = Origin::Position);
    /// Leaves the skill on success, else breaks it; then Idle.
    static void Finish(Entity& caster, SkillManager& skills, AttackFinishReason reason);
};

}  // namespace BattleDll
