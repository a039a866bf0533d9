/*
 * Gives skills their shared parts: reading action names, choosing the action of a cast, frame
 * timing, cooldown, the cast effect and the dealing of hits. AddAction turns its text into a
 * single action, a combo or a row of stages, and BeginAction has SetCurAction pick from them. The
 * chosen m_CurAction then sets the frame rate, the animation speed and, in slot 0, the cooldown,
 * so it must be chosen before any timing is asked. Subclasses drive the statuses in their Update;
 * ReachCastPoint and EndBackSwing move them on by elapsed time.
 */
#include "battle/units/skills/Skill.h"

#include <limits>

#include "battle/units/Entity.h"
#include "battle/units/buffs/BattleBuffTool.h"
#include "battle/units/effects/PlayableEffectObjPool.h"
#include "battle/units/skills/DamageCal.h"
#include "battle/units/skills/HurtInfo.h"
#include "config/CellParsing.h"
#include "fixmath/Saturating.h"
#include "platform/core/Debug.h"
#include "space/entity/BattleSound.h"
#include "space/entity/IBattle.h"
#include "space/tool/BattleTool.h"

namespace BattleDll {

namespace {
constexpr std::int32_t kDefaultFrameRate = 30;
constexpr std::int32_t kEffectResourceType = 5;
// frame x 1000000 must fit in 32 bits for the millisecond conversion.
constexpr std::int32_t kMaxFrames = std::numeric_limits<std::int32_t>::max() / 1000000;

// The limit is 2147483647 / 1000000 = 2147 frames, so 2148 is refused and its action is left out.
bool CheckFrames(const std::string& name, std::int32_t frame) {
    if (frame <= kMaxFrames)
        return true;
    Engine::Debug::LogError("action " + name + ": frame count " + std::to_string(frame) + " is too large");
    return false;
}

/// Appends the action of a name; a missing row is logged and left out.
void AppendAction(std::vector<ActionData>& list, std::string_view name) {
    if (std::optional<ActionData> ad = ActionData::CopyFromBean(std::string(name)))
        list.push_back(std::move(*ad));
}
}  // namespace

std::optional<ActionData> ActionData::CopyFromBean(const std::string& name) {
    const std::shared_ptr<const t_actionBean> row = t_actionBean::GetConfig(name);
    if (!row) {
        Engine::Debug::LogError("action not found: " + name);
        return std::nullopt;
    }
    if (!CheckFrames(name, row->t_ac_cast_point) || !CheckFrames(name, row->t_ac_finish))
        return std::nullopt;
    return ActionData{row->t_ac_name, row->t_ac_warm_up, row->t_ac_cast_point, row->t_ac_finish,
                      row->t_frame_rate};
}

void Skill::InitTemplate(std::int32_t classId, std::int64_t templateId) {
    m_ClassId = classId;
    m_SkillBean = t_skillBean::GetConfig(templateId);
}

void Skill::InitActionData() {
    m_ActionStages.reset();
    m_CurAction.reset();
}

// Stages are split at '|' and combo parts at '+': "a|b+c" is two stages, the second a combo, while
// "b+c" alone goes to m_OwnComb.
void Skill::AddAction(const std::string& action) {
    const std::vector<std::string_view> stages = GameDll::SplitCellText(action, '|');
    if (stages.size() > 1) {
        AddStages(stages);
        return;
    }
    const std::vector<std::string_view> names = GameDll::SplitCellText(action, '+');
    if (names.size() == 1) {
        m_CurAction = ActionData::CopyFromBean(action);
        return;
    }
    m_OwnComb = SkillActionStage{};
    for (std::string_view name : names) AppendAction(m_OwnComb.m_ActionComb, name);
    // The mark -1 stands for m_OwnComb. It is not set when no name was found, so that CurrentCombo
    // does not hand out an empty list.
    if (!m_OwnComb.m_ActionComb.empty())
        m_CurActions = -1;
}

void Skill::AddStages(const std::vector<std::string_view>& actions) {
    m_ActionStages.emplace();
    for (std::string_view piece : actions) {
        SkillActionStage stage;
        const std::vector<std::string_view> names = GameDll::SplitCellText(piece, '+');
        if (names.size() > 1) {
            for (std::string_view name : names) AppendAction(stage.m_ActionComb, name);
            // A stage without any usable action is dropped, which can shorten the cycle or leave
            // no stage at all.
            if (stage.m_ActionComb.empty())
                continue;
        } else if (std::optional<ActionData> ad = ActionData::CopyFromBean(std::string(piece))) {
            stage.m_ActionSingle = std::move(*ad);
        } else {
            continue;
        }
        m_ActionStages->push_back(std::move(stage));
    }
}

const SkillActionStage& Skill::CurrentCombo() const {
    // Needs m_CurActions to hold a value; a negative one means the skill's own combo, others are
    // stage indexes.
    return *m_CurActions < 0 ? m_OwnComb : (*m_ActionStages)[static_cast<std::size_t>(*m_CurActions)];
}

// Chooses the action of the next cast and moves the counters on. For "a|b+c" successive casts play
// a, b, c and then a again: the combo holds m_CurActions until its last part is taken. A skill
// with one plain action keeps the m_CurAction that AddAction stored.
void Skill::SetCurAction() {
    if (m_ActionStages && !m_ActionStages->empty() && !m_CurActions) {
        const std::int32_t index = m_Values.m_ActionStageIndex;
        m_Values.m_ActionStageIndex =
            (m_Values.m_ActionStageIndex + 1) % static_cast<std::int32_t>(m_ActionStages->size());
        const SkillActionStage& stage = (*m_ActionStages)[static_cast<std::size_t>(index)];
        if (stage.m_ActionComb.empty()) {
            m_CurAction = stage.m_ActionSingle;
            m_IsInComb = false;
            return;
        }
        m_CurActions = index;
    }
    if (!m_CurActions) {
        m_IsInComb = false;
        return;
    }
    const std::vector<ActionData>& comb = CurrentCombo().m_ActionComb;
    m_CurAction = comb[static_cast<std::size_t>(m_Values.m_ActionCombIndex)];
    ++m_Values.m_ActionCombIndex;
    if (m_Values.m_ActionCombIndex < static_cast<std::int32_t>(comb.size())) {
        m_IsInComb = true;
        return;
    }
    m_Values.m_ActionCombIndex = 0;
    m_IsInComb = false;
    // A staged combo lets go so the next cast takes the following stage; the own combo keeps its
    // -1 and starts over.
    if (m_ActionStages)
        m_CurActions.reset();
}

std::int32_t Skill::GetActionFrameRate() const {
    if (!m_CurAction || m_CurAction->t_frame_rate <= 0)
        return kDefaultFrameRate;
    return m_CurAction->t_frame_rate;
}

std::int32_t Skill::FrameToMs(std::int32_t frame) const {
    return BattleTool::ConvertFrame2MS(frame, GetAttackSpeed(), GetActionFrameRate());
}

void Skill::Prepare(const VInt3& dir, const VInt3& pos, Entity* defender, const VInt3& casterPos,
                    Entity* attacker, bool dirCast) {
    SetSkillDir(dir);
    SetSkillPos(pos);
    SetDefender(defender);
    SetCasterPos(casterPos);
    SetAtk(attacker);
    SetIsDirCast(dirCast);
    SetCooldown(IBattle::RunningBattleTime());
}

void Skill::SetAtk(Entity* attacker) {
    (void)attacker;
    // Base plus level share: base 100, 20 per level and level 3 give 160. The attacker is not
    // used, and without a row the old value stays.
    if (m_SkillBean)
        SetAtk(
            Saturate::Sum(m_SkillBean->t_base_atk, Saturate::Product(GetLevel(), m_SkillBean->t_level_atk)));
}

bool Skill::IsSkillCanBreakStatus() const {
    switch (m_Values.m_CastStatus) {
        case SkillCastStatus::none:
        case SkillCastStatus::warm_up:
        case SkillCastStatus::warming_up:
        case SkillCastStatus::cast_keep:
        case SkillCastStatus::cast_over:
            return true;
        // Includes cast_point and cast_back: once the cast point is reached, the hit pass is not
        // cut off.
        default:
            return false;
    }
}

bool Skill::CanLevelUp() const {
    return m_Attacker != nullptr && m_Attacker->GetSkillLevelUpPoint() > 0;
}

void Skill::OnSkillRegister(Entity* actor, std::int32_t slot) {
    m_Attacker = actor;
    m_Values.m_Slot = slot;
    // Group and id are copied here, so hits can name them without the entity; they do not follow a
    // later change of group.
    m_Values.m_AttackerGroup = actor ? actor->GetGroup() : 0;
    m_Values.m_AttackerId = actor ? actor->GetId() : 0;
}

std::int32_t Skill::GetCooldownTime() const {
    // Slot 0 is ready again when its current action is over, and so follows that action's length
    // rather than the row's cooldown.
    if (m_Values.m_Slot == 0 && m_CurAction)
        return FinishMs();
    return m_SkillBean ? m_SkillBean->t_cooldown : 0;
}

bool Skill::IsCooldown() const {
    // Widened to 64 bits so the subtraction cannot wrap; the exact end of the cooldown counts as
    // ready.
    return std::int64_t{IBattle::RunningBattleTime()} - m_Values.m_CooldownSinceTime >= GetCooldownTime();
}

std::int32_t Skill::GetCooldownLeftTime() const {
    const std::int64_t left =
        std::int64_t{GetCooldownTime()} + m_Values.m_CooldownSinceTime - IBattle::RunningBattleTime();
    // Goes below zero after the end: a cooldown of 5000 started at 10000 gives -1000 at 16000.
    return Saturate::To32(left);
}

void Skill::OnEnter() {
    m_Values.m_CastStartTime = IBattle::RunningBattleTime();
    m_Values.m_AttackSpeed = 1000;
}

std::int32_t Skill::GetSkillUsedTime() const {
    return IBattle::RunningBattleTime() - m_Values.m_CastStartTime;
}

void Skill::PlayAction(const std::string& ani) {
    if (m_Attacker == nullptr)
        return;
    if (IRenderObject* render = m_Attacker->GetRender()) {
        // Multiplied before dividing to keep precision: speed 1000 at 25 frames per second gives
        // 25000 / 30 = 833.
        render->SetAnimationSpeed(GetAttackSpeed() * GetActionFrameRate() / kDefaultFrameRate);
        render->PlayAnimation(ani);
    }
}

bool Skill::ReachCastPoint(std::int32_t elapsed) {
    // The exact millisecond still waits, unlike in EndBackSwing, where reaching the time is
    // enough.
    if (elapsed <= CastPointMs())
        return false;
    m_Values.m_CastStatus = SkillCastStatus::cast_point;
    return true;
}

bool Skill::EndBackSwing(std::int32_t elapsed) {
    if (elapsed < FinishMs())
        return false;
    m_Values.m_CastStatus = SkillCastStatus::cast_over;
    return true;
}

bool Skill::BeginAction() {
    SetCurAction();
    if (!m_CurAction) {
        Engine::Debug::LogError("skill " + std::to_string(GetSkillCfgId()) + " has no action to cast");
        m_Values.m_CastStatus = SkillCastStatus::cast_over;
        return false;
    }
    PlayAction(m_CurAction->t_ac_name);
    return true;
}

VInt3 Skill::CasterPosition() const {
    return m_Attacker ? m_Attacker->GetPosition() : VInt3::zero;
}

EffectObj* Skill::LoadCastEffect(bool show) {
    if (!m_SkillBean || m_SkillBean->t_attacker_eff == 0)
        return nullptr;
    const std::int32_t effectId = m_SkillBean->t_attacker_eff;
    auto& pool = EffectObjPools::Effects();
    EffectObj* effect = pool.GetEffect(emEffType::em_EntityType_Effect, effectId,
                                       t_effectBean::GetConfig(effectId), kEffectResourceType);
    if (effect == nullptr)
        return nullptr;
    effect->SetVisiable(show);
    // Preloading fills the pool: the effect is handed back at once, and the returned pointer is
    // not for keeping.
    if (!show)
        pool.PoolEffect(effectId, effect);
    return effect;
}

CastEffectRef Skill::PlayCastEffect() {
    EffectObj* effect = LoadCastEffect(true);
    ObjectManager* registry = IBattle::RunningRegistry();
    if (effect == nullptr || registry == nullptr)
        return {};
    effect->SetId(registry->AssignClientId());
    effect->SetAutoDel(PlayableEffectDelType::Pool);
    effect->SetPlay(true);
    effect->SetDuringTime(m_SkillBean->t_keep_time);
    effect->SetVisiable(true);
    registry->AddEffObject(effect);
    // The test relies on the three caster shapes being consecutive, 1 to 3; 0 and unknown values
    // show the effect at the aimed point.
    const auto shape = m_SkillBean->t_hurt_param_type;
    const bool atCaster = shape >= static_cast<std::int32_t>(HurtParamType::CasterRect) &&
                          shape <= static_cast<std::int32_t>(HurtParamType::CasterAngle);
    effect->SetPosition(atCaster ? m_Values.m_CasterPos : m_Values.m_SkillPos);
    effect->SetForward(m_Values.m_SkillDir);
    return {effect, effect->GetId()};
}

void Skill::FinishCastEffect(CastEffectRef& cast) {
    // A pooled effect gets a new id when another cast takes it, so the stored id keeps this cast
    // from finishing a foreign effect. Clearing the reference makes a second call do nothing.
    if (cast.effect != nullptr && cast.effect->GetId() == cast.id)
        cast.effect->SetFinish();
    cast = {};
}

// Leaves group, isMain, m_NeedTarget and skillCfg as they are; the caller sets those it needs. The
// row must exist, while a missing attacker gives no critical chance.
void Skill::FillHurtInfo(HurtInfo& info) const {
    info.m_Hurt = GetAtk();
    info.m_HurtType = static_cast<HurtType>(m_SkillBean->t_hurt_type);
    info.m_BuffCfgId = m_SkillBean->t_buff_id;
    info.m_Attacker = m_Attacker;
    info.m_AttackerId = m_Values.m_AttackerId;
    info.m_BaojiLv = m_Attacker ? m_Attacker->GetBaoJiLv() : 0;
    info.m_Baoji = m_Attacker ? m_Attacker->GetBaoJi() : 0;
}

void Skill::Strike(const HurtInfo& info, Entity* target) {
    // The buff comes first, before this hit's hurt can kill the target.
    BattleBuffTool::AddBuff(info, target);
    DamageCal::Cal(info, target);
}

void Skill::AreaShare(HurtInfo& area, const HurtInfo& main) const {
    area.CopyFrom(main);
    // Per mille of the hurt before any critical roll, so area targets roll their own: 250 at 500
    // gives 125.
    area.m_Hurt = Saturate::Product(m_SkillBean->t_aoe_hurt_percent, main.m_Hurt) / 1000;
}

void Skill::PlayAttackSound() const {
    BattleSound::Play3D(m_SkillBean->t_attackSound, CasterPosition());
}

void Skill::ShowHitEffOn(Entity* defender) const {
    if (defender == nullptr)
        return;
    BattleSound::Play3D(m_SkillBean->t_hitSound, defender->GetPosition());
    if (m_SkillBean->t_hitEff == 0)
        return;
    // Shown by the caster's render object, which aims it from its fire point at the defender's.
    IRenderObject* caster = m_Attacker != nullptr ? m_Attacker->GetRender() : nullptr;
    if (caster != nullptr)
        caster->PlayHitEffect(m_SkillBean->t_hitEff, defender->GetRender());
}

}  // namespace BattleDll
