/*
 * Creates the player's heroes from line-up records, adds or withdraws single heroes during the
 * stage, and picks their targets while a fight runs. InitActors stores the anchor and scatters the
 * line-up around it; SetActorFightState later reuses that anchor, so InitActors has to come first.
 * Both go through AddActor, which enters the hero in the list and in the registry that owns it.
 * UpdateFight then moves each living hero between idling, walking and attacking, using the shared
 * campaign steps to give the orders.
 */
#include "levels/campaign/PassHeroes.h"

#include <algorithm>
#include <string>

#include "battle/units/HeroBuilding.h"
#include "battle/units/Heroes.h"
#include "battle/units/UnitSpawn.h"
#include "config/tables/UnitTables.h"
#include "fixmath/ZRandom.h"
#include "levels/campaign/CampaignSteps.h"
#include "levels/campaign/PassBuildings.h"
#include "platform/core/Debug.h"

namespace GameDll {

namespace {

constexpr int32_t kScatter = 1000;  // mm around the anchor
constexpr int32_t kHeroAngularSpeed = 20000;

bool Moving(BattleDll::emEntityState state) {
    return state == BattleDll::em_EntityState_Move || state == BattleDll::em_EntityState_MovePos ||
           state == BattleDll::em_EntityState_WaypointMove;
}

}  // namespace

void PassHeroes::InitActors(const std::vector<PassActorData>& records, const VInt3& anchor,
                            const PassBuildings& buildings) {
    m_ActorSpawerPosition = anchor;
    BattleDll::ObjectManager* registry = CampaignSteps::Registry();
    if (registry == nullptr)
        return;
    for (const PassActorData& record : records) {
        // Each hero takes two draws, x before z, from the same generator that UpdateFight uses to
        // pick targets. Adding, dropping or reordering draws shifts the values that later calls
        // receive.
        const int32_t dx = BattleDll::ZRandom::Random(-kScatter, kScatter);
        const int32_t dz = BattleDll::ZRandom::Random(-kScatter, kScatter);
        AddActor(record, {anchor.x + dx, anchor.y, anchor.z + dz}, registry->AssignClientId(), buildings);
    }
}

BattleDll::MoveableCreature* PassHeroes::AddActor(const PassActorData& record, const VInt3& position,
                                                  int32_t id, const PassBuildings& buildings) {
    const auto row = t_heroBean::GetConfig(record.m_CfgId);
    BattleDll::ObjectManager* registry = CampaignSteps::Registry();
    if (row == nullptr || registry == nullptr) {
        Engine::Debug::LogError("英雄配置表没有找到， hero id:" + std::to_string(record.m_CfgId));
        return nullptr;
    }
    auto* hero = dynamic_cast<BattleDll::PassHero*>(registry->NewCreature(BattleDll::em_EntityType_PassHero));
    if (hero == nullptr)
        return nullptr;
    hero->SetGroup(CampaignSteps::kPlayerGroup);
    hero->SetId(id);
    hero->SetBean(row);
    hero->SetLevelCfg(t_levelBean::GetConfig(row->t_level_class));
    hero->CreateRender(nullptr, BattleDll::PassHero::kResourceType);
    hero->InitInstance();
    hero->SetCanAlive(true);
    hero->SetForward(VInt3::forward);
    hero->SetPosition(position);
    // The born position is the hero's own scattered point, not the shared anchor.
    hero->SetBornPosition(position);
    hero->InitLevel(record.m_Level);
    hero->SetAngularSpeed(kHeroAngularSpeed);
    hero->GetStateManager()->ChangeState(BattleDll::em_EntityState_Idle);
    CampaignSteps::Present(*hero, row->t_name, "PassHero");
    CampaignSteps::RegisterSkills(*hero, record.m_SkillIds, record.m_SkillLevels);
    BattleDll::HeroBag& bag = hero->GetHeroBag();
    for (const auto& [slot, item] : record.m_Equips) {
        // A refused slot is only logged; the hero still enters the battle with the rest of its
        // equipment.
        if (!bag.AddEquip(slot, item.m_CfgId, item.m_Count))
            Engine::Debug::LogError("装备格子不对：" + std::to_string(slot));
    }
    hero->SetEnableAI(true);
    // The link is looked up once, here. If no building serves the hero's job at this moment the
    // hero gets null, and nothing in this class sets it again later.
    hero->SetHeroBuilding(buildings.GetHeroBuilding(row->t_job));
    m_Actors.push_back(hero);
    registry->AddPropertyEntity(hero);
    return hero;
}

void PassHeroes::SetActorFightState(const PassDatas& datas, int64_t cfgId, bool fight,
                                    const PassBuildings& buildings) {
    if (fight) {
        const PassActorData* record = datas.GetActorData(cfgId);
        BattleDll::ObjectManager* registry = CampaignSteps::Registry();
        if (record == nullptr || registry == nullptr) {
            Engine::Debug::LogError("SetActorFightState: no hero record " + std::to_string(cfgId));
            return;
        }
        // A hero joining this way stands exactly on the anchor, without the scatter of the initial
        // line-up, and takes no random draws.
        AddActor(*record, m_ActorSpawerPosition, registry->AssignClientId(), buildings);
        return;
    }
    BattleDll::MoveableCreature* hero = GetActor(cfgId);
    if (hero == nullptr) {
        Engine::Debug::LogError("SetActorFightState: no hero of row " + std::to_string(cfgId) +
                                " in the fight");
        return;
    }
    // The hero leaves the list before it is destroyed, so no later pass meets a dangling pointer.
    // The find cannot miss, because GetActor took the hero from this same list.
    m_Actors.erase(std::find(m_Actors.begin(), m_Actors.end(), hero));
    CampaignSteps::RemoveFromBattle(hero);
}

BattleDll::MoveableCreature* PassHeroes::GetActor(int64_t cfgId) const {
    for (BattleDll::MoveableCreature* hero : m_Actors)
        if (hero->GetBeanId() == cfgId)
            return hero;
    return nullptr;
}

void PassHeroes::UpdateFight(const std::vector<BattleDll::MoveableCreature*>& monsters) {
    // Runs from the last hero to the first: with three heroes i is 2, 1, 0. The test comes before
    // the decrement, so the unsigned index is never used after wrapping, and an empty list skips
    // the loop.
    for (std::size_t i = m_Actors.size(); i-- > 0;) {
        BattleDll::MoveableCreature* hero = m_Actors[i];
        if (!CampaignSteps::IsAlive(hero))
            continue;
        const BattleDll::emEntityState state = hero->GetCurrentStateType();
        if (Moving(state)) {
            // A hero still walking keeps walking; one whose last step left it in place has arrived or is
            // stuck, and chooses again like an idle one.
            if (!hero->IsMoveSamePosition())
                continue;
            hero->GetStateManager()->ChangeState(BattleDll::em_EntityState_Idle);
        } else if (state != BattleDll::em_EntityState_Idle) {
            // Any state other than moving or idle, such as an attack in progress, is left to
            // finish undisturbed.
            continue;
        }
        if (!CampaignSteps::IsReady(*hero))
            continue;
        BattleDll::Entity* target = hero->GetDefender();
        // A target that still stands is kept and the order repeated, so heroes do not switch
        // monsters in mid-fight; a new one is drawn only once the old one is gone.
        if (target != nullptr && target->GetHP() > 0 && !target->IsDestroy()) {
            CampaignSteps::OrderAttack(*hero, target);
            continue;
        }
        hero->SetDefender(nullptr);
        if (monsters.empty())
            continue;
        // One draw per hero and pass: with four monsters the bounds are 0 and 3. The empty check
        // above keeps the upper bound from becoming -1. If the drawn monster is already dead, the
        // hero stays without a target until the next pass draws again.
        target = monsters[static_cast<std::size_t>(
            BattleDll::ZRandom::Random(0, static_cast<int32_t>(monsters.size()) - 1))];
        if (target != nullptr && !target->IsDestroy() && target->GetHP() >= 1)
            CampaignSteps::OrderAttack(*hero, target);
    }
}

bool PassHeroes::IsAllDead() const {
    return CampaignSteps::AllDead(m_Actors);
}

void PassHeroes::AddHp() {
    // Fallen heroes stay down, since HealToFull refuses a unit that is not alive; unlike the
    // buildings, heroes are not revived here.
    for (BattleDll::MoveableCreature* hero : m_Actors) CampaignSteps::HealToFull(*hero);
}

void PassHeroes::Destroy() {
    // Heroes already destroyed by their dead state may still be listed; RemoveFromBattle skips
    // them, so none is removed twice.
    for (BattleDll::MoveableCreature* hero : m_Actors) CampaignSteps::RemoveFromBattle(hero);
    m_Actors.clear();
}

}  // namespace GameDll
