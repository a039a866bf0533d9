#pragma once
/// A small match for the command handlers and the input reader: a painted grid, two heroes that carry a
/// test skill set and record their casts, a well, a building and an item on the ground, item and bonus
/// tables, and the callbacks the handlers raise.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "HeroFixture.h"
#include "HostFixture.h"
#include "app/event/RenderEvent.h"
#include "battle/host/BattleMode.h"
#include "battle/host/InputEventProcess.h"
#include "battle/units/EntityFactory.h"
#include "battle/units/Heroes.h"
#include "battle/units/PassBuilding.h"
#include "battle/units/PickableItem.h"
#include "battle/units/SealEvilWell.h"
#include "battle/units/SkillManager.h"
#include "battle/units/ThreeOneManager.h"

namespace HostTest {

/// A skill whose readiness, breakability, reach, aim kind and attack the test sets.
class CommandSkill : public BattleDll::Skill {
public:
    CommandSkill(int32_t castDist, int32_t opType);
    std::shared_ptr<const t_skillBean> GetSkillBean() const override { return m_Row; }
    bool IsCooldown() const override { return cooled; }
    bool IsSkillCanBreakStatus() const override { return breakable; }
    void SetAtk(BattleDll::Entity* attacker) override;

    bool cooled = true;
    bool breakable = true;
    int64_t attack = 0;

private:
    std::shared_ptr<t_skillBean> m_Row;
};

/// One Attack or AttackDir call.
struct CastCall {
    int32_t slot = 0;
    VInt3 direction;
    std::optional<VInt3> point;  ///< set for Attack, none for AttackDir
    int32_t targetId = 0;
};

/// A push hero with two test skills (slot 0 reach 2000, slot 1 a point skill) that records its casts.
class CommandHero : public BattleDll::PushHero {
public:
    BattleDll::SkillManager* GetSkillManager() const override { return &skills; }
    BattleDll::Skill* GetNormalSkill() const override { return skills.GetSkillBySlot(0); }
    int64_t GetSkillLevelUpPoint() const override { return skills.GetLevelUpPoint(); }
    void Attack(int32_t slot, const VInt3& forward, const VInt3& position, int32_t targetId) override;
    void AttackDir(int32_t slot, const VInt3& forward) override;
    using BattleDll::PushHero::Attack;

    CommandSkill* Skill(int32_t slot) const {
        return static_cast<CommandSkill*>(skills.GetSkillBySlot(slot));
    }
    /// Makes a skill the running one.
    void StartSkill(int32_t slot) { skills.EnterSkill(Skill(slot)); }

    mutable BattleDll::SkillManager skills;
    std::vector<CastCall> casts;
};

/// Makes CommandHero for push heroes, the usual classes otherwise.
class CommandFactory : public BattleDll::IEntityFactory {
public:
    BattleDll::IEntity* NewCreature(BattleDll::emEntityType type) override;
    BattleDll::IEntity* NewItem(BattleDll::emEntityType type) override;
    BattleDll::IEffectObject* NewEffObject(BattleDll::emEffType type) override;

private:
    BattleDll::EntityFactory m_Base;
};

/// A building row of one cell with 1000 hit points at every level.
std::shared_ptr<const t_buildingBean> BuildingRow();

/// The level of the fixture, which also answers the camera's yaw.
class CameraLevel : public RecordingLevel {
public:
    std::optional<float> GetCameraYaw() override { return yaw; }
    std::optional<float> yaw = 0.0f;
};

/// Item rows used: 501 a potion (type 3, adds 50 money, price 30), 502 a sword (type 1, price 80).
class CommandBattle {
public:
    static constexpr int64_t kPotion = 501;
    static constexpr int64_t kSword = 502;

    explicit CommandBattle(BattleDll::ServerMode mode = BattleDll::ServerMode::Net);
    ~CommandBattle();

    BattleDll::InputEventProcess& Process() { return *BattleDll::BattleManager::GetInputEventProcess(); }
    /// Applies a command through the dispatcher, as a played frame does.
    void Apply(BattleDll::IInputEvent& command) { Process().Process(command); }
    BattleDll::ObjectManager& Registry() { return *BattleDll::BattleManager::GetObjectManager(); }
    int32_t Time() const { return BattleDll::BattleManager::GetBattleTime(); }
    /// The battle's own pick-one-of-three manager.
    BattleDll::ThreeOneManager& Bonus() {
        return *BattleDll::BattleManager::GetBattle()->GetThreeOneManager();
    }

    HostEnvironment env;
    std::shared_ptr<CameraLevel> camera = std::make_shared<CameraLevel>();
    UnitsTest::CustomTables tables;
    CommandFactory factory;
    std::shared_ptr<GameDll::RenderEvent> events = std::make_shared<GameDll::RenderEvent>();
    BrushGrid brush;
    CommandHero* hero = nullptr;   ///< id 1, group 0, the local player's unit
    CommandHero* enemy = nullptr;  ///< id 2, group 1
    BattleDll::SealEvilWell* well = nullptr;
    BattleDll::PassBuilding* building = nullptr;
    BattleDll::PickableItem* item = nullptr;
    std::vector<std::string> tips;
    std::vector<int32_t> castFinished;
};

}  // namespace HostTest
