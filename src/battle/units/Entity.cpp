/*
 * Holds the shared behaviour of battle entities: pose, visibility, experience, and the mirroring
 * of these to an optional render object. The setters follow one path: the simulated value is
 * stored first, then the same value is passed to the object from GetRender if there is one, so the
 * battle state does not depend on anything being drawn. AddExp builds on virtual level methods
 * that do nothing in the base, so levels only persist in classes that override them.
 */
#include "battle/units/Entity.h"

#include <string>

#include "app/hotfix/HotFixSlot.h"
#include "battle/units/AIBase.h"
#include "battle/units/SkillManager.h"
#include "fixmath/IntMath.h"
#include "space/entity/IBattle.h"

namespace BattleDll {

namespace {
// Effect row of the level-up effect.
constexpr std::int32_t kLevelUpEffect = 17;
}  // namespace

Entity::Entity() {
    transform.Reset();
}

void Entity::Destroy() {
    TM_HOTFIX_SLOT(BattleDll::Entity, Destroy, this);
    IResource::Destroy();
    // Clearing the id is what makes IsDestroy true. It comes after the base teardown, which
    // therefore still sees the old id.
    m_ID = kNoneId;
}

void Entity::SetVisiable(bool visiable) {
    TM_HOTFIX_SLOT(BattleDll::Entity, SetVisiable, this, visiable);
    m_Visiable = visiable;
    if (IRenderObject* render = GetRender())
        render->SetActive(visiable);
}

namespace {
// Metres with one decimal, rounded half away from zero, from millimetres.
std::string MetresOneDecimal(std::int32_t mm) {
    // Rounding happens before the sign is read: -1250 becomes -13 tenths and prints as -1.3, while
    // -40 becomes 0 and prints as 0.0 without a minus.
    const std::int64_t tenths = IntMath::Divide(static_cast<std::int64_t>(mm), std::int64_t{100});
    // The sign is split off because C++ division and remainder keep it: -13 would otherwise give
    // -1 and -3, printed as "-1.-3".
    const std::int64_t magnitude = tenths < 0 ? -tenths : tenths;
    return std::string(tenths < 0 ? "-" : "") + std::to_string(magnitude / 10) + "." +
           std::to_string(magnitude % 10);
}
}  // namespace

void Entity::Snapshot(std::ostream& sw) const {
    IResource::Snapshot(sw);
    sw << "类型:" << EntityTypeName(m_EntityType) << " "
       << "位置:(" << MetresOneDecimal(GetPosition().x) << ", " << MetresOneDecimal(GetPosition().y) << ", "
       << MetresOneDecimal(GetPosition().z) << ") ";
}

void Entity::SetPosition(const VInt3& position) {
    transform.position(position);
    if (IRenderObject* render = GetRender())
        render->SetPosition(position);
}

void Entity::SetForward(const VInt3& forward) {
    if (forward == VInt3::zero)
        return;
    transform.forward(forward);
    if (IRenderObject* render = GetRender())
        render->SetForward(forward);
}

void Entity::SetRawForward(const VInt3& forward) {
    if (forward == VInt3::zero)
        return;
    transform.raw_forward(forward);
    if (IRenderObject* render = GetRender())
        render->SetForward(forward);
}

void Entity::SetBaseForward(const VInt3& forward) {
    if (IRenderObject* render = GetRender())
        render->SetBaseForward(forward);
}

void Entity::SetScale(const VInt3& scale) {
    transform.localScale(scale);
    if (IRenderObject* render = GetRender())
        render->SetScale(scale);
}

void Entity::LookAt(const VInt3& point) {
    const VInt3 position = GetPosition();
    if (point == position)
        return;
    // Only the horizontal direction is passed on. If it comes out as zero, SetForward ignores it
    // and the old facing stays.
    VInt3 direction = point - position;
    SetForward(direction.Normal2D());
}

bool Entity::IsInBorn() {
    StateManager* states = GetStateManager();
    return states != nullptr && states->GetCurrentStateType() == em_EntityState_Born;
}

// The base keeps no AI: the behaviour is released at once.
void Entity::UseAI(std::shared_ptr<AIBase> ai) {
    (void)ai;
}

std::int32_t Entity::GetSkillCastDist(const Skill* skill) const {
    if (skill == nullptr)
        return -1;
    const std::shared_ptr<const t_skillBean> row = skill->GetSkillBean();
    return row ? row->t_cast_dist : -1;
}

bool Entity::IsInWaitAITime() const {
    return IBattle::RunningBattleTime() <= m_WaitAITime;
}

void Entity::OnHpChanged() {
    TM_HOTFIX_SLOT(BattleDll::Entity, OnHpChanged, this);
    if (IRenderObject* render = GetRender())
        render->SetHpValue(GetHP(), GetMaxHP());
}

// One call can climb several levels. With base 100, 50 per level, level 1 and 30 stored, a gain of
// 300 uses 120 to reach the need of 150, then the remaining 180 stays below the need of 200 and is
// stored at level 2. A gain of zero or less only refreshes the bar.
void Entity::AddExp(std::int64_t exp) {
    TM_HOTFIX_SLOT(BattleDll::Entity, AddExp, this, exp);
    if (!m_LevelCfg)
        return;
    const auto need = [this](std::int64_t level) {
        return m_LevelCfg->t_base_exp + level * m_LevelCfg->t_level_exp;
    };
    const std::int64_t old = GetLevel();
    std::int64_t level = old;
    while (exp > 0) {
        const std::int64_t required = need(level);
        if (required <= 0)
            break;  // a row without a positive need ends the climb; the rest is dropped
        // Strictly less: experience that exactly meets the need levels up and leaves zero stored.
        if (exp < required - m_Exp) {
            m_Exp += exp;
            break;
        }
        exp -= required - m_Exp;
        m_Exp = 0;
        ++level;
    }
    IRenderObject* render = GetRender();
    // The bar takes the need of the level just reached, although SetLevel has not run yet.
    if (render)
        render->SetExp(m_Exp, need(level));
    // The effect and SetLevel run once per call with the final level, so intermediate levels are
    // not announced.
    if (level != old) {
        if (render)
            render->PlayEffect(kLevelUpEffect);
        SetLevel(level);
    }
}

}  // namespace BattleDll
