// Two groups from the bundled tables fight through the registry until one side is gone; the per-tick battle
// state hashes are folded into one golden value, the same on every build and on a second run.
#include <gtest/gtest.h>

#include "FightScenario.h"
#include "NoErrorLines.h"
#include "UnitsFixture.h"
#include "battle/units/EntityFactory.h"
#include "platform/core/Debug.h"

using namespace BattleDll;

namespace {

constexpr std::int64_t kSecondSkill = 10003;

UnitsTest::FighterStats FromTables(std::int64_t smallMonsterId) {
    const auto monster = t_smallMonsterBean::GetConfig(smallMonsterId);
    const auto property = t_propertyMonsterBean::GetConfig(monster->t_property);
    UnitsTest::FighterStats stats;
    stats.baseHp = property->t_base_hp;
    stats.addHp = property->t_add_hp;
    stats.baseStrength = property->t_base_strength;
    stats.addStrength = property->t_add_strength;
    stats.baseArmor = property->t_base_armor;
    stats.addArmor = property->t_add_armor;
    stats.moveSpeed = monster->t_move_speed;
    stats.warningDist = monster->t_warning_range;
    stats.normalSkill = t_skillBean::GetConfig(monster->t_normal_skill_id);
    stats.secondSkill = t_skillBean::GetConfig(kSecondSkill);
    stats.levelCfg = t_levelBean::GetConfig(monster->t_level_class);
    return stats;
}

struct Outcome {
    std::uint64_t hash;
    std::int32_t ticks;
    std::int32_t leftAlive;
    std::int32_t rightAlive;
    std::size_t registered;  // units still in the registry at the end
    std::int32_t hits;
};

Outcome Fight() {
    EntityFactory::Install();
    UnitsTest::FightScenario scenario(6, FromTables(3001), FromTables(3002), 20261227u);
    const std::uint64_t hash = scenario.RunToEnd(6000);
    std::int32_t hits = 0;
    for (const UnitsTest::Fighter* unit : scenario.fighters) hits += unit->m_Hits;
    return {hash,
            scenario.ticks,
            scenario.Alive(GroupId::PushGroupId),
            scenario.Alive(GroupId::GuardGroupId),
            scenario.battle.registry.GetCreatures().size(),
            hits};
}

class FightScenarioTest : public ::testing::Test {
protected:
    UnitsTest::NoErrorLines noErrors;
    UnitsTest::BundledTables tables;
};

TEST_F(FightScenarioTest, RunsUntilOneSideIsGoneWithTheGoldenHashes) {
    const Outcome first = Fight();
    EXPECT_EQ(first.hash, 0x04A0796FCE7B7D5BULL);
    EXPECT_EQ(first.ticks, 794);
    EXPECT_EQ(first.leftAlive, 5);
    EXPECT_EQ(first.rightAlive, 0);
    EXPECT_EQ(first.registered, 5u);  // every body of the beaten side was removed two seconds after its death
    EXPECT_EQ(first.hits, 171);

    // Teardown resets the registry, the generator and the recorders: a second battle runs exactly alike.
    const Outcome second = Fight();
    EXPECT_EQ(second.hash, first.hash);
    EXPECT_EQ(second.ticks, first.ticks);
}

}  // namespace
