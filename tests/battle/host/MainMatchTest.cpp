// The main match of the bundled map with five AI players (ten heroes): spawn order and ids, then a full
// offline match to the main well's fall, checked tick by tick against the checked-in hashes, and the replay
// of that match, which must reproduce every hash.
#include <gtest/gtest.h>

#include <set>

#include "MainMatch.h"
#include "MatchGolden.h"
#include "NoErrorLines.h"
#include "battle/host/BRKBattleSpawer.h"
#include "battle/host/BattleManager.h"
#include "battle/units/Heroes.h"
#include "battle/units/PushCamp.h"
#include "battle/units/SealEvilWell.h"
#include "battle/units/Tower.h"
#include "config/ConfigTables.h"
#include "space/entity/BattleSound.h"

using namespace BattleDll;

namespace {

constexpr std::uint32_t kSeed = HostTest::kGoldenMatchSeed;
constexpr std::int64_t kFightId = HostTest::kGoldenMatchFightId;

BattleData MatchData() {
    BattleData data;
    data.m_FC_BattleData = HostTest::MatchStartData(kFightId, kSeed, HostTest::MatchPlayers());
    return data;
}

TEST(MainMatchTest, TheBundledMapIsSpawnedInItsFixedOrder) {
    UnitsTest::NoErrorLines noErrors;
    HostTest::MainMatch match;
    match.Start(MatchData());
    BRKBattleSpawer& spawner = *HostTest::MainMatch::Spawner();
    // Main well 1, wells 2 and 3, towers 4 to 9, camps 10 to 14, guard heroes 15 to 19, push heroes 20 to 24.
    std::vector<std::int32_t> ids;
    for (const Entity* entity : spawner.GetMapEntities()) ids.push_back(entity->GetId());
    EXPECT_EQ(ids, (std::vector<std::int32_t>{10, 11, 12, 13, 14, 2,  3,  1,  4,  5,  6,  7,
                                              8,  9,  15, 16, 17, 18, 19, 20, 21, 22, 23, 24}));
    const ZEL::BRKMapConfig& config = *spawner.GetMapConfig();
    for (std::size_t i = 0; i < config.m_GuardTowers.size(); ++i)
        EXPECT_EQ(spawner.GetMapEntities()[8 + i]->GetId(), 4 + static_cast<std::int32_t>(i));
    const auto& camps = *spawner.GetPushCamps();
    ASSERT_EQ(camps.size(), 5u);
    for (const PushCamp* camp : camps) {
        ASSERT_EQ(camp->GetTowers().size(), 2u);
        EXPECT_EQ(camp->GetMainWell(), spawner.GetMainWell());
    }
    EXPECT_EQ(camps[1]->GetTowers()[0]->GetMapConfigId(), 103);
    // Every player has a guard hero and a push hero of its side, each on a point of its own.
    std::set<std::pair<std::int32_t, std::int32_t>> guardPoints;
    std::set<std::pair<std::int32_t, std::int32_t>> pushPoints;
    const auto players = HostTest::MatchPlayers();
    for (std::size_t i = 0; i < players.size(); ++i) {
        const GuardHero* guard = (*spawner.GetGuardHeroes())[i];
        const PushHero* push = (*spawner.GetPushHeroes())[i];
        EXPECT_EQ(guard->GetBattlePlayerId(), players[i].m_ID);
        EXPECT_EQ(push->GetBattlePlayerId(), players[i].m_ID);
        EXPECT_EQ(guard->GetGroup(), players[i].m_Group);
        EXPECT_EQ(push->GetGroup(), players[i].m_Group);
        guardPoints.insert({guard->GetBornPosition().x, guard->GetBornPosition().z});
        pushPoints.insert({push->GetBornPosition().x, push->GetBornPosition().z});
    }
    EXPECT_EQ(guardPoints.size(), 5u);
    EXPECT_EQ(pushPoints.size(), 5u);
    EXPECT_EQ(match.Environment().level->curPlayer->m_HeroId, 20);
    // Spawning the map is the same on every client: a second start gives the same heroes on the same points.
    std::vector<VInt3> first;
    for (const PushHero* hero : *spawner.GetPushHeroes()) first.push_back(hero->GetPosition());
    match.End();
    match.Start(MatchData());
    std::vector<VInt3> second;
    for (const PushHero* hero : *HostTest::MainMatch::Spawner()->GetPushHeroes())
        second.push_back(hero->GetPosition());
    EXPECT_EQ(second, first);
}

TEST(MainMatchTest, AFullMatchEndsWithTheMainWellsFallAndItsReplayReproducesEveryTick) {
    UnitsTest::NoErrorLines noErrors;
    // The skills' and bullets' sounds are asked for; hearing them changes no hash.
    std::vector<std::pair<std::int32_t, VInt3>> sounds;
    BattleSound::Set([&sounds](std::int32_t id, const VInt3& at) { sounds.emplace_back(id, at); });
    HostTest::MainMatch match;
    match.Start(MatchData());
    ASSERT_TRUE(match.PlayToResult()) << "no result after " << BattleManager::GetBattleTime() << " ms";
    BattleSound::Set(nullptr);
    EXPECT_FALSE(sounds.empty());
    std::set<std::int32_t> heard;
    for (const auto& [id, at] : sounds) {
        EXPECT_NE(t_soundBean::GetConfig(id), nullptr) << "sound " << id;
        heard.insert(id);
    }
    EXPECT_GE(heard.size(), 2u);                                   // attack and hit sounds
    EXPECT_EQ(match.Result()->m_WinGroup, GroupId::GuardGroupId);  // the main well fell
    EXPECT_FALSE(match.Result()->m_GiveUp);
    EXPECT_EQ(match.Result()->m_FightId, kFightId);
    EXPECT_LE(BattleManager::GetBattleTime(), HostTest::MainMatch::kDefaultLimit);
    const std::vector<std::uint64_t> played = match.Hashes();
    match.End();

    HostTest::ExpectGoldenAndReplayed(match, played, "main_match_hashes.txt", kFightId);
    EXPECT_EQ(match.ResultCount(), 1);
}

}  // namespace
