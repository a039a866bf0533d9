#pragma once
/// Small battles for the space tests: a painted grid, a registry and the running-battle hook.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Application.h"
#include "platform/core/Runtime.h"
#include "space/entity/IBattle.h"
#include "space/entity/IEntity.h"
#include "space/event/BattleEvent.h"
#include "space/grid/BrushGrid.h"
#include "space/grid/GridManager.h"
#include "space/registry/ObjectManager.h"

namespace SpaceTest {

/// A headless engine (manual clock, 1/60 s per frame) around each test, torn down afterwards.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override { Engine::Application::Reset(); }
    void TearDown() override {
        runtime.Shutdown();
        Engine::Application::Reset();
    }

    Engine::Runtime runtime{Engine::RuntimeOptions{true, 1.0 / 60.0}};
};

/// A journal entry: a short tag followed by a number ("u3").
inline std::string Tagged(const char* tag, std::int64_t number) {
    std::string text(tag);
    text += std::to_string(number);
    return text;
}

/// A battle with a grid of the given size (all cells walkable); installs itself as the running battle.
class TestBattle : public BattleDll::IBattle {
public:
    TestBattle(std::int32_t xCount, std::int32_t yCount, const std::vector<std::string>& rows = {});
    ~TestBattle() override;
    BattleDll::GridManager* GetGridManager() override { return &grid; }
    BattleDll::ObjectManager* GetObjectManager() override { return &registry; }
    std::int32_t GetBattleTime() const override { return battleTime; }

    /// Rebuilds the grid after the painted cells have been edited.
    void Reload();

    BrushGrid brush;
    BattleDll::GridManager grid;
    BattleDll::ObjectManager registry;
    std::int32_t battleTime = 0;
};

/// Paints cells from text rows, top row first: '.' walkable, '#' blocked.
void Paint(BrushGrid& brush, const std::vector<std::string>& rows);

/// A plain entity of the space interface, recording what the space asks of it.
class FakeEntity : public BattleDll::IEntity {
public:
    explicit FakeEntity(BattleDll::UnitKind kind = BattleDll::UnitKind::Creature,
                        BattleDll::emEntityType type = BattleDll::em_EntityType_Actor)
        : kind(kind), type(type) {}

    bool GetVisiable() const override { return true; }
    void SetVisiable(bool) override {}
    std::int32_t GetId() const override { return id; }
    bool IsDestroy() const override { return id == BattleDll::kNoneId; }
    void Destroy() override { id = BattleDll::kNoneId; }
    void Update(std::int32_t dt) override;
    void UpdateRender() override;

    BattleDll::UnitKind GetUnitKind() const override { return kind; }
    bool IsHeroClass() const override { return hero; }
    void SetId(std::int32_t value) override { id = value; }
    BattleDll::emEntityType GetObjectType() const override { return type; }
    void SetObjectType(BattleDll::emEntityType value) override { type = value; }
    std::int32_t GetGroup() const override { return group; }
    VInt3 GetPosition() const override { return position; }
    void SetPosition(const VInt3& value) override { position = value; }
    void SetForward(const VInt3& value) override { forward = value; }
    std::int32_t GetMoveSpeed() const override { return 0; }
    bool CanMove() const override { return false; }
    bool IsDead() const override { return dead; }
    bool IsReceiveExp() const override { return receiveExp; }
    void AddExp(std::int64_t exp) override { gainedExp += exp; }
    BattleDll::BattleEvent* GetEvent() override { return &event; }
    BattleDll::IStateManager* GetStateManager() override { return nullptr; }
    BattleDll::VMoveAgent* GetMoveAgent() override { return nullptr; }

    BattleDll::UnitKind kind;
    BattleDll::emEntityType type;
    std::int32_t id = BattleDll::kNoneId;
    std::int32_t group = 0;
    bool hero = false;
    bool dead = false;
    bool receiveExp = false;
    std::int64_t gainedExp = 0;
    VInt3 position;
    VInt3 forward;
    BattleDll::BattleEvent event;
    /// Journal shared by the entities of a test: "u<id>" per tick, "r<id>" per render step.
    std::vector<std::string>* journal = nullptr;
    /// Called during the entity's own tick.
    std::function<void()> onUpdate;
};

}  // namespace SpaceTest
