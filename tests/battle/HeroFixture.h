#pragma once
/// Heroes from the design tables on a small test battle, heroes that fight with the fixture's skills, and
/// design tables written for one test.
#include <algorithm>
#include <cstdint>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "FightScenario.h"
#include "SpaceFixture.h"
#include "battle/units/Heroes.h"
#include "space/tool/BattleTool.h"
#include "support/TempDir.h"

namespace UnitsTest {

/// Makes a registered hero of a kind from a hero row, the way the spawners do: row, level row, group, id,
/// render object, position, parts, level 1, revivable, AI off without recovery.
template <typename T>
T* SpawnHero(SpaceTest::TestBattle& battle, BattleDll::emEntityType type, std::int64_t heroId,
             const VInt3& position, std::int32_t group, T* made = nullptr) {
    T* hero = made ? made : static_cast<T*>(battle.registry.NewCreature(type));
    hero->SetObjectType(type);
    const auto row = t_heroBean::GetConfig(heroId);
    hero->SetBean(row);
    if (row)
        hero->SetLevelCfg(t_levelBean::GetConfig(row->t_level_class));
    hero->SetGroup(group);
    hero->SetId(battle.registry.AssignClientId());
    hero->CreateRender(nullptr, 3);
    hero->SetPosition(position);
    hero->SetBornPosition(position);
    hero->InitInstance();
    hero->InitLevel(1);
    hero->SetCanAlive(true);
    hero->SetAutoRecAI(false);
    hero->SetPauseAIDuringTime(10000);
    battle.registry.AddPropertyEntity(hero);
    return hero;
}

/// A match hero that fights with the fixture's skills (its row's normal attack and first skill): a cast
/// holds it 600 ms and its hit lands when the cast starts.
template <typename Base>
class SkilledHero : public Base {
public:
    void InitSkills() override {
        const t_heroBean* row = this->GetHeroBean();
        if (row == nullptr)
            return;
        m_Skills.Add(t_skillBean::GetConfig(row->t_normal_skill_id), this);
        const auto more = BattleDll::BattleTool::ParseLongs(row->t_skill_id, '+');
        if (more && !more->empty())
            m_Skills.Add(t_skillBean::GetConfig(more->front()), this);
    }
    BattleDll::SkillManager* GetSkillManager() const override { return &m_Skills; }
    BattleDll::Skill* GetNormalSkill() const override { return m_Skills.GetSkillBySlot(0); }
    using Base::Attack;
    void Attack(BattleDll::Skill* skill, const VInt3& dir, const VInt3& pos,
                BattleDll::Entity* defender) override {
        (void)pos;
        auto* cast = static_cast<ScenarioSkill*>(skill);
        this->SetForward(dir);
        cast->Cast();
        m_Skills.SetCurrent(cast);
        auto* target = dynamic_cast<BattleDll::PropertyEntity*>(defender);
        if (target == nullptr)
            return;
        const auto& row = *cast->GetSkillBean();
        const std::int64_t attack = row.t_base_atk + row.t_level_atk * this->GetLevel() + this->GetStrength();
        const std::int64_t damage = std::max<std::int64_t>(1, attack - target->GetArmor());
        target->SetAttackMe(this);
        target->ChangeHP(target->GetHP() - damage);
    }
    void AttackFinish(BattleDll::AttackFinishReason reason) override {
        (void)reason;
        m_Skills.SetCurrent(nullptr);
        if (this->m_StateManager.GetCurrentStateType() == BattleDll::em_EntityState_Attack)
            this->m_StateManager.ChangeState(BattleDll::em_EntityState_Idle);
    }
    void Update(std::int32_t dt) override {
        Base::Update(dt);
        ScenarioSkill* running = m_Skills.Current();
        if (running != nullptr && !running->IsCasting() && !this->IsDestroy())
            AttackFinish(BattleDll::AttackFinishReason::Success);
    }

    mutable ScenarioSkills m_Skills;
};

/// Design tables written for one test (file name without ".csv", then the whole text) and loaded into the
/// table store; every row cache is cleared before and after.
class CustomTables {
public:
    explicit CustomTables(const std::vector<std::pair<std::string, std::string>>& tables);
    ~CustomTables();

private:
    TestSupport::TempDir m_BuiltIn;
    TestSupport::TempDir m_Persistent;
    std::string m_PreviousRoot;
};

/// The text of a bundled design table.
std::string ContentTable(const std::string& name);
/// The bundled hero, model, attribute, level and skill tables, for a CustomTables list.
std::vector<std::pair<std::string, std::string>> HeroTables();

/// An item table in the table store's format, one row per (id, t_type, t_use, t_use_value, t_use_value2,
/// t_cost).
std::string ItemTable(const std::vector<std::tuple<std::int64_t, std::int32_t, std::int32_t, std::int64_t,
                                                   std::string, std::int64_t>>& rows);
/// A pick-one-of-three table, one row per (id, t_effect, t_property_id, t_value_type, t_value).
std::string ThreeOneTable(
    const std::vector<std::tuple<std::int64_t, std::int32_t, std::int32_t, std::int32_t, std::int64_t>>&
        rows);

}  // namespace UnitsTest
