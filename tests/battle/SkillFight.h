#pragma once
/// A headless fight of casting units from the bundled tables: heroes with a combo attack, a staged area skill
/// and a homing bullet that leaves a buff, against monsters with a normal attack, a stunning area skill and a
/// homing bullet. Seeded; shared by the determinism test and the benchmarks.
#include <cstdint>
#include <vector>

#include "SkillFixture.h"

namespace UnitsTest {

class SkillFight {
public:
    /// `perSide` units a side on a 32 x 16 grid, generator seeded with `seed`.
    SkillFight(std::int32_t perSide, std::uint32_t seed);
    ~SkillFight();

    /// One logic tick and the battle state hash after it.
    std::uint64_t Tick();

    SpaceTest::TestBattle battle{32, 16};
    std::vector<Caster*> units;
};

}  // namespace UnitsTest
