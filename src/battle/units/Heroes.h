#pragma once
/// Hero classes of the three battle types, and the master match's boss, which walks like a hero but is none.
#include <cstdint>
#include <memory>

#include "app/hotfix/HotFixTypeName.h"
#include "battle/units/AI.h"
#include "battle/units/Hero.h"
#include "config/tables/UnitTables.h"

namespace GameDll {
class HeroBuilding;
}

namespace BattleDll {

class SealEvilWell;

/// What the push and guard heroes of the match share: behaviour switching, a steady income, revival after a
/// fixed time, the death notices and clones.
class MatchHero : public Hero {
public:
    /// Milliseconds from death to revival.
    static constexpr std::int32_t kReviveDelay = 10000;
    /// Milliseconds between two income steps.
    static constexpr std::int32_t kCoinInterval = 1000;

    /// The hero's tick, the behaviour switching while AI is on, then the income.
    void Update(std::int32_t dt) override;
    void InitInstance() override;
    /// The battle hub's notice, death experience for the enemies around, the revive time, the bonus loss.
    void OnDead() override;
    /// Full HP, the notices, Idle and the minimap marker.
    void Alive() override;
    bool IsReceiveExp() const override { return true; }
    /// The bar; at 0 HP or below the death notices and Dead.
    void OnHpChanged() override;
    /// Summons `num` clones of this hero, each living `time` ms.
    void CreateDuplex(std::int32_t num, std::int32_t time) override;

    /// The behaviour ids to switch between.
    void CreateAIList() { m_AISwitcher.CreateAIList(); }
    void OnUpdateChessActorAI() { m_AISwitcher.OnUpdateChessActorAI(*this); }
    /// Money += the income per step once a second.
    void AddCoin(std::int32_t dt);
    const AISwitcher& GetAISwitcher() const { return m_AISwitcher; }
    std::int64_t GetLastAddCoinTime() const { return m_LastAddCoinTime; }
    std::int64_t GetAddCoinCountPerTime() const { return m_AddCoinCountPerTime; }
    AISwitcher& GetAISwitcher() { return m_AISwitcher; }

protected:
    /// The scene object name prefix of the hero's clones.
    virtual const char* CloneNamePrefix() const = 0;

    [[no_unique_address]] StatePartMark m_MatchHeroPart{*this, StatePart::MatchHero};

    std::int64_t m_LastAddCoinTime = 0;
    std::int64_t m_AddCoinCountPerTime = 2;
    AISwitcher m_AISwitcher;
};

/// Push-side hero of the main match; it can channel at a well.
class PushHero : public MatchHero {
public:
    void InitState() override;
    /// Stops channelling at a well, unless dead or invincible.
    void OnAttacked() override;
    void SetSeatWell(SealEvilWell* well) { m_CurSeatWell = well; }
    SealEvilWell* GetSeatWell() const { return m_CurSeatWell; }

protected:
    const char* CloneNamePrefix() const override { return "PushHero"; }

private:
    [[no_unique_address]] StatePartMark m_PushHeroPart{*this, StatePart::PushHero};
    SealEvilWell* m_CurSeatWell = nullptr;
};

/// Guard-side hero of the main match.
class GuardHero : public MatchHero {
public:
    void InitState() override;

protected:
    const char* CloneNamePrefix() const override { return "GuardHero"; }
};

/// Hero of the campaign: the campaign's states and attack choice, revival after its hero building's time,
/// pick-ups told to the user interface instead of filling the bag, and clones. Raises nothing on the battle
/// hub.
class PassHero : public Hero {
public:
    /// While false, no campaign hero chooses an attack.
    static inline bool OpenPassActorAttackRange = true;
    /// Milliseconds from death to revival without a hero building.
    static constexpr std::int32_t kReviveDelay = 10000;
    /// Render resource type of campaign heroes.
    static constexpr std::int32_t kResourceType = 11;

    /// The campaign's hero building of a job (an `ActorJob`), null when there is none.
    using HeroBuildingSource = GameDll::HeroBuilding* (*)(std::int32_t job);
    /// Installed by the campaign level for the clones; null (the default) gives clones no hero building.
    static void SetHeroBuildingSource(HeroBuildingSource source);

    /// Sets the speed and tells the render object.
    void SetMoveSpeed(std::int32_t speed) override;
    /// The revival time (the hero building's time, else 10000 ms, from now), then the hero's death.
    void OnDead() override;
    /// Full HP and the head bar when dead, then Idle and visible.
    void Alive() override;
    /// The campaign's choice among the ready skills, shared with the boss.
    bool AttackRange(Entity* defender) override;
    void InitState() override;
    /// Removes the item; money and HP are used at once, anything else is handed to the user interface.
    void OnPickItem(PickableItem* item) override;
    /// 1 shows the gain and tells the user interface of the money; 8 adds HP (which may overfill); 14 makes
    /// clones living the second value's milliseconds.
    void OnUseEquip(std::int32_t use, std::int64_t value, const std::string& value2) override;
    /// Tries the first item on the map's list, wherever it lies.
    void SearchItem() override;
    /// Makes `num` clones around the hero, each leaving the battle `time` ms later.
    void CreateDuplex(std::int32_t num, std::int32_t time) override;

    void SetHeroBuilding(GameDll::HeroBuilding* building) { m_HeroBuilding = building; }
    GameDll::HeroBuilding* GetHeroBuilding() const { return m_HeroBuilding; }

private:
    [[no_unique_address]] StatePartMark m_PassHeroPart{*this, StatePart::PassHero};
    GameDll::HeroBuilding* m_HeroBuilding = nullptr;
};

/// The master match's boss: a walking unit with a hero-like skill set, not a hero. It switches behaviours
/// like the match heroes and walks back to its main well when it strays without a target.
class MasterHero : public MoveableCreature {
public:
    /// Leash radius in mm (at most this far is still home).
    static constexpr std::int32_t kBackRange = 5000;

    /// Ends as a walking unit, then drops its skills.
    void Destroy() override {
        MoveableCreature::Destroy();
        m_SkillManager.ClearSkills();
    }
    /// The creature's tick and the running skill, the walk home, the behaviour switching, then the leash.
    void Update(std::int32_t dt) override;
    void InitInstance() override;
    void CreateRender(Engine::GameObject* obj, std::int32_t resType) override;
    /// Stores the boss row (`t_monsterBean`) and looks up its model row.
    void SetBean(std::shared_ptr<const BeanBase> bean) override;
    std::int64_t GetBeanId() const override { return m_Bean ? m_Bean->t_id : 0; }
    /// The hub's notice, death experience, and a revive time growing with the level.
    void OnDead() override;
    std::int32_t GetConfigMoveSpeed() const override { return ModelValues::MoveSpeed(m_ModelBean.get()); }
    void Attack(std::int32_t slot, const VInt3& forward, const VInt3& position,
                std::int32_t targetId) override {
        SkillCasts::BySlot(*this, m_SkillManager, slot, forward, position, targetId);
    }
    void AttackDir(std::int32_t slot, const VInt3& forward) override {
        SkillCasts::ByDirection(*this, m_SkillManager, slot, forward);
    }
    void Attack(Skill* skill, const VInt3& dir, const VInt3& pos, Entity* defender) override {
        SkillCasts::BySkill(*this, m_SkillManager, skill, dir, pos, defender);
    }
    void AttackFinish(AttackFinishReason reason) override {
        SkillCasts::Finish(*this, m_SkillManager, reason);
    }
    SkillManager* GetSkillManager() const override { return &m_SkillManager; }
    Skill* GetNormalSkill() const override { return m_SkillManager.GetSkillBySlot(0); }
    /// Empties the manager, then registers the boss row's skills at the boss's current level.
    void InitSkills() override;
    VInt3 GetHitPoint() const override;
    VInt3 GetFirePoint() const override;
    bool IsReceiveExp() const override { return true; }
    std::int32_t GetDamageTime() const override { return ModelValues::DamageTime(m_ModelBean.get()); }
    std::int32_t GetRadius() const override { return ModelValues::Radius(m_ModelBean.get()); }
    /// The bar; at 0 HP or below the minimap removal and Dead (no statistics, no hero-death notice).
    void OnHpChanged() override;
    /// Reads the boss's attribute row from the hero attribute table.
    void InitProperties(std::int64_t cfgId) override;
    void InitState() override;

    /// The boss has no bag: it switches to wandering only, so it never walks off to an item.
    void CreateAIList() { m_AISwitcher.CreateAIList(false); }
    void OnUpdateChessActorAI() { m_AISwitcher.OnUpdateChessActorAI(*this); }
    /// Its own warning distance when set, else the boss row's.
    std::int32_t GetWarningDist() const override;
    /// Binds the main well and remembers where it stands.
    void SetMainWell(SealEvilWell* well);
    const t_monsterBean* GetMonsterBean() const { return m_Bean.get(); }
    bool IsBackHome() const { return m_IsBackHome; }
    const AISwitcher& GetAISwitcher() const { return m_AISwitcher; }
    SealEvilWell* GetMainWell() const { return m_MainWell; }
    const VInt3& GetMainWellPosition() const { return m_MainWellPos; }
    AISwitcher& GetAISwitcher() { return m_AISwitcher; }

private:
    [[no_unique_address]] StatePartMark m_MasterHeroPart{*this, StatePart::MasterHero};
    VInt3 m_MainWellPos;
    SealEvilWell* m_MainWell = nullptr;
    std::shared_ptr<const t_monsterBean> m_Bean;
    bool m_IsBackHome = false;
    std::shared_ptr<const t_modelBean> m_ModelBean;
    std::shared_ptr<const t_propertyHeroBean> m_PropertyBean;
    mutable SkillManager m_SkillManager;
    AISwitcher m_AISwitcher;
};

}  // namespace BattleDll

TM_HOTFIX_TYPE_NAME(BattleDll::MatchHero, "BattleDll.MatchHero");
TM_HOTFIX_TYPE_NAME(BattleDll::MasterHero, "BattleDll.MasterHero");
TM_HOTFIX_TYPE_NAME(BattleDll::PassHero, "BattleDll.PassHero");
