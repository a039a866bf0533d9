// One registry tick over 500 walking heroes of the battle units: state machine, mover, path follower and
// cell-bucket moves.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "battle/units/EntityFactory.h"
#include "battle/units/Heroes.h"
#include "fixmath/ZRandom.h"
#include "space/entity/IBattle.h"
#include "space/grid/GridManager.h"
#include "space/registry/ObjectManager.h"

namespace {

using namespace BattleDll;

class WalkBattle : public IBattle {
public:
    WalkBattle() {
        EntityFactory::Install();
        brush.Fill(64, 64);
        grid.OnCreate(this);
        grid.OnLoadMap(&brush);
        registry.Init();
        IBattle::SetRunning(this);
        ZRandom::Seed(77u);
        for (std::int32_t i = 0; i < 500; ++i) {
            auto* hero = static_cast<PushHero*>(registry.NewCreature(em_EntityType_PushHero));
            hero->SetId(registry.AssignClientId());
            hero->SetBaseHp(100);
            hero->SetMoveSpeed(3000 + 10 * i);
            hero->InitInstance();
            hero->InitLevel(1);
            hero->SetPosition(grid.GetCellPos(ZRandom::Random(1, 62), ZRandom::Random(1, 62)));
            registry.AddPropertyEntity(hero);
            heroes.push_back(hero);
        }
    }
    ~WalkBattle() override { IBattle::SetRunning(nullptr); }
    GridManager* GetGridManager() override { return &grid; }
    ObjectManager* GetObjectManager() override { return &registry; }
    std::int32_t GetBattleTime() const override { return 0; }

    // Gives every hero that stands still a new walk to a random cell off the edge row: a follower coasts one
    // tick past each waypoint, which from an edge cell can leave the grid (and log on every tick).
    void RefreshWalks() {
        for (PushHero* hero : heroes) {
            if (hero->GetPathMoveAgent()->GetMoveState() == PathMoveAgent::MoveState::Moving)
                continue;
            auto path = grid.FindPath(hero->GetPosition(),
                                      grid.GetCellPos(ZRandom::Random(1, 62), ZRandom::Random(1, 62)));
            if (!path)
                continue;
            hero->GetStateManager()->ChangeState(em_EntityState_WaypointMove);
            hero->GetPathMoveAgent()->SetWaypoints(std::make_shared<std::vector<VInt3>>(std::move(*path)), 0);
        }
    }

    BrushGrid brush;
    GridManager grid;
    ObjectManager registry;
    std::vector<PushHero*> heroes;
};

void BM_RegistryTickOfWalkingHeroes(benchmark::State& state) {
    WalkBattle battle;
    battle.RefreshWalks();
    for (auto _ : state) {
        battle.registry.Update(40);
        state.PauseTiming();
        battle.RefreshWalks();
        state.ResumeTiming();
    }
}

BENCHMARK(BM_RegistryTickOfWalkingHeroes);

}  // namespace
