#pragma once
/// Monster and soldier classes of the three battle types. The small monsters run their one normal skill
/// themselves (no skill manager) and make every decision in their own tick: no AI behaviour drives them.
#include <cstdint>
#include <memory>
#include <vector>

#include "app/hotfix/HotFixTypeName.h"
#include "battle/units/MoveableCreature.h"
#include "battle/units/SkillManager.h"
#include "config/tables/UnitTables.h"
#include "space/tool/DropConfig.h"

namespace ZEL {
class DropItemConfig;
}

namespace BattleDll {

class PushCamp;
class PushHero;
class SealEvilWell;
class Skill;
class Tower;

/// Common base of the computer-driven fighters that are neither heroes nor buildings.
class SmallMonster : public MoveableCreature {
public:
    /// Leash range in mm.
    static constexpr std::int32_t kBackRange = 5000;

    /// The master match's push heroes (the master spawner's list, itself); null outside a master match.
    using PushHeroSource = const std::vector<PushHero*>* (*)();
    /// Installed by the master match's spawner and cleared (null) at its release; without a source, or
    /// while it answers null, aggressive monsters find no push hero.
    static void SetPushHeroSource(PushHeroSource source);

    SmallMonster();
    ~SmallMonster() override;

    /// The mobile-unit set-up, then the normal skill, then the attribute row.
    void InitInstance() override;
    /// Makes the render object of a resource type (the scene object is not used).
    void CreateRender(Engine::GameObject* obj, std::int32_t resType) override;
    /// Stores the `t_smallMonsterBean` row.
    void SetBean(std::shared_ptr<const BeanBase> bean) override;
    /// Keeps a copy of the maker's drop list.
    void SetDropConfig(const std::vector<ZEL::DropConfig>& drops) override;
    /// The row's move speed, or 1000 without a row or with 0.
    std::int32_t GetConfigMoveSpeed() const override;
    /// Casts a skill on a defender toward a point: the caller then changes the state to Attack.
    void Attack(Skill* skill, const VInt3& dir, const VInt3& pos, Entity* defender) override;
    /// The row's hit height (500 when 0) above the origin, in world space.
    VInt3 GetHitPoint() const override;
    /// The row's fire point (0, y, z), or (0, 500, 0) when y is 0, in world space.
    VInt3 GetFirePoint() const override;
    Skill* GetNormalSkill() const override { return m_NormalSkill.get(); }
    /// The skill being cast, null when none.
    Skill* GetCurrentSkill() const override { return m_CurrentSkill; }
    void InitSkills() override;
    /// Builds the row's normal skill in slot 0 at the current level.
    void RegisterSkills() override;
    /// The row's hit stun when above 0, else 500.
    std::int32_t GetDamageTime() const override;
    /// The row's radius, or 1000 when 0.
    std::int32_t GetRadius() const override;
    /// The bar; at 0 hit points or below the minimap removal and the Dead state (once).
    void OnHpChanged() override;
    /// Loads the `t_propertyMonsterBean` row into the attributes and the move speed.
    void InitProperties(std::int64_t cfgId) override;
    void SetBornPosition(const VInt3& pos) override { m_BornPoint = pos; }
    VInt3 GetBornPosition() const override { return m_BornPoint; }
    /// The normal skill's cast distance: a monster's warning distance is its attack reach.
    std::int32_t GetWarningDist() const override;
    void InitState() override;

    void SetAggressive(bool aggressive) { m_Aggressive = aggressive; }
    bool GetAggressive() const { return m_Aggressive; }
    bool IsBackHome() const { return m_IsBackHome; }
    std::int32_t GetBackRange() const { return m_BackRange; }
    const t_smallMonsterBean* GetSmallMonsterBean() const { return m_Bean.get(); }
    const std::vector<ZEL::DropConfig>& GetDropConfigs() const { return m_DropConfigs; }
    Entity* GetEngagedEnemy() const { return m_Enemy; }

protected:
    /// How a leashed monster treats an enemy beyond its reach.
    enum class ChaseRule { Always, WithinTwiceReach };

    /// The head of every kind's tick; false when the kind's own step must not run this tick (dead,
    /// controlled, or in a part of the cast that may not be broken).
    bool UpdateHead(std::int32_t dt);
    /// Attacks a target with the normal skill when it is ready and the target strictly within its reach.
    void EngageEnemy(Entity* target);
    /// The tick of wild and master monsters: the head, the walk home or the fight-back step, then the
    /// aggressive search while there is no valid defender.
    void UpdateLeashedTick(std::int32_t dt, ChaseRule rule);
    /// The fight-back step of wild and master monsters (their `Update2Enemy`).
    void UpdateLeashed(ChaseRule rule);
    /// Master match only: the nearest valid push hero strictly within the leash range becomes the defender.
    void FindPushHeroNearby();
    /// Each drop entry in order: one draw in 1..drawMax, an item around the own cell when the draw is at most
    /// the entry's probability (a chance of 0 never drops, one of drawMax always does).
    void DropItems(std::int32_t drawMax);
    /// Death experience to the enemies within 5 cells.
    void GiveDeathExp();

    [[no_unique_address]] StatePartMark m_SmallMonsterPart{*this, StatePart::SmallMonster};
    std::int32_t m_BackRange = kBackRange;
    VInt3 m_BornPoint;
    bool m_IsBackHome = false;
    bool m_Aggressive = false;
    Entity* m_Enemy = nullptr;
    std::unique_ptr<Skill> m_NormalSkill;
    Skill* m_CurrentSkill = nullptr;
    std::shared_ptr<const t_propertyMonsterBean> m_PropertyBean;
    std::shared_ptr<const t_smallMonsterBean> m_Bean;
    std::vector<ZEL::DropConfig> m_DropConfigs;
};

/// Neutral camp monster of the main match: fights back when attacked, chases within its leash, walks home
/// beyond it.
class WildMonster : public SmallMonster {
public:
    void Update(std::int32_t dt) override;
    /// Death experience, drops (per cent), then the entity's death.
    void OnDead() override;

    /// Fights the defender or the last attacker, or walks home when led too far.
    void Update2Enemy();
    /// Attacks the target when the normal skill is ready and the target strictly within reach.
    void UpdateEnemy(Entity* target) { EngageEnemy(target); }
    /// Master match only: takes the nearest push hero within the leash as the defender.
    void AggressiveFindEnemyNearby() { FindPushHeroNearby(); }
};

/// Soldier of the master match's wells: aggressive, gives up a chase beyond twice its reach.
class MasterMonster : public SmallMonster {
public:
    void Update(std::int32_t dt) override;
    /// Death experience, drops (per mille), then the entity's death.
    void OnDead() override;

    /// As the wild monster's, but an enemy beyond twice the reach is dropped and the monster walks home.
    void Update2Enemy();
    void UpdateEnemy(Entity* target) { EngageEnemy(target); }
    void AggressiveFindEnemyNearby() { FindPushHeroNearby(); }
};

/// Soldier of the main match's camps: marches on its camp's towers in list order, then on the main well,
/// attacking any enemy that comes within reach on the way.
class PushMonster : public SmallMonster {
public:
    void Update(std::int32_t dt) override;
    /// Death experience only, then the entity's death.
    void OnDead() override;

    void SetCamp(PushCamp* camp) { m_OwnCamp = camp; }
    void SetCurrentTower(Tower* tower) { m_CurTower = tower; }
    void SetMainWell(SealEvilWell* well) { m_MainWell = well; }
    PushCamp* GetCamp() const { return m_OwnCamp; }
    Tower* GetCurrentTower() const { return m_CurTower; }
    SealEvilWell* GetMainWell() const { return m_MainWell; }
    std::int32_t GetTowerIndex() const { return m_TowerIndex; }
    Entity* GetEnemy() const { return m_Enemy; }

    /// Whether the engaged enemy is still there, alive and within reach; forgets it (and the defender)
    /// otherwise.
    bool HasEnemy();
    /// Attacks the engaged enemy when the normal skill is ready and it is strictly within reach.
    void UpdateEnemy() { EngageEnemy(m_Enemy); }
    /// Walks on toward the current tower, the next one once it has fallen, and finally the main well.
    void UpdateMove2Tower();
    /// The nearest unit of another group registered in the cells around (wells excepted), else the main
    /// well, becomes the engaged enemy.
    void FindEnemy();

private:
    [[no_unique_address]] StatePartMark m_PushMonsterPart{*this, StatePart::PushMonster};
    PushCamp* m_OwnCamp = nullptr;
    Tower* m_CurTower = nullptr;
    SealEvilWell* m_MainWell = nullptr;
    std::int32_t m_TowerIndex = 0;
};

/// What the campaign's wave and wild monsters share: their attack choice with the one normal skill, the
/// running attack, the row's warning distance, and the move speed handed to the render object.
class PassSmallMonster : public SmallMonster {
public:
    /// Sets the speed and tells the render object.
    void SetMoveSpeed(std::int32_t speed) override;
    /// The normal skill's reach when ready, the walk toward the defender otherwise; see ChooseAttack.
    bool AttackRange(Entity* defender) override;
    /// Stops and forgets the running skill; Idle when its row does not keep the unit in Attack.
    void AttackFinish(AttackFinishReason reason) override;
    /// The monster row's `t_warning_range`.
    std::int32_t GetWarningDist() const override;

    /// The running attack: advances the skill until its cast is over, then finishes it.
    void UpdateAttack(std::int32_t dt);

protected:
    /// Whether the class's attack-choice switch is on.
    virtual bool IsAttackChoiceOn() const = 0;
    /// Whether the unit may not choose an attack now besides a running skill (the walk home).
    virtual bool IsAttackChoicePaused() const { return false; }
};

/// Campaign monster of a wave: drops per mille and tells the user interface of its death.
class PassMonster : public PassSmallMonster {
public:
    /// While false, no wave monster chooses an attack.
    static inline bool OpenPassMonsterAttackRange = true;

    /// The walking unit's tick, then the running attack.
    void Update(std::int32_t dt) override;
    /// The drops (one draw 1..1000 per entry), the kill notice, then the entity's death.
    void OnDead() override;
    void InitState() override;

protected:
    bool IsAttackChoiceOn() const override { return OpenPassMonsterAttackRange; }
};

/// Campaign wild monster: walks home healing when drawn to its back range from its born point, gives death
/// experience and drops one item drawn from its list.
class PassWildMonster : public PassSmallMonster {
public:
    /// While false, no wild monster chooses an attack.
    static inline bool OpenPassMonsterAttackRange = true;
    /// Battle ms between two distance-from-home tests (strictly more).
    static constexpr std::int32_t kBornCheckInterval = 3000;
    /// Revival delay after death (never reached in group 1, which leaves the battle).
    static constexpr std::int32_t kReviveDelay = 10000;
    /// Half the square, in mm, in which the drop lands around the monster.
    static constexpr std::int32_t kDropScatter = 200;

    /// The walking unit's tick, the running attack, then the distance-from-home test.
    void Update(std::int32_t dt) override;
    /// The small monster's set-up, then the home test's clock starts.
    void InitInstance() override;
    /// The kill notice, death experience, the revival time, the one drawn drop, then the entity's death.
    void OnDead() override;
    /// Full HP when dead, the bar shown, Idle and visible.
    void Alive() override;
    void InitState() override;

    /// Keeps a copy of the spawn group's drop list (none: no drop).
    void DeadItems(const ZEL::DropItemConfig& drops);
    const std::vector<ZEL::DropConfig>& GetDeadItems() const { return m_DeadItems; }
    /// Every more than 3000 ms: home when the monster is free and its back range or more from its born point.
    void BackBornPositionTest();
    /// Enters the walk home, forgets defender and attacker, and walks the grid path there; without a path it
    /// stops and idles.
    virtual void MoveActor2Born(const VInt3& target);
    std::int32_t GetLastCheckBornFarawayTime() const { return m_LastCheckBornFarawayTime; }

protected:
    bool IsAttackChoiceOn() const override { return OpenPassMonsterAttackRange; }
    bool IsAttackChoicePaused() const override;

private:
    [[no_unique_address]] StatePartMark m_PassWildMonsterPart{*this, StatePart::PassWildMonster};
    std::int32_t m_LastCheckBornFarawayTime = 0;
    std::vector<ZEL::DropConfig> m_DeadItems;
};

/// Campaign boss of a wave: a walking unit with its own skills and hero attributes, born first, with the
/// general states. Its skills take its wave level once the level is set.
class PassMonsterHero : public MoveableCreature {
public:
    /// While false, no boss chooses an attack.
    static inline bool OpenPassMonsterHeroAttackRange = true;

    PassMonsterHero();
    /// Ends as a walking unit, then drops its skills.
    void Destroy() override;
    /// Checks, states, buffs, movement agents, AI, then the skills; no timed self-destruct.
    void Update(std::int32_t dt) override;
    /// The walking unit's set-up, the attribute row, then the skills.
    void InitInstance() override;
    void CreateRender(Engine::GameObject* obj, std::int32_t resType) override;
    /// Stores the boss row (`t_monsterBean`) and looks up its model row.
    void SetBean(std::shared_ptr<const BeanBase> bean) override;
    std::int64_t GetBeanId() const override { return m_Bean ? m_Bean->t_id : 0; }
    /// Kept for the campaign; the boss drops nothing itself.
    void SetDropConfig(const std::vector<ZEL::DropConfig>& drops) override { m_DropConfigs = drops; }
    /// No skill: UnregisterSkill; silenced: Silence; else by the skill's cooldown.
    AttackFailedReason CanAttack(Skill* skill) override;
    /// The boss takes no player commands: both slot forms only log.
    void Attack(std::int32_t slot, const VInt3& forward, const VInt3& position,
                std::int32_t targetId) override;
    void AttackDir(std::int32_t slot, const VInt3& forward) override;
    void Attack(Skill* skill, const VInt3& dir, const VInt3& pos, Entity* defender) override;
    /// The campaign's choice among the ready skills, shared with the campaign hero.
    bool AttackRange(Entity* defender) override;
    VInt3 GetHitPoint() const override;
    /// Leaves the skill on success, else breaks it; then Idle.
    void AttackFinish(AttackFinishReason reason) override;
    SkillManager* GetSkillManager() const override { return &m_SkillManager; }
    VInt3 GetFirePoint() const override;
    Skill* GetNormalSkill() const override { return m_SkillManager.GetSkillBySlot(0); }
    /// Empties the manager, then registers the row's skills.
    void InitSkills() override;
    /// The normal skill in slot 0 and the '+'-joined `t_skill_id` skills from slot 1, at level 1.
    void RegisterSkills() override;
    /// The level and full HP, then every skill at the level.
    void InitLevel(std::int64_t level) override;
    /// The hero attribute row's base values and increases, and its move speed.
    void InitProperties(std::int64_t cfgId) override;
    /// The attribute row's `t_attack_range`.
    std::int32_t GetWarningDist() const override;
    void InitState() override;

    const t_monsterBean* GetMonsterBean() const { return m_Bean.get(); }
    const t_propertyHeroBean* GetPropertyBean() const { return m_PropertyBean.get(); }
    const std::vector<ZEL::DropConfig>& GetDropConfigs() const { return m_DropConfigs; }
    bool IsInSilence() const { return m_IsInSilence; }

private:
    [[no_unique_address]] StatePartMark m_PassMonsterHeroPart{*this, StatePart::PassMonsterHero};
    std::vector<ZEL::DropConfig> m_DropConfigs;
    std::shared_ptr<const t_monsterBean> m_Bean;
    std::shared_ptr<const t_modelBean> m_ModelBean;
    mutable SkillManager m_SkillManager;
    bool m_IsInSilence = false;
    std::shared_ptr<const t_propertyHeroBean> m_PropertyBean;
};

}  // namespace BattleDll

TM_HOTFIX_TYPE_NAME(BattleDll::SmallMonster, "BattleDll.SmallMonster");
TM_HOTFIX_TYPE_NAME(BattleDll::WildMonster, "BattleDll.WildMonster");
TM_HOTFIX_TYPE_NAME(BattleDll::MasterMonster, "BattleDll.MasterMonster");
TM_HOTFIX_TYPE_NAME(BattleDll::PushMonster, "BattleDll.PushMonster");
TM_HOTFIX_TYPE_NAME(BattleDll::PassMonster, "BattleDll.PassMonster");
TM_HOTFIX_TYPE_NAME(BattleDll::PassWildMonster, "BattleDll.PassWildMonster");
TM_HOTFIX_TYPE_NAME(BattleDll::PassMonsterHero, "BattleDll.PassMonsterHero");
