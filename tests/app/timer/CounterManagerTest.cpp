/*
 * Drives the shared counter manager frame by frame and checks when, how often and in what order
 * its timers fire. Each Tick advances the engine's frame time and then updates the manager, so
 * elapsed time comes from the manual clock's frames and not from real time. Several tests change
 * the timer list from inside a running action, which pins down how a pass copes with removal,
 * addition and full destruction. The last test looks at a single Counter without the manager.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/timer/CounterManager.h"
#include "platform/core/Debug.h"
#include "platform/time/Time.h"

using Engine::Time;
using GameDll::CounterManager;

namespace {

// Frames of a fixed length on the engine's frame time; the first frame of a run has no duration.
class CounterManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Time::Reset();
        Time::SetClock(std::make_shared<Engine::ManualClock>());
        // Uses up the first frame, which has no duration, so that the first Tick of a test already
        // counts in full.
        Time::BeginFrame();
    }
    void TearDown() override {
        // The manager outlives the test, while its actions capture locals of the test body by
        // reference. Timers left over would call into dead variables on the next test's first
        // tick.
        manager.Destroy();
        Time::Reset();
    }

    /// Runs one frame of `seconds` and ticks the timers.
    void Tick(double seconds = 0.016) {
        // The frame must begin before the update, since the manager reads the duration of the
        // current frame.
        Time::BeginFrame(seconds);
        manager.Update();
    }

    CounterManager& manager = CounterManager::GetInstance();
};

// 62 ticks give 62 * 16 = 992 ms, still short of 1000; the 63rd gives 1008. The remaining ticks up
// to 200 show that a count of 1 does not fire again.
TEST_F(CounterManagerTest, SecondTimerFiresOnTheSixtyThirdSixteenMillisecondTick) {
    int fired = 0;
    int firstFiringTick = 0;
    manager.AddCounter(1000, 1, [&] { ++fired; });
    for (int tick = 1; tick <= 200; ++tick) {
        Tick();
        if (fired == 1 && firstFiringTick == 0) {
            firstFiringTick = tick;
        }
    }
    EXPECT_EQ(firstFiringTick, 63);
    EXPECT_EQ(fired, 1);
}

// A frame of 16.67 ms is cut to whole milliseconds before it is added. After 62 frames the timer
// has 992 ms and stays silent, although about 1033 ms have really passed.
TEST_F(CounterManagerTest, AFrameOfSixtyHertzCountsSixteenMilliseconds) {
    int fired = 0;
    manager.AddCounter(1000, 1, [&] { ++fired; });
    for (int tick = 1; tick <= 62; ++tick) {
        Tick(1.0 / 60.0);
    }
    EXPECT_EQ(fired, 0);
    Tick(1.0 / 60.0);
    EXPECT_EQ(fired, 1);
}

TEST_F(CounterManagerTest, CountDecidesHowOftenATimerFires) {
    const struct {
        int32_t count;
        // An interval of 0 fires on each tick, so 50 ticks give 50 calls unless the count runs out
        // first. Both 0 and -1 mean no limit.
        int expectedCalls;
    } cases[] = {{3, 3}, {1, 1}, {0, 50}, {-1, 50}};
    for (const auto& c : cases) {
        int calls = 0;
        const int64_t id = manager.AddCounter(0, c.count, [&] { ++calls; });
        for (int tick = 0; tick < 50; ++tick) {
            Tick();
        }
        EXPECT_EQ(calls, c.expectedCalls) << "count " << c.count;
        // For counts 3 and 1 the timer has already gone by now, so this also covers removing an id
        // that has expired.
        manager.RemoveCounter(id);
        Tick();
        EXPECT_EQ(calls, c.expectedCalls) << "count " << c.count << " after removal";
    }
}

TEST_F(CounterManagerTest, ExcessTimeIsDroppedOnEachCall) {
    int calls = 0;
    // The second tick reaches 32 ms and fires, and the 12 ms beyond 20 are thrown away. Six ticks
    // therefore give 3 calls; carrying the excess over would give 4.
    manager.AddCounter(20, 0, [&] { ++calls; });
    for (int tick = 0; tick < 6; ++tick) {
        Tick();  // 16, 32 -> call, 16, 32 -> call, ...
    }
    EXPECT_EQ(calls, 3);
}

// Two ticks add up to exactly 32 ms, so reaching the interval is enough to fire. The pass runs
// from the newest timer to the oldest.
TEST_F(CounterManagerTest, SameTickTimersFireLastAddedFirst) {
    std::vector<std::string> order;
    manager.AddCounter(32, 1, [&] { order.push_back("a"); });
    manager.AddCounter(32, 1, [&] { order.push_back("b"); });
    manager.AddCounter(32, 1, [&] { order.push_back("c"); });
    Tick();
    Tick();
    EXPECT_EQ(order, (std::vector<std::string>{"c", "b", "a"}));
}

TEST_F(CounterManagerTest, IdsCountUpAndAreNeverReused) {
    const int64_t first = manager.AddCounter(10, 1, nullptr);
    const int64_t second = manager.AddCounter(10, 1, nullptr);
    manager.RemoveCounter(second);
    const int64_t third = manager.AddCounter(10, 1, nullptr);
    // The id counter is shared and runs on between tests, so only its lower bound and the steps
    // between ids can be checked.
    EXPECT_GE(first, 1);
    EXPECT_EQ(second, first + 1);
    EXPECT_EQ(third, first + 2);
    manager.RemoveCounter(12345678);  // unknown id: nothing happens
}

TEST_F(CounterManagerTest, ActionRemovingItsOwnTimerLetsThePassContinue) {
    std::vector<std::string> order;
    int64_t self = 0;
    manager.AddCounter(0, 0, [&] { order.push_back("first"); });
    // The id exists only once AddCounter has returned, so the action captures the variable by
    // reference and reads it when it fires.
    self = manager.AddCounter(0, 0, [&] {
        order.push_back("self");
        manager.RemoveCounter(self);
    });
    Tick();
    Tick();
    // The newer timer runs first and removes itself, yet the older one still gets its turn in the
    // same pass and again on the next tick.
    EXPECT_EQ(order, (std::vector<std::string>{"self", "first", "first"}));
}

TEST_F(CounterManagerTest, ActionRemovingATimerNotYetVisitedSkipsIt) {
    std::vector<std::string> order;
    const int64_t front = manager.AddCounter(0, 0, [&] { order.push_back("front"); });
    manager.AddCounter(0, 0, [&] { order.push_back("middle"); });
    // Added last, so it runs first and removes the front timer before the pass gets there. Its
    // count of 1 ends it after the first tick, which leaves only the middle timer for the second.
    manager.AddCounter(0, 1, [&] {
        order.push_back("back");
        manager.RemoveCounter(front);
    });
    Tick();
    Tick();
    EXPECT_EQ(order, (std::vector<std::string>{"back", "middle", "middle"}));
}

TEST_F(CounterManagerTest, TimerAddedByAnActionWaitsForTheNextTick) {
    std::vector<std::string> order;
    manager.AddCounter(0, 1, [&] {
        order.push_back("adder");
        // If the running pass picked up the new timer, both names would already be present after
        // the first tick.
        manager.AddCounter(0, 1, [&] { order.push_back("added"); });
    });
    Tick();
    EXPECT_EQ(order, (std::vector<std::string>{"adder"}));
    Tick();
    EXPECT_EQ(order, (std::vector<std::string>{"adder", "added"}));
}

// A null action is allowed. The timer expires on the second tick, and its removal must not cost
// the neighbouring timer a turn: three ticks, three calls.
TEST_F(CounterManagerTest, TimerWithoutActionCountsDownAndGoes) {
    int later = 0;
    manager.AddCounter(0, 2, nullptr);
    manager.AddCounter(0, 0, [&] { ++later; });
    Tick();
    Tick();
    Tick();
    EXPECT_EQ(later, 3);
}

TEST_F(CounterManagerTest, DestroyRemovesEveryTimerAndLogs) {
    Engine::LogCapture log;
    int calls = 0;
    manager.AddCounter(0, 0, [&] { ++calls; });
    // Runs before the older timer and empties the list in the middle of the pass. The older timer
    // is not reached, so calls stays at 1 through both ticks.
    manager.AddCounter(0, 0, [&] {
        ++calls;
        manager.Destroy();
    });
    Tick();
    Tick();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Info, "CounterManager Destroy"));
}

}  // namespace

TEST(Counter, CreateClassAndInitGiveFreshIdsAndDefaults) {
    auto counter = GameDll::Counter::CreateClass();
    // Every field is moved away from its default first, so the checks below prove that Init
    // restores it. Init also draws a new id, one above the id from creation.
    counter->m_IntervalMMSeconds = 5;
    counter->m_TotalCount = 7;
    counter->m_Loop = true;
    counter->m_IntervalPastTime = 3;
    const int64_t before = counter->GetId();
    counter->Init();
    EXPECT_EQ(counter->GetId(), before + 1);
    EXPECT_EQ(counter->m_IntervalMMSeconds, 1000);
    EXPECT_EQ(counter->m_TotalCount, 1);
    EXPECT_FALSE(counter->m_Loop);
    EXPECT_EQ(counter->m_IntervalPastTime, 0);
    EXPECT_FALSE(counter->m_PerCall);
}
