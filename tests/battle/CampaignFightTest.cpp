// A scripted campaign fight: a campaign hero, a tower and a resource building against two wave monsters and
// a wild monster, on a small grid from a fixed seed. The test plays the campaign's managers: each tick after
// the logic tick the hero takes on the nearest enemy, the wave monsters the hero while it stands (else the
// resource building), and the wild monster the hero while it is near. Every tick's state hash is checked
// against the checked-in list, a second run gives the same hashes, and what happened is asserted beside.
#include <gtest/gtest.h>

#include <limits>

#include "CampaignFixture.h"
#include "battle/units/AI.h"
#include "battle/units/BattleStateHash.h"
#include "battle/units/States.h"
#include "fixmath/ZRandom.h"
#include "support/GoldenHashes.h"
#include "support/SourcePaths.h"

using namespace BattleDll;

namespace {

constexpr std::uint32_t kSeed = 20261228u;
constexpr std::int32_t kTicks = 1500;      // 60 s
constexpr std::int32_t kWildReach = 5000;  // the wild monster takes on a hero this near
constexpr std::int64_t kWaveLevel = 8;
constexpr std::int64_t kWoundedHp = 150;
// Ticks in which the player walks the hero west (the joystick), pulling the wild monster after it.
constexpr std::int32_t kRetreatFrom = 100;
constexpr std::int32_t kRetreatTo = 160;

struct Result {
    std::vector<std::uint64_t> hashes;
    std::int32_t kills = 0;
    std::int32_t incomes = 0;
    std::int32_t heroDeaths = 0;
    bool wildWentHome = false;
    bool waveDead[2] = {false, false};
    bool wildDead = false;
    std::int64_t towerHp = 0;
    std::size_t workers = 0;
    std::int64_t towerMaxHp = 0;
    bool heroStandsAtTheEnd = false;
};

bool Standing(const Entity* unit) {
    return !unit->IsDestroy() && !unit->IsDead() && unit->GetVisiable();
}

Result Fight() {
    CampaignTest::CampaignBattle c(
        24, 12,
        {"........................", "........................", "..........#.............",
         "..........#.............", "..........#......#......", ".................#......",
         ".................#......", "........................", "..........#.............",
         "..........#.............", "........................", "........................"});
    ZRandom::Seed(kSeed);
    Result result;
    c.events->OnPassKillMonster.AddFunction([&](bool, std::int64_t, std::int64_t) { ++result.kills; });
    c.events->OnBuildingAddResChanged.AddFunction([&](std::int64_t, std::int64_t) { ++result.incomes; });

    PassHero* hero = c.Hero(c.Cell(3, 6));
    hero->SetWarningDist(8000);
    hero->ChangeHP(kWoundedHp);  // comes in wounded
    auto* mine = c.Building<GameDll::PassResBuilding>(CampaignTest::kResBuilding, c.Cell(2, 10), 2);
    PassTower* tower = c.Tower(c.Cell(8, 3));
    PassMonster* waves[2] = {
        c.Monster<PassMonster>(em_EntityType_PassMonster, CampaignTest::kMelee, c.Cell(21, 3), kWaveLevel),
        c.Monster<PassMonster>(em_EntityType_PassMonster, 3002, c.Cell(21, 8), kWaveLevel)};
    PassWildMonster* wild = c.Wild(c.Cell(13, 9));
    const std::int32_t heroId = hero->GetId();
    hero->GetEvent()->OnActorHPChanged.Add(MulticastEvent<>::MakeHandler([&] {
        if (hero->GetHP() <= 0 && hero->GetId() == heroId)
            ++result.heroDeaths;
    }));

    for (std::int32_t tick = 0; tick < kTicks; ++tick) {
        c.battle.battleTime += 40;
        c.battle.registry.Update(40);
        const bool retreating = tick >= kRetreatFrom && tick < kRetreatTo;
        if (retreating && Standing(hero))
            hero->Move(-1, 0);
        if (tick == kRetreatTo)
            hero->GetStateManager()->ChangeState(em_EntityState_Idle);
        // The managers' fight step.
        if (Standing(hero) && !retreating) {
            Entity* nearest = nullptr;
            std::int32_t best = std::numeric_limits<std::int32_t>::max();
            for (Entity* enemy : {static_cast<Entity*>(waves[0]), static_cast<Entity*>(waves[1]),
                                  static_cast<Entity*>(wild)}) {
                if (!Standing(enemy) || enemy->IsInBorn())
                    continue;
                const std::int32_t d = VInt3::Distance2D(enemy->GetPosition(), hero->GetPosition()).i;
                if (d < best) {
                    best = d;
                    nearest = enemy;
                }
            }
            if (nearest != nullptr && hero->GetCurrentSkill() == nullptr)
                hero->AttackRange(nearest);
        }
        for (PassMonster* wave : waves)
            if (Standing(wave) && !wave->IsInBorn())
                wave->AttackRange(Standing(hero) ? static_cast<Entity*>(hero) : mine);
        if (Standing(wild) && !wild->IsInBorn() && Standing(hero) &&
            VInt3::Distance2D(wild->GetPosition(), hero->GetPosition()).i < kWildReach)
            wild->AttackRange(hero);
        if (!wild->IsDestroy() && CampaignTest::CampaignBattle::State(wild) == em_EntityState_MoveBorn)
            result.wildWentHome = true;
        result.hashes.push_back(ComputeBattleStateHash(c.battle.battleTime));
    }
    result.waveDead[0] = waves[0]->IsDestroy();
    result.waveDead[1] = waves[1]->IsDestroy();
    result.wildDead = wild->IsDestroy();
    result.towerHp = tower->GetHP();
    result.workers = mine->GetWorkers().size();
    result.towerMaxHp = tower->GetMaxHP();
    result.heroStandsAtTheEnd = Standing(hero);
    return result;
}

std::filesystem::path GoldenFile() {
    return TestSupport::SourceDir() / "tests" / "battle" / "data" / "campaign_fight_hashes.txt";
}

TEST(CampaignFightTest, RunsWithTheCheckedInHashOfEveryTick) {
    const Result first = Fight();
    TestSupport::WriteGoldenHashesWhenAsked(GoldenFile(), first.hashes);
    const std::vector<std::uint64_t> golden = TestSupport::ReadGoldenHashes(GoldenFile());
    ASSERT_EQ(first.hashes.size(), golden.size());
    for (std::size_t tick = 0; tick < golden.size(); ++tick)
        ASSERT_EQ(first.hashes[tick], golden[tick]) << "first difference at tick " << tick + 1;

    const Result second = Fight();
    EXPECT_EQ(second.hashes, first.hashes);

    // What happened: the wild monster was led past its back range and went home, the wounded hero fell once
    // and came back, every monster died (each told once), the mine paid every 5040 ms from 10040 and made its
    // worker, and nothing reached the tower.
    EXPECT_TRUE(first.wildWentHome);
    EXPECT_EQ(first.heroDeaths, 1);
    EXPECT_TRUE(first.heroStandsAtTheEnd);
    EXPECT_TRUE(first.waveDead[0]);
    EXPECT_TRUE(first.waveDead[1]);
    EXPECT_TRUE(first.wildDead);
    EXPECT_EQ(first.kills, 3);
    EXPECT_EQ(first.incomes, 10);
    EXPECT_EQ(first.workers, 1u);
    EXPECT_EQ(first.towerHp, first.towerMaxHp);
}

}  // namespace
