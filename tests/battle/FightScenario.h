#pragma once
/// A headless fight: two groups of walking units with a normal attack and a second skill, driven by a small
/// hunting behaviour in their AI slot, ticked through the registry until one side is gone. Shared by the
/// determinism tests and the unit benchmark.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "SpaceFixture.h"
#include "UnitsFixture.h"
#include "battle/units/AIBase.h"
#include "battle/units/SkillManager.h"

namespace UnitsTest {

/// What a fighter is made of (from the design tables or given directly).
struct FighterStats {
    std::int64_t baseHp = 400;
    std::int64_t addHp = 40;
    std::int64_t baseStrength = 12;
    std::int64_t addStrength = 2;
    std::int64_t baseArmor = 6;
    std::int64_t addArmor = 1;
    std::int32_t moveSpeed = 3000;
    std::int32_t warningDist = 4000;
    std::shared_ptr<const t_skillBean> normalSkill;
    std::shared_ptr<const t_skillBean> secondSkill;
    std::shared_ptr<const t_levelBean> levelCfg;
};

/// A skill of a fixture row: cast distance from the row, cooldown from the row, attack from the row's base
/// and per-level attack.
class ScenarioSkill : public BattleDll::Skill {
public:
    explicit ScenarioSkill(std::shared_ptr<const t_skillBean> row) : m_Row(std::move(row)) {}
    std::shared_ptr<const t_skillBean> GetSkillBean() const override { return m_Row; }
    bool IsCooldown() const override;
    bool IsSkillCanBreakStatus() const override;
    void Stop() override { m_CastEnd = 0; }

    /// Starts the cast now: the cooldown runs from here.
    void Cast();
    bool IsCasting() const;

private:
    std::shared_ptr<const t_skillBean> m_Row;
    std::int32_t m_ReadyAt = 0;
    std::int32_t m_CastEnd = 0;
};

/// The slots of a fighter: the skill manager holding fixture skills, whose casts the fighter ends itself.
class ScenarioSkills : public BattleDll::SkillManager {
public:
    void Add(std::shared_ptr<const t_skillBean> row, BattleDll::Entity* owner);
    void SetCurrent(ScenarioSkill* skill);
    ScenarioSkill* Current() const { return static_cast<ScenarioSkill*>(GetCurrentSkill()); }
};

/// A walking fighter: attributes by level, two skills, hits land when the cast starts.
class Fighter : public Walker {
public:
    explicit Fighter(const FighterStats& stats);
    BattleDll::SkillManager* GetSkillManager() const override { return &m_Skills; }
    BattleDll::Skill* GetNormalSkill() const override { return m_Skills.GetSkillBySlot(0); }
    using Walker::Attack;
    void Attack(BattleDll::Skill* skill, const VInt3& dir, const VInt3& pos,
                BattleDll::Entity* defender) override;
    void AttackFinish(BattleDll::AttackFinishReason reason) override;
    /// The creature's tick, then the running skill's end.
    void Update(std::int32_t dt) override;

    mutable ScenarioSkills m_Skills;
    std::int32_t m_Hits = 0;
};

/// Hunts the nearest living enemy and lets the creature attack or approach it. The enemies are the other
/// side's fighters in creation order, which is their registry order; the registry's other objects are never
/// enemies here.
class HuntAI : public BattleDll::AIBase {
public:
    HuntAI(Fighter& owner, const std::vector<Fighter*>& enemies) : m_Owner(owner), m_Enemies(enemies) {}
    void Update() override;

private:
    Fighter& m_Owner;
    const std::vector<Fighter*>& m_Enemies;
};

/// The fight on a painted 32 x 16 grid: `perSide` fighters of each group, seeded generator.
class FightScenario {
public:
    FightScenario(std::int32_t perSide, const FighterStats& left, const FighterStats& right,
                  std::uint32_t seed);
    ~FightScenario();

    /// One logic tick (40 ms) and the state hash after it.
    std::uint64_t Tick();
    /// Living units of a group.
    std::int32_t Alive(std::int32_t group) const;
    /// Ticks until one side has nobody left (and its last body is gone) or the tick limit; the per-tick
    /// hashes folded into one value.
    std::uint64_t RunToEnd(std::int32_t maxTicks);

    SpaceTest::TestBattle battle;
    std::vector<Fighter*> fighters;
    /// The fighters of each side (push, guard), in creation order.
    std::vector<Fighter*> sides[2];
    std::int32_t ticks = 0;
};

}  // namespace UnitsTest
