/*
 * Creates the units of a battle map from its ZEL::BRKMapConfig and holds pointers to them until
 * release. OnCreate must come first, because loading works through m_Battle. OnLoadMap then makes
 * the wells and towers, the camps that refer to them, and the heroes of the players. Update ticks
 * the camps and the wild monsters; OnRelease destroys both and drops the pointers to everything
 * else. Push heroes are also copied into a published list outside this object, which is cleared on
 * release only by its current publisher.
 */
#include "battle/host/BRKBattleSpawer.h"

#include <string>

#include "app/hotfix/HotFixSlot.h"
#include "battle/host/BattleMode.h"
#include "battle/host/SpawnSteps.h"
#include "battle/host/WildMonsterGroup.h"
#include "battle/units/Heroes.h"
#include "battle/units/PushCamp.h"
#include "battle/units/SealEvilWell.h"
#include "battle/units/Tower.h"
#include "config/tables/UnitTables.h"
#include "fixmath/ZRandom.h"
#include "platform/core/Debug.h"
#include "platform/core/FindObjects.h"

namespace BattleDll {

using namespace SpawnSteps;

// The wild monster spawner exists from construction on, so Update and OnRelease can use it even
// when no map was loaded.
BRKBattleSpawer::BRKBattleSpawer() : m_WildMonsterSpawer(std::make_unique<ChessWildMonsterSpawer>()) {}

BRKBattleSpawer::~BRKBattleSpawer() {
    StopPublishing(this);
}

void BRKBattleSpawer::OnCreate(IBattle* battle) {
    // The cast gives null for a battle that is not a BattleMode, and the loading steps use
    // m_Battle without a check, so this spawner belongs to a BattleMode only.
    m_Battle = dynamic_cast<BattleMode*>(battle);
    PublishPushHeroes(this);
}

// Returns a fresh list of unowned pointers, valid only while the entities live. Wild monsters are
// not in it.
std::vector<Entity*> BRKBattleSpawer::GetMapEntities() {
    std::vector<Entity*> entities;
    entities.insert(entities.end(), m_PushCamps.begin(), m_PushCamps.end());
    entities.insert(entities.end(), m_Wells.begin(), m_Wells.end());
    if (m_MainWell != nullptr)
        entities.push_back(m_MainWell);
    entities.insert(entities.end(), m_GuardTowers.begin(), m_GuardTowers.end());
    entities.insert(entities.end(), m_GuardHeroes.begin(), m_GuardHeroes.end());
    entities.insert(entities.end(), m_PushHeroes.begin(), m_PushHeroes.end());
    return entities;
}

Hero* BRKBattleSpawer::GetHero(std::int32_t id) {
    TM_HOTFIX_SLOT(BattleDll::BRKBattleSpawer, GetHero, this, id);
    // Guard heroes are searched first, so one of them wins if a push hero has the same id.
    for (GuardHero* hero : m_GuardHeroes)
        if (hero->GetId() == id)
            return hero;
    for (PushHero* hero : m_PushHeroes)
        if (hero->GetId() == id)
            return hero;
    return nullptr;
}

void BRKBattleSpawer::OnLoadMap() {
    TM_HOTFIX_SLOT(BattleDll::BRKBattleSpawer, OnLoadMap, this);
    ZEL::BRKMapConfig* config = Engine::FindObjectOfType<ZEL::BRKMapConfig>();
    m_MapConfig = config;
    // Without a map config nothing is loaded, wild monsters included.
    if (config == nullptr)
        return;
    // The order matters: camps receive the main well and the towers as pointers, so both must be
    // made before LoadPushCamp runs.
    LoadMainWell(config->m_MainWell.Get());
    LoadWells(config->m_Wells);
    LoadGuardTowers(config->m_GuardTowers);
    LoadPushCamp(config->m_PushCamps, m_MainWell, m_GuardTowers);
    LoadGuardHeroes(config->m_GuardHeroes);
    // Push heroes start at the push camp points; there is no separate list of points for them.
    LoadPushHeroes(config->m_PushCamps);
    m_WildMonsterSpawer->OnLoadMap(config->m_WildMonsters);
}

SealEvilWell* BRKBattleSpawer::SpawnWell(const ZEL::SpawPoint& point, std::int64_t buildCfgId,
                                         std::int64_t level, bool mainWell) {
    auto* well = MakeWell<SealEvilWell>(
        *m_Battle->GetObjectManager(), em_EntityType_Well, point, buildCfgId,
        [&](SealEvilWell& made) { made.m_WellType = mainWell ? WellType::MainWell : WellType::EvilWell; });
    if (well == nullptr)
        return nullptr;
    well->SetGroup(GroupId::GuardGroupId);
    well->InitLevel(level);
    // A missing row only leaves the well with an empty name; it is still presented and returned.
    const std::shared_ptr<const t_buildingBean> row = t_buildingBean::GetConfig(buildCfgId);
    SpawnSteps::Present(*well, row != nullptr ? row->t_name : std::string(),
                        {false, 0, false, true, mainWell ? "MainSealEvilWell_" : "SealEvilWell_"});
    return well;
}

void BRKBattleSpawer::LoadMainWell(const ZEL::MainWellSpawPoint* point) {
    if (point == nullptr) {
        Engine::Debug::LogError("map config has no main well");
        return;
    }
    SealEvilWell* well = SpawnWell(*point, point->m_BuildCfgId, point->m_BuildLevel, true);
    // On failure m_MainWell keeps its earlier value, and LoadPushCamp passes on whatever it holds.
    if (well == nullptr)
        return;
    m_MainWell = well;
    m_Battle->GetObjectManager()->AddPropertyEntity(well);
    AddMiniMap(well);
}

void BRKBattleSpawer::LoadWells(const Points<ZEL::WellSpawPoint>& points) {
    m_Wells.clear();
    for (const Engine::WeakRef<ZEL::WellSpawPoint>& ref : points) {
        const ZEL::WellSpawPoint* point = ref.Get();
        // The config holds weak references, so a point whose object is gone is skipped without an
        // error.
        if (point == nullptr)
            continue;
        SealEvilWell* well = SpawnWell(*point, point->m_BuildCfgId, point->m_BuildLevel, false);
        if (well == nullptr)
            continue;
        m_Battle->GetObjectManager()->AddPropertyEntity(well);
        m_Wells.push_back(well);
        AddMiniMap(well);
    }
}

void BRKBattleSpawer::LoadGuardTowers(const Points<ZEL::GuardTowerSpawPoint>& points) {
    // The qualification is needed: the member of the same name would otherwise hide the shared
    // function, which fills m_GuardTowers.
    SpawnSteps::LoadGuardTowers(*m_Battle->GetObjectManager(), points, BattleType::ChessLevel, kStandAI,
                                m_GuardTowers);
}

void BRKBattleSpawer::LoadPushCamp(const Points<ZEL::PushCampSpawPoint>& points, SealEvilWell* mainWell,
                                   const std::vector<Tower*>& towers) {
    ObjectManager* registry = m_Battle->GetObjectManager();
    m_PushCamps.clear();
    for (const Engine::WeakRef<ZEL::PushCampSpawPoint>& ref : points) {
        const ZEL::PushCampSpawPoint* point = ref.Get();
        if (point == nullptr)
            continue;
        const std::shared_ptr<const t_buildingBean> row = t_buildingBean::GetConfig(point->m_BuildCfgId);
        // The row is checked before the camp is made, so a bad config id leaves no half-built
        // object in the registry.
        if (row == nullptr) {
            Engine::Debug::LogError("building cfg not find, id:" + std::to_string(point->m_BuildCfgId));
            continue;
        }
        // Camps are never registered: the spawner alone ticks and destroys them (the registry keeps their
        // memory, as it does for everything its factory makes).
        auto* camp = static_cast<PushCamp*>(registry->NewCreature(em_EntityType_PushCamp));
        camp->m_MonsterCfgs = point->m_MonsterCfgs.Get();
        camp->SetId(registry->AssignClientId());
        camp->SetBean(row);
        camp->SetLevelCfg(LevelRowOf(*row));
        camp->CreateRender(nullptr, kPushCampResource);
        camp->InitInstance();
        camp->SetPosition(PositionOf(*point));
        camp->SetForward(FacingOf(*point));
        camp->m_LastSpawTime = 0;
        // Map points carry only X and Z; both targets are set at height 0.
        camp->m_MonsterPoint = VInt3(point->m_MonsterX, 0, point->m_MonsterZ);
        camp->m_HeroPoint = VInt3(point->m_HeroX, 0, point->m_HeroZ);
        bool anyTower = false;
        // Links the camp to its towers by map config id. The break ends only the inner search, so
        // each listed id adds at most one tower, and an id without a tower is passed over. With
        // ids 3 and 9 and only tower 3 loaded, the camp gets that tower and no error is logged.
        for (const std::int32_t id : point->m_GuardTowerIds) {
            for (Tower* tower : towers) {
                if (tower->GetMapConfigId() == id) {
                    camp->AddTower(tower);
                    anyTower = true;
                    break;
                }
            }
        }
        if (!anyTower)
            Engine::Debug::LogError(" camp not has addtower, name:" + point->gameObject()->name());
        camp->SetMainWell(mainWell);
        camp->SetGroup(GroupId::PushGroupId);
        camp->InitLevel(point->m_Level);
        SpawnSteps::Present(*camp, row->t_name, {false, 0, false, true, "PushCamp"});
        // The camp joins the list only once it is fully set up, as Update ticks whatever the list
        // holds.
        m_PushCamps.push_back(camp);
        AddMiniMap(camp);
    }
}

// Gives each player in turn one hero of the given type at a randomly chosen point that no earlier
// player in this call has taken. HeroT must be the class the registry makes for type, because the
// result is cast without a check.
template <typename HeroT, typename PointT>
void BRKBattleSpawer::LoadHeroes(const Points<PointT>& points, emEntityType type, std::vector<HeroT*>& list) {
    std::vector<const PointT*> candidates;
    for (const Engine::WeakRef<PointT>& ref : points)
        if (const PointT* point = ref.Get())
            candidates.push_back(point);
    for (const std::shared_ptr<BattlePlayer>& player : m_Battle->GetPlayers()) {
        // With more players than usable points, the players left over get no hero; those already
        // placed stay.
        if (candidates.empty()) {
            Engine::Debug::LogError("map config has fewer hero points than players");
            return;
        }
        const std::int32_t last = static_cast<std::int32_t>(candidates.size()) - 1;
        // The last remaining point is taken without a draw, so three players on three points make
        // two random calls.
        const std::int32_t index = last == 0 ? 0 : ZRandom::Random(0, last);
        const PointT* point = candidates[index];
        // Removing the point keeps two heroes of this call from sharing it, and the next round's
        // upper bound shrinks with the list.
        candidates.erase(candidates.begin() + index);
        auto* hero = static_cast<HeroT*>(m_Battle->GetObjectManager()->NewCreature(type));
        const std::shared_ptr<const t_heroBean> row = HeroRowOf(*player);
        // A missing row ends the whole loop, so the players after this one get no hero either.
        if (row == nullptr)
            return;  // the registry keeps the object made, which never gets an id
        SetUpHero(*m_Battle->GetObjectManager(), hero, row, *player, *point);
        list.push_back(hero);
        MakeLocalHero(hero, *player);
        AddMiniMap(hero);
    }
}

void BRKBattleSpawer::LoadGuardHeroes(const Points<ZEL::GuardHeroSpawPoint>& points) {
    LoadHeroes(points, em_EntityType_GuardHero, m_GuardHeroes);
}

void BRKBattleSpawer::LoadPushHeroes(const Points<ZEL::PushCampSpawPoint>& points) {
    LoadHeroes(points, em_EntityType_PushHero, m_PushHeroes);
    // The published list is a copy, replaced as a whole after loading, so heroes added to
    // m_PushHeroes later would not appear in it. It is also written when LoadHeroes stopped early,
    // with the heroes made so far.
    PublishedPushHeroes().assign(m_PushHeroes.begin(), m_PushHeroes.end());
}

void BRKBattleSpawer::Update(std::int32_t dt) {
    TM_HOTFIX_SLOT(BattleDll::BRKBattleSpawer, Update, this, dt);
    // Only camps receive the time step; the wild monster spawner is ticked without one.
    for (PushCamp* camp : m_PushCamps) camp->Update(dt);
    m_WildMonsterSpawer->Update();
}

void BRKBattleSpawer::OnRelease() {
    TM_HOTFIX_SLOT(BattleDll::BRKBattleSpawer, OnRelease, this);
    // Camps must be destroyed before the list is cleared, since these are the pointers used to
    // reach them.
    for (PushCamp* camp : m_PushCamps) camp->Destroy();
    m_PushCamps.clear();
    m_WildMonsterSpawer->Destroy();
    // The registry has destroyed every other entity: forget them rather than keep dangling references.
    m_GuardHeroes.clear();
    m_PushHeroes.clear();
    m_Wells.clear();
    m_GuardTowers.clear();
    m_MainWell = nullptr;
    // Another spawner may have become the publisher since OnCreate; its heroes must stay listed
    // when this one is released.
    if (PushHeroPublisher() == this)
        PublishedPushHeroes().clear();
}

}  // namespace BattleDll
