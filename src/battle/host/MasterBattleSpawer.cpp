/*
 * Fills a master battle's map from its scene configuration: the main well, the evil wells, the
 * guard towers and one push hero for each player. OnCreate must run before OnLoadMap, since it
 * stores the battle whose registry, stage and players the loading steps use. The entities belong
 * to that registry, and the lists here hold plain pointers that OnRelease drops. The spawner also
 * publishes itself, so that the small monsters can find the heroes while the battle runs.
 */
#include "battle/host/MasterBattleSpawer.h"

#include <string>

#include "app/hotfix/HotFixSlot.h"
#include "battle/host/BattleMode.h"
#include "battle/host/SpawnSteps.h"
#include "battle/units/Heroes.h"
#include "battle/units/MasterWells.h"
#include "battle/units/Monsters.h"
#include "battle/units/Tower.h"
#include "config/tables/MapTables.h"
#include "config/tables/UnitTables.h"
#include "fixmath/ZRandom.h"
#include "platform/core/Debug.h"
#include "platform/core/FindObjects.h"
#include "space/tool/BattleTool.h"

namespace BattleDll {

using namespace SpawnSteps;

namespace {

/// Ring size of the free cell around the main well that the boss appears on.
constexpr std::int32_t kBossPointSize = 5000;

/// The master monsters search the running master match's push heroes.
const std::vector<PushHero*>* RunningPushHeroes() {
    // The publisher is looked up on every call instead of being captured, so the monsters' source
    // holds no spawner pointer of its own. Null means that no heroes can be searched.
    IBattleSpawer* owner = PushHeroPublisher();
    return owner ? owner->GetPushHeroes() : nullptr;
}

/// The spawner's heroes are no longer searched (its battle is over).
void StopSearches(const MasterBattleSpawer* spawner) {
    // Both OnRelease and the destructor come here, so this can run twice for one spawner. The
    // monsters' source is reset only when StopPublishing returns true.
    if (StopPublishing(spawner))
        SmallMonster::SetPushHeroSource(nullptr);
}

}  // namespace

MasterBattleSpawer::~MasterBattleSpawer() {
    // Covers a spawner destroyed without OnRelease, which would otherwise stay published after its
    // death.
    StopSearches(this);
}

void MasterBattleSpawer::OnCreate(IBattle* battle) {
    // Gives null for a battle that is not a BattleMode, in which case OnLoadMap loads nothing.
    m_Battle = dynamic_cast<BattleMode*>(battle);
    PublishPushHeroes(this);
    SmallMonster::SetPushHeroSource(RunningPushHeroes);
}

SealEvilWell* MasterBattleSpawer::GetMainWell() {
    return m_MainWell;
}

std::vector<Entity*> MasterBattleSpawer::GetMapEntities() {
    // Builds a new list on each call, in the order wells, main well, towers, heroes. The main well
    // is left out when it was not made.
    std::vector<Entity*> entities(m_Wells.begin(), m_Wells.end());
    if (m_MainWell != nullptr)
        entities.push_back(m_MainWell);
    entities.insert(entities.end(), m_GuardTowers.begin(), m_GuardTowers.end());
    entities.insert(entities.end(), m_PushHeroes.begin(), m_PushHeroes.end());
    return entities;
}

Hero* MasterBattleSpawer::GetHero(std::int32_t id) {
    TM_HOTFIX_SLOT(BattleDll::MasterBattleSpawer, GetHero, this, id);
    // Searches the push heroes only, so the id of a well or tower gives null.
    for (PushHero* hero : m_PushHeroes)
        if (hero->GetId() == id)
            return hero;
    return nullptr;
}

void MasterBattleSpawer::OnLoadMap() {
    TM_HOTFIX_SLOT(BattleDll::MasterBattleSpawer, OnLoadMap, this);
    ZEL::BRKMapConfig* config = Engine::FindObjectOfType<ZEL::BRKMapConfig>();
    m_MapConfig = config;
    if (config == nullptr || m_Battle == nullptr)
        return;
    LoadMainWell(config->m_MainWell.Get());
    LoadWells(config->m_Wells);
    LoadGuardTowers(config->m_GuardTowers);
    // Only the first hero point is used, and all players' heroes share it. An empty list becomes
    // null, which LoadPushHeroes reports before returning.
    const ZEL::GuardHeroSpawPoint* playersPoint =
        config->m_GuardHeroes.empty() ? nullptr : config->m_GuardHeroes.front().Get();
    LoadPushHeroes(playersPoint);
}

void MasterBattleSpawer::LoadMainWell(const ZEL::MainWellSpawPoint* point) {
    if (point == nullptr) {
        Engine::Debug::LogError("map config has no main well");
        return;
    }
    // Fetched before the well is made, because the setup lambda below reads the boss id and level
    // through this pointer. A stage without a row gets no main well, but the rest of the map still
    // loads.
    const std::shared_ptr<const t_masterLevelBean> stage = t_masterLevelBean::GetConfig(m_Battle->GetStage());
    if (stage == nullptr) {
        Engine::Debug::LogError("master level cfg not find, stage:" + std::to_string(m_Battle->GetStage()));
        return;
    }
    ObjectManager* registry = m_Battle->GetObjectManager();
    auto* well = MakeWell<MasterMainSealEvilWell>(*registry, em_EntityType_MasterMainWell, *point,
                                                  point->m_BuildCfgId, [&](MasterMainSealEvilWell& made) {
                                                      made.m_WellType = WellType::MainWell;
                                                      made.m_AutoUnsealTime = point->m_AutoUnsealTime;
                                                      made.m_BossHeroCfgId = stage->t_boss_hero_id;
                                                      made.m_BossLevel = stage->t_boss_level;
                                                  });
    if (well == nullptr)
        return;
    // Worked out from the well's own grid position, so the well has to exist first.
    well->m_MonsterPoint =
        BattleTool::GetBuildingAroundPosition(kBossPointSize, well->GetGridX(), well->GetGridY());
    well->SetGroup(GroupId::GuardGroupId);
    // The boss level serves as the well's level too: a row with level 12 sets both m_BossLevel and
    // the well to 12.
    well->InitLevel(stage->t_boss_level);
    const std::shared_ptr<const t_buildingBean> row = t_buildingBean::GetConfig(point->m_BuildCfgId);
    // A missing building row is no failure here; the well is presented with an empty name.
    SpawnSteps::Present(*well, row != nullptr ? row->t_name : std::string(),
                        {false, 0, false, true, "MainSealEvilWell_"});
    m_MainWell = well;
    registry->AddPropertyEntity(well);
    AddMiniMap(well);
}

void MasterBattleSpawer::LoadWells(const Points<ZEL::WellSpawPoint>& points) {
    // Emptied first, so loading again does not list earlier wells a second time.
    m_Wells.clear();
    ObjectManager* registry = m_Battle->GetObjectManager();
    for (const Engine::WeakRef<ZEL::WellSpawPoint>& ref : points) {
        const ZEL::WellSpawPoint* point = ref.Get();
        // The configuration holds weak references, so a point that no longer exists is passed over
        // without ending the loop.
        if (point == nullptr)
            continue;
        auto* well = MakeWell<MasterSealEvilWell>(
            *registry, em_EntityType_MasterWell, *point, point->m_BuildCfgId, [&](MasterSealEvilWell& made) {
                made.m_WellType = WellType::EvilWell;
                made.m_MonsterCfgs = point->m_MonsterCfgs;
                made.m_AutoUnsealTime = point->m_AutoUnsealTime;
                made.m_PerSpawMonsterCount = point->m_PerSpawMonsterCount;
                made.m_SpawerInterval = point->m_SpawerInterval;
            });
        if (well == nullptr)
            continue;
        well->SetGroup(GroupId::GuardGroupId);
        // Unlike the main well, each of these takes its level from its own map point.
        well->InitLevel(point->m_BuildLevel);
        const std::shared_ptr<const t_buildingBean> row = t_buildingBean::GetConfig(point->m_BuildCfgId);
        SpawnSteps::Present(*well, row != nullptr ? row->t_name : std::string(),
                            {false, 0, false, true, "SealEvilWell_"});
        registry->AddPropertyEntity(well);
        m_Wells.push_back(well);
        AddMiniMap(well);
    }
}

void MasterBattleSpawer::LoadGuardTowers(const Points<ZEL::GuardTowerSpawPoint>& points) {
    // The shared step receives m_GuardTowers as its output list, which GetMapEntities reads later.
    SpawnSteps::LoadGuardTowers(*m_Battle->GetObjectManager(), points, BattleType::MasterLevel,
                                kGuardTowerStandAI, m_GuardTowers);
}

void MasterBattleSpawer::LoadPushHeroes(const ZEL::GuardHeroSpawPoint* point) {
    if (point == nullptr) {
        Engine::Debug::LogError("map config has no hero point");
        return;
    }
    ObjectManager* registry = m_Battle->GetObjectManager();
    for (const std::shared_ptr<BattlePlayer>& player : m_Battle->GetPlayers()) {
        // A role id of 0 means no hero is set, so one is drawn from the hero table. The draw is
        // written back to the player because HeroRowOf reads it from there.
        if (player->m_RoleCfgId == 0) {
            const std::vector<std::int64_t>& keys = t_heroBean::GetKeys();
            if (keys.empty()) {
                Engine::Debug::LogError("hero cfg not find， id：0");
                return;
            }
            // The highest index goes in as the upper bound, 4 for five keys. The empty check above
            // keeps it from becoming -1.
            const std::int32_t last = static_cast<std::int32_t>(keys.size()) - 1;
            player->m_RoleCfgId = keys[static_cast<std::size_t>(ZRandom::Random(0, last))];
        }
        const std::shared_ptr<const t_heroBean> row = HeroRowOf(*player);
        // Leaves the whole loop, not just this player: heroes already made stay, and later players
        // get none.
        if (row == nullptr)
            return;
        // The cast is unchecked and relies on this entity type producing a PushHero.
        auto* hero = static_cast<PushHero*>(registry->NewCreature(em_EntityType_PushHero));
        SetUpHero(*registry, hero, row, *player, *point);
        // The hero enters two lists: this one, read by GetHero and GetMapEntities, and the one
        // returned by PublishedPushHeroes.
        m_PushHeroes.push_back(hero);
        PublishedPushHeroes().push_back(hero);
        MakeLocalHero(hero, *player);
        AddMiniMap(hero);
    }
}

void MasterBattleSpawer::Update(std::int32_t dt) {
    // There is no work per tick beyond this slot; the entities are not updated from here.
    TM_HOTFIX_SLOT(BattleDll::MasterBattleSpawer, Update, this, dt);
}

void MasterBattleSpawer::OnRelease() {
    TM_HOTFIX_SLOT(BattleDll::MasterBattleSpawer, OnRelease, this);
    // The registry owns the entities and ends them with the battle: forget them.
    m_PushHeroes.clear();
    m_Wells.clear();
    m_GuardTowers.clear();
    m_MainWell = nullptr;
    StopSearches(this);
}

}  // namespace BattleDll
