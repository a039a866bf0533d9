// The 200-unit fight of the battle benchmarks with the render-object factory in place of the recorder (each
// unit's model handed in from memory): one presentation frame (the registry's render pass and the effect
// pool's update and the battle camera following a unit) beside one logic tick, and heap allocations per
// steady frame. Goals: a frame costs no more than a tick, and a steady frame allocates nothing.
#include <benchmark/benchmark.h>

#include <memory>
#include <string_view>

#include "AllocationCounter.h"
#include "FightScenario.h"
#include "battle/units/EntityFactory.h"
#include "platform/anim/AnimationMixer.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/time/Time.h"
#include "presentation/AnimationSlot.h"
#include "presentation/EntityAgent.h"
#include "presentation/MoveCamera.h"
#include "presentation/RenderEffManager.h"
#include "presentation/UResourceFactory.h"
#include "space/registry/ObjectManager.h"

namespace {

using namespace BattleDll;

constexpr std::int32_t kPerSide = 100;
constexpr std::int32_t kWarmUpTicks = 300;
constexpr double kFrameSeconds = 1.0 / 60.0;

std::shared_ptr<const t_skillBean> Skill(std::int32_t castDist, std::int32_t cooldown) {
    auto row = std::make_shared<t_skillBean>();
    row->t_cast_dist = castDist;
    row->t_cooldown = cooldown;
    row->t_base_atk = 20;
    row->t_level_atk = 5;
    return row;
}

UnitsTest::FighterStats Stats(std::int32_t reach, std::int32_t speed) {
    UnitsTest::FighterStats stats;
    stats.baseHp = 40000;
    stats.moveSpeed = speed;
    stats.warningDist = 6000;
    stats.normalSkill = Skill(reach, 1500);
    stats.secondSkill = Skill(reach + 500, 6000);
    return stats;
}

/// A unit model with an agent, a mixer and clips for the states the fight asks for, so that the frame
/// includes the actors' smoothing and every animation request plays.
Engine::GameObject* UnitModel() {
    Engine::GameObject* model = Engine::GameObject::Create("unit");
    model->AddComponent<ZEL::EntityAgent>();
    model->AddComponent<Engine::AnimationMixer>();
    auto* slot = model->AddComponent<ZEL::AnimationSlot>();
    for (const char* state :
         {"idle", "walk", "run", "dead", "damage", "attack", "attack1", "attack2", "skill1"}) {
        auto clip = std::make_shared<Engine::AnimationClip>();
        clip->name = state;
        clip->length = 0.8f;
        clip->isLooping = std::string_view(state) == "idle" || std::string_view(state) == "walk" ||
                          std::string_view(state) == "run";
        slot->m_Clips.push_back({state, clip});
    }
    return model;
}

/// A fight whose units show through the factory's render objects, each with a model of its own.
struct PresentedFight {
    PresentedFight() {
        Engine::Time::SetClock(clock);
        EntityFactory::Install();
        fight =
            std::make_unique<UnitsTest::FightScenario>(kPerSide, Stats(1500, 3000), Stats(3000, 2500), 7u);
        for (UnitsTest::Fighter* fighter : fight->fighters) {
            std::unique_ptr<GameDll::UResource> render = GameDll::UResourceFactory::New_EntityObject(
                static_cast<std::int32_t>(GameDll::ResourceType::Actor), fighter->GetObjectType());
            render->SetId(fighter->GetId());
            render->LoadShowObjFromMemory(UnitModel());
            fighter->SetResource(std::move(render));
        }
        Engine::GameObject* rig = Engine::GameObject::Create("CameraRig");
        rig->SetTag("MainCamera");
        Engine::GameObject* eye = Engine::GameObject::Create("CameraEye");
        eye->transform()->SetParent(rig->transform(), false);
        eye->AddComponent<Engine::Camera>();
        camera.OnLoadMap();
        camera.SetTarget(fight->fighters.front());
        for (std::int32_t i = 0; i < kWarmUpTicks; ++i) Tick();
        for (int i = 0; i < 10; ++i) Frame();
    }
    ~PresentedFight() {
        camera.Destroy();
        fight.reset();
        Engine::World::Get().DestroyAll();
        Engine::Time::Reset();
    }
    std::uint64_t Tick() { return fight->Tick(); }
    void Frame() {
        clock->Advance(kFrameSeconds);
        Engine::Time::BeginFrame(kFrameSeconds);
        fight->battle.registry.UpdateRender();
        camera.Update();
        GameDll::RenderEffManager::GetInstance()->Update();
        Engine::Runtime::StepFrame();  // the mixers' clips advance
    }
    bool BothSidesStand() const {
        return fight->Alive(GroupId::PushGroupId) != 0 && fight->Alive(GroupId::GuardGroupId) != 0;
    }

    std::shared_ptr<Engine::ManualClock> clock = std::make_shared<Engine::ManualClock>();
    std::unique_ptr<UnitsTest::FightScenario> fight;
    MoveCamera camera;
};

void BM_LogicTickWithRenderObjects(benchmark::State& state) {
    auto fight = std::make_unique<PresentedFight>();
    std::uint64_t allocations = 0;
    std::int64_t ticks = 0;
    for (auto _ : state) {
        if (!fight->BothSidesStand()) {
            state.PauseTiming();
            fight.reset();
            fight = std::make_unique<PresentedFight>();
            state.ResumeTiming();
        }
        const std::uint64_t before = SpaceBench::AllocationCount();
        benchmark::DoNotOptimize(fight->Tick());
        allocations += SpaceBench::AllocationCount() - before;
        ++ticks;
    }
    state.counters["allocs_per_tick"] = static_cast<double>(allocations) / static_cast<double>(ticks);
}

void BM_PresentationFrame(benchmark::State& state) {
    auto fight = std::make_unique<PresentedFight>();
    std::uint64_t allocations = 0;
    std::int64_t frames = 0;
    for (auto _ : state) {
        // A logic tick lands between frames, as the level plays turns before its render update.
        state.PauseTiming();
        if (!fight->BothSidesStand()) {
            fight.reset();
            fight = std::make_unique<PresentedFight>();
        }
        fight->Tick();
        state.ResumeTiming();
        const std::uint64_t before = SpaceBench::AllocationCount();
        fight->Frame();
        allocations += SpaceBench::AllocationCount() - before;
        ++frames;
    }
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
}

BENCHMARK(BM_LogicTickWithRenderObjects)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PresentationFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
