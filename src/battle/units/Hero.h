#pragma once
/// Base of every hero: its hero, attribute and model rows, the equipment bag, money, the pick-one-of-three
/// bonus, item pick-up and use, and the born point of revival.
#include <cstdint>
#include <memory>
#include <string>

#include "app/hotfix/HotFixTypeName.h"
#include "battle/units/HeroBag.h"
#include "battle/units/MoveableCreature.h"
#include "battle/units/SkillCasts.h"
#include "battle/units/SkillManager.h"
#include "config/tables/UnitTables.h"
#include "fixmath/Number.h"

namespace BattleDll {

class ObjectManager;

/// Values a hero-like unit takes from its model row, with the defaults of a missing row or zero cell.
struct ModelValues {
    static std::int32_t MoveSpeed(const t_modelBean* model);
    static std::int32_t DamageTime(const t_modelBean* model);
    static std::int32_t Radius(const t_modelBean* model);
    /// Local fire point (0, y, z); (0, 500, 0) when the row gives no height.
    static VInt3 FirePoint(const t_modelBean* model);
    /// Local hit point (0, h, 0); (0, 500, 0) when the row gives no height.
    static VInt3 HitPoint(const t_modelBean* model);
    /// The model row of an id; a missing row is logged.
    static std::shared_ptr<const t_modelBean> Find(std::int64_t modelId);
};

/// Fills a unit's base attributes and move speed from a hero attribute row; a missing row is logged and
/// leaves the unit unchanged. Returns the row.
std::shared_ptr<const t_propertyHeroBean> InitHeroProperties(PropertyEntity& unit, std::int64_t cfgId);

/// Registers the skills of a hero-like row: the normal attack in slot 0, then the '+'-joined ids of
/// `skillIds` from slot 1, each at `level`. A part that is no number is logged and its slot stays empty.
void RegisterRowSkills(Entity& unit, SkillManager& skills, std::int64_t normalSkillId,
                       const std::string& skillIds, std::int64_t level);

/// Base of every hero.
class Hero : public MoveableCreature {
public:
    /// Reach of the automatic pick-up in mm (strictly less).
    static constexpr std::int32_t kPickReach = 800;
    /// Effect row shown when money or hit points are gained from an item.
    static constexpr std::int32_t kGainEffect = 10;
    static constexpr std::int32_t kBagSize = 6;

    bool IsHeroClass() const override { return true; }
    /// Ends as a walking unit, then drops its skills.
    void Destroy() override;
    /// The walking unit's tick, then the running skill.
    void Update(std::int32_t dt) override;
    void InitInstance() override;
    void CreateRender(Engine::GameObject* obj, std::int32_t resType) override;
    /// Stores the hero row and looks up its model row.
    void SetBean(std::shared_ptr<const BeanBase> bean) override;
    std::int64_t GetBeanId() const override { return m_Bean ? m_Bean->t_id : 0; }
    /// Loses every pick-one-of-three bonus.
    void OnDead() override;
    PropertyData* GetThreeOnePropertyData() override { return &m_ThreeOnePropertyData; }
    std::int32_t GetConfigMoveSpeed() const override { return ModelValues::MoveSpeed(m_ModelBean.get()); }
    /// No skill: UnregisterSkill; silenced: Silence; else by the skill's cooldown.
    AttackFailedReason CanAttack(Skill* skill) override;
    /// Picks an item within reach that the hero may take now; true when picked.
    bool TryPickItem(PickableItem* item) override;
    /// Casts the skill of a slot toward a point (turning to it) and a target id; nothing for an empty slot.
    void Attack(std::int32_t slot, const VInt3& forward, const VInt3& position,
                std::int32_t targetId) override;
    /// Casts the skill of a slot along a direction, aimed at its cast distance.
    void AttackDir(std::int32_t slot, const VInt3& forward) override;
    /// Casts a given skill on a defender (the automatic attack).
    void Attack(Skill* skill, const VInt3& dir, const VInt3& pos, Entity* defender) override;
    VInt3 GetHitPoint() const override;
    /// Leaves the skill on success, else breaks it; then Idle.
    void AttackFinish(AttackFinishReason reason) override;
    SkillManager* GetSkillManager() const override { return &m_SkillManager; }
    VInt3 GetFirePoint() const override;
    std::int64_t GetSkillLevelUpPoint() const override { return m_SkillManager.GetLevelUpPoint(); }
    void SetSkillLevelUpPoint(std::int64_t point) override { m_SkillManager.SetLevelUpPoint(point); }
    Skill* GetNormalSkill() const override { return m_SkillManager.GetSkillBySlot(0); }
    /// Empties the manager, then registers the row's skills.
    void InitSkills() override;
    /// Puts a new skill of a row at a level into a slot, replacing the slot's skill.
    void RegisterSkill(std::int64_t skillCfgId, std::int64_t level, std::int32_t slot) override;
    /// The normal attack in slot 0 and the row's `t_skill_id` skills from slot 1, all at level 1.
    void RegisterSkills() override;
    void ReplaceSkill(std::int64_t skillId, std::int64_t level, std::int32_t slot) override {
        RegisterSkill(skillId, level, slot);
    }
    std::int32_t GetDamageTime() const override { return ModelValues::DamageTime(m_ModelBean.get()); }
    std::int32_t GetRadius() const override { return ModelValues::Radius(m_ModelBean.get()); }
    std::int64_t GetBaoJi() const override;
    std::int64_t GetBaoJiLv() const override;
    std::int64_t GetIntelligence() const override;
    std::int64_t GetAgile() const override;
    std::int64_t GetStrength() const override;
    std::int64_t GetSpellResistance() const override;
    std::int64_t GetArmor() const override;
    std::int64_t GetMaxHP() const override;
    void InitProperties(std::int64_t cfgId) override;
    void SetBornPosition(const VInt3& pos) override { m_BornPoint = pos; }
    VInt3 GetBornPosition() const override { return m_BornPoint; }
    /// The own warning distance when set, else the attribute row's attack range.
    std::int32_t GetWarningDist() const override;
    void OnPickItem(PickableItem* item) override;
    void OnUseEquip(std::int32_t use, std::int64_t value, const std::string& value2) override;
    /// Stacks onto the cell of the same row, else fills the first empty slot; false when the bag is full.
    bool OnPutBag(std::int64_t cfgId, std::int64_t count) override;

    // Added operations, in slot order.
    /// Picks the first item lying in the hero's own cell.
    virtual void SearchItem();
    /// Tries to pick the first item among the entries (a living one); nothing when the first is gone.
    void TryFirstItem(const std::vector<IEntity*>& entries);
    /// Summons `num` clones that live `time` ms; nothing for a plain hero.
    virtual void CreateDuplex(std::int32_t num, std::int32_t time) { (void)num, (void)time; }

    void SetMoney(std::int64_t value) { m_Money.Value(value); }
    std::int64_t GetMoney() const { return m_Money.Value(); }
    HeroBag& GetHeroBag() { return m_Bag; }
    const HeroBag& GetHeroBag() const { return m_Bag; }
    std::int32_t GetJob() const { return m_Bean ? m_Bean->t_job : 0; }
    const t_heroBean* GetHeroBean() const { return m_Bean.get(); }
    void SetBattlePlayerId(std::int64_t id) { m_BattlePlayerId = id; }
    std::int64_t GetBattlePlayerId() const { return m_BattlePlayerId; }
    void SetInSilence(bool silence) { m_IsInSilence = silence; }
    bool IsInSilence() const { return m_IsInSilence; }
    const PropertyData& GetBonusProperties() const { return m_ThreeOnePropertyData; }

protected:
    /// The clone set-up every hero kind shares: a new unit of `type` from this hero's row and level row, in
    /// `group`, with the next id and a render object of `resourceType`, not yet initialised or registered.
    /// Null (logged) when the row is missing or the factory makes no hero of the type.
    Hero* NewClone(ObjectManager& registry, emEntityType type, std::int32_t group,
                   std::int32_t resourceType) const;
    /// The behaviour a clone shares: the stand AI, leaving the battle `lifeTime` ms later, and three times
    /// this hero's warning distance.
    void ArmClone(Hero& clone, std::int32_t lifeTime) const;
    /// The attribute row, then the bag's slots.
    void InitHeroParts();
    /// A base attribute with its growth, the bag's and the pick-one-of-three bonus.
    std::int64_t Total(std::int64_t levelled, PropertyType bagId, PropertyType pickId) const;

    std::shared_ptr<const t_modelBean> m_ModelBean;
    [[no_unique_address]] StatePartMark m_HeroPart{*this, StatePart::Hero};
    // What the state hash reads every tick, side by side: the values, the skills, the bag's and the
    // bonus's heads.
    std::int64_t m_BattlePlayerId = 0;
    Number m_Money{0};
    VInt3 m_BornPoint;
    bool m_IsInSilence = false;
    mutable SkillManager m_SkillManager;
    HeroBag m_Bag;
    PropertyData m_ThreeOnePropertyData;
    std::shared_ptr<const t_heroBean> m_Bean;
    std::shared_ptr<const t_propertyHeroBean> m_PropertyBean;
};

}  // namespace BattleDll

TM_HOTFIX_TYPE_NAME(BattleDll::Hero, "BattleDll.Hero");
