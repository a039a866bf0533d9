/*
 * Turns map spawn points and design table rows into registered entities, and keeps the list of
 * push heroes that guard towers shoot at. A unit goes through a fixed order here: row, side and id
 * first, then render object, place and facing, instance, level, idle state, look and AI, with
 * registration after all of these. The published heroes are one owner pointer and one list held at
 * file level. PublishPushHeroes hands AIFindEnemy a function that reads both, so the tower search
 * follows whichever spawner published last.
 */
#include "battle/host/SpawnSteps.h"

#include "battle/host/BattlePlayer.h"
#include "battle/host/LevelBridge.h"
#include "battle/units/AI.h"
#include "battle/units/BattleUiLink.h"
#include "battle/units/Heroes.h"
#include "battle/units/Tower.h"
#include "space/entity/IBattle.h"
#include "space/registry/ObjectManager.h"

namespace BattleDll::SpawnSteps {

namespace {

constexpr std::int32_t kPauseAIDuringTime = 10000;

// The owner decides whether the list counts as published. The pointer is only compared and handed
// back here, never followed.
IBattleSpawer* g_PushHeroOwner = nullptr;
std::vector<Entity*> g_PushHeroTargets;

// Gives null rather than an empty list when nobody publishes, which ends GuardTowerFindEnemy
// before its hero loop.
const std::vector<Entity*>* RunningPushHeroTargets() {
    return g_PushHeroOwner ? &g_PushHeroTargets : nullptr;
}

}  // namespace

VInt3 PositionOf(const ZEL::SpawPoint& point) {
    return VInt3(point.m_X, point.m_Y, point.m_Z);
}

// The y part is left at 0 so that a height difference does not tilt the unit. A point at (1000, 0,
// 2000) that looks at (1000, 500, 5000) gives (0, 0, 3000), which becomes (0, 0, 1000).
VInt3 FacingOf(const ZEL::SpawPoint& point) {
    VInt3 toward(point.m_LookAtX - point.m_X, 0, point.m_LookAtZ - point.m_Z);
    return toward.Normal2D();
}

void ShadowNone(Entity& entity) {
    if (IRenderObject* render = entity.GetRender())
        render->SetShadowNone();
}

// An id that CreateAI does not know puts nothing new in the AI slot, but the three switches at the
// end are still set.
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

void LoadGuardTowers(ObjectManager& registry, const IBattleSpawer::Points<ZEL::GuardTowerSpawPoint>& points,
                     BattleType battleType, std::int32_t aiId, std::vector<Tower*>& towers) {
    for (const Engine::WeakRef<ZEL::GuardTowerSpawPoint>& ref : points) {
        const ZEL::GuardTowerSpawPoint* point = ref.Get();
        // A point that no longer exists is passed over without a log, unlike a missing row or job
        // below.
        if (point == nullptr)
            continue;
        const std::shared_ptr<const t_towerBean> row = t_towerBean::GetConfig(point->m_TowerCfgId);
        if (row == nullptr) {
            Engine::Debug::LogError("tower cfg not find, id:" + std::to_string(point->m_TowerCfgId));
            continue;
        }
        auto* tower = static_cast<Tower*>(registry.NewTower(static_cast<TowerType>(row->t_job), battleType));
        if (tower == nullptr) {
            Engine::Debug::LogError("tower cfg has no tower job, id:" + std::to_string(point->m_TowerCfgId));
            continue;
        }
        tower->SetMapConfigId(point->m_MapConfigId);
        tower->SetBean(row);
        tower->SetLevelCfg(LevelRowOf(*row));
        tower->SetGroup(GroupId::GuardGroupId);
        // Taken only after the row and job checks, so a skipped point uses up no id.
        tower->SetId(registry.AssignClientId());
        tower->CreateRender(nullptr, kTowerResource);
        tower->SetPosition(PositionOf(*point));
        tower->SetForward(FacingOf(*point));
        tower->InitInstance();
        tower->InitLevel(point->m_Level);
        if (StateManager* states = tower->GetStateManager())
            states->ChangeState(em_EntityState_Idle);
        Present(*tower, row->t_name, {false, 1, false, true, "guard_tower_"});
        tower->SetVisiable(true);
        GiveAI(*tower, aiId, true);
        registry.AddPropertyEntity(tower);
        towers.push_back(tower);
        AddMiniMap(tower);
    }
}

std::shared_ptr<const t_heroBean> HeroRowOf(const BattlePlayer& player) {
    std::shared_ptr<const t_heroBean> row = t_heroBean::GetConfig(player.m_RoleCfgId);
    if (row == nullptr)
        Engine::Debug::LogError("hero cfg not find， id：" + std::to_string(player.m_RoleCfgId));
    return row;
}

void SetUpHero(ObjectManager& registry, MatchHero* hero, const std::shared_ptr<const t_heroBean>& row,
               const BattlePlayer& player, const ZEL::SpawPoint& point) {
    hero->SetBean(row);
    hero->SetLevelCfg(LevelRowOf(*row));
    hero->SetGroup(player.m_Group);
    hero->SetId(registry.AssignClientId());
    hero->SetBattlePlayerId(player.m_ID);
    hero->CreateRender(nullptr, kActorResource);
    hero->SetPosition(PositionOf(point));
    // Revives where it was spawned rather than at the world origin.
    hero->SetBornPosition(PositionOf(point));
    hero->SetForward(FacingOf(point));
    hero->InitInstance();
    hero->SetCanAlive(true);
    hero->InitLevel(player.m_Level);
    if (StateManager* states = hero->GetStateManager())
        states->ChangeState(em_EntityState_Idle);
    Present(
        *hero, row->t_name,
        {true, 1, true, true, hero->GetObjectType() == em_EntityType_PushHero ? "PushHero" : "GuardHero"});
    hero->SetVisiable(true);
    // The AI is in place but switched off, where a guard tower gets it switched on. AISwitcher
    // also leaves a unit alone while its AI is disabled, so nothing is swapped in until it is
    // enabled.
    GiveAI(*hero, kStandAI, false);
    registry.AddPropertyEntity(hero);
}

void MakeLocalHero(MatchHero* hero, BattlePlayer& player) {
    if (player.m_ID != LevelBridge::Get().GetLoginPlayerId())
        return;
    // The callback below captures this id and not the hero pointer. The model can arrive after the
    // hero or the whole battle is gone, so the hero has to be looked up again at that moment.
    const std::int32_t id = hero->GetId();
    Engine::Debug::Log("load my hero" + std::to_string(id));
    player.m_HeroId = id;
    LevelBridge::Get().SetUIUnit(id, hero);
    // The module and the camera take the hero once its model is there (at once without a render object).
    auto announce = [id] {
        ObjectManager* registry = IBattle::RunningRegistry();
        auto* loaded = registry != nullptr ? dynamic_cast<Entity*>(registry->GetEntity(id)) : nullptr;
        if (loaded == nullptr || loaded->IsDestroy())
            return;  // the battle ended before the model arrived
        BattleUiLink::Events().OnLoadedHero.Raise(id);
        BattleUiLink::FollowWithCamera(loaded);
    };
    if (IRenderObject* render = hero->GetRender())
        render->AddLoadedCall(std::move(announce));
    else
        announce();
}

// Clearing the list keeps an earlier publisher's heroes from becoming targets in the new match.
// The source function stays installed after StopPublishing and simply yields null from then on.
void PublishPushHeroes(IBattleSpawer* owner) {
    g_PushHeroOwner = owner;
    g_PushHeroTargets.clear();
    AIFindEnemy::SetPushHeroSource(RunningPushHeroTargets);
}

IBattleSpawer* PushHeroPublisher() {
    return g_PushHeroOwner;
}

// The reference is to the live list, so changes made through it are seen by the next tower search.
// The search calls methods on each non-null pointer, so a hero must leave the list before it is
// freed.
std::vector<Entity*>& PublishedPushHeroes() {
    return g_PushHeroTargets;
}

// The owner check lets a spawner that is torn down late leave its successor alone. If A publishes,
// then B publishes, and A stops afterwards, A gets false and B's heroes stay published.
bool StopPublishing(const IBattleSpawer* owner) {
    if (g_PushHeroOwner != owner)
        return false;
    g_PushHeroOwner = nullptr;
    g_PushHeroTargets.clear();
    return true;
}

}  // namespace BattleDll::SpawnSteps
