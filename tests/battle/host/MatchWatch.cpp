/*
 * Builds the record of a match from two sources: hits, which the tally reports as they land, and a
 * look at the registry after each frame. Both write to the same unit records, keyed by entity id.
 * The look notes which skill a unit is using, and a later hit is credited to that skill.
 * PlayToResult drives the match and takes a first look before any frame, so that start points are
 * those of the match's start.
 */
#include "MatchWatch.h"

#include "battle/host/BattleManager.h"
#include "battle/host/BattleMode.h"
#include "battle/host/IBattleSpawer.h"
#include "battle/units/Entity.h"
#include "battle/units/MatchTally.h"
#include "battle/units/PickableItem.h"
#include "battle/units/PlayableEffectObj.h"
#include "battle/units/SealEvilWell.h"
#include "battle/units/SkillManager.h"
#include "battle/units/skills/Skill.h"
#include "space/registry/ObjectManager.h"

namespace HostTest {

using namespace BattleDll;

namespace {
constexpr std::int32_t kNearWell = 12000;

bool IsHero(emEntityType type) {
    return type == em_EntityType_PushHero || type == em_EntityType_GuardHero;
}

bool IsSoldier(emEntityType type) {
    return type == em_EntityType_PushMonster;
}
}  // namespace

// The tally keeps a plain pointer to this object, so the watch must be made before the hits it
// should see, and the destructor must clear the pointer.
MatchWatch::MatchWatch() {
    MatchTally::SetHitListener(&MatchWatch::OnHit, this);
}

MatchWatch::~MatchWatch() {
    MatchTally::SetHitListener(nullptr, nullptr);
}

void MatchWatch::OnHit(void* context, std::int32_t attackerId, const Entity* defender, std::int64_t damage) {
    auto& watch = *static_cast<MatchWatch*>(context);
    // A unit hit before it was first observed gets a record here with no type yet; Observe fills
    // in the rest and keeps the damage.
    Unit& hurt = watch.units[defender->GetId()];
    if (damage > 0)
        hurt.damageTaken += damage;
    // Looked up without adding, so an attacker id that was never recorded leaves no empty unit
    // behind.
    auto found = watch.units.find(attackerId);
    if (found == watch.units.end())
        return;
    Unit& attacker = found->second;
    // Comes before the damage check, so a hit that does no damage still counts its skill row as
    // having hit.
    if (attacker.lastSkill != 0)
        watch.hitRows.insert(attacker.lastSkill);
    if (damage <= 0)
        return;
    attacker.damageDealt += damage;
    if (IsHero(attacker.type) && IsHero(defender->GetObjectType()) && attacker.group != defender->GetGroup())
        watch.heroOnHeroDamage += damage;
    if (attacker.group == GroupId::GuardGroupId && IsSoldier(defender->GetObjectType()) &&
        watch.m_HasMainWell && VInt3::Distance2D(defender->GetPosition(), watch.m_MainWell).i < kNearWell)
        watch.guardDamageOnSoldiersAtWell += damage;
}

void MatchWatch::Observe() {
    const ObjectManager* registry = BattleManager::GetObjectManager();
    if (registry == nullptr)
        return;
    if (!m_HasMainWell)
        if (BattleMode* battle = BattleManager::GetBattle())
            if (IBattleSpawer* spawner = battle->GetBattleSpawer())
                if (const SealEvilWell* well = spawner->GetMainWell()) {
                    m_MainWell = well->GetPosition();
                    m_HasMainWell = true;
                }
    for (IEntity* entity : registry->GetCreatures()) {
        if (entity->IsDestroy())
            continue;
        auto* unit = static_cast<Entity*>(entity);
        auto [slot, added] = units.try_emplace(unit->GetId());
        Unit& record = slot->second;
        // Also true for a record that OnHit made first, whose type is still none.
        if (added || record.type == em_EntityType_None) {
            record.type = unit->GetObjectType();
            record.group = unit->GetGroup();
            record.start = unit->GetPosition();
            // Any wild monster first seen after some wild death counts as a comeback, whichever
            // one had died.
            if (record.type == em_EntityType_WildMonster && wildDeaths > 0)
                ++wildSpawnsAfterADeath;
        }
        if (!unit->IsDead())
            record.farthest =
                std::max(record.farthest, VInt3::Distance2D(record.start, unit->GetPosition()).i);
        // A dead monster can stay in the registry for many frames; the set lets its id count once.
        if (record.type == em_EntityType_WildMonster && unit->IsDead() &&
            m_DeadWild.insert(unit->GetId()).second)
            ++wildDeaths;
        if (record.type == em_EntityType_MasterHero && m_HasMainWell) {
            // The boss is placed on the ring 3 to 4 cells out from its well and walks home from there: its
            // leash holds from its first arrival on its ground.
            const std::int32_t away = VInt3::Distance2D(m_MainWell, unit->GetPosition()).i;
            // Once true it stays true, so a later distance of 5600 is recorded although it is
            // beyond the leash of 5000.
            m_BossHome = m_BossHome || away <= kBossLeash;
            if (m_BossHome)
                bossFarthestFromWell = std::max(bossFarthestFromWell, away);
        }
        if (const SkillManager* skills = unit->GetSkillManager())
            if (const Skill* skill = skills->GetCurrentSkill()) {
                // Kept after the skill ends, so a bullet that lands later is still credited to its
                // row.
                record.lastSkill = skill->GetSkillCfgId();
                castRows.insert(record.lastSkill);
            }
    }
    for (IEffectObject* effect : registry->GetEffObjects()) {
        if (effect->GetObjectType() != emEffType::em_EntityType_TriggerObj)
            continue;
        const auto* area = static_cast<const TriggerObj*>(effect);
        if (!area->GetTriggerActors().empty() && area->GetBean() != nullptr)
            hitRows.insert(area->GetBean()->t_id);
    }
    for (IEntity* item : registry->GetEquips())
        if (itemsSeen.insert(item->GetId()).second)
            itemRowsSeen.insert(static_cast<const PickableItem*>(item)->GetItemCfgId());
}

bool MatchWatch::PlayToResult(BattleMatch& match, std::int32_t battleTimeLimit) {
    Observe();
    // 41 ms frames: one tick each, now and then two.
    while (!match.Result() && BattleManager::GetBattleTime() <= battleTimeLimit) {
        // The 1 ms beyond a 40 ms tick adds up to an extra tick about every 40 frames.
        match.Frame(41.0);
        Observe();
    }
    return match.Result().has_value();
}

}  // namespace HostTest
