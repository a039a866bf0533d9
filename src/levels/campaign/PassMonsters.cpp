/*
 * Turns the stage row's wave text into monsters standing near the spawn positions, then points the
 * living ones at heroes, towers or buildings. CreateMonsters filters the text through
 * MakeableEntries, builds the units with MakeMonster and enters them both in m_Monsters and in the
 * battle's registry. UpdateFight works on that list: it drops the fallen and draws a new target
 * for a monster whose old one is gone. CreateMonsters empties the list without taking its units
 * out of the battle, so an earlier wave has to leave through RemoveAll first.
 */
#include "levels/campaign/PassMonsters.h"

#include <string>

#include "battle/host/SpawnSteps.h"
#include "battle/units/Monsters.h"
#include "battle/units/UnitSpawn.h"
#include "config/tables/UnitTables.h"
#include "fixmath/ZRandom.h"
#include "levels/campaign/CampaignSteps.h"
#include "platform/core/Debug.h"

namespace GameDll {

namespace {

constexpr int32_t kBuildingChance = 36;      // in 100: a monster goes for the nearest building
constexpr int64_t kNearestLimit = 10000000;  // mm: no building further than this is chosen

// Bosses and small monsters have separate tables. The choice here must match the one in
// CreateMonsters, because MakeMonster reads the row without a null test and relies on this check
// having passed.
bool RowExists(int64_t cfgId, bool boss) {
    return boss ? t_monsterBean::GetConfig(cfgId) != nullptr
                : t_smallMonsterBean::GetConfig(cfgId) != nullptr;
}

template <typename RowPtr>
BattleDll::MoveableCreature* MakeMonster(BattleDll::ObjectManager& registry, BattleDll::emEntityType type,
                                         const RowPtr& row, const std::vector<ZEL::DropConfig>& drops) {
    auto* monster = dynamic_cast<BattleDll::MoveableCreature*>(registry.NewCreature(type));
    // A failed cast and a registry that made nothing both end here, before any setup or
    // registration.
    if (monster == nullptr)
        return nullptr;
    monster->SetGroup(CampaignSteps::kMonsterGroup);
    monster->SetId(registry.AssignClientId());
    monster->SetBean(row);
    monster->SetLevelCfg(t_levelBean::GetConfig(row->t_level_class));
    monster->SetDropConfig(drops);
    monster->CreateRender(nullptr, BattleDll::UnitSpawn::kActorResource);
    monster->InitInstance();
    return monster;
}

BattleDll::Entity* NearestLivingBuilding(const BattleDll::Entity& from,
                                         const std::vector<BattleDll::PropertyEntity*>& buildings) {
    BattleDll::Entity* nearest = nullptr;
    // Distances are compared as squares, which saves the root. The limit squared is 10^14, beyond
    // an int32 but well inside an int64.
    int64_t best = kNearestLimit * kNearestLimit;
    const VInt3 at = from.GetPosition();
    for (BattleDll::PropertyEntity* building : buildings) {
        if (!CampaignSteps::IsAlive(building))
            continue;
        const int64_t dx = building->GetPosition().x - at.x;
        const int64_t dz = building->GetPosition().z - at.z;
        // Height is left out: a building 3000 mm away on x and 4000 mm on z scores 25000000,
        // whatever its y. The strict comparison below lets the earlier building in the list win a
        // tie.
        const int64_t distance = dx * dx + dz * dz;
        if (distance < best) {
            best = distance;
            nearest = building;
        }
    }
    return nearest;
}

// The list must not be empty, since the index is drawn from 0 to size - 1; UpdateFight tests that
// before each call.
template <typename List>
BattleDll::Entity* RandomOf(const List& list) {
    return list[static_cast<std::size_t>(
        BattleDll::ZRandom::Random(0, static_cast<int32_t>(list.size()) - 1))];
}

}  // namespace

void PassMonsters::Init(int32_t stage) {
    m_Cfg = t_passLevelBean::GetConfig(stage);
}

std::vector<WaveEntry> PassMonsters::MakeableEntries(int32_t stage, bool boss) {
    std::vector<WaveEntry> makeable;
    const auto cfg = t_passLevelBean::GetConfig(stage);
    if (cfg == nullptr)
        return makeable;
    // Text order is kept, and one bad entry is skipped without giving up the rest of the wave.
    for (const WaveEntry& entry : ParseWaveText(boss ? cfg->t_boss_ids : cfg->t_block_monster_ids)) {
        if (entry.m_Num <= 0)
            continue;
        if (!RowExists(entry.m_MonsterCfgId, boss)) {
            Engine::Debug::LogError("怪物配置表没有找到：" + std::to_string(entry.m_MonsterCfgId));
            continue;
        }
        makeable.push_back(entry);
    }
    return makeable;
}

int32_t PassMonsters::CreateMonsters(const std::vector<VInt3>& positions, int32_t stage, bool boss,
                                     const std::vector<ZEL::DropConfig>& drops) {
    m_Cfg = t_passLevelBean::GetConfig(stage);
    m_SpawDatas = MakeableEntries(stage, boss);
    BattleDll::ObjectManager* registry = CampaignSteps::Registry();
    if (m_SpawDatas.empty() || positions.empty() || registry == nullptr) {
        Engine::Debug::LogError("刷怪数据没有配置");
        return 0;
    }
    // Cleared only once the checks have passed: a refused call leaves the earlier monsters listed,
    // though m_Cfg and m_SpawDatas already belong to the new stage.
    m_Monsters.clear();
    int32_t made = 0;
    for (const WaveEntry& entry : m_SpawDatas) {
        for (int32_t i = 0; i < entry.m_Num; ++i) {
            // Each monster draws its own position, so one entry's monsters can be spread over
            // several spawn points.
            const VInt3 base = positions[static_cast<std::size_t>(
                BattleDll::ZRandom::Random(0, static_cast<int32_t>(positions.size()) - 1))];
            // Whole metres from -2 to 1 on each axis: a base x of 5000 gives 3000, 4000, 5000 or
            // 6000. Nothing keeps two monsters off the same spot.
            const int32_t dx = BattleDll::ZRandom::Random(-2, 1);
            const int32_t dz = BattleDll::ZRandom::Random(-2, 1);
            BattleDll::MoveableCreature* monster =
                boss ? MakeMonster(*registry, BattleDll::em_EntityType_PassMonsterHero,
                                   t_monsterBean::GetConfig(entry.m_MonsterCfgId), drops)
                     : MakeMonster(*registry, BattleDll::em_EntityType_PassMonster,
                                   t_smallMonsterBean::GetConfig(entry.m_MonsterCfgId), drops);
            // A monster that could not be made is not replaced, so the number returned can be
            // lower than the sum of the entries' counts.
            if (monster == nullptr)
                continue;
            monster->SetForward(VInt3::back);
            const VInt3 at{base.x + dx * 1000, base.y, base.z + dz * 1000};
            monster->SetPosition(at);
            monster->SetBornPosition(at);
            monster->InitLevel(entry.m_Level);
            monster->SetAngularSpeed(CampaignSteps::kMonsterAngularSpeed);
            monster->GetStateManager()->ChangeState(BattleDll::em_EntityState_Born);
            CampaignSteps::Present(*monster, "", boss ? "PassMonsterHero" : "PassMonster");
            m_Monsters.push_back(monster);
            registry->AddPropertyEntity(monster);
            BattleDll::UnitSpawn::PlaySpawnEffect(*monster);
            ++made;
            // The cap counts over the whole wave, not per entry: with a cap of 3 and entries of 2
            // and 5, the second entry gives one monster. 0 means no cap, just as -1 does.
            if (m_MonsterCount > 0 && made >= m_MonsterCount) {
                Engine::Debug::Log("GM 只允许刷" + std::to_string(m_MonsterCount) + "个怪物");
                return made;
            }
        }
    }
    return made;
}

void PassMonsters::UpdateFight(const std::vector<BattleDll::MoveableCreature*>& heroes,
                               const std::vector<BattleDll::PropertyEntity*>& towers,
                               const std::vector<BattleDll::PropertyEntity*>& buildings) {
    bool anyBuilding = false;
    // Worked out once for the whole pass. With no building alive, a low roll falls through to the
    // heroes and towers and is not wasted.
    for (const BattleDll::PropertyEntity* building : buildings)
        anyBuilding |= CampaignSteps::IsAlive(building);
    // Runs from the back, so an erase shifts only monsters this pass has already handled.
    for (std::size_t i = m_Monsters.size(); i-- > 0;) {
        BattleDll::MoveableCreature* monster = m_Monsters[i];
        if (!CampaignSteps::IsAlive(monster)) {
            m_Monsters.erase(m_Monsters.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        BattleDll::Entity* target = monster->GetDefender();
        // A living target is kept and the order repeated on each pass; a new draw is made only
        // when the target is missing or dead.
        if (target != nullptr && CampaignSteps::IsAlive(target)) {
            CampaignSteps::OrderAttack(*monster, target);
            continue;
        }
        monster->SetDefender(nullptr);
        target = nullptr;
        const int32_t r = BattleDll::ZRandom::Random(0, 99);
        // Rolls 0 to 35 go for a building. With heroes and towers both present, the other 64 in
        // 100 split evenly, about 32 for each side.
        if (anyBuilding && r < kBuildingChance) {
            target = NearestLivingBuilding(*monster, buildings);
        } else if (!heroes.empty() && !towers.empty()) {
            target = BattleDll::ZRandom::Random(0, 1) == 1 ? RandomOf(heroes) : RandomOf(towers);
        } else if (!heroes.empty()) {
            target = RandomOf(heroes);
        } else if (!towers.empty()) {
            target = RandomOf(towers);
        } else {
            // Neither heroes nor towers are left, so buildings are tried whatever the roll was.
            // With none alive the result is null and the monster gets no order in this pass.
            target = NearestLivingBuilding(*monster, buildings);
        }
        if (target != nullptr)
            CampaignSteps::OrderAttack(*monster, target);
    }
}

bool PassMonsters::IsAllDead() const {
    return CampaignSteps::AllDead(m_Monsters);
}

// Only sets the health to 0: the monsters stay listed until UpdateFight drops them or RemoveAll
// takes them out.
void PassMonsters::KillAll() {
    for (BattleDll::MoveableCreature* monster : m_Monsters)
        if (monster != nullptr && !monster->IsDestroy())
            monster->SetHpRuntime(0);
}

// The list is emptied after the removal so that no pointer to a removed monster is kept; a second
// call finds nothing to do.
void PassMonsters::RemoveAll() {
    for (BattleDll::MoveableCreature* monster : m_Monsters) CampaignSteps::RemoveFromBattle(monster);
    m_Monsters.clear();
}

}  // namespace GameDll
