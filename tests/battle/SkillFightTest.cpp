// Heroes and monsters casting their skills from the bundled tables, on a fixed seed: every tick's battle
// state hash matches the checked-in list, on every build and on a second run in the same process.
#include <gtest/gtest.h>

#include "NoErrorLines.h"
#include "SkillFight.h"
#include "UnitsFixture.h"
#include "battle/units/EntityFactory.h"
#include "platform/core/Debug.h"
#include "support/GoldenHashes.h"
#include "support/SourcePaths.h"

using namespace BattleDll;

namespace {

constexpr std::int32_t kTicks = 400;

struct Seen {
    std::int32_t bullets = 0;  // ticks with a bullet in flight
    std::int32_t buffed = 0;   // ticks with a buff on some unit
    std::int64_t hpLost[2] = {0, 0};
};

std::vector<std::uint64_t> RunFight(Seen* seen = nullptr) {
    EntityFactory::Install();
    UnitsTest::SkillFight fight(4, 20261227u);
    std::vector<std::uint64_t> hashes;
    for (std::int32_t i = 0; i < kTicks; ++i) {
        hashes.push_back(fight.Tick());
        if (seen == nullptr)
            continue;
        for (IEffectObject* obj : fight.battle.registry.GetEffObjects())
            if (obj->GetObjectType() == emEffType::em_EntityType_Bullet) {
                ++seen->bullets;
                break;
            }
        for (const UnitsTest::Caster* unit : fight.units)
            if (!unit->IsDestroy() &&
                !const_cast<UnitsTest::Caster*>(unit)->GetBuffManager()->GetBuffs().empty()) {
                ++seen->buffed;
                break;
            }
    }
    if (seen != nullptr)
        for (const UnitsTest::Caster* unit : fight.units)
            seen->hpLost[unit->GetGroup()] += unit->IsDestroy() ? 1000 : unit->GetMaxHP() - unit->GetHP();
    return hashes;
}

std::filesystem::path GoldenFile() {
    return TestSupport::SourceDir() / "tests" / "battle" / "data" / "skill_fight_hashes.txt";
}

TEST(SkillFightTest, EveryTickMatchesTheCheckedInStateHashes) {
    UnitsTest::NoErrorLines noErrors;
    UnitsTest::BundledTables tables;
    Seen seen;
    const std::vector<std::uint64_t> hashes = RunFight(&seen);
    EXPECT_GT(seen.bullets, 0);
    EXPECT_GT(seen.buffed, 0);
    EXPECT_GT(seen.hpLost[0], 0);
    EXPECT_GT(seen.hpLost[1], 0);
    TestSupport::WriteGoldenHashesWhenAsked(GoldenFile(), hashes);
    const std::vector<std::uint64_t> golden = TestSupport::ReadGoldenHashes(GoldenFile());
    ASSERT_FALSE(golden.empty()) << GoldenFile();
    ASSERT_EQ(golden.size(), hashes.size());
    for (std::size_t i = 0; i < hashes.size(); ++i) ASSERT_EQ(hashes[i], golden[i]) << "tick " << i + 1;
    EXPECT_EQ(RunFight(), hashes);
}

}  // namespace
