#pragma once
/// Design rows for skill tests: rows of the skill, action, buff, bullet and effect tables given by column
/// name over zero defaults, written with the bundled tables' headers into a table store for one test.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "SpaceFixture.h"
#include "UnitsFixture.h"
#include "battle/units/AIBase.h"
#include "battle/units/SkillManager.h"
#include "support/TempDir.h"

namespace UnitsTest {

/// One row: column name to cell text; columns left out are 0 (numbers) or empty (texts).
using Row = std::map<std::string, std::string>;

class SkillTables {
public:
    /// Rows per table name (t_skillBean, t_actionBean, t_buff, t_bullet, t_effectBean, t_languageENBean).
    explicit SkillTables(const std::map<std::string, std::vector<Row>>& tables);
    ~SkillTables();

private:
    TestSupport::TempDir m_BuiltIn;
    TestSupport::TempDir m_Persistent;
    std::string m_PreviousRoot;
};

/// A walking unit with a skill manager of its own, casting and registering through the units' own steps:
/// its update also advances the current skill, and a finished cast returns it to Idle (counted).
class Caster : public Walker {
public:
    BattleDll::SkillManager* GetSkillManager() const override { return &m_Skills; }
    BattleDll::Skill* GetNormalSkill() const override { return m_Skills.GetSkillBySlot(0); }
    void Update(std::int32_t dt) override;
    void AttackFinish(BattleDll::AttackFinishReason reason) override;
    void Attack(std::int32_t slot, const VInt3& forward, const VInt3& position,
                std::int32_t targetId) override;
    void AttackDir(std::int32_t slot, const VInt3& forward) override;
    void Attack(BattleDll::Skill* skill, const VInt3& dir, const VInt3& pos,
                BattleDll::Entity* defender) override;
    /// The registration sequence: build, actions, level, register; false when no skill was made.
    bool AddSkill(std::int64_t skillId, std::int32_t slot, std::int64_t level = 1);
    VInt3 GetHitPoint() const override { return GetPosition(); }
    void SetAgile(std::int64_t agile) { m_BaseAgile = agile; }
    void SetArmorValue(std::int64_t armor) { m_BaseArmor = armor; }
    void SetSpellResistanceValue(std::int64_t value) { m_BaseSpellResistance = value; }

    mutable BattleDll::SkillManager m_Skills;
    std::int32_t m_Finished = 0;
};

/// Attacks or approaches the nearest living enemy of the registry (ties: the first in registry order).
class NearestEnemyAI : public BattleDll::AIBase {
public:
    explicit NearestEnemyAI(Caster& owner) : m_Owner(owner) {}
    void Update() override;

private:
    Caster& m_Owner;
};

/// A registered caster of a group at a position, HP 1000, level 1, with a recording render object.
Caster* SpawnCaster(SpaceTest::TestBattle& battle, const VInt3& position, std::int32_t group,
                    BattleDll::emEntityType type = BattleDll::em_EntityType_PushMonster);

}  // namespace UnitsTest
