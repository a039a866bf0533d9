// The main match of the bundled map (five AI players, ten heroes) tick by tick: logic ticks per second with
// the per-tick state hash the lock-step records and how many times real time that is (40 ms a tick), the
// 99th-percentile tick time, the hash's share of the tick,
// and heap allocations per tick in the ticks that make no entity and no effect object (neither the registry's
// lists change length nor the factory makes an object). A match that has ended is started again from the
// next seed, untimed. A whole match is played first, untimed and uncounted, so that what a process makes once
// on first use (the network byte pool's first buffer, at the first link test) is made before measuring, as
// in a client that has been running; the quiet-tick allocations of that first match are reported apart.
// Beside it, the state hash alone, again and again over one state two minutes into a match: the hash's own
// work, without the tick-to-tick spread of the match around it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include "AllocationCounter.h"
#include "MainMatch.h"
#include "battle/host/BattleManager.h"
#include "battle/units/BattleStateHash.h"
#include "battle/units/EntityFactory.h"
#include "platform/core/Debug.h"
#include "space/registry/ObjectManager.h"

namespace {

using namespace BattleDll;
using Clock = std::chrono::steady_clock;
constexpr double kTickNs = 40e6;

/// Forwards to the battle's factory and counts what it makes: a tick that makes one object while another is
/// parked or removed keeps the registry's lists as long as they were, yet it is no quiet tick.
class CountingFactory : public IEntityFactory {
public:
    explicit CountingFactory(IEntityFactory& inner) : m_Inner(inner) {}
    IEntity* NewCreature(emEntityType type) override {
        ++m_Made;
        return m_Inner.NewCreature(type);
    }
    IEntity* NewItem(emEntityType type) override {
        ++m_Made;
        return m_Inner.NewItem(type);
    }
    IEffectObject* NewEffObject(emEffType type) override {
        ++m_Made;
        return m_Inner.NewEffObject(type);
    }
    std::uint64_t Made() const { return m_Made; }

private:
    IEntityFactory& m_Inner;
    std::uint64_t m_Made = 0;
};

/// Starts a match and plays its first engine frame, which applies the commands that switch the AI on.
void StartMatch(HostTest::MainMatch& match, std::uint32_t seed, CountingFactory& factory) {
    BattleData data;
    data.m_FC_BattleData = HostTest::MatchStartData(7000 + seed, seed, HostTest::MatchPlayers());
    match.Start(data);
    ObjectManager::SetEntityFactory(&factory);
    match.Frame();
    BattleManager::SetRecordStateHashes(false);
}

std::size_t ObjectsInPlay() {
    const ObjectManager& registry = *BattleManager::GetObjectManager();
    return registry.GetCreatures().size() + registry.GetEquips().size() + registry.GetEffObjects().size();
}

/// Whether nothing was made or registered since the counts were taken.
struct QuietCheck {
    std::size_t objects;
    std::uint64_t made;
    bool Quiet(const CountingFactory& factory) const {
        return ObjectsInPlay() == objects && factory.Made() == made;
    }
};

double Nanoseconds(Clock::duration duration) {
    return static_cast<double>(std::chrono::duration_cast<std::chrono::nanoseconds>(duration).count());
}

/// The median time between two consecutive clock reads. Each timed interval below ends with a read whose own
/// time belongs to neither the tick nor the hash (about 35 ns here, against a hash of a few
/// microseconds), so it is taken off every interval.
double ClockReadNs() {
    std::vector<double> gaps(10001);
    for (double& gap : gaps) {
        const Clock::time_point first = Clock::now();
        gap = Nanoseconds(Clock::now() - first);
    }
    std::nth_element(gaps.begin(), gaps.begin() + gaps.size() / 2, gaps.end());
    return gaps[gaps.size() / 2];
}

void BM_MainMatchTick(benchmark::State& state) {
    Engine::Debug::SetConsoleEcho(false);
    CountingFactory factory(EntityFactory::Install());
    HostTest::MainMatch match;
    match.Environment().level->recordWindows = false;
    std::uint32_t seed = 20261227u;
    std::uint64_t warmUpQuietAllocations = 0;
    StartMatch(match, seed - 1, factory);
    while (!match.Result()) {
        const QuietCheck check{ObjectsInPlay(), factory.Made()};
        const std::uint64_t allocations = SpaceBench::AllocationCount();
        BattleManager::LogicUpdate();
        if (check.Quiet(factory))
            warmUpQuietAllocations += SpaceBench::AllocationCount() - allocations;
    }
    match.End();
    StartMatch(match, seed, factory);
    std::vector<double> tickNs;
    tickNs.reserve(static_cast<std::size_t>(state.max_iterations));
    double hashNs = 0;
    double totalNs = 0;
    std::uint64_t quietAllocations = 0;
    std::int64_t quietTicks = 0;
    const double clockReadNs = ClockReadNs();
    for (auto _ : state) {
        if (match.Result()) {
            state.PauseTiming();
            match.End();
            StartMatch(match, ++seed, factory);
            state.ResumeTiming();
        }
        const QuietCheck check{ObjectsInPlay(), factory.Made()};
        const std::uint64_t allocations = SpaceBench::AllocationCount();
        const Clock::time_point start = Clock::now();
        BattleManager::LogicUpdate();
        const Clock::time_point ticked = Clock::now();
        benchmark::DoNotOptimize(ComputeBattleStateHash(BattleManager::GetBattleTime()));
        const Clock::time_point hashed = Clock::now();
        if (check.Quiet(factory)) {
            quietAllocations += SpaceBench::AllocationCount() - allocations;
            ++quietTicks;
        }
        const double tickAndHashNs = std::max(0.0, Nanoseconds(hashed - start) - 2 * clockReadNs);
        hashNs += std::max(0.0, Nanoseconds(hashed - ticked) - clockReadNs);
        totalNs += tickAndHashNs;
        if (tickNs.size() < tickNs.capacity())
            tickNs.push_back(tickAndHashNs);
    }
    std::sort(tickNs.begin(), tickNs.end());
    state.counters["ticks_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["times_real_time"] =
        totalNs > 0 ? kTickNs * static_cast<double>(state.iterations()) / totalNs : 0.0;
    state.counters["p99_tick_us"] = tickNs.empty() ? 0.0 : tickNs[tickNs.size() * 99 / 100] / 1000.0;
    state.counters["hash_share_pct"] = totalNs > 0 ? 100.0 * hashNs / totalNs : 0.0;
    state.counters["quiet_allocs_per_tick"] =
        quietTicks > 0 ? static_cast<double>(quietAllocations) / static_cast<double>(quietTicks) : 0.0;
    state.counters["quiet_ticks"] = static_cast<double>(quietTicks);
    state.counters["first_match_quiet_allocs"] = static_cast<double>(warmUpQuietAllocations);
    state.counters["matches"] = static_cast<double>(seed - 20261227u + 1);
    match.End();
    EntityFactory::Install();
}
BENCHMARK(BM_MainMatchTick)->Iterations(60000)->Unit(benchmark::kMicrosecond);

void BM_MainMatchStateHash(benchmark::State& state) {
    constexpr int kTicksPlayed = 3000;
    Engine::Debug::SetConsoleEcho(false);
    CountingFactory factory(EntityFactory::Install());
    HostTest::MainMatch match;
    match.Environment().level->recordWindows = false;
    StartMatch(match, 20261227u, factory);
    for (int tick = 0; tick < kTicksPlayed && !match.Result(); ++tick) BattleManager::LogicUpdate();
    const std::int32_t battleTime = BattleManager::GetBattleTime();
    for (auto _ : state) benchmark::DoNotOptimize(ComputeBattleStateHash(battleTime));
    state.counters["objects"] = static_cast<double>(ObjectsInPlay());
    match.End();
    EntityFactory::Install();
}
BENCHMARK(BM_MainMatchStateHash)->Unit(benchmark::kMicrosecond);

}  // namespace
