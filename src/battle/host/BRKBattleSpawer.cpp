#include "battle/host/BRKBattleSpawer.h"

#include <string>

#include "app/hotfix/HotFixSlot.h"
#include "battle/host/BattleMode.h"
#include "battle/host/LevelBridge.h"
#include "battle/host/WildMonsterGroup.h"
#include "battle/units/AI.h"
#include "battle/units/BattleUiLink.h"
#include "battle/units/Heroes.h"
#include "battle/units/PushCamp.h"
#include "battle/units/SealEvilWell.h"
#include "battle/units/Tower.h"
#include "config/tables/UnitTables.h"
#include "fixmath/ZRandom.h"
#include "platform/core/Debug.h"
#include "platform/core/FindObjects.h"

namespace BattleDll {

namespace {

// Render object kinds of the map entities.
constexpr std::int32_t kActorResource = 3;
constexpr std::int32_t kTowerResource = 4;
constexpr std::int32_t kPushCampResource = 9;
constexpr std::int32_t kBuildingResource = 12;

// Behaviour of a spawned tower or hero: the stand behaviour.
constexpr std::int32_t kStandAI = 1;
constexpr std::int32_t kPauseAIDuringTime = 10000;

/// The spawner whose push heroes the tower rule reads; the running main match's.
const BRKBattleSpawer* g_PushHeroOwner = nullptr;
std::vector<Entity*> g_PushHeroTargets;

const std::vector<Entity*>* RunningPushHeroes() {
    return g_PushHeroOwner ? &g_PushHeroTargets : nullptr;
}

VInt3 PositionOf(const ZEL::SpawPoint& point) {
    return VInt3(point.m_X, point.m_Y, point.m_Z);
}

/// The facing of a point: toward its look-at point in the x-z plane, scaled to length 1000; zero when the
/// look-at point is straight above or below.
VInt3 FacingOf(const ZEL::SpawPoint& point) {
    VInt3 toward(point.m_LookAtX - point.m_X, 0, point.m_LookAtZ - point.m_Z);
    return toward.Normal2D();
}

void ShowHud(Entity& entity) {
    if (IRenderObject* render = entity.GetRender())
        render->SetShowHud(true);
}

void ShadowNone(Entity& entity) {
    if (IRenderObject* render = entity.GetRender())
        render->SetShadowNone();
}

/// The stand behaviour in the entity's AI slot, not recovered by itself, paused 10 s after a player's
/// command, and switched on or off.
void GiveStandAI(PropertyEntity& entity, bool enabled) {
    if (std::shared_ptr<AIBase> ai = AICreator::CreateAI(kStandAI)) {
        ai->Init(&entity);
        entity.UseAI(std::move(ai));
    }
    entity.SetAutoRecAI(false);
    entity.SetPauseAIDuringTime(kPauseAIDuringTime);
    entity.SetEnableAI(enabled);
}

void AddMiniMap(Entity* entity) {
    BattleUiLink::Events().AddMiniMap.Raise(entity);
}

template <typename Row>
std::shared_ptr<const t_levelBean> LevelRowOf(const Row& row) {
    return t_levelBean::GetConfig(row.t_level_class);
}

}  // namespace

BRKBattleSpawer::BRKBattleSpawer() : m_WildMonsterSpawer(std::make_unique<ChessWildMonsterSpawer>()) {}

BRKBattleSpawer::~BRKBattleSpawer() {
    if (g_PushHeroOwner == this) {
        g_PushHeroOwner = nullptr;
        g_PushHeroTargets.clear();
    }
}

void BRKBattleSpawer::OnCreate(IBattle* battle) {
    m_Battle = dynamic_cast<BattleMode*>(battle);
    g_PushHeroOwner = this;
    g_PushHeroTargets.clear();
    AIFindEnemy::SetPushHeroSource(RunningPushHeroes);
}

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
    if (config == nullptr)
        return;
    LoadMainWell(config->m_MainWell.Get());
    LoadWells(config->m_Wells);
    LoadGuardTowers(config->m_GuardTowers);
    LoadPushCamp(config->m_PushCamps, m_MainWell, m_GuardTowers);
    LoadGuardHeroes(config->m_GuardHeroes);
    LoadPushHeroes(config->m_PushCamps);
    m_WildMonsterSpawer->OnLoadMap(config->m_WildMonsters);
}

SealEvilWell* BRKBattleSpawer::SpawnWell(const ZEL::SpawPoint& point, std::int64_t buildCfgId,
                                         std::int64_t level, bool mainWell) {
    const std::shared_ptr<const t_buildingBean> row = t_buildingBean::GetConfig(buildCfgId);
    if (row == nullptr) {
        Engine::Debug::LogError("building cfg not find, id:" + std::to_string(buildCfgId));
        return nullptr;
    }
    auto* well = static_cast<SealEvilWell*>(m_Battle->GetObjectManager()->NewCreature(em_EntityType_Well));
    well->m_WellType = mainWell ? WellType::MainWell : WellType::EvilWell;
    well->m_MapConfigId = point.m_MapConfigId;
    well->SetId(m_Battle->GetObjectManager()->AssignClientId());
    well->SetBean(row);
    well->SetLevelCfg(LevelRowOf(*row));
    well->CreateRender(nullptr, kBuildingResource);
    well->InitInstance();
    well->SetPosition(PositionOf(point));
    well->SetForward(FacingOf(point));
    well->SetGroup(GroupId::GuardGroupId);
    well->InitLevel(level);
    ShowHud(*well);
    ShadowNone(*well);
    return well;
}

void BRKBattleSpawer::LoadMainWell(const ZEL::MainWellSpawPoint* point) {
    if (point == nullptr) {
        Engine::Debug::LogError("map config has no main well");
        return;
    }
    SealEvilWell* well = SpawnWell(*point, point->m_BuildCfgId, point->m_BuildLevel, true);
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
    ObjectManager* registry = m_Battle->GetObjectManager();
    for (const Engine::WeakRef<ZEL::GuardTowerSpawPoint>& ref : points) {
        const ZEL::GuardTowerSpawPoint* point = ref.Get();
        if (point == nullptr)
            continue;
        const std::shared_ptr<const t_towerBean> row = t_towerBean::GetConfig(point->m_TowerCfgId);
        if (row == nullptr) {
            Engine::Debug::LogError("tower cfg not find, id:" + std::to_string(point->m_TowerCfgId));
            continue;
        }
        auto* tower = static_cast<Tower*>(
            registry->NewTower(static_cast<TowerType>(row->t_job), BattleType::ChessLevel));
        if (tower == nullptr) {
            Engine::Debug::LogError("tower cfg has no tower job, id:" + std::to_string(point->m_TowerCfgId));
            continue;
        }
        tower->SetMapConfigId(point->m_MapConfigId);
        tower->SetBean(row);
        tower->SetLevelCfg(LevelRowOf(*row));
        tower->SetGroup(GroupId::GuardGroupId);
        tower->SetId(registry->AssignClientId());
        tower->CreateRender(nullptr, kTowerResource);
        tower->SetPosition(PositionOf(*point));
        tower->SetForward(FacingOf(*point));
        tower->InitInstance();
        tower->InitLevel(point->m_Level);
        if (StateManager* states = tower->GetStateManager())
            states->ChangeState(em_EntityState_Idle);
        ShowHud(*tower);
        tower->SetVisiable(true);
        GiveStandAI(*tower, true);
        registry->AddPropertyEntity(tower);
        m_GuardTowers.push_back(tower);
        AddMiniMap(tower);
    }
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
        camp->m_MonsterPoint = VInt3(point->m_MonsterX, 0, point->m_MonsterZ);
        camp->m_HeroPoint = VInt3(point->m_HeroX, 0, point->m_HeroZ);
        bool anyTower = false;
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
        ShadowNone(*camp);
        ShowHud(*camp);
        m_PushCamps.push_back(camp);
        AddMiniMap(camp);
    }
}

bool BRKBattleSpawer::SpawnHero(MatchHero* hero, BattlePlayer& player, const ZEL::SpawPoint& point) {
    const std::shared_ptr<const t_heroBean> row = t_heroBean::GetConfig(player.m_RoleCfgId);
    if (row == nullptr) {
        Engine::Debug::LogError("hero cfg not find， id：" + std::to_string(player.m_RoleCfgId));
        return false;  // the registry keeps the object made, which never gets an id
    }
    ObjectManager* registry = m_Battle->GetObjectManager();
    hero->SetBean(row);
    hero->SetLevelCfg(LevelRowOf(*row));
    hero->SetGroup(player.m_Group);
    hero->SetId(registry->AssignClientId());
    hero->SetBattlePlayerId(player.m_ID);
    hero->CreateRender(nullptr, kActorResource);
    hero->SetPosition(PositionOf(point));
    // Both kinds revive where they were spawned (a guard hero would otherwise revive at the world origin).
    hero->SetBornPosition(PositionOf(point));
    hero->SetForward(FacingOf(point));
    hero->InitInstance();
    hero->SetCanAlive(true);
    hero->InitLevel(player.m_Level);
    if (StateManager* states = hero->GetStateManager())
        states->ChangeState(em_EntityState_Idle);
    ShowHud(*hero);
    hero->SetVisiable(true);
    GiveStandAI(*hero, false);
    registry->AddPropertyEntity(hero);
    return true;
}

void BRKBattleSpawer::MakeLocalHero(MatchHero* hero, BattlePlayer& player) {
    if (player.m_ID != LevelBridge::Get().GetLoginPlayerId())
        return;
    const std::int32_t id = hero->GetId();
    Engine::Debug::Log("load my hero" + std::to_string(id));
    player.m_HeroId = id;
    LevelBridge::Get().SetUIUnit(id, hero);
    BattleUiLink::Events().OnLoadedHero.Raise(id);
    BattleUiLink::FollowWithCamera(hero);
}

template <typename HeroT, typename PointT>
void BRKBattleSpawer::LoadHeroes(const Points<PointT>& points, emEntityType type, std::vector<HeroT*>& list) {
    std::vector<const PointT*> candidates;
    for (const Engine::WeakRef<PointT>& ref : points)
        if (const PointT* point = ref.Get())
            candidates.push_back(point);
    for (const std::shared_ptr<BattlePlayer>& player : m_Battle->GetPlayers()) {
        if (candidates.empty()) {
            Engine::Debug::LogError("map config has fewer hero points than players");
            return;
        }
        const std::int32_t last = static_cast<std::int32_t>(candidates.size()) - 1;
        const std::int32_t index = last == 0 ? 0 : ZRandom::Random(0, last);
        const PointT* point = candidates[index];
        candidates.erase(candidates.begin() + index);
        auto* hero = static_cast<HeroT*>(m_Battle->GetObjectManager()->NewCreature(type));
        if (!SpawnHero(hero, *player, *point))
            return;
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
    g_PushHeroTargets.assign(m_PushHeroes.begin(), m_PushHeroes.end());
}

void BRKBattleSpawer::Update(std::int32_t dt) {
    TM_HOTFIX_SLOT(BattleDll::BRKBattleSpawer, Update, this, dt);
    for (PushCamp* camp : m_PushCamps) camp->Update(dt);
    m_WildMonsterSpawer->Update();
}

void BRKBattleSpawer::OnRelease() {
    TM_HOTFIX_SLOT(BattleDll::BRKBattleSpawer, OnRelease, this);
    for (PushCamp* camp : m_PushCamps) camp->Destroy();
    m_PushCamps.clear();
    m_WildMonsterSpawer->Destroy();
    // The registry has destroyed every other entity: forget them rather than keep dangling references.
    m_GuardHeroes.clear();
    m_PushHeroes.clear();
    m_Wells.clear();
    m_GuardTowers.clear();
    m_MainWell = nullptr;
    if (g_PushHeroOwner == this)
        g_PushHeroTargets.clear();
}

}  // namespace BattleDll
