/*
 * Sets up the process-wide state a battle needs, and a small match on top of it. HostEnvironment
 * points the storage path, the level bridge and the engine clock at test objects and puts them
 * back at the end, so it must outlive any FixtureBattle. FixtureBattle starts a battle, loads the
 * grid, places two heroes and installs a move handler; from then on move commands drive the
 * heroes, and StateHash sums up the result for comparison between runs.
 */
#include "HostFixture.h"

#include "SpaceFixture.h"
#include "UnitsFixture.h"
#include "battle/host/BattleMode.h"
#include "battle/host/InputEventProcess.h"
#include "battle/host/LockStep.h"
#include "battle/host/ReplayManager.h"
#include "battle/host/SnapshotManager.h"
#include "battle/units/BattleStateHash.h"
#include "battle/units/EntityFactory.h"
#include "framework/res/CoreTool.h"
#include "platform/core/Application.h"

namespace HostTest {

using namespace BattleDll;

HostEnvironment::HostEnvironment() {
    Engine::Application::SetPersistentDataPath(persistent.String());
    // Paths worked out from an earlier folder are dropped, so that the new one takes effect.
    ZEL::CoreTool::ResetCachedPaths();
    LevelBridge::Install(level);
    Engine::Time::Reset();
    Engine::Time::SetClock(clock);
    Engine::Time::BeginFrame();  // frame time moves from the second frame on
    LockStep::TestMode = false;
}

HostEnvironment::~HostEnvironment() {
    ReplayManager::ClearReplay();
    // A battle that was already destroyed is fine here: FixtureBattle and some tests do it
    // themselves first.
    BattleManager::Destroy();
    LevelBridge::Install(nullptr);
    Engine::Time::Reset();
    ZEL::CoreTool::ResetCachedPaths();
}

void HostEnvironment::AdvanceFrame(double ms) {
    // Both calls take seconds, so 40 ms becomes 0.04. The clock moves first, so the new frame
    // begins at the later time.
    clock->Advance(ms / 1000.0);
    Engine::Time::BeginFrame(ms / 1000.0);
}

std::shared_ptr<FC_BattleData> MakeStartData(int64_t fightId, uint32_t seed, int32_t battleType) {
    auto data = std::make_shared<FC_BattleData>();
    data->m_Seed = seed;
    data->m_Stage = 3;
    data->m_RoomSizeType = 2;
    data->m_ClientVersion = 10004;
    data->m_FightId = fightId;
    data->m_KcpConv = 77;
    data->m_BattleType = battleType;
    // Player 1001 is also the default login id of RecordingLevel, which makes this one the local
    // player.
    data->m_Players.push_back({"甲", 1001, 0, 11, 0, 5});
    data->m_Players.push_back({"bot", 1002, 1, 12, 1, 7});
    return data;
}

FixtureBattle::FixtureBattle(const BattleData& data, ServerMode mode) {
    EntityFactory::Install();
    // The start data is dereferenced here, so the caller must have set it.
    BattleManager::Init(data, static_cast<int32_t>(mode), false, data.m_FC_BattleData->m_BattleType);
    BattleMode* battle = BattleManager::GetBattle();
    brush.Fill(16, 16);
    SpaceTest::Paint(brush, {"................", "......#.........", "......#...####..", "......#......#..",
                             "..#####......#..", ".............#..", "........#.......", "........#.......",
                             "...######.......", "..........#####.", "................", ".....#..........",
                             ".....#...####...", ".....#..........", "................", "................"});
    battle->GetGridManager()->OnLoadMap(&brush);
    ObjectManager& registry = *battle->GetObjectManager();
    for (int32_t i = 0; i < 2; ++i) {
        auto* hero = static_cast<PushHero*>(registry.NewCreature(em_EntityType_PushHero));
        hero->SetGroup(i);
        hero->SetId(registry.AssignClientId());
        hero->SetBaseHp(100);
        // The heroes start at x 500 and x 3500, both at z 500 on the open bottom row.
        hero->SetPosition(VInt3(500 + 3000 * i, 0, 500));
        hero->InitInstance();
        hero->InitLevel(1);
        // The speeds differ, 4000 and 5000, so the two heroes cover the same distance in different
        // times.
        hero->SetMoveSpeed(4000 + 1000 * i);
        registry.AddPropertyEntity(hero);
        heroes.push_back(hero);
    }
    // The handler captures nothing and looks up the running battle at each call, so it holds no
    // pointer to this fixture. It expects the id in a command to be a hero's, since the creature
    // is cast without a type check.
    battle->GetInputEventProcess()->SetHandler(emInputEvent_Move, [](IInputEvent& command) {
        auto& move = static_cast<InputEvent_Move&>(command);
        BattleMode* running = BattleManager::GetBattle();
        auto* hero = static_cast<PushHero*>(running->GetObjectManager()->GetCreatureById(move.m_EntityId));
        // A command for an unknown id is dropped.
        if (hero == nullptr)
            return;
        GridManager& grid = *running->GetGridManager();
        auto path = grid.FindPath(hero->GetPosition(), grid.GetCellPos(move.m_x, move.m_z));
        // Tested before the state changes, so a hero with no way to the cell carries on with what
        // it was doing.
        if (!path)
            return;
        hero->GetStateManager()->ChangeState(em_EntityState_WaypointMove);
        hero->GetPathMoveAgent()->SetWaypoints(std::make_shared<std::vector<VInt3>>(std::move(*path)), 0);
    });
}

FixtureBattle::~FixtureBattle() {
    // Runs before the members are destroyed, so the battle ends while the brush its grid was
    // loaded from still exists.
    BattleManager::Destroy();
}

uint64_t FixtureBattle::StateHash() {
    return ComputeBattleStateHash(BattleManager::GetBattleTime());
}

}  // namespace HostTest
