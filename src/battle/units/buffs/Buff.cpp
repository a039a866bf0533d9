/*
 * Carries a buff from its row to its removal. createBuff takes an object of the row's class and
 * binds it to the row, AddBuff stamps the times and attaches the effect, Update expires it or
 * fires the periodic action, and OnRemove gives the effect back. SceneBuff and ChangePropertyBuf
 * wrap AddBuff and OnRemove and still call the base versions. InitTemplate must come before
 * AddBuff, which reads the row.
 */
#include "battle/units/buffs/Buff.h"

#include "battle/units/Entity.h"
#include "battle/units/buffs/BuffManager.h"
#include "battle/units/buffs/BuffPool.h"
#include "fixmath/Saturating.h"
#include "platform/core/Debug.h"
#include "space/entity/IBattle.h"

namespace BattleDll {

namespace {
constexpr std::int32_t kForever = -1;
}  // namespace

void Buff::InitTemplate(std::int64_t templateId, std::int64_t classId) {
    m_TemplateId = templateId;
    m_Bean = t_buff::GetConfig(templateId);
    m_BuffClassId = classId;
}

std::int32_t Buff::AddBuff(Entity* target) {
    m_TargetEnt = target;
    m_AddTime = IBattle::RunningBattleTime();
    m_EndTime = Saturate::Time32(m_AddTime, m_Bean->t_buff_during);
    LoadEffect();
    return 0;
}

void Buff::AddBuffAgain() {
    // Counts from now, not from the old end, so remaining time is not added up. The add time and
    // the gap counter stay as they are.
    m_EndTime = Saturate::Time32(IBattle::RunningBattleTime(), m_Bean->t_buff_during);
}

std::int32_t Buff::AttachEffect() const {
    if (m_TargetEnt == nullptr || m_Bean->t_buff_addEffect == 0 ||
        !t_effectBean::GetConfig(m_Bean->t_buff_addEffect))
        return 0;
    IRenderObject* render = m_TargetEnt->GetRender();
    return render ? render->AttachEffect(m_Bean->t_buff_addEffect, false) : 0;
}

void Buff::ReleaseEffect(std::int32_t& handle) const {
    if (handle != 0 && m_TargetEnt != nullptr)
        if (IRenderObject* render = m_TargetEnt->GetRender())
            render->ReleaseEffect(handle);
    // Cleared even when there is no render object left, so a handle is not given back twice.
    handle = 0;
}

void Buff::LoadEffect() {
    // An effect already held is kept; attaching again would overwrite its handle and leave it
    // unreleased.
    if (m_Effect == 0)
        m_Effect = AttachEffect();
}

void Buff::OnRemove() {
    ReleaseEffect(m_Effect);
    m_EndTime = 0;
    m_PassedTime = 0;
}

void Buff::Update(std::int32_t dt) {
    if (m_TargetEnt == nullptr)
        return;
    // The gap counter stands still while the target is dead, but the end time is a fixed battle
    // time, so a buff that ran out meanwhile is removed at the first update after the target
    // leaves the dead state.
    if (const StateManager* states = m_TargetEnt->GetStateManager();
        states != nullptr && states->GetCurrentStateType() == em_EntityState_Dead)
        return;
    // A duration of -1 skips the expiry test, so the stored end time does not matter then. Expiry
    // goes before the action: a buff past its end does not act again.
    if (m_Bean->t_buff_during != kForever && IBattle::RunningBattleTime() > m_EndTime) {
        if (BuffManager* manager = m_TargetEnt->GetBuffManager())
            manager->RemoveBuff(m_Id);
    } else if (m_Bean->t_buff_gap != kForever && m_PassedTime > m_Bean->t_buff_gap) {
        m_PassedTime = 0;
        Action(nullptr, m_TargetEnt);
    }
    // Added after the test, which is strict: with a gap of 1000 and ticks of 100, the first action
    // comes in the 12th update, when the counter reads 1100, and later ones every 11 updates.
    m_PassedTime += dt;
}

std::int32_t SceneBuff::AddBuff(Entity* target) {
    m_TargetEnt = target;
    // The look stays where the target stood when the buff came.
    if (mObjBuffLoop == 0 && target != nullptr && m_Bean->t_buff_addEffect != 0 &&
        t_effectBean::GetConfig(m_Bean->t_buff_addEffect))
        if (IRenderObject* render = target->GetRender())
            mObjBuffLoop = render->AttachEffectAt(m_Bean->t_buff_addEffect, target->GetPosition());
    // LoadEffect is empty in this class, so the base call sets the times without attaching a
    // second effect that follows the target.
    return Buff::AddBuff(target);
}

void SceneBuff::OnRemove() {
    Buff::OnRemove();
    ReleaseEffect(mObjBuffLoop);
}

std::int32_t ChangePropertyBuf::AddBuff(Entity* target) {
    m_PropertyType = static_cast<PropertyType>(m_Bean->t_buff_param_type);
    m_Value = m_Bean->t_buff_param_value;
    // A fixed value in the row wins; the per cent counts only when that is 0. A property of 255 at
    // 10 per cent gives 25, as the division drops the remainder.
    if (m_Value == 0 && target != nullptr)
        m_Value = target->GetProperty(m_PropertyType) * m_Bean->t_buff_param_percent / 100;
    if (BuffManager* manager = target ? target->GetBuffManager() : nullptr) {
        PropertyData& data = manager->m_PropertyData;
        data.ChangeProperty(m_PropertyType, data.GetProperty(m_PropertyType) + m_Value);
    }
    return Buff::AddBuff(target);
}

void ChangePropertyBuf::OnRemove() {
    Buff::OnRemove();
    if (BuffManager* manager = m_TargetEnt ? m_TargetEnt->GetBuffManager() : nullptr) {
        PropertyData& data = manager->m_PropertyData;
        // Takes off the amount stored when the buff was added, not a fresh per cent, so the change
        // cancels out even if the property has moved since. The base OnRemove keeps the target,
        // which is still needed here.
        data.ChangeProperty(m_PropertyType, data.GetProperty(m_PropertyType) - m_Value);
    }
}

void BuffTemplate::ReadRows() {
    for (const std::int64_t buffId : t_buff::GetKeys())
        if (const std::shared_ptr<const t_buff> row = t_buff::GetConfig(buffId);
            row && row->t_buff_addEffect != 0)
            t_effectBean::GetConfig(row->t_buff_addEffect);
}

std::unique_ptr<Buff> BuffTemplate::createBuff(std::int64_t buffId) {
    const std::shared_ptr<const t_buff> row = t_buff::GetConfig(buffId);
    if (!row)
        return nullptr;
    std::unique_ptr<Buff> buff = BuffPool::Take(row->t_class_id);
    if (!buff) {
        Engine::Debug::LogError("GameDll 实例化技能类失败，" + std::to_string(buffId));
        return nullptr;
    }
    buff->InitTemplate(buffId, row->t_class_id);
    return buff;
}

}  // namespace BattleDll
