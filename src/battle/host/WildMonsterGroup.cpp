/*
 * Runs each monster camp as a small state machine that does one step per tick. OnLoadMap turns the
 * spawn points into groups, and the spawner's Update passes the tick on to them in list order. A
 * group's phase is not stored as such but follows from m_StartSpaw, m_SpawIndex and m_AllKillTime,
 * which have to be changed together. Ids and random draws are taken in the order of groups and
 * entries, so that order is part of the result.
 */
#include "battle/host/WildMonsterGroup.h"

#include <string>

#include "app/hotfix/HotFixSlot.h"
#include "battle/host/BattleAPI.h"
#include "battle/host/BattleMode.h"
#include "battle/units/Monsters.h"
#include "battle/units/UnitSpawn.h"
#include "fixmath/ZRandom.h"
#include "platform/core/Debug.h"
#include "space/registry/ObjectManager.h"
#include "space/tool/BattleTool.h"

namespace BattleDll {

namespace {
constexpr std::int32_t kSpawnScatter = 200;  // mm on x and on z around the spawn point

IBattleProgress* RunningProgress() {
    BattleMode* battle = BattleAPI::GetBattle();
    return battle != nullptr ? battle->GetBattleProgress() : nullptr;
}
}  // namespace

// With 0 entries a started wave ends after one tick: index 0 spawns nothing, m_SpawIndex becomes 1
// and the test 1 >= 0 stops it.
std::int32_t ChessWildMosnterGroup::EntryCount() const {
    const ZEL::SpawMonsterGroupConfig* config = m_MonsterCfgs.Get();
    return config != nullptr ? static_cast<std::int32_t>(config->m_MonsterCfgs.size()) : 0;
}

// A new group has no monsters and no kill time, so it falls through to the last phase and its
// first wave waits out the delay too. If its first tick is at stage time 5000, the wave is started
// at 35000 and entry 0 appears on the tick after that.
void ChessWildMosnterGroup::Update() {
    TM_HOTFIX_SLOT(BattleDll::ChessWildMosnterGroup, Update, this);
    IBattleProgress* progress = RunningProgress();
    const std::int32_t t = progress != nullptr ? progress->GetStateTime() : 0;
    if (m_StartSpaw) {
        // The index moves on even when the entry spawns nothing, so a missing row costs one tick
        // and does not stall the wave. With three entries, three ticks use indexes 0, 1 and 2, and
        // the third clears m_StartSpaw.
        const std::int32_t index = m_SpawIndex++;
        SpawGroupMonsters(index);
        if (m_SpawIndex >= EntryCount())
            m_StartSpaw = false;
        return;
    }
    if (m_AllKillTime != 0) {
        if (t - m_AllKillTime >= kRespawnDelay) {
            m_StartSpaw = true;
            m_SpawIndex = 0;
            m_AllKillTime = 0;
        }
        return;
    }
    // One valid member is enough to hold back the next wave; a camp is not topped up while part of
    // it lives.
    for (std::int32_t id : m_Monsters)
        if (BattleTool::IsEntityValide(FindMonster(id), 0))
            return;
    m_Monsters.clear();
    m_AllKillTime = t;
}

void ChessWildMosnterGroup::SpawGroupMonsters(std::int32_t index) {
    TM_HOTFIX_SLOT(BattleDll::ChessWildMosnterGroup, SpawGroupMonsters, this, index);
    const ZEL::SpawMonsterGroupConfig* config = m_MonsterCfgs.Get();
    ObjectManager* registry = BattleAPI::GetObjectManager();
    if (config == nullptr || registry == nullptr || index < 0 || index >= EntryCount())
        return;
    const ZEL::SpawMonsterConfig& entry = config->m_MonsterCfgs[static_cast<std::size_t>(index)];
    // A row missing from the design tables is skipped alike on every client, before any id or draw is taken.
    const auto row = t_smallMonsterBean::GetConfig(entry.m_MonsterCfgId);
    if (!row) {
        Engine::Debug::LogError("野怪配置表没有找到， monster id:" + std::to_string(entry.m_MonsterCfgId));
        return;
    }
    auto* monster = UnitSpawn::NewUnit<WildMonster>(*registry, em_EntityType_WildMonster, kWildGroup, row,
                                                    entry.m_DropItemConfig.Get());
    if (monster == nullptr)
        return;
    // The two draws are separate statements because C++ does not fix the order in which
    // constructor arguments are evaluated, and x must be drawn before z on every client. For a
    // point at (5000, 0, 8000), draws of -150 and 40 give (4850, 0, 8040).
    const std::int32_t dx = ZRandom::Random(-kSpawnScatter, kSpawnScatter);
    const std::int32_t dz = ZRandom::Random(-kSpawnScatter, kSpawnScatter);
    const VInt3 position = m_SpawPoint + VInt3(dx, 0, dz);
    monster->SetPosition(position);
    // The scattered spot is recorded as the birth place, not the centre of the camp.
    monster->SetBornPosition(position);
    monster->InitInstance();
    UnitSpawn::Register(*monster, entry.m_MonsterLevel, *registry, row->t_name, "wild_monster");
    monster->GetStateManager()->ChangeState(em_EntityState_Idle);
    m_Monsters.push_back(monster->GetId());
    UnitSpawn::PlaySpawnEffect(*monster);
}

// The cast gives null both for an id that is no longer registered and for one that belongs to
// another kind of entity.
WildMonster* ChessWildMosnterGroup::FindMonster(std::int32_t id) {
    const ObjectManager* registry = BattleAPI::GetObjectManager();
    return registry != nullptr ? dynamic_cast<WildMonster*>(registry->GetEntity(id)) : nullptr;
}

// The phase fields are left as they are, since the spawner drops the groups right after this call.
void ChessWildMosnterGroup::OnDestroy() {
    for (std::int32_t id : m_Monsters)
        if (WildMonster* monster = FindMonster(id); BattleTool::IsEntityValide(monster, 0))
            monster->Destroy();
    m_Monsters.clear();
}

void ChessWildMonsterSpawer::OnLoadMap(
    const std::vector<Engine::WeakRef<ZEL::WildMonsterSpawPoint>>& points) {
    for (const auto& ref : points) {
        const ZEL::WildMonsterSpawPoint* point = ref.Get();
        // A missing point makes no group, so positions in GetGroups can differ from positions in
        // the list of points.
        if (point == nullptr) {
            Engine::Debug::LogError("wild monster spawn point is missing");
            continue;
        }
        ChessWildMosnterGroup& group = m_Group.emplace_back();
        group.m_SpawConfigId = point->m_MapConfigId;
        group.m_SpawPoint = VInt3(point->m_X, point->m_Y, point->m_Z);
        group.m_MonsterCfgs = point->m_MonsterCfgs;
    }
}

void ChessWildMonsterSpawer::Update() {
    TM_HOTFIX_SLOT(BattleDll::ChessWildMonsterSpawer, Update, this);
    if (!m_OpenChessSpaw)
        return;
    IBattleProgress* progress = RunningProgress();
    // While this returns early the groups keep their phase and recorded times, and go on from
    // there once free play is back.
    if (progress == nullptr || progress->GetState() != static_cast<std::int32_t>(ChessBattleState::FreeGame))
        return;
    for (ChessWildMosnterGroup& group : m_Group) group.Update();
}

// The monsters have to go first, because the groups hold the only ids by which this code can find
// them.
void ChessWildMonsterSpawer::Destroy() {
    for (ChessWildMosnterGroup& group : m_Group) group.OnDestroy();
    m_Group.clear();
}

}  // namespace BattleDll
