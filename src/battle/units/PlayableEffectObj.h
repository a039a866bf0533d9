#pragma once
/// Objects that skills put into the battle and that are not units: cast effects, bullets and trigger areas.
/// They share an id, a kind, a transform, a play timer and a finishing policy, live in the registry's effect
/// list while in play and are recycled through one pool per kind.
#include <cstdint>
#include <memory>
#include <vector>

#include "app/hotfix/HotFixTypeName.h"
#include "battle/units/skills/HurtInfo.h"
#include "config/tables/SkillTables.h"
#include "fixmath/VTransform.h"
#include "space/entity/IEntity.h"

namespace BattleDll {

/// What finishing does: hide only, back to the pool, or destroy.
enum class PlayableEffectDelType : std::int32_t { None = 0, Pool = 1, Del = 2 };

class PlayableEffectObj : public IEffectObject {
public:
    PlayableEffectObj() { transform.Reset(); }

    /// Plays for the duration, then finishes.
    void Update(std::int32_t dt) override;
    bool GetVisiable() const override { return m_Visiable; }
    void SetVisiable(bool visiable) override;
    std::int32_t GetId() const final { return m_ID; }
    emEffType GetObjectType() const final { return m_EntityType; }
    void SetEffType(emEffType type) override { m_EntityType = type; }

    virtual void SetPosition(const VInt3& position);
    virtual VInt3 GetPosition() const { return transform.position(); }
    virtual VInt3 GetForward() const { return transform.forward(); }
    virtual VInt3 GetRawForward() const { return transform.raw_forward(); }
    /// A zero vector is ignored.
    virtual void SetRawForward(const VInt3& forward);
    /// A zero vector is ignored.
    virtual void SetForward(const VInt3& forward);
    virtual std::int32_t GetMoveSpeed() const { return 0; }
    virtual void SetPlay(bool play);
    virtual void PoolObj() {}

    void SetId(std::int32_t id) { m_ID = id; }
    std::int32_t GetGroup() const { return m_Group; }
    void SetGroup(std::int32_t group) { m_Group = group; }
    std::int32_t GetHideTime() const { return m_HideTime; }
    void SetHideTime(std::int32_t time) { m_HideTime = time; }
    std::int32_t GetDuringTime() const { return m_fDuringTime; }
    void SetDuringTime(std::int32_t time) { m_fDuringTime = time; }
    void SetAutoDel(PlayableEffectDelType type) { m_IsAutoDel = type; }
    bool IsPlay() const { return m_IsPlay; }
    bool IsFinish() const { return m_IsFinish; }
    bool IsPooled() const { return m_IsPooled; }
    void SetPooled(bool pooled) { m_IsPooled = pooled; }
    /// Finishes once.
    void SetFinish();
    /// Makes the render object of a resource type.
    void CreateRender(Engine::GameObject* obj, std::int32_t resType) override;
    const VTransform& GetTransform() const { return transform; }
    std::int32_t GetPlayUsedTime() const { return m_PlayUsedTime; }
    PlayableEffectDelType GetAutoDel() const { return m_IsAutoDel; }
    /// Which class the object is, marked by the class itself, so that the state hash casts only what it
    /// knows.
    enum class Kind : std::int32_t { Effect = 0, Bullet = 1, Trigger = 2 };
    Kind GetKind() const { return m_Kind; }

protected:
    struct KindMark {
        KindMark(PlayableEffectObj& obj, Kind kind) { obj.m_Kind = kind; }
    };
    void FinishImp();
    /// Bundle path of the object's look, from its row; "" without one.
    virtual std::string ResPath() const { return {}; }

private:
    // Id, kind and group lie next to the transform's values: the per-tick state hash reads them together.
    emEffType m_EntityType = emEffType::em_EntityType_Effect;
    std::int32_t m_ID = kNoneId;
    std::int32_t m_Group = 0;

protected:
    VTransform transform;

private:
    bool m_Visiable = true;
    std::int32_t m_HideTime = -100000;
    bool m_IsPooled = false;
    std::int32_t m_fDuringTime = 0;
    std::int32_t m_PlayUsedTime = 0;
    bool m_IsPlay = false;
    PlayableEffectDelType m_IsAutoDel = PlayableEffectDelType::None;
    bool m_IsFinish = false;
    Kind m_Kind = Kind::Effect;
};

/// The look of a cast.
class EffectObj : public PlayableEffectObj {
public:
    void SetBean(std::shared_ptr<const t_effectBean> bean) { m_EffectBean = std::move(bean); }
    const std::shared_ptr<const t_effectBean>& GetEffBean() const { return m_EffectBean; }
    void PoolObj() override;

protected:
    std::string ResPath() const override { return m_EffectBean ? m_EffectBean->t_abname : std::string(); }

private:
    std::shared_ptr<const t_effectBean> m_EffectBean;
};

/// A bullet: flies by itself, homing on a target or straight ahead, and resolves its hit.
class BulletObj : public PlayableEffectObj {
public:
    enum class BulletState : std::int32_t { Init = 0, Fly = 1, Finish = 2, AfterFinish = 3 };

    void Update(std::int32_t dt) override;
    std::int32_t GetMoveSpeed() const override { return m_BulletBean ? m_BulletBean->t_move_speed : 0; }
    void SetPlay(bool play) override;
    void PoolObj() override;
    void SetAttacker(std::int32_t attackerId, std::int32_t group) {
        m_AttackerId = attackerId;
        m_BulletGroup = group;
    }
    void OnFlying(std::int32_t dt);

    void SetBean(std::shared_ptr<const t_bullet> bean) { m_BulletBean = std::move(bean); }
    std::string ResPath() const override {
        return m_BulletBean ? m_BulletBean->t_effect_abname : std::string();
    }
    const std::shared_ptr<const t_bullet>& GetBulletBean() const { return m_BulletBean; }
    void SetHitSound(std::int32_t sound) { m_HitSound = sound; }
    HurtInfo* GetHurtInfo() { return &m_HurtInfo; }
    /// Null clears the target; otherwise also remembers its hit point.
    void SetDefender(Entity* defender);
    void SetDefenderPos(const VInt3& pos) { m_LastDefenderPos = pos; }
    BulletState GetBulletState() const { return m_BulletState; }
    std::int32_t GetAttackerId() const { return m_AttackerId; }
    std::int32_t GetDefenderId() const { return m_DefenderId; }
    std::int32_t GetFlyTime() const { return m_FlyTime; }
    std::int32_t GetBulletGroup() const { return m_BulletGroup; }
    const VInt3& GetDefenderPos() const { return m_LastDefenderPos; }
    const HurtInfo& GetHurtRecord() const { return m_HurtInfo; }

private:
    void OnStartFly();
    void FlyHoming(std::int32_t dt);
    void FlyStraight(std::int32_t dt);
    /// Moves to next unless it leaves the grid or, without a grid, the flight time is over.
    void MoveOrEnd(const VInt3& next);
    void Hit(Entity* target);
    void EndWithoutHit();
    void OnFinish();

    [[no_unique_address]] KindMark m_BulletKind{*this, Kind::Bullet};
    BulletState m_BulletState = BulletState::Init;
    std::int32_t m_AttackerId = 0;
    Entity* m_Defender = nullptr;
    std::int32_t m_DefenderId = 0;
    std::int32_t m_FlyTime = 0;
    HurtInfo m_HurtInfo;
    std::int32_t m_BulletGroup = 0;
    VInt3 m_LastDefenderPos;
    std::int32_t m_HitSound = 0;
    std::shared_ptr<const t_bullet> m_BulletBean;
};

/// A trigger area: marks the aimed place of a trigger skill until the battle ends.
class TriggerObj : public PlayableEffectObj {
public:
    enum class TriggerObjState : std::int32_t { Init = 0, Loop = 1, Finish = 2, AfterFinish = 3 };

    /// A buff the area put on a unit, both named by id: either can be gone before the area ends.
    struct AddBuffData {
        std::int32_t m_ActorId = kNoneId;
        std::int32_t m_BuffInstanceId = 0;
    };

    /// While the area lasts (its skill's keep time) it runs its aura once per tick; then it ends.
    void Update(std::int32_t dt) override;
    /// Starts again at Init for the skill's keep time, with no unit tracked.
    void SetPlay(bool play) override;
    void PoolObj() override;
    void SetAttacker(std::int32_t attackerId) { m_AttackerId = attackerId; }
    void SetEnemyGroup(std::int32_t group) { m_EnemyGroup = group; }
    void SetBean(std::shared_ptr<const t_skillBean> bean) { m_SkillBean = std::move(bean); }
    const std::shared_ptr<const t_skillBean>& GetBean() const { return m_SkillBean; }
    HurtInfo* GetHurtInfo() { return &m_HurtInfo; }
    TriggerObjState GetTriggerState() const { return m_TriggerObjState; }
    std::int32_t GetAttackerId() const { return m_AttackerId; }
    std::int32_t GetEnemyGroup() const { return m_EnemyGroup; }
    const HurtInfo& GetHurtRecord() const { return m_HurtInfo; }
    const std::vector<AddBuffData>& GetTriggerActors() const { return m_TriggerActors; }

    /// The aura: takes its buff back from every tracked unit that left the area, then gives the skill's
    /// buff to every enemy inside that does not carry one from this area yet.
    void OnCalHurt();
    /// Takes back every buff the area gave, hides it and sets AfterFinish.
    void OnFinish();

private:
    void ReleaseActor(const AddBuffData& data) const;

    [[no_unique_address]] KindMark m_TriggerKind{*this, Kind::Trigger};
    TriggerObjState m_TriggerObjState = TriggerObjState::Init;
    std::int32_t m_AttackerId = 0;
    std::int32_t m_EnemyGroup = 0;
    HurtInfo m_HurtInfo;
    std::shared_ptr<const t_skillBean> m_SkillBean;
    std::vector<AddBuffData> m_TriggerActors;
    std::vector<Entity*> m_Hits;  // scratch list of one aura pass
    HitTestData m_HitTestData;
};

}  // namespace BattleDll

TM_HOTFIX_TYPE_NAME(BattleDll::PlayableEffectObj, "BattleDll.PlayableEffectObj");
TM_HOTFIX_TYPE_NAME(BattleDll::EffectObj, "BattleDll.EffectObj");
TM_HOTFIX_TYPE_NAME(BattleDll::BulletObj, "BattleDll.BulletObj");
TM_HOTFIX_TYPE_NAME(BattleDll::TriggerObj, "BattleDll.TriggerObj");
