// The bundled matches as a player sees them: heroes that walk and fight each other, soldiers met at the
// guard well, skills whose hits land, wild monsters that die, drop and come back, items picked up and bonus
// cards chosen, a master boss that fights within its leash, and results that depend on the seed.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "MainMatch.h"
#include "MasterMatch.h"
#include "MatchWatch.h"
#include "battle/host/BattleManager.h"
#include "battle/units/MatchTally.h"
#include "platform/core/Debug.h"

using namespace BattleDll;

namespace {

constexpr std::int32_t kLeash = HostTest::MatchWatch::kBossLeash;

BattleData MainData(std::uint32_t seed) {
    BattleData data;
    data.m_FC_BattleData = HostTest::MatchStartData(7000 + seed, seed, HostTest::MatchPlayers());
    return data;
}

bool IsHero(emEntityType type) {
    return type == em_EntityType_PushHero || type == em_EntityType_GuardHero;
}

// What every main match shows: heroes that walk and fight, each other too, and every skill row cast hitting.
void ExpectAMatch(const HostTest::MatchWatch& watch, std::uint32_t seed) {
    int heroes = 0;
    for (const auto& [id, unit] : watch.units) {
        if (!IsHero(unit.type) || unit.group < 0)
            continue;
        ++heroes;
        EXPECT_GT(unit.farthest, 4000) << "seed " << seed << ": hero " << id << " never left its spawn point";
        EXPECT_GT(unit.damageDealt, 0)
            << "seed " << seed << ": hero " << id << " never hurt anyone"
            << " DBG group " << unit.group << " taken " << unit.damageTaken << " far " << unit.farthest
            << " start " << unit.start.x << "," << unit.start.z << " last " << unit.lastSkill;
    }
    EXPECT_GE(heroes, 10) << "seed " << seed;
    EXPECT_GT(watch.heroOnHeroDamage, 0) << "seed " << seed;
    for (const std::int64_t row : watch.castRows)
        EXPECT_TRUE(watch.hitRows.count(row)) << "seed " << seed << ": skill " << row << " hit no one";
}

TEST(MatchPlayTest, TheMainMatchIsPlayedByHeroesThatWalkAndFightAndItsResultDependsOnTheSeed) {
    Engine::LogCapture log;
    std::set<std::int32_t> winners;
    std::int32_t shortest = HostTest::MainMatch::kDefaultLimit;
    std::int64_t guardOnSoldiersAtWell = 0;
    std::int32_t wildDeaths = 0;
    std::int32_t wildComebacks = 0;
    std::set<std::int64_t> itemRows;
    std::int32_t itemsPicked = 0;
    std::int32_t cardsChosen = 0;
    // Seeds 2k and 2k + 1 draw the same numbers, so the odd seeds are the distinct ones.
    for (std::uint32_t seed = 1; seed <= 19; seed += 2) {
        HostTest::MainMatch match;
        HostTest::MatchWatch watch;
        match.Start(MainData(seed));
        ASSERT_TRUE(watch.PlayToResult(match, HostTest::MainMatch::kDefaultLimit)) << "seed " << seed;
        winners.insert(match.Result()->m_WinGroup);
        shortest = std::min(shortest, BattleManager::GetBattleTime());
        ExpectAMatch(watch, seed);
        guardOnSoldiersAtWell += watch.guardDamageOnSoldiersAtWell;
        wildDeaths += watch.wildDeaths;
        wildComebacks += watch.wildSpawnsAfterADeath;
        itemRows.insert(watch.itemRowsSeen.begin(), watch.itemRowsSeen.end());
        itemsPicked += MatchTally::Push().itemsPicked + MatchTally::Guard().itemsPicked;
        cardsChosen += MatchTally::Push().cardsChosen + MatchTally::Guard().cardsChosen;
        match.End();
    }
    // The main well falls in some matches and holds to the time-out in others; none is a rush.
    EXPECT_EQ(winners, (std::set<std::int32_t>{GroupId::PushGroupId, GroupId::GuardGroupId}));
    EXPECT_GE(shortest, 3 * 60 * 1000);
    EXPECT_GT(guardOnSoldiersAtWell, 0);
    // Wild monsters die, drop, among others the bonus and the clone items, and come back.
    EXPECT_GT(wildDeaths, 0);
    EXPECT_GT(wildComebacks, 0);
    EXPECT_TRUE(itemRows.count(4012));
    EXPECT_TRUE(itemRows.count(4013));
    EXPECT_GT(itemsPicked, 0);
    EXPECT_GT(cardsChosen, 0);
    EXPECT_EQ(log.Texts(Engine::LogLevel::Error), std::vector<std::string>{});
}

TEST(MatchPlayTest, TheMasterBossFightsWithinItsLeash) {
    // The heroes find the boss on their patrols in most matches, not in every one: over a few seeds it deals
    // and takes damage, and in none does it leave its leash.
    std::int64_t dealt = 0;
    std::int64_t taken = 0;
    for (const std::uint32_t seed : {1u, 3u, 5u, 7u}) {
        Engine::LogCapture log;
        HostTest::MasterMatch match;
        HostTest::MatchWatch watch;
        BattleData data;
        data.m_FC_BattleData = HostTest::MasterStartData(7100 + seed, seed, HostTest::MasterPlayers());
        match.Start(data);
        watch.PlayToResult(match, HostTest::MasterMatch::kDefaultLimit);
        bool bossSeen = false;
        for (const auto& [id, unit] : watch.units) {
            if (unit.type != em_EntityType_MasterHero)
                continue;
            bossSeen = true;
            dealt += unit.damageDealt;
            taken += unit.damageTaken;
        }
        EXPECT_TRUE(bossSeen) << "seed " << seed;
        // It may step a little past the leash while it turns back.
        EXPECT_LE(watch.bossFarthestFromWell, kLeash + 1000) << "seed " << seed;
        for (const std::int64_t row : watch.castRows) EXPECT_TRUE(watch.hitRows.count(row)) << "skill " << row;
        EXPECT_EQ(log.Texts(Engine::LogLevel::Error), std::vector<std::string>{}) << "seed " << seed;
    }
    EXPECT_GT(dealt, 0);
    EXPECT_GT(taken, 0);
}

}  // namespace
