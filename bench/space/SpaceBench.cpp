// Cell-bucket neighbourhood queries and one registry tick over 500 units.
#include <benchmark/benchmark.h>

#include <vector>

#include "space/entity/IBattle.h"
#include "space/entity/IEntity.h"
#include "space/event/BattleEvent.h"
#include "space/grid/GridManager.h"
#include "space/registry/ObjectManager.h"
#include "space/tool/BattleTool.h"

namespace {

using namespace BattleDll;

// A unit that walks a fixed step per tick and keeps its cell registration up to date.
class BenchUnit : public IEntity {
public:
    // Registers the unit in the cell of its start position, so the grid must have its map loaded
    // before a unit is built. The unit keeps the grid pointer and uses it on each move.
    BenchUnit(GridManager* grid, std::int32_t id, VInt3 position, std::int32_t group)
        : m_Grid(grid), m_Id(id), m_Position(position), m_Group(group) {
        m_Grid->Register(m_Grid->GetCell(position), this);
    }
    bool GetVisiable() const override { return true; }
    void SetVisiable(bool) override {}
    std::int32_t GetId() const override { return m_Id; }
    bool IsDestroy() const override { return false; }
    void Update(std::int32_t dt) override {
        // The id fixes the direction: -1 to 1 steps on x and -2 to 2 on z. With dt = 40, id 9
        // moves by (0 - 1) * 40 = -40 on x and (4 - 2) * 40 = 80 on z.
        VInt3 next = m_Position + VInt3((m_Id % 3 - 1) * dt, 0, (m_Id % 5 - 2) * dt);
        // A null cell means the step would leave the grid, so the unit stays where it is.
        if (m_Grid->GetCell(next) == nullptr)
            next = m_Position;
        SetPosition(next);
    }
    UnitKind GetUnitKind() const override { return UnitKind::Creature; }
    bool IsHeroClass() const override { return false; }
    void SetId(std::int32_t id) override { m_Id = id; }
    emEntityType GetObjectType() const override { return em_EntityType_PushMonster; }
    void SetObjectType(emEntityType) override {}
    std::int32_t GetGroup() const override { return m_Group; }
    VInt3 GetPosition() const override { return m_Position; }
    void SetPosition(const VInt3& position) override {
        // The old cell is derived from m_Position, so it has to be looked up before that field
        // changes. The buckets are touched only when the unit crosses into another cell.
        const BrushGrid::GridData* before = m_Grid->GetCell(m_Position);
        const BrushGrid::GridData* after = m_Grid->GetCell(position);
        if (before != after) {
            m_Grid->UnRegister(before, this);
            m_Grid->Register(after, this);
        }
        m_Position = position;
    }
    void SetForward(const VInt3&) override {}
    // Zero although the unit walks: its step is computed in Update, with no speed or move agent
    // involved.
    std::int32_t GetMoveSpeed() const override { return 0; }
    bool CanMove() const override { return true; }
    bool IsDead() const override { return false; }
    bool IsReceiveExp() const override { return false; }
    void AddExp(std::int64_t) override {}
    BattleEvent* GetEvent() override { return &m_Event; }
    IStateManager* GetStateManager() override { return nullptr; }
    VMoveAgent* GetMoveAgent() override { return nullptr; }

private:
    GridManager* m_Grid;
    std::int32_t m_Id;
    VInt3 m_Position;
    std::int32_t m_Group;
    BattleEvent m_Event;
};

class BenchBattle : public IBattle {
public:
    explicit BenchBattle(std::int32_t units) {
        // The order matters: the brush is filled before the grid loads it, and the grid is loaded
        // before the first BenchUnit registers itself in a cell.
        brush.Fill(64, 64);
        grid.OnCreate(this);
        grid.OnLoadMap(&brush);
        registry.Init();
        for (std::int32_t i = 0; i < units; ++i) {
            const std::int32_t id = registry.AssignClientId();
            // Scatters the units the same way on each run. Unit 9 starts at 71271 % 64000 = 7271
            // on x and 942561 % 64000 = 46561 on z.
            const VInt3 position((i * 7919) % 64000, 0, (i * 104729) % 64000);
            registry.AddPropertyEntity(new BenchUnit(&grid, id, position, i % 2));
        }
        IBattle::SetRunning(this);
    }
    // Clears the global pointer so that it does not outlive this battle.
    ~BenchBattle() override { IBattle::SetRunning(nullptr); }
    GridManager* GetGridManager() override { return &grid; }
    ObjectManager* GetObjectManager() override { return &registry; }
    std::int32_t GetBattleTime() const override { return 0; }

    // Members are destroyed in reverse order, so the registry goes before the grid that units
    // point to, and the grid before the brush it was loaded from.
    BrushGrid brush;
    GridManager grid;
    ObjectManager registry;
};

void BM_NearbyEnemies(benchmark::State& state) {
    BenchBattle battle(500);
    std::vector<IEntity*> found;
    // The result vector is reserved once and reused, which keeps its first growth out of the timed
    // loop.
    found.reserve(64);
    std::int32_t query = 0;
    for (auto _ : state) {
        const VInt3 at((query * 3571) % 64000, 0, (query * 2999) % 64000);
        benchmark::DoNotOptimize(
            BattleTool::GetNearbyEnemies(at, static_cast<std::int32_t>(state.range(0)), 0, found));
        ++query;
    }
}

BENCHMARK(BM_NearbyEnemies)->Arg(3000)->Arg(8000)->ArgName("dist");

// One battle serves the whole loop, so unit positions carry over from one tick to the next.
void BM_RegistryTick(benchmark::State& state) {
    BenchBattle battle(500);
    for (auto _ : state) battle.registry.Update(40);
}

BENCHMARK(BM_RegistryTick);

}  // namespace
