#pragma once
/// One castable ability of a unit: its row, animation actions, cast status, cooldown, attack value, level,
/// caster and aim. The kinds (direct hit, bullet, trigger area, dash) override the cast.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "app/hotfix/HotFixTypeName.h"
#include "config/tables/SkillTables.h"
#include "fixmath/VInt3.h"

namespace BattleDll {

class Entity;
class EffectObj;
class PlayableEffectObj;
struct HurtInfo;

/// The design values of a skill row's class column.
enum class SkillType : std::int32_t {
    CommonSkill = 1001,
    CommonBulletSkill = 1002,
    CommonTriggerSkill = 1003,
    DashSkill = 1004,
    NormalBuff = 1005,
};

enum class SkillCastStatus : std::int32_t {
    none = 0,
    warm_up = 1,
    warming_up = 2,
    cast_point = 3,
    cast_keep = 4,
    cast_back = 5,
    cast_over = 6,
};

/// The cast effect a cast put into play, held with the id it was given then. An effect that ended by its own
/// duration goes back to its pool, which may hand it to another cast under a new id: the cast that started
/// it then no longer owns it and finishing it touches nothing.
struct CastEffectRef {
    EffectObj* effect = nullptr;
    std::int32_t id = 0;
};

/// A copy of one action row.
struct ActionData {
    std::string t_ac_name;
    std::int32_t t_ac_warm_up = 0;
    std::int32_t t_ac_cast_point = 0;
    std::int32_t t_ac_finish = 0;
    std::int32_t t_frame_rate = 0;

    /// The row of an action name; none (logged) when the table lacks it or a frame count would overflow
    /// the millisecond conversion.
    static std::optional<ActionData> CopyFromBean(const std::string& name);
};

/// One entry of a skill's action list: a combo, or a single action when the combo is empty.
struct SkillActionStage {
    std::vector<ActionData> m_ActionComb;
    ActionData m_ActionSingle;
};

/// A skill's simulated numbers, side by side without a padding byte, so that the state hash reads them as
/// plain words in one pass.
struct SkillValues {
    std::int64_t m_SkillLevel = 0;
    std::int64_t m_Atk = 0;
    std::int32_t m_Slot = 0;
    SkillCastStatus m_CastStatus = SkillCastStatus::none;
    std::int32_t m_CastStartTime = 0;
    std::int32_t m_CooldownSinceTime = 0;
    std::int32_t m_ActionStageIndex = 0;
    std::int32_t m_ActionCombIndex = 0;
    std::int32_t m_AttackerId = 0;
    std::int32_t m_AttackerGroup = 0;
    std::int32_t m_AttackSpeed = 1000;
    VInt3 m_SkillDir;
    VInt3 m_SkillPos;
    VInt3 m_CasterPos;
};
static_assert(std::has_unique_object_representations_v<SkillValues> && sizeof(SkillValues) % 8 == 0,
              "read as whole words");

class Skill {
public:
    /// The numbers the state hash reads.
    const SkillValues& GetValues() const { return m_Values; }

    virtual ~Skill() = default;

    bool IsInComb() const { return m_IsInComb; }
    /// Picks the action of the next cast, walking stages and combos.
    virtual void SetCurAction();
    /// Attack value from the row and the level; the attacker is not read.
    virtual void SetAtk(Entity* attacker);
    virtual std::int64_t GetAtk() const { return m_Values.m_Atk; }
    virtual void SetAtk(std::int64_t atk) { m_Values.m_Atk = atk; }
    virtual SkillCastStatus GetCastStatus() const { return m_Values.m_CastStatus; }
    /// False at the cast point and the back swing.
    virtual bool IsSkillCanBreakStatus() const;
    virtual Entity* GetDefender() const { return m_Defender; }
    virtual std::int32_t GetSlot() const { return m_Values.m_Slot; }
    virtual void InitTemplate(std::int32_t classId, std::int64_t templateId);
    virtual void PreLoadEffect() {}
    virtual PlayableEffectObj* LoadEffect(bool show) {
        (void)show;
        return nullptr;
    }
    virtual std::int64_t GetLevel() const { return m_Values.m_SkillLevel; }
    virtual bool CanLevelUp() const;
    virtual void LevelUp(std::int64_t curlevel) { SetLevel(curlevel); }
    virtual void SetLevel(std::int64_t level) {
        if (level != m_Values.m_SkillLevel)
            m_Values.m_SkillLevel = level;
    }
    virtual void OnSkillRegister(Entity* actor, std::int32_t slot);
    virtual void OnSkillUnregister() {}
    /// The normal attack's current action length, else the row's cooldown.
    virtual std::int32_t GetCooldownTime() const;
    /// True once ready.
    virtual bool IsCooldown() const;
    virtual std::int32_t GetCooldownLeftTime() const;
    virtual void SetCooldown(std::int32_t stampTime) { m_Values.m_CooldownSinceTime = stampTime; }
    virtual std::int32_t GetClassId() const { return m_ClassId; }
    virtual std::shared_ptr<const t_skillBean> GetSkillBean() const { return m_SkillBean; }
    /// Starts a cast: stamps the time and resets the attack speed.
    virtual void OnEnter();
    virtual void PlayAction(const std::string& ani);
    /// One tick of the cast.
    virtual void Update(std::int32_t dt) { (void)dt; }
    virtual void Stop() {}
    virtual void OnCalHurt() {}
    virtual void Destroy() {}

    void InitActionData();
    /// Parses an action list: stages split by '|', combos by '+'.
    void AddAction(const std::string& action);
    void AddAction(const ActionData& ad) { m_CurAction = ad; }
    void AddStages(const std::vector<std::string_view>& actions);
    /// The current action's frame rate, 30 when there is none or it is not positive.
    std::int32_t GetActionFrameRate() const;
    Entity* GetAttacker() const { return m_Attacker; }
    std::int32_t GetAttackerId() const { return m_Values.m_AttackerId; }
    std::int32_t GetAttackerGroup() const { return m_Values.m_AttackerGroup; }
    std::int32_t GetAttackSpeed() const { return m_Values.m_AttackSpeed; }
    bool GetIsDirCast() const { return m_IsDirCast; }
    const VInt3& GetSkillDir() const { return m_Values.m_SkillDir; }
    const VInt3& GetSkillPos() const { return m_Values.m_SkillPos; }
    const VInt3& GetCasterPos() const { return m_Values.m_CasterPos; }
    std::int64_t GetSkillCfgId() const { return m_SkillBean ? m_SkillBean->t_id : 0; }
    void SetDefender(Entity* defender) { m_Defender = defender; }
    void SetIsDirCast(bool dirCast) { m_IsDirCast = dirCast; }
    void SetSkillDir(const VInt3& dir) { m_Values.m_SkillDir = dir; }
    void SetSkillPos(const VInt3& pos) { m_Values.m_SkillPos = pos; }
    void SetCasterPos(const VInt3& pos) { m_Values.m_CasterPos = pos; }
    /// Everything a cast sets before the skill manager takes the skill: direction, aimed point, defender,
    /// caster position, attacker, whether it is cast by direction, and the cooldown stamp of now.
    void Prepare(const VInt3& dir, const VInt3& pos, Entity* defender, const VInt3& casterPos,
                 Entity* attacker, bool dirCast);
    /// Battle time since the last OnEnter.
    std::int32_t GetSkillUsedTime() const;
    const std::optional<ActionData>& GetCurAction() const { return m_CurAction; }
    std::int32_t GetCooldownStamp() const { return m_Values.m_CooldownSinceTime; }
    std::int32_t GetCastStartTime() const { return m_Values.m_CastStartTime; }
    std::int32_t GetActionStageIndex() const { return m_Values.m_ActionStageIndex; }
    std::int32_t GetActionCombIndex() const { return m_Values.m_ActionCombIndex; }

protected:
    /// A current-action frame count in milliseconds at the skill's speed and rate.
    std::int32_t FrameToMs(std::int32_t frame) const;
    std::int32_t CastPointMs() const { return m_CurAction ? FrameToMs(m_CurAction->t_ac_cast_point) : 0; }
    std::int32_t FinishMs() const { return m_CurAction ? FrameToMs(m_CurAction->t_ac_finish) : 0; }
    /// Goes to cast_point once the elapsed time has passed the cast point; true when it did.
    bool ReachCastPoint(std::int32_t elapsed);
    /// Goes to cast_over once the elapsed time has reached the finish; true when it did.
    bool EndBackSwing(std::int32_t elapsed);
    /// SetCurAction and PlayAction; false (logged, cast over) when the skill has no action to play.
    bool BeginAction();
    /// The caster's position, or zero without caster.
    VInt3 CasterPosition() const;
    /// The row's cast effect from the effect pool (null when the row names none); a preload parks it again.
    EffectObj* LoadCastEffect(bool show);
    /// Puts the cast effect into play for the keep time, at the caster or the aimed point by the shape.
    CastEffectRef PlayCastEffect();
    /// Ends a cast effect early, unless it already ended and was taken by another cast, and forgets it.
    static void FinishCastEffect(CastEffectRef& cast);
    /// The fields every hit takes from the skill and its caster: hurt, type, buff, attacker and crits.
    void FillHurtInfo(HurtInfo& info) const;
    /// One landed hit: the hit's buff, then its damage.
    static void Strike(const HurtInfo& info, Entity* target);
    /// The area's copy of a hit with the row's per-mille share of its hurt.
    void AreaShare(HurtInfo& area, const HurtInfo& main) const;
    /// Hit effect and hit sound on the defender (presentation only).
    void ShowHitEffOn(Entity* defender) const;
    /// The row's attack sound at the caster (presentation only).
    void PlayAttackSound() const;

    // What the state hash reads, first: the numbers, the flags, the defender and the row side by side.
    SkillValues m_Values;
    bool m_IsInComb = false;
    bool m_IsDirCast = false;
    Entity* m_Defender = nullptr;
    std::shared_ptr<const t_skillBean> m_SkillBean;
    std::optional<std::vector<SkillActionStage>> m_ActionStages;
    std::optional<ActionData> m_CurAction;
    // Index of the combo being walked: a stage of m_ActionStages, or the own combo below without stages.
    std::optional<std::int32_t> m_CurActions;
    SkillActionStage m_OwnComb;
    std::int32_t m_ClassId = 0;
    Entity* m_Attacker = nullptr;

private:
    const SkillActionStage& CurrentCombo() const;
};

}  // namespace BattleDll

TM_HOTFIX_TYPE_NAME(BattleDll::Skill, "BattleDll.Skill");
