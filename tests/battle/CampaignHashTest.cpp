// The per-tick state hash reads what the campaign's own classes keep: each change below alone changes it.
#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "CampaignFixture.h"
#include "battle/units/BattleStateHash.h"

using namespace BattleDll;

TEST(CampaignHashTest, EveryCampaignFieldChangesTheHash) {
    // The cases share one battle and are not undone, so each hash is compared with the one just
    // before its own change. No tick runs in between, which leaves the change as the only cause of
    // a difference.
    CampaignTest::CampaignBattle c(32, 32);
    PassHero* hero = c.Hero(c.Cell(4, 4));
    auto* heroBuilding = c.Building<GameDll::HeroBuilding>(CampaignTest::kHeroBuilding, c.Cell(16, 16));
    PassWildMonster* wild = c.Wild(c.Cell(20, 4));
    auto* mine = c.Building<GameDll::PassResBuilding>(CampaignTest::kResBuilding, c.Cell(8, 20));
    c.TickUntil(4000);  // the resource building's worker is out

    const std::pair<const char*, std::function<void()>> cases[] = {
        {"hero building", [&] { hero->SetHeroBuilding(heroBuilding); }},
        {"home test time",
         [&] {
             // Battle time goes into the hash itself, so it is put back after the test; only what
             // the wild monster stored may differ.
             c.battle.battleTime += 3100;  // the next home test is due
             wild->BackBornPositionTest();
             c.battle.battleTime -= 3100;
         }},
        {"resource point", [&] { mine->SetResPoint(VInt3(1, 2, 3)); }},
        {"worker state",
         [&] { mine->GetWorkers().front()->SetWorkState(GameDll::PassWorker::WorkerState::PickTarget); }},
        {"worker wait", [&] { mine->GetWorkers().front()->SetWaitTime(777); }},
        {"workers switched off", [&] { GameDll::PassResBuilding::m_EnableWorker = false; }},
    };
    // Two of the cases call front() on the worker list, which must not be empty by then.
    ASSERT_FALSE(mine->GetWorkers().empty());
    for (const auto& [name, change] : cases) {
        const std::uint64_t before = ComputeBattleStateHash(c.battle.battleTime);
        change();
        EXPECT_NE(ComputeBattleStateHash(c.battle.battleTime), before) << name;
    }
    // The last case leaves this static switched off, and it is shared by all resource buildings.
    GameDll::PassResBuilding::m_EnableWorker = true;
}
