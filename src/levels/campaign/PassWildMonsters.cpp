/*
 * Releases a stage's wild-monster groups one after another on battle time and steers the monsters
 * already released. InitMonsters has to come first, since it sets the group list, the index and
 * the base level that the later calls read. An UpdateWildMonsters call releases at most one group
 * through SpawGroup and SpawMonster, then UpdateFight walks the monsters kept so far. Dead
 * monsters stay in m_Monsters and are skipped there until Destroy empties the list.
 */
#include "levels/campaign/PassWildMonsters.h"

#include <algorithm>
#include <string>

#include "battle/units/UnitSpawn.h"
#include "config/tables/UnitTables.h"
#include "fixmath/ZRandom.h"
#include "levels/campaign/CampaignSteps.h"
#include "platform/core/Debug.h"

namespace GameDll {

namespace {
constexpr int32_t kScatter = 1000;  // mm around the marker
}

void PassWildMonsters::InitMonsters(const std::vector<StageWildGroup>& groups, int32_t stage) {
    m_WildMonsterGroups = groups;
    m_BaseLevel = stage;
    m_LastSpawGroupTime = 0;
    m_SpawGroupIndex = 0;
}

void PassWildMonsters::UpdateWildMonsters(int32_t battleTime) {
    // The next wait counts from the call that released a group, not from the time it was due: a
    // group due at 2000 but released at 2030 makes the next one due at 4030.
    if (battleTime - m_LastSpawGroupTime >= kGroupInterval &&
        m_SpawGroupIndex < static_cast<int32_t>(m_WildMonsterGroups.size())) {
        SpawGroup(m_WildMonsterGroups[static_cast<std::size_t>(m_SpawGroupIndex)]);
        ++m_SpawGroupIndex;
        m_LastSpawGroupTime = battleTime;
    }
    UpdateFight();
}

void PassWildMonsters::SpawGroup(const StageWildGroup& group) {
    for (const StageWildMonster& entry : group.m_Monsters)
        SpawMonster(group.m_Position, entry, group.m_MinLevel, group.m_MaxLevel);
}

BattleDll::MoveableCreature* PassWildMonsters::SpawMonster(const VInt3& position,
                                                           const StageWildMonster& entry, int32_t minLevel,
                                                           int32_t maxLevel) {
    BattleDll::ObjectManager* registry = CampaignSteps::Registry();
    const auto row = t_smallMonsterBean::GetConfig(entry.m_MonsterCfgId);
    if (row == nullptr || registry == nullptr) {
        Engine::Debug::LogError("野怪配置表没有找到：" + std::to_string(entry.m_MonsterCfgId));
        return nullptr;
    }
    // The draws come after the row check, so an entry without a row takes nothing from the random
    // sequence. The offset doubles as the facing, so the monster looks away from the marker: dx
    // 300 and dz -400 shift it by that much and point it the same way.
    const int32_t dx = BattleDll::ZRandom::Random(-kScatter, kScatter);
    const int32_t dz = BattleDll::ZRandom::Random(-kScatter, kScatter);
    auto* monster = dynamic_cast<BattleDll::MoveableCreature*>(
        registry->NewCreature(BattleDll::em_EntityType_PassWildMonster));
    if (monster == nullptr)
        return nullptr;
    monster->SetDropConfig(entry.m_Drops);
    monster->SetGroup(CampaignSteps::kMonsterGroup);
    monster->SetId(registry->AssignClientId());
    monster->SetBean(row);
    monster->SetLevelCfg(t_levelBean::GetConfig(row->t_level_class));
    monster->CreateRender(nullptr, BattleDll::UnitSpawn::kActorResource);
    monster->InitInstance();
    monster->SetForward({dx, 0, dz});
    const VInt3 at{position.x + dx, position.y, position.z + dz};
    monster->SetPosition(at);
    monster->SetBornPosition(at);
    // A range whose maximum is below its minimum gives the minimum.
    const int32_t top = std::max(minLevel, maxLevel);
    // At stage 12, a minimum of 5 and a maximum of 3 draw from 5 to 5, which gives level 17.
    monster->InitLevel(m_BaseLevel + BattleDll::ZRandom::Random(minLevel, top));
    monster->SetAngularSpeed(CampaignSteps::kMonsterAngularSpeed);
    monster->GetStateManager()->ChangeState(BattleDll::em_EntityState_Born);
    CampaignSteps::Present(*monster, row->t_name, "PassWildMonster");
    m_Monsters.push_back(monster);
    registry->AddPropertyEntity(monster);
    BattleDll::UnitSpawn::PlaySpawnEffect(*monster);
    return monster;
}

void PassWildMonsters::UpdateFight() {
    // The test runs before the decrement, so the unsigned index goes from size - 1 down to 0 and
    // an empty list is never entered.
    for (std::size_t i = m_Monsters.size(); i-- > 0;) {
        BattleDll::MoveableCreature* monster = m_Monsters[i];
        if (!CampaignSteps::IsAlive(monster) ||
            monster->GetCurrentStateType() == BattleDll::em_EntityState_MoveBorn ||
            !CampaignSteps::IsReady(*monster))
            continue;
        // A living target is kept even if someone else has attacked since; GetAttackMe is asked
        // only once that target is gone.
        BattleDll::Entity* target = monster->GetDefender();
        if (target != nullptr && !target->IsDestroy() && target->GetHP() > 0) {
            monster->AttackRange(target);
            continue;
        }
        BattleDll::Entity* attacker = monster->GetAttackMe();
        if (attacker == nullptr || attacker->IsDestroy() || attacker->GetHP() <= 0) {
            // Drops the dead or destroyed target, so the monster holds no stale one while nobody
            // living attacks it.
            monster->SetDefender(nullptr);
            continue;
        }
        monster->SetDefender(attacker);
        monster->AttackRange(attacker);
    }
}

void PassWildMonsters::Destroy() {
    for (BattleDll::MoveableCreature* monster : m_Monsters) CampaignSteps::RemoveFromBattle(monster);
    m_Monsters.clear();
    m_WildMonsterGroups.clear();
    m_SpawGroupIndex = 0;
}

}  // namespace GameDll
