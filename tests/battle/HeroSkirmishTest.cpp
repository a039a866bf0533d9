// A scripted skirmish: two push heroes against two guard heroes from the bundled tables, with their AI on,
// items lying between them and every pick-one-of-three offer taken at its first card, runs headless from a
// fixed seed until one side has died five times. Every tick's battle state hash is checked against the
// checked-in list, and a second run in the same process gives the same hashes.
#include <gtest/gtest.h>

#include "HeroFixture.h"
#include "NoErrorLines.h"
#include "UnitsFixture.h"
#include "battle/units/BattleStateHash.h"
#include "battle/units/EntityFactory.h"
#include "battle/units/RecordingRenderObject.h"
#include "battle/units/ThreeOneManager.h"
#include "fixmath/ZRandom.h"
#include "support/GoldenHashes.h"
#include "support/SourcePaths.h"

using namespace BattleDll;

namespace {

constexpr std::uint32_t kSeed = 20261227u;
constexpr std::int32_t kDeathsToLose = 5;
constexpr std::int32_t kMaxTicks = 6000;  // 240 s
constexpr std::int64_t kItems[] = {4001, 4002, 4004, 4005, 4012, 4014, 4001, 4008};

struct Result {
    std::vector<std::uint64_t> hashes;
    std::int32_t pushDeaths = 0;
    std::int32_t guardDeaths = 0;
    std::int64_t money = 0;  // of every hero together
};

Result Skirmish() {
    EntityFactory::Install();
    RecordingRenderObject::Install();
    SpaceTest::TestBattle battle(32, 16,
                                 {"................................", "................................",
                                  "..........#..........#..........", "..........#..........#..........",
                                  "..........#.....#....#..........", "................#...............",
                                  "................#...............", "................................",
                                  "................................", "...............#................",
                                  "...............#.....#..........", "..........#....#.....#..........",
                                  "..........#..........#..........", "..........#.....................",
                                  "................................", "................................"});
    ThreeOneManager bonus;
    ThreeOneManager::SetRunning(&bonus);
    auto hub = std::make_shared<BattleEvent>();
    IBattle::SetBattleEvent(hub);
    ZRandom::Seed(kSeed);
    battle.registry.Init();

    Result result;
    std::vector<MatchHero*> heroes;
    for (std::int32_t i = 0; i < 4; ++i) {
        const bool push = i < 2;
        const VInt3 at = battle.grid.GetCellPos(push ? 2 : 29, 5 + 5 * (i % 2));
        const std::int32_t group = push ? GroupId::PushGroupId : GroupId::GuardGroupId;
        MatchHero* hero = UnitsTest::SpawnHero<MatchHero>(
            battle, push ? em_EntityType_PushHero : em_EntityType_GuardHero, 1 + i, at, group);
        std::shared_ptr<AIBase> stand = AICreator::CreateAI(1);
        stand->Init(hero);
        hero->UseAI(stand);
        hero->SetEnableAI(true);  // the SetEnableAI command
        heroes.push_back(hero);
    }
    hub->OnChessActorDead.Add(MulticastEvent<std::int32_t>::MakeHandler([&](std::int32_t id) {
        const IEntity* dead = battle.registry.GetEntity(id);
        ++(dead->GetGroup() == GroupId::PushGroupId ? result.pushDeaths : result.guardDeaths);
    }));
    for (std::int32_t i = 0; i < 8; ++i)
        BattleTool::SpawPickableItem(battle.grid.GetCellPos(12 + i, 2 + (i * 5) % 12), kItems[i], 1, 0);

    for (std::int32_t tick = 0; tick < kMaxTicks; ++tick) {
        if (tick % 250 == 125) {  // a fresh item every ten seconds, somewhere in the middle
            const std::int32_t column = ZRandom::Random(12, 19);  // column first: the order of draws is fixed
            const std::int32_t row = ZRandom::Random(1, 14);
            BattleTool::SpawPickableItem(battle.grid.GetCellPos(column, row), kItems[tick / 250 % 8], 1, 0);
        }
        battle.registry.Update(40);
        battle.battleTime += 40;
        for (MatchHero* hero : heroes)  // the ThreeOne command: the first card
            if (bonus.GetThreeOneData(hero->GetId()) && !hero->IsDead())
                bonus.ApplyProperty(hero, 0);
        result.hashes.push_back(ComputeBattleStateHash(battle.battleTime));
        if (result.pushDeaths >= kDeathsToLose || result.guardDeaths >= kDeathsToLose)
            break;
    }
    for (const MatchHero* hero : heroes) result.money += hero->GetMoney();
    UnitsTest::EndBattle(battle);
    ThreeOneManager::SetRunning(nullptr);
    IBattle::SetBattleEvent(nullptr);
    RecordingRenderObject::Uninstall();
    return result;
}

std::filesystem::path GoldenFile() {
    return TestSupport::SourceDir() / "tests" / "battle" / "data" / "hero_skirmish_hashes.txt";
}

TEST(HeroSkirmishTest, RunsToAResultWithTheCheckedInHashOfEveryTick) {
    UnitsTest::NoErrorLines noErrors;
    UnitsTest::BundledTables tables;
    const Result first = Skirmish();
    TestSupport::WriteGoldenHashesWhenAsked(GoldenFile(), first.hashes);
    const std::vector<std::uint64_t> golden = TestSupport::ReadGoldenHashes(GoldenFile());
    ASSERT_EQ(first.hashes.size(), golden.size());
    for (std::size_t tick = 0; tick < golden.size(); ++tick)
        ASSERT_EQ(first.hashes[tick], golden[tick]) << "first difference at tick " << tick + 1;
    EXPECT_TRUE(first.pushDeaths == kDeathsToLose || first.guardDeaths == kDeathsToLose);

    const Result second = Skirmish();
    EXPECT_EQ(second.hashes, first.hashes);
    EXPECT_EQ(second.money, first.money);
}

}  // namespace
