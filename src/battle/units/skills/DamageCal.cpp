/*
 * Works out what a hit does to a defender and which units an area or bullet reaches. Cal carries a
 * hit through the critical roll, the reduction, the clamped HP change with its events, the
 * floating number and last the control effects. HitEnemies filters the registry's creatures and
 * leaves the geometry to IsHitEnemy. The functions keep no state between calls; NoHurt is the one
 * shared switch.
 */
#include "battle/units/skills/DamageCal.h"

#include <algorithm>

#include "app/hotfix/HotFixSlot.h"
#include "battle/units/Entity.h"
#include "battle/units/MatchTally.h"
#include "fixmath/Saturating.h"
#include "fixmath/VFactor.h"
#include "fixmath/ZRandom.h"
#include "space/entity/IBattle.h"
#include "space/registry/ObjectManager.h"
#include "space/tool/BattleTool.h"

namespace BattleDll {

namespace {
constexpr std::int64_t kResistanceHalf = 602;  // the resistance that halves the hurt

/// A hurt less its reduction per mille; extreme values clamp instead of wrapping.
std::int64_t Reduced(std::int64_t hurt, std::int64_t reduction) {
    // For example, hurt 5 with reduction 300 gives 1500 / 1000 = 1 and leaves 4; a negative
    // reduction raises the hurt.
    return Saturate::Difference(hurt, Saturate::Product(hurt, reduction) / 1000);
}

/// 1 = on the main target, 2 = on area targets.
bool Applies(std::int32_t column, bool isMain) {
    return (column == 1 && isMain) || (column == 2 && !isMain);
}
}  // namespace

std::int64_t DamageCal::CalReduction(std::int64_t resistance) {
    TM_HOTFIX_SLOT(BattleDll::DamageCal, CalReduction, nullptr, resistance);
    // At 602 the result is 602000 / 1204 = 500, at 301 it is 333; a resistance of -100 gives -199,
    // which makes the hit stronger.
    const std::int64_t divisor = Saturate::Sum(resistance, kResistanceHalf);
    return divisor == 0 ? 0 : Saturate::Product(resistance, 1000) / divisor;
}

void DamageCal::Cal(const HurtInfo& hurtInfo, Entity* defender) {
    if (defender == nullptr)
        return;
    defender->SetAttackMe(hurtInfo.m_Attacker);
    const std::int64_t c = hurtInfo.m_Hurt;
    std::int64_t b = c;
    // The roll is drawn only if rate and bonus are both at least 1. The bonus is per mille on top:
    // hurt 200 with bonus 500 becomes 200 * 1500 / 1000 = 300.
    if (hurtInfo.m_BaojiLv >= 1 && hurtInfo.m_Baoji >= 1 && ZRandom::Random(0, 1000) <= hurtInfo.m_BaojiLv)
        b = Saturate::Product(c, Saturate::Sum(hurtInfo.m_Baoji, 1000)) / 1000;
    const std::int64_t hp = defender->GetHP();
    const std::int64_t max = defender->GetMaxHP();
    // Stays 0 for a hurt type outside the enum, so such a hit changes no HP.
    std::int64_t d = 0;
    switch (hurtInfo.m_HurtType) {
        case HurtType::PureAtk:
            d = b;
            break;
        case HurtType::MagAtk:
            d = Reduced(b, CalReduction(defender->GetSpellResistance()));
            break;
        case HurtType::PhyAtk:
            d = Reduced(b, CalReduction(defender->GetArmor()));
            break;
    }
    if (!NoHurt) {
        // A negative hurt adds HP, hence the upper bound: 50 HP, hurt -80 and a maximum of 100
        // give 130, cut to 100.
        std::int64_t next = Saturate::Difference(hp, d);
        if (next < 0)
            next = 0;
        if (next > max)
            next = max;
        defender->SetHpRuntime(next);
        // Both values are passed after the clamping, so their difference is the HP really lost or
        // gained, not the raw hurt.
        MatchTally::OnHit(hurtInfo.m_AttackerId, hurtInfo.m_Group, defender, hp, next);
        defender->GetEvent()->OnActorHPChanged.Raise();
        defender->OnHpChanged();
    }
    if (IRenderObject* render = defender->GetRender()) {
        // A hurt below 1 heals: its number shows the HP given back.
        const std::int32_t size = c == 0 ? 0 : static_cast<std::int32_t>(b / c);
        // Built from b, the hurt after the critical roll but before any reduction. The size is the
        // whole ratio to the plain hurt: 200 raised to 500 gives 2.
        if (b < 1)
            render->ShowNumber(NumberKind::Heal, Saturate::Difference(0, b), size);
        else
            render->ShowNumber(NumberKind::Damage, b, size);
    }
    // The dead enter no control state, and neither do targets of hits without a row.
    if (defender->IsDead())
        return;
    const t_skillBean* row = hurtInfo.skillCfg.get();
    if (row == nullptr)
        return;
    if (Applies(row->t_damage, hurtInfo.isMain))
        defender->TryEnterDamageState();
    if (Applies(row->t_dizzy, hurtInfo.isMain))
        defender->TryEnterDizzyState(row->t_dizzy_time);
    if (Applies(row->t_trap, hurtInfo.isMain))
        defender->TryEnterTrapState(row->t_trap_time, row->t_trap_effect);
}

void DamageCal::HitEnemies(const HitTestData& data, std::vector<Entity*>& list, const Entity* mainTarget) {
    const ObjectManager* registry = IBattle::RunningRegistry();
    if (registry == nullptr)
        return;
    for (IEntity* unit : registry->GetCreatures()) {
        // Kinds that are not attackable (the main match's wells and camps, campaign buildings and heroes)
        // are never hit by an area: such a well loses hit points only as a chosen target or by a command.
        Entity* entity = AsEntity(unit);
        if (entity == nullptr || entity == mainTarget || entity->GetGroup() == data.group ||
            !BattleTool::IsAttackableEntityType(entity->GetObjectType()) ||
            !BattleTool::IsEntityValide(entity, 0) || entity->IsInBorn() || !IsHitEnemy(data, entity))
            continue;
        list.push_back(entity);
    }
}

bool DamageCal::IsHitEnemy(const HitTestData& data, const Entity* defender) {
    const VInt3 position = defender->GetPosition();
    switch (data.hitType) {
        case HurtParamType::SkillPosCircle:
        case HurtParamType::CasterCircle:
            return BattleTool::isInCircle(position, data.range, data.pos);
        case HurtParamType::CasterRect:
            return BattleTool::isInRectangle(position, data.dir, data.chang, data.kuan, data.pos);
        case HurtParamType::CasterAngle:
            return BattleTool::isInSector(position, data.dir, data.range, VFactor(data.angle, 1000),
                                          data.pos);
    }
    return false;
}

bool DamageCal::BulletHitEnemy(const VInt3& bulletPos, std::int32_t bulletGroup, const Entity* actor,
                               std::int32_t range) {
    if (actor == nullptr || !BattleTool::IsAttackableEntityType(actor->GetObjectType()) ||
        actor->GetGroup() == bulletGroup)
        return false;
    // Compares the raw fixed-point value, so range must be in the same unit; a distance equal to
    // range hits.
    return VInt3::Distance2D(bulletPos, actor->GetHitPoint()).i <= range;
}

}  // namespace BattleDll
