#pragma once
/// Entities with attributes: level, base values and increases, hit points, extra maximum HP and attack,
/// target and last attacker, the timed self-destruct, the warning distance, the revival time and the AI slot.
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "app/hotfix/HotFixTypeName.h"
#include "battle/units/AIBase.h"
#include "battle/units/Entity.h"
#include "battle/units/StateManager.h"

namespace BattleDll {

/// Base of every unit, tower, building, camp and well.
class PropertyEntity : public Entity {
public:
    PropertyEntity();
    ~PropertyEntity() override;

    UnitKind GetUnitKind() const override { return UnitKind::Tower; }
    /// Base update (target checks), then the timed self-destruct countdown.
    void Update(std::int32_t dt) override;

    // Entity-interface operations.
    Entity* GetDefender() const final { return m_Target; }
    StateManager* GetStateManager() final { return &m_StateManager; }
    emEntityState GetCurrentStateType() const { return m_StateManager.GetCurrentStateType(); }
    void SetDefender(Entity* defender) override { m_Target = defender; }
    Entity* GetAttackMe() const override { return m_AttackMe; }
    void SetAttackMe(Entity* attackMe) override { m_AttackMe = attackMe; }
    /// Milliseconds until the stored revival time (negative once it has passed).
    std::int32_t GetAliveTime() const override;
    /// Installs the behaviour.
    void UseAI(std::shared_ptr<AIBase> ai) override;
    void SetEnableAI(bool v) override { m_EnableAI = v; }
    /// Level, full HP, the HP notices and the skill points.
    void InitLevel(std::int64_t level) override;
    /// Level change during the battle: skill points, HP raised by the gain of maximum HP, notices.
    void SetLevel(std::int64_t level) override;
    std::int64_t GetLevel() const override { return _GetLevel(); }
    std::int64_t GetProperty(PropertyType propertyType) const override;
    std::int64_t GetPropertyBase(PropertyType propertyType) const override;
    std::int64_t GetIntelligence() const override { return m_BaseIntelligence; }
    std::int64_t GetAgile() const override { return m_BaseAgile; }
    std::int64_t GetStrength() const override { return m_BaseStrength; }
    std::int64_t GetSpellResistance() const override { return m_BaseSpellResistance; }
    std::int64_t GetArmor() const override { return m_BaseArmor; }
    std::int64_t GetHP() const final { return m_HPRuntime; }
    /// Stores the hit points unchanged, without notice.
    void SetHpRuntime(std::int64_t hp) override { m_HPRuntime = hp; }
    std::int64_t GetMaxHP() const override { return m_BaseHp; }
    bool IsDead() const override { return GetHP() <= 0; }
    void SetExtraMaxHP(std::int64_t hp) override { m_ExtraMaxHP = hp; }
    std::int64_t GetExtraMaxHP() const override { return m_ExtraMaxHP; }
    /// Adds to the extra maximum HP (never below 0), caps HP at the new maximum and notifies.
    void AddExtraMaxHP(std::int64_t dt_hp) override;
    std::int64_t GetExtraAtk() const override { return m_ExtraAtk; }
    /// Adds to the extra attack, never below 0.
    void SetExtraAtk(std::int64_t dt_atk) override;

    // Added operations, in slot order.
    /// Fills the base and increase fields from a property row; the subclasses implement it.
    virtual void InitProperties(std::int64_t cfgId);
    virtual void SetBornPosition(const VInt3& pos) { (void)pos; }
    /// The current position here.
    virtual VInt3 GetBornPosition() const { return GetPosition(); }
    /// Drops a destroyed or dead target.
    virtual void CheckTarget();
    /// Drops a destroyed or dead last attacker.
    virtual void CheckAttackMe();
    /// Arms the countdown with a time of 1 or more; 0 or less arms nothing and disarms nothing.
    virtual void SetWillDeadTime(std::int32_t time);
    /// HP to 0, the bar, the minimap removal, and Dead once.
    virtual void OnWillDead();
    virtual void OnLevelUp() {}
    virtual void SetWarningDist(std::int32_t dist) { m_WarningDist = dist; }
    virtual std::int32_t GetWarningDist() const { return m_WarningDist; }
    /// Runs the AI while enabled; otherwise switches it on after a long enough idle.
    virtual void UpdateAI();

    // Non-virtual.
    void _SetLevel(std::int64_t level);
    std::int64_t _GetLevel() const { return m_Level; }
    std::int64_t _GetExtraAtk() const { return m_ExtraAtk; }
    void _SetExtraAtk(std::int64_t atk) { m_ExtraAtk = atk; }
    void SetPauseAIDuringTime(std::int32_t time) { m_PauseAIDuringTime = time; }
    void SetAutoRecAI(bool autoRecovery) { m_AutoRecoveryAI = autoRecovery; }
    /// Stores HP clamped to 0 .. maximum, raises the entity's own HP notice, then reacts (OnHpChanged).
    void ChangeHP(std::int64_t hp);
    /// Sets the base HP (the maximum of a plain property entity).
    void SetBaseHp(std::int64_t hp) { m_BaseHp = hp; }
    /// Sets a base value and its increase per level (for HP: per point of strength).
    void SetBaseProperty(PropertyType baseType, std::int64_t base, std::int64_t add);
    bool IsAIEnabled() const { return m_EnableAI; }
    /// The installed behaviour; null once released.
    AIBase* GetAI() const { return m_AIReleased ? nullptr : m_AI.get(); }
    bool IsWillDead() const { return m_bWillDead; }
    std::int32_t GetWillDeadTime() const { return m_WillDeadTime; }
    void SetAliveTime(std::int32_t battleTime) { m_AliveTime = battleTime; }
    /// The battle time of revival as stored.
    std::int32_t GetAliveStamp() const { return m_AliveTime; }
    bool IsAutoRecAI() const { return m_AutoRecoveryAI; }
    std::int32_t GetPauseAIDuringTime() const { return m_PauseAIDuringTime; }
    /// Hands the six levelled attributes' base values and increases, in property-type order, to one call
    /// (read in place: a returned copy is stored and read back).
    template <class Visit>
    decltype(auto) VisitLevelledValues(Visit&& visit) const {
        return visit(m_BaseIntelligence, m_add_intelligence, m_BaseAgile, m_add_agile, m_BaseStrength,
                     m_add_strength, m_BaseSpellResistance, m_add_spell_resistance, m_BaseArmor, m_add_armor,
                     m_BaseHp, m_add_hp);
    }

    /// What ChooseReadySkill found.
    struct ReadySkillChoice {
        Skill* skill = nullptr;  ///< the skill to cast, or null when no ready skill reaches
        bool anyReady = false;   ///< whether any skill was ready, reaching or not
    };
    /// Draw of the normal attack's preference, 0..100: the normal attack is taken at or below this chance.
    static constexpr std::int32_t kNormalSkillChance = 30;
    /// The automatic attack's skill: the ready (cooled-down) skills of the skill manager in slot order, of
    /// those whose cast distance reaches `distance` the only one or one drawn at random. With `preferNormal`
    /// and several reaching, the normal attack among them is first taken by a draw of at most
    /// kNormalSkillChance. A single ready skill draws nothing.
    ReadySkillChoice ChooseReadySkill(std::int32_t distance, bool preferNormal);

protected:
    /// Destroys and forgets the AI behaviour.
    void ReleaseAI();
    /// Takes the defender, uses the skill from `own` toward `target` and enters the attack state.
    void StartAttack(Skill* skill, const VInt3& own, const VInt3& target, Entity* defender);
    /// A campaign revival where the unit stands: full HP and its head bar when dead, then Idle and visible.
    void ReviveInPlace();
    /// Sizes the skill choice's scratch lists for every registered skill; run by set-up once the skills are
    /// in, so that choosing a skill in a fight never allocates.
    void ReserveSkillChoice();

    static constexpr std::int32_t kUnset = std::numeric_limits<std::int32_t>::min();
    [[no_unique_address]] StatePartMark m_PropertiesPart{*this, StatePart::Properties};
    // What the state hash reads every tick, side by side: target, hit points, the values below, the state
    // machine and the behaviour.
    Entity* m_Target = nullptr;
    std::int64_t m_HPRuntime = 0;
    Entity* m_AttackMe = nullptr;
    std::int32_t m_WillDeadTime = -1;
    bool m_bWillDead = false;
    std::int64_t m_Level = 1;
    std::int64_t m_BaseIntelligence = 0, m_add_intelligence = 0;
    std::int64_t m_BaseAgile = 0, m_add_agile = 0;
    std::int64_t m_BaseStrength = 0, m_add_strength = 0;
    std::int64_t m_BaseSpellResistance = 0, m_add_spell_resistance = 0;
    std::int64_t m_BaseArmor = 0, m_add_armor = 0;
    std::int64_t m_BaseHp = 0, m_add_hp = 0;
    std::int64_t m_ExtraMaxHP = 0;
    std::int64_t m_ExtraAtk = 0;
    std::int32_t m_WarningDist = 0;
    std::int32_t m_AliveTime = 0;
    bool m_EnableAI = false;
    bool m_AutoRecoveryAI = true;
    std::int32_t m_PauseAIDuringTime = 2000;
    StateManager m_StateManager;
    std::shared_ptr<AIBase> m_AI;
    // A released behaviour is kept, unused, until the entity goes (it may still be on the call stack). A
    // replaced one that no cache keeps goes at once: the AI tick holds the behaviour it runs.
    bool m_AIReleased = false;
    // Local fire and hit points, computed on first use (x = kUnset: not yet).
    mutable VInt3 m_FirePoint{kUnset, kUnset, kUnset};
    mutable VInt3 m_HitPoint{kUnset, kUnset, kUnset};
    // Scratch lists of the skill choice, reused on every call.
    std::vector<Skill*> m_ReadySkills;
    std::vector<Skill*> m_InRangeSkills;
};

}  // namespace BattleDll

TM_HOTFIX_TYPE_NAME(BattleDll::PropertyEntity, "BattleDll.PropertyEntity");
