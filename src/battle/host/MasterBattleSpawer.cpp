#include "battle/host/MasterBattleSpawer.h"

#include <string>

#include "app/hotfix/HotFixSlot.h"
#include "battle/host/BattleMode.h"
#include "battle/host/LevelBridge.h"
#include "battle/units/AI.h"
#include "battle/units/BattleUiLink.h"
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

namespace {

constexpr std::int32_t kActorResource = 3;
constexpr std::int32_t kTowerResource = 4;
constexpr std::int32_t kBuildingResource = 12;
constexpr std::int32_t kStandAI = 1;
constexpr std::int32_t kGuardTowerStandAI = 4;
constexpr std::int32_t kPauseAIDuringTime = 10000;
/// Ring size of the free cell around the main well that the boss appears on.
constexpr std::int32_t kBossPointSize = 5000;

/// The spawner whose push heroes the master monsters and the tower rule read: the running master match's.
MasterBattleSpawer* g_PushHeroOwner = nullptr;
std::vector<Entity*> g_PushHeroTargets;

const std::vector<Entity*>* RunningPushHeroTargets() {
    return g_PushHeroOwner ? &g_PushHeroTargets : nullptr;
}

const std::vector<PushHero*>* RunningPushHeroes() {
    return g_PushHeroOwner ? g_PushHeroOwner->GetPushHeroes() : nullptr;
}

/// The spawner's heroes are no longer searched (its battle is over).
void StopPublishing(const MasterBattleSpawer* spawner) {
    if (g_PushHeroOwner != spawner)
        return;
    g_PushHeroOwner = nullptr;
    g_PushHeroTargets.clear();
    SmallMonster::SetPushHeroSource(nullptr);
}

VInt3 PositionOf(const ZEL::SpawPoint& point) {
    return VInt3(point.m_X, point.m_Y, point.m_Z);
}

/// The facing of a point: toward its look-at point, flattened to x-z and scaled to length 1000.
VInt3 FacingOf(const ZEL::SpawPoint& point) {
    VInt3 toward = VInt3(point.m_LookAtX, point.m_LookAtY, point.m_LookAtZ) - PositionOf(point);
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

/// A behaviour in the entity's AI slot, not recovered by itself, paused 10 s after a player's command, and
/// switched on or off.
void GiveAI(PropertyEntity& entity, std::int32_t aiId, bool enabled) {
    if (std::shared_ptr<AIBase> ai = AICreator::CreateAI(aiId)) {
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

/// The steps every well takes from its making to its facing: make, the kind's fields from its point (`copy`),
/// id, row, render, init, place and face. Null, logged, when the point names no building row: nothing is made
/// and no id is taken.
template <typename Well, typename Copy>
Well* MakeWell(ObjectManager& registry, emEntityType type, const ZEL::SpawPoint& point,
               std::int64_t buildCfgId, Copy copy) {
    const std::shared_ptr<const t_buildingBean> row = t_buildingBean::GetConfig(buildCfgId);
    if (row == nullptr) {
        Engine::Debug::LogError("building cfg not find, id:" + std::to_string(buildCfgId));
        return nullptr;
    }
    auto* well = static_cast<Well*>(registry.NewCreature(type));
    well->m_MapConfigId = point.m_MapConfigId;
    copy(*well);
    well->SetId(registry.AssignClientId());
    well->SetBean(row);
    well->SetLevelCfg(t_levelBean::GetConfig(row->t_level_class));
    well->CreateRender(nullptr, kBuildingResource);
    well->InitInstance();
    well->SetPosition(PositionOf(point));
    well->SetForward(FacingOf(point));
    return well;
}

}  // namespace

MasterBattleSpawer::~MasterBattleSpawer() {
    StopPublishing(this);
}

void MasterBattleSpawer::OnCreate(IBattle* battle) {
    m_Battle = dynamic_cast<BattleMode*>(battle);
    g_PushHeroOwner = this;
    g_PushHeroTargets.clear();
    AIFindEnemy::SetPushHeroSource(RunningPushHeroTargets);
    SmallMonster::SetPushHeroSource(RunningPushHeroes);
}

SealEvilWell* MasterBattleSpawer::GetMainWell() {
    return m_MainWell;
}

std::vector<Entity*> MasterBattleSpawer::GetMapEntities() {
    std::vector<Entity*> entities(m_Wells.begin(), m_Wells.end());
    if (m_MainWell != nullptr)
        entities.push_back(m_MainWell);
    entities.insert(entities.end(), m_GuardTowers.begin(), m_GuardTowers.end());
    entities.insert(entities.end(), m_PushHeroes.begin(), m_PushHeroes.end());
    return entities;
}

Hero* MasterBattleSpawer::GetHero(std::int32_t id) {
    TM_HOTFIX_SLOT(BattleDll::MasterBattleSpawer, GetHero, this, id);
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
    const ZEL::GuardHeroSpawPoint* playersPoint =
        config->m_GuardHeroes.empty() ? nullptr : config->m_GuardHeroes.front().Get();
    LoadPushHeroes(playersPoint);
}

void MasterBattleSpawer::LoadMainWell(const ZEL::MainWellSpawPoint* point) {
    if (point == nullptr) {
        Engine::Debug::LogError("map config has no main well");
        return;
    }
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
    well->m_MonsterPoint =
        BattleTool::GetBuildingAroundPosition(kBossPointSize, well->GetGridX(), well->GetGridY());
    well->SetGroup(GroupId::GuardGroupId);
    well->InitLevel(stage->t_boss_level);
    ShowHud(*well);
    ShadowNone(*well);
    m_MainWell = well;
    registry->AddPropertyEntity(well);
    AddMiniMap(well);
}

void MasterBattleSpawer::LoadWells(const Points<ZEL::WellSpawPoint>& points) {
    m_Wells.clear();
    ObjectManager* registry = m_Battle->GetObjectManager();
    for (const Engine::WeakRef<ZEL::WellSpawPoint>& ref : points) {
        const ZEL::WellSpawPoint* point = ref.Get();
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
        well->InitLevel(point->m_BuildLevel);
        ShadowNone(*well);
        ShowHud(*well);
        registry->AddPropertyEntity(well);
        m_Wells.push_back(well);
        AddMiniMap(well);
    }
}

void MasterBattleSpawer::LoadGuardTowers(const Points<ZEL::GuardTowerSpawPoint>& points) {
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
            registry->NewTower(static_cast<TowerType>(row->t_job), BattleType::MasterLevel));
        if (tower == nullptr) {
            Engine::Debug::LogError("tower cfg has no tower job, id:" + std::to_string(point->m_TowerCfgId));
            continue;
        }
        tower->SetMapConfigId(point->m_MapConfigId);
        tower->SetBean(row);
        tower->SetLevelCfg(t_levelBean::GetConfig(row->t_level_class));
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
        GiveAI(*tower, kGuardTowerStandAI, true);
        registry->AddPropertyEntity(tower);
        m_GuardTowers.push_back(tower);
        AddMiniMap(tower);
    }
}

void MasterBattleSpawer::LoadPushHeroes(const ZEL::GuardHeroSpawPoint* point) {
    if (point == nullptr) {
        Engine::Debug::LogError("map config has no hero point");
        return;
    }
    ObjectManager* registry = m_Battle->GetObjectManager();
    for (const std::shared_ptr<BattlePlayer>& player : m_Battle->GetPlayers()) {
        if (player->m_RoleCfgId == 0) {
            const std::vector<std::int64_t>& keys = t_heroBean::GetKeys();
            if (keys.empty()) {
                Engine::Debug::LogError("hero cfg not find， id：0");
                return;
            }
            const std::int32_t last = static_cast<std::int32_t>(keys.size()) - 1;
            player->m_RoleCfgId = keys[static_cast<std::size_t>(ZRandom::Random(0, last))];
        }
        const std::shared_ptr<const t_heroBean> row = t_heroBean::GetConfig(player->m_RoleCfgId);
        if (row == nullptr) {
            Engine::Debug::LogError("hero cfg not find， id：" + std::to_string(player->m_RoleCfgId));
            return;
        }
        auto* hero = static_cast<PushHero*>(registry->NewCreature(em_EntityType_PushHero));
        hero->SetBean(row);
        hero->SetLevelCfg(t_levelBean::GetConfig(row->t_level_class));
        hero->SetGroup(player->m_Group);
        hero->SetId(registry->AssignClientId());
        hero->SetBattlePlayerId(player->m_ID);
        hero->CreateRender(nullptr, kActorResource);
        hero->SetPosition(PositionOf(*point));
        // Revives where it came in rather than at the world origin.
        hero->SetBornPosition(PositionOf(*point));
        hero->SetForward(FacingOf(*point));
        hero->InitInstance();
        hero->SetCanAlive(true);
        hero->InitLevel(player->m_Level);
        if (StateManager* states = hero->GetStateManager())
            states->ChangeState(em_EntityState_Idle);
        ShowHud(*hero);
        hero->SetVisiable(true);
        GiveAI(*hero, kStandAI, false);
        registry->AddPropertyEntity(hero);
        m_PushHeroes.push_back(hero);
        g_PushHeroTargets.push_back(hero);
        if (player->m_ID == LevelBridge::Get().GetLoginPlayerId()) {
            const std::int32_t id = hero->GetId();
            Engine::Debug::Log("load my hero" + std::to_string(id));
            player->m_HeroId = id;
            LevelBridge::Get().SetUIUnit(id, hero);
            BattleUiLink::Events().OnLoadedHero.Raise(id);
            BattleUiLink::FollowWithCamera(hero);
        }
        AddMiniMap(hero);
    }
}

void MasterBattleSpawer::Update(std::int32_t dt) {
    TM_HOTFIX_SLOT(BattleDll::MasterBattleSpawer, Update, this, dt);
}

void MasterBattleSpawer::OnRelease() {
    TM_HOTFIX_SLOT(BattleDll::MasterBattleSpawer, OnRelease, this);
    // The registry owns the entities and ends them with the battle: forget them.
    m_PushHeroes.clear();
    m_Wells.clear();
    m_GuardTowers.clear();
    m_MainWell = nullptr;
    StopPublishing(this);
}

}  // namespace BattleDll
