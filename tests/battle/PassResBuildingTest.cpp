// The campaign's resource buildings: income by the strict interval rule with its text and notice, the
// workers' switch, pauses, and the worker made after 3000 ms of ticks.
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "CampaignFixture.h"
#include "battle/units/RecordingRenderObject.h"

using namespace BattleDll;
using CampaignTest::CampaignBattle;
using GameDll::PassResBuilding;
using GameDll::PassWorker;

namespace {

// Raises one resource building on a new battle and records each income, with the clock time at
// which it came, through the building's change event. The tests then tick the battle in steps of
// 40 ms and compare the recorded times. Payment and worker both run from the building's own tick
// and depend on one static switch, which a test has to turn on again.
class PassResBuildingTest : public ::testing::Test {
protected:
    PassResBuildingTest() {
        // The handler reads the clock when the event fires, so each entry holds the time of
        // payment and not the time at which the test looks at it.
        c.events->OnBuildingAddResChanged.AddFunction([this](std::int64_t id, std::int64_t amount) {
            incomes.emplace_back(c.battle.battleTime, id, amount);
        });
    }
    PassResBuilding* Mine(std::int64_t level = 1, std::int64_t row = CampaignTest::kResBuilding) {
        return c.Building<PassResBuilding>(row, c.Cell(10, 10), level);
    }
    std::vector<std::int32_t> IncomeTimes() const {
        std::vector<std::int32_t> times;
        for (const auto& [time, id, amount] : incomes) times.push_back(time);
        return times;
    }

    CampaignBattle c{24, 24};
    std::vector<std::tuple<std::int32_t, std::int64_t, std::int64_t>> incomes;
};

TEST_F(PassResBuildingTest, TheFirstIncomeComesAfterTwiceTheIntervalThenEveryIntervalAndATick) {
    auto* mine = Mine(3);
    // The last payment time starts at one whole interval, 5000, not at zero. Payment needs more
    // than 5000 ms since then: at 10000 the difference is exactly 5000 and nothing comes, at 10040
    // it does. Each later payment counts from the one before, so the times drift by a tick: 15080,
    // 20120.
    EXPECT_EQ(mine->GetLastAddResTime(), 5000);
    EXPECT_EQ(mine->GetResAddCount(), 60);  // 20 a level
    c.TickUntil(20200);
    EXPECT_EQ(IncomeTimes(), (std::vector<std::int32_t>{10040, 15080, 20120}));
    EXPECT_EQ(std::get<1>(incomes.front()), CampaignTest::kResBuilding);
    EXPECT_EQ(std::get<2>(incomes.front()), 60);
    const auto& numbers = static_cast<RecordingRenderObject*>(mine->GetRender())->m_Numbers;
    // One floating text for each income, so text and notice stay in step.
    ASSERT_EQ(numbers.size(), 3u);
    EXPECT_EQ(numbers.front(), std::make_tuple(NumberKind::Coins, std::int64_t{60}, 1));
}

TEST_F(PassResBuildingTest, GemsHaveTheirOwnTextAndAFallenBuildingKeepsEarning) {
    auto* mine = Mine(2, CampaignTest::kGemBuilding);  // 2 a level every 6000 ms
    // At zero HP the building doesn't enter the dead state, so its ticks and its income go on.
    mine->ChangeHP(0);
    EXPECT_EQ(CampaignBattle::State(mine), em_EntityState_Idle);
    // The rule is the same with an interval of 6000: a start value of 6000, nothing at 12000, then
    // 2 * 2 = 4 gems at 12040.
    c.TickUntil(12040);
    ASSERT_EQ(IncomeTimes(), std::vector<std::int32_t>{12040});
    const auto& numbers = static_cast<RecordingRenderObject*>(mine->GetRender())->m_Numbers;
    EXPECT_EQ(numbers.front(), std::make_tuple(NumberKind::Gems, std::int64_t{4}, 1));
}

TEST_F(PassResBuildingTest, SwitchedOffThereIsNeitherWorkerNorIncomeAndOnTheIncomeComesAtOnce) {
    auto* mine = Mine();
    // Static, so it acts on all resource buildings. It also holds the worker's countdown, which
    // still stands at its full 3000 after 20000 ms.
    PassResBuilding::m_EnableWorker = false;
    c.TickUntil(20000);
    EXPECT_TRUE(incomes.empty());
    EXPECT_TRUE(mine->GetWorkers().empty());
    EXPECT_EQ(mine->GetDelayCreateWorkerTime(), 3000);
    PassResBuilding::m_EnableWorker = true;
    c.Tick();  // 20040: more than one interval since the start value 5000
    // One payment only, although several intervals have passed: the last payment time becomes
    // 20040 and the missed incomes are not made up. The next follows at 25080, and by then the
    // worker's 3000 ms have run out too.
    EXPECT_EQ(IncomeTimes(), std::vector<std::int32_t>{20040});
    c.TickUntil(25080);
    EXPECT_EQ(IncomeTimes(), (std::vector<std::int32_t>{20040, 25080}));
    EXPECT_EQ(mine->GetWorkers().size(), 1u);
}

TEST_F(PassResBuildingTest, TheFirstTickAfterAPausePaysAtOnce) {
    Mine();
    c.TickUntil(10040);
    ASSERT_EQ(IncomeTimes(), std::vector<std::int32_t>{10040});
    // Sets the clock forward without ticking. The next tick finds 20000 ms since the last payment
    // and pays once, not four times.
    c.battle.battleTime = 30000;  // paused: the clock counts, the building is not ticked
    c.Tick();
    EXPECT_EQ(IncomeTimes(), (std::vector<std::int32_t>{10040, 30040}));
}

TEST_F(PassResBuildingTest, TheWorkerIsMadeInThe75thTickAndTickedFromThe76th) {
    auto* mine = Mine();
    // Asking for an id uses it up, so the worker gets the one after it.
    const std::int32_t nextId = c.battle.registry.AssignClientId() + 1;  // the counter as the worker finds it
    const std::size_t units = c.battle.registry.GetCreatures().size();
    // 74 ticks are 2960 ms, one short of the 3000; the 75th reaches them exactly and makes the
    // worker.
    for (std::int32_t tick = 1; tick <= 74; ++tick) c.Tick();
    EXPECT_TRUE(mine->GetWorkers().empty());
    c.Tick();  // the 75th
    ASSERT_EQ(mine->GetWorkers().size(), 1u);
    // A plain pointer to an object held in the building's list; it must not be used after Destroy
    // has emptied that list.
    PassWorker* worker = mine->GetWorkers().front().get();
    EXPECT_EQ(worker->GetId(), nextId);
    EXPECT_EQ(worker->GetObjectType(), em_EntityType_PassWorker);
    EXPECT_EQ(worker->GetGroup(), mine->GetGroup());
    EXPECT_EQ(worker->GetOwnBuilding(), mine);
    EXPECT_EQ(worker->GetMoveSpeed(), 1000);
    EXPECT_EQ(worker->GetWorkType(), ResType::Gold);
    EXPECT_EQ(worker->GetWorkState(), PassWorker::WorkerState::Idle);
    // The worker is missing from the registry, so it is ticked by its building and can't be found
    // as a creature.
    EXPECT_EQ(c.battle.registry.GetCreatures().size(), units);  // never registered
    ASSERT_NE(worker->GetRender(), nullptr);
    EXPECT_EQ(static_cast<RecordingRenderObject*>(worker->GetRender())->m_ResType, 13);
    // Setting a position has no effect on a worker: it stays at zero.
    worker->SetPosition(VInt3(5000, 0, 5000));
    EXPECT_EQ(worker->GetPosition(), VInt3::zero);

    worker->SetWorkState(PassWorker::WorkerState::PickTarget);
    // 80 ms are two ticks: 40 are left after the first, and the second reaches zero and changes
    // the state in that same tick. The wait of 40 ms further down ends after one tick by the same
    // rule.
    worker->SetPickTime(80);
    c.Tick();  // the 76th: the worker's first tick
    EXPECT_EQ(worker->GetPickTime(), 40);
    c.Tick();
    EXPECT_EQ(worker->GetWorkState(), PassWorker::WorkerState::BackToBuilding);
    worker->SetWorkState(PassWorker::WorkerState::WaitBuilding);
    worker->SetWaitTime(40);
    c.Tick();
    EXPECT_EQ(worker->GetWorkState(), PassWorker::WorkerState::Idle);

    mine->Destroy();
    EXPECT_TRUE(mine->GetWorkers().empty());
}

}  // namespace
