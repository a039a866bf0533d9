// The bundled first stage tick by tick: its scene's painted grid and its map configuration's markers, the
// default module's line-up (heroes 1 and 2, towers 6001 and 6003, buildings 7004, 7006 and 7008), played the
// module's way (the next run after each won wave, the boss fight after the third), on the campaign battle
// with the stage runner in its campaign step. Reported: logic ticks per second (tick and campaign step), the
// 99th-percentile tick time, and heap allocations per tick in the ticks that make and register nothing. A
// stage that has ended is started again from the next seed, untimed; a first stage is played untimed.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <vector>

#include "AllocationCounter.h"
#include "battle/host/BattleManager.h"
#include "battle/host/BattleModes.h"
#include "battle/units/BattleUiLink.h"
#include "battle/units/EntityFactory.h"
#include "config/DataManager.h"
#include "config/TableCatalogue.h"
#include "levels/campaign/StageMarkers.h"
#include "levels/campaign/TrackManager.h"
#include "platform/assets/Resources.h"
#include "platform/core/Debug.h"
#include "platform/core/Object.h"
#include "platform/core/ObjectBuilder.h"
#include "platform/core/Runtime.h"
#include "space/SpaceComponents.h"
#include "space/registry/ObjectManager.h"
#include "support/SourcePaths.h"

namespace {

using namespace BattleDll;
using Clock = std::chrono::steady_clock;

nlohmann::json ReadJson(const char* relative) {
    std::ifstream in(TestSupport::ContentDir() / relative);
    std::stringstream text;
    text << in.rdbuf();
    return nlohmann::json::parse(text.str());
}

/// One stage on the campaign battle, the module's part played by the listeners.
class Stage {
public:
    explicit Stage(std::uint32_t seed) {
        auto start = std::make_shared<PassBattleData>();
        start->m_Stage = 1;
        start->m_Seed = seed;
        start->m_FightId = seed;
        BattleData data;
        data.m_PassBattleData = start;
        BattleManager::Init(data, static_cast<std::int32_t>(ServerMode::Local_InputEvent), false,
                            static_cast<std::int32_t>(BattleType::PassLevel));
        auto* battle = static_cast<PassBattle*>(BattleManager::GetBattle());
        battle->SetCampaignStep([this](std::int32_t dt) { m_Runner.Update(dt); });
        m_Runner.SetPassDatas(&m_Datas);
        m_Runner.Init(1);
        battle->OnLoadMap();
        m_Runner.OnLoadMap(GameDll::ReadStageLayout());
        for (const std::int64_t row : {7004, 7006, 7008}) m_Datas.AddBuildingData({row, 1});
        for (const std::int64_t row : {6001, 6003}) m_Datas.AddTowerData({row, 1, {}, {}});
        for (const std::int64_t row : {1, 2}) m_Datas.AddActorData({row, 1, {}, {}, {}});
        m_Runner.LoadBuildings(m_Datas.GetBuildingDatas());
        m_Runner.LoadHeroes(m_Datas.GetActorDatas());
        m_Runner.InitWildMonsters(1);
        m_Runner.LoadTowers(m_Datas.GetTowerDatas());
        GameDll::RenderEvent& events = BattleUiLink::Events();
        m_Success = events.OnPassStageSuccess.AddFunction([this](std::int32_t, bool boss) {
            if (boss) {
                m_Over = true;
                return;
            }
            m_Runner.ResetFight();
            if (++m_Waves == 3)
                m_Runner.FightBoss();
        });
        m_Fail = events.OnPassStageFail.AddFunction([this] { m_Over = true; });
    }
    ~Stage() {
        BattleUiLink::Events().OnPassStageSuccess.Remove(m_Success);
        BattleUiLink::Events().OnPassStageFail.Remove(m_Fail);
        m_Runner.Destroy();
        BattleManager::Destroy();
    }
    bool Over() const { return m_Over; }

private:
    GameDll::TrackManager m_Runner;
    GameDll::PassDatas m_Datas;
    int m_Waves = 0;
    bool m_Over = false;
    GameDll::RenderEvent::Callback<void(std::int32_t, bool)>::Handler m_Success;
    GameDll::RenderEvent::Callback<void()>::Handler m_Fail;
};

std::size_t ObjectsInPlay() {
    const ObjectManager& registry = *BattleManager::GetObjectManager();
    return registry.GetCreatures().size() + registry.GetEquips().size() + registry.GetEffObjects().size();
}

void BM_CampaignStageTick(benchmark::State& state) {
    Engine::Debug::SetConsoleEcho(false);
    Engine::Runtime runtime(Engine::RuntimeOptions{true, 1.0 / 45.0});
    Engine::Resources::SetRoot(TestSupport::ContentDir().string());
    GameDll::DataManager::Reset();
    GameDll::TableCatalogue::ClearAllConfigs();
    GameDll::DataManager::Init();
    RegisterSpaceComponents();
    EntityFactory::Install();
    const nlohmann::json scene = ReadJson("scenes/pass_stage1.json");
    const nlohmann::json config = ReadJson("mapconfig/pass_stage1.json");
    std::vector<const nlohmann::json*> grid;
    for (const nlohmann::json& object : scene["objects"]) grid.push_back(&object);
    std::vector<Engine::GameObject*> built = Engine::ObjectBuilder::Build(grid, nullptr);
    for (Engine::GameObject* object : Engine::ObjectBuilder::Build({&config}, nullptr))
        built.push_back(object);

    std::uint32_t seed = 3;
    auto stage = std::make_unique<Stage>(seed);
    while (!stage->Over() && BattleManager::GetLogicUpdateIndex() < 20000) BattleManager::LogicUpdate();
    // One battle per process at a time: the old stage is torn down before the next starts.
    stage.reset();
    stage = std::make_unique<Stage>(++seed);
    std::vector<double> tickNs;
    tickNs.reserve(static_cast<std::size_t>(state.max_iterations));
    std::uint64_t quietAllocations = 0;
    std::int64_t quietTicks = 0;
    for (auto _ : state) {
        if (stage->Over() || BattleManager::GetLogicUpdateIndex() >= 20000) {
            state.PauseTiming();
            stage.reset();
            stage = std::make_unique<Stage>(++seed);
            state.ResumeTiming();
        }
        const std::size_t objects = ObjectsInPlay();
        const std::uint64_t allocations = SpaceBench::AllocationCount();
        const Clock::time_point start = Clock::now();
        BattleManager::LogicUpdate();
        const Clock::time_point end = Clock::now();
        if (ObjectsInPlay() == objects) {
            quietAllocations += SpaceBench::AllocationCount() - allocations;
            ++quietTicks;
        }
        if (tickNs.size() < tickNs.capacity())
            tickNs.push_back(static_cast<double>(
                std::chrono::duration_cast<std::chrono::nanoseconds>(end - start).count()));
    }
    std::sort(tickNs.begin(), tickNs.end());
    state.counters["ticks_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["p99_tick_us"] = tickNs.empty() ? 0.0 : tickNs[tickNs.size() * 99 / 100] / 1000.0;
    state.counters["quiet_allocs_per_tick"] =
        quietTicks > 0 ? static_cast<double>(quietAllocations) / static_cast<double>(quietTicks) : 0.0;
    state.counters["quiet_ticks"] = static_cast<double>(quietTicks);
    state.counters["stages"] = static_cast<double>(seed - 3);
    stage.reset();
    for (Engine::GameObject* object : built) Engine::Object::DestroyImmediate(object);
    GameDll::TableCatalogue::ClearAllConfigs();
}
BENCHMARK(BM_CampaignStageTick)->Iterations(30000)->Unit(benchmark::kMicrosecond);

}  // namespace
