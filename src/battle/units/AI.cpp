/*
 * Decides what units do by themselves: whom they attack, where they walk and when they change
 * behaviour. The standing and wandering behaviours search through AIFindEnemy on every update, and
 * attacks start with the owner's AttackRange. Walking takes two parts, a waypoint list given to
 * the owner's PathMoveAgent and, for wandering and item picking, the WaypointMove state.
 * AISwitcher keeps one behaviour per id for a unit and draws another after the unit has idled for
 * a while. Init has to come before Update, which works on m_Owner without checking it.
 */
#include "battle/units/AI.h"

#include <algorithm>
#include <limits>

#include "app/hotfix/HotFixSlot.h"
#include "battle/units/Heroes.h"
#include "battle/units/PickableItem.h"
#include "battle/units/PropertyEntity.h"
#include "battle/units/SkillManager.h"
#include "battle/units/States.h"
#include "fixmath/ZRandom.h"
#include "space/entity/IBattle.h"
#include "space/grid/GridManager.h"
#include "space/registry/ObjectManager.h"
#include "space/tool/BattleTool.h"

namespace BattleDll {

namespace {
constexpr std::int32_t kFarAway = 100000000;  // the searches' starting best distance, in mm

// Null until the first publisher sets it; towers then find no heroes to shoot at.
AIFindEnemy::PushHeroSource s_PushHeroSource = nullptr;

std::int32_t Distance2D(const IEntity* a, const IEntity* b) {
    return VInt3::Distance2D(a->GetPosition(), b->GetPosition()).i;
}

// A unit without a state manager counts as idle, so steps that wait for idle go ahead for it.
emEntityState CurrentState(PropertyEntity* unit) {
    StateManager* states = unit->GetStateManager();
    return states ? states->GetCurrentStateType() : em_EntityState_Idle;
}

void ChangeUnitState(PropertyEntity* unit, emEntityState state) {
    if (StateManager* states = unit->GetStateManager())
        states->ChangeState(state);
}

// Does nothing for a unit that has no path agent.
void StartPath(PropertyEntity* unit, PathMoveAgent::Waypoints points) {
    if (PathMoveAgent* agent = unit->GetPathMoveAgent()) {
        agent->SetWaypoints(std::move(points), 0);
        agent->SetPlay(true);
    }
}

/// The behaviours' enemy list: one for all of them (searches never nest), so a new behaviour's first
/// searches do not allocate.
std::vector<IEntity*>& SearchScratch() {
    static std::vector<IEntity*> enemies;
    return enemies;
}
}  // namespace

void AIFindEnemy::SetPushHeroSource(PushHeroSource source) {
    s_PushHeroSource = source;
}

// A unit in the middle of a skill does not look for a new target, while one without a skill
// manager may still search.
bool AIFindEnemy::CanSearch(const PropertyEntity* attacker) {
    if (attacker->IsDead() || attacker->IsBeingControlled())
        return false;
    const SkillManager* skills = attacker->GetSkillManager();
    return skills == nullptr || skills->GetCurrentSkill() == nullptr;
}

// The present target comes first: a dead one is dropped, and a living one that AttackRange accepts
// ends the search. If AttackRange refuses it, it is not cleared here and the nearby enemies are
// tried in list order. The first one accepted wins, which need not be the nearest.
void AIFindEnemy::FindEnemy(PropertyEntity* attacker, const std::vector<Skill*>& skills,
                            std::vector<IEntity*>& enemies) {
    (void)skills;
    if (!CanSearch(attacker))
        return;
    if (Entity* defender = attacker->GetDefender()) {
        if (defender->IsDead())
            attacker->SetDefender(nullptr);
        else if (attacker->AttackRange(defender))
            return;
    }
    if (!BattleTool::GetNearbyEnemies(attacker->GetPosition(), attacker->GetWarningDist(),
                                      attacker->GetGroup(), enemies))
        return;
    for (IEntity* found : enemies) {
        Entity* enemy = AsEntity(found);
        if (enemy == nullptr || enemy->IsInBorn())
            continue;
        if (attacker->AttackRange(enemy))
            return;
    }
}

// A tower looks in a fixed order: its present target, then whoever attacked it, then the nearest
// published push hero. It holds on to a target up to and including the warning distance but takes
// a new one only below it. With a warning distance of 8000, a target at exactly 8000 is kept,
// while a hero at 8000 is not chosen.
void AIFindEnemy::GuardTowerFindEnemy(PropertyEntity* attacker, const std::vector<Skill*>& skills) {
    (void)skills;
    if (!CanSearch(attacker))
        return;
    const std::int32_t warning = attacker->GetWarningDist();
    if (Entity* defender = attacker->GetDefender()) {
        if (defender->IsDead() || Distance2D(defender, attacker) > warning) {
            attacker->SetDefender(nullptr);
        } else {
            // The result is ignored on purpose of staying on target: even when no attack starts,
            // the tower does not look elsewhere in this tick.
            attacker->AttackRange(defender);
            return;
        }
    }
    Entity* attackMe = attacker->GetAttackMe();
    if (attackMe != nullptr && !attackMe->IsDead() && Distance2D(attackMe, attacker) < warning) {
        attacker->SetDefender(attackMe);
        attacker->AttackRange(attackMe);
        return;
    }
    // Null either because no source was ever set or because publishing has stopped.
    const std::vector<Entity*>* heroes = s_PushHeroSource ? s_PushHeroSource() : nullptr;
    if (heroes == nullptr)
        return;
    Entity* candidate = nullptr;
    std::int32_t best = kFarAway;
    for (Entity* hero : *heroes) {
        if (hero == nullptr || hero->IsInBorn() || !BattleTool::IsEntityValide(hero, 0))
            continue;
        const std::int32_t d = Distance2D(hero, attacker);
        // The strict comparison lets list order settle ties. With a warning distance of 4000 and
        // heroes at 5000, 3000 and 3000, the second is chosen: the first is too far and the third
        // is not nearer.
        if (d < best && d < warning) {
            candidate = hero;
            best = d;
        }
    }
    if (candidate == nullptr)
        return;
    attacker->SetDefender(candidate);
    attacker->AttackRange(candidate);
}

// Picks the nearest hero of another group at whatever distance, or null when there is none or no
// battle is running. The list it fills is shared, so each call overwrites the result of the one
// before.
Entity* AIFindEnemy::FindBoss(PropertyEntity* attacker) {
    m_TempChessActors.clear();
    if (ObjectManager* registry = IBattle::RunningRegistry())
        registry->GetHeros(m_TempChessActors);
    Entity* boss = nullptr;
    std::int32_t best = std::numeric_limits<std::int32_t>::max();
    for (IEntity* found : m_TempChessActors) {
        Entity* hero = AsEntity(found);
        if (hero == nullptr || hero->GetGroup() == attacker->GetGroup())
            continue;
        const std::int32_t d = Distance2D(hero, attacker);
        if (d < best) {
            best = d;
            boss = hero;
        }
    }
    return boss;
}

void AIStand::Init(PropertyEntity* owner) {
    AIBase::Init(owner);
    ChangeUnitState(owner, em_EntityState_Idle);
}

void AIStand::Update() {
    AIFindEnemy::FindEnemy(m_Owner, m_AttackSkills, SearchScratch());
}

void AIStand_GuardTower::Init(PropertyEntity* owner) {
    AIBase::Init(owner);
    ChangeUnitState(owner, em_EntityState_Idle);
}

void AIStand_GuardTower::Update() {
    AIFindEnemy::GuardTowerFindEnemy(m_Owner, m_AttackSkills);
}

// m_MovePoints holds the patrol in its present direction, and m_Route is the separate list the
// agent is given. Without an owner the points are only stored and no walk begins.
void AIWander::SetPoints(const std::vector<VInt3>& points) {
    m_MovePoints = points;
    // The agent walks a list of the behaviour's own, refilled at every turn, so walking allocates nothing.
    m_Route = std::make_shared<std::vector<VInt3>>(m_MovePoints);
    if (m_Owner != nullptr)
        StartPath(m_Owner, m_Route);
}

void AIWander::Init(PropertyEntity* owner) {
    AIBase::Init(owner);
    // Without points the owner's state is left alone. GiveRandomWander relies on this, as it calls
    // Init before it sets the route.
    if (CurrentState(owner) != em_EntityState_WaypointMove && !m_MovePoints.empty())
        ChangeUnitState(owner, em_EntityState_WaypointMove);
}

void AIWander::Update() {
    AIFindEnemy::FindEnemy(m_Owner, m_AttackSkills, SearchScratch());
    // Stands after the enemy search, so an owner that cannot move or has no route still looks for
    // targets.
    if (!m_Owner->CanMove() || m_MovePoints.empty())
        return;
    PathMoveAgent* agent = m_Owner->GetPathMoveAgent();
    if (agent == nullptr)
        return;
    // A walk cut short (a fight, a chase, a route given while idle) leaves the agent without a path. The
    // owner takes the patrol up again once it has idled past the moment its behaviour switching draws, so
    // that draw can still send it after an item.
    const PathMoveAgent::MoveState move = agent->GetMoveState();
    const StateManager* states = m_Owner->GetStateManager();
    const bool cutShort =
        move == PathMoveAgent::MoveState::None && states != nullptr &&
        states->GetCurrentStateType() == em_EntityState_Idle &&
        IBattle::RunningBattleTime() - IdleStartTime(*states) > AISwitcher::kIdleBeforeSwitch;
    // A walk still under way is left alone; only a finished or interrupted one goes on to the turn
    // below.
    if (move != PathMoveAgent::MoveState::FinishMove && !cutShort)
        return;
    // The agent has to let go of its path before m_Route, the list it was given, is refilled.
    agent->ClearPath();
    // Reversing sends the owner back the way it came: points at x 0, 4000 and 9000 are next walked
    // as 9000, 4000 and 0, and the turn after that restores them. An interrupted walk is reversed
    // as well.
    std::reverse(m_MovePoints.begin(), m_MovePoints.end());
    if (!m_Route)
        m_Route = std::make_shared<std::vector<VInt3>>();
    *m_Route = m_MovePoints;
    StartPath(m_Owner, m_Route);
    if (CurrentState(m_Owner) != em_EntityState_WaypointMove)
        ChangeUnitState(m_Owner, em_EntityState_WaypointMove);
}

// Room reserved here lets paths up to that length be filled in without allocating. Without a
// running grid the list grows when it is first needed.
AIPickItem::AIPickItem() {
    if (const GridManager* grid = IBattle::RunningGrid())
        m_Path->reserve(grid->PathRoom());
}

void AIPickItem::Init(PropertyEntity* owner) {
    AIBase::Init(owner);
    ChangeState(PickState::Idle);
}

// The time is stamped on every change, so going back to Idle always begins a full wait.
void AIPickItem::ChangeState(PickState state) {
    m_State = state;
    m_StateStartTime = IBattle::RunningBattleTime();
}

// One state runs per tick. The item is therefore chosen on the tick after the wait ends, and the
// walk towards it starts on the next tick at the earliest.
void AIPickItem::Update() {
    switch (m_State) {
        case PickState::Idle:
            UpdateIdle();
            break;
        case PickState::IdleCheck:
            UpdateIdleCheck();
            break;
        case PickState::Moving:
            UpdateMoving();
            break;
    }
}

void AIPickItem::UpdateIdle() {
    if (IBattle::RunningBattleTime() - m_StateStartTime > kIdleTime)
        ChangeState(PickState::IdleCheck);
}

void AIPickItem::UpdateIdleCheck() {
    const ObjectManager* registry = IBattle::RunningRegistry();
    // Going back to Idle, rather than checking again at once, puts a full wait between two
    // searches of an empty field.
    if (registry == nullptr || registry->GetEquips().empty()) {
        ChangeState(PickState::Idle);
        return;
    }
    PickableItem* nearest = nullptr;
    std::int32_t best = kFarAway;
    for (IEntity* item : registry->GetEquips()) {
        const std::int32_t d = Distance2D(item, m_Owner);
        // Nearest means by direct distance; the length of the path around obstacles is not
        // considered. Of two equally near items the earlier in the list is kept.
        if (d < best) {
            best = d;
            nearest = static_cast<PickableItem*>(item);
        }
    }
    m_Item = nearest;
    ChangeState(nearest ? PickState::Moving : PickState::Idle);
}

void AIPickItem::UpdateMoving() {
    if (m_Item == nullptr || m_Item->IsDestroy()) {
        m_Item = nullptr;
        ChangeState(PickState::Idle);
        ChangeUnitState(m_Owner, em_EntityState_Idle);
        return;
    }
    // Tried on every tick, also while walking, so the item is taken as soon as the owner can and
    // not only at the end of the path.
    if (m_Owner->TryPickItem(m_Item)) {
        m_Item = nullptr;
        ChangeState(PickState::Idle);
        return;
    }
    // An owner that is walking or fighting is not given a new path; that waits until it is idle
    // again.
    if (CurrentState(m_Owner) != em_EntityState_Idle)
        return;
    GridManager* grid = IBattle::RunningGrid();
    // Without a path the owner stays idle and the next tick tries again.
    if (grid == nullptr || !grid->FindPath(m_Owner->GetPosition(), m_Item->GetPosition(), *m_Path))
        return;
    StartPath(m_Owner, m_Path);
    ChangeUnitState(m_Owner, em_EntityState_WaypointMove);
}

void AIMoveToBoss::SetPoints(const std::vector<VInt3>& points) {
    *m_MovePoints = points;
    Walk();
}

void AIMoveToBoss::Update() {
    // Only an idle owner looks for a boss, so a walk or fight under way is not redirected. The
    // path leads to where the boss stood when it was found.
    if (CurrentState(m_Owner) != em_EntityState_Idle)
        return;
    m_Boss = AIFindEnemy::FindBoss(m_Owner);
    if (m_Boss == nullptr)
        return;
    GridManager* grid = IBattle::RunningGrid();
    // When no path is found the list is emptied, so that Walk does not send the owner along an old
    // route.
    if (grid == nullptr || !grid->FindPath(m_Owner->GetPosition(), m_Boss->GetPosition(), *m_MovePoints))
        m_MovePoints->clear();
    Walk();
}

void AIMoveToBoss::Walk() {
    if (m_Owner != nullptr)
        StartPath(m_Owner, m_MovePoints);
}

// Every call makes a new object, so units do not share a behaviour's progress. An id without a
// case gives null, which GiveAI and AISwitcher::Take both test for.
std::shared_ptr<AIBase> AICreator::CreateAI(std::int32_t type) {
    switch (static_cast<AIEnum>(type)) {
        case AIEnum::AIStand:
            return std::make_shared<AIStand>();
        case AIEnum::AIWander:
            return std::make_shared<AIWander>();
        case AIEnum::AIPickItem:
            return std::make_shared<AIPickItem>();
        case AIEnum::AIStand_GuardTower:
            return std::make_shared<AIStand_GuardTower>();
    }
    return nullptr;
}

// Making a behaviour draws no random number and reads no clock: making it early changes nothing.
void AISwitcher::CreateAIList(bool picksItems) {
    // Only the list of ids is rebuilt; behaviours already cached keep their progress. The order
    // matters, because a unit without an AI starts with the first id: item picking when it is
    // allowed, else wandering.
    m_AiUseableIds.clear();
    if (picksItems)
        m_AiUseableIds.push_back(static_cast<std::int32_t>(AIEnum::AIPickItem));
    m_AiUseableIds.push_back(static_cast<std::int32_t>(AIEnum::AIWander));
    // Made but not initialised: `taken` stays false until Take hands the behaviour out.
    for (const std::int32_t id : m_AiUseableIds) {
        Cached& cached = m_CacheAis[id];
        if (!cached.ai)
            cached.ai = AICreator::CreateAI(id);
    }
}

// A behaviour that was made early but not yet handed out is reported as null, the same as one that
// does not exist.
AIBase* AISwitcher::GetCached(std::int32_t id) const {
    auto found = m_CacheAis.find(id);
    return found == m_CacheAis.end() || !found->second.taken ? nullptr : found->second.ai.get();
}

// Init runs only on the first take. Later takes return the same object with its progress, so a
// wanderer comes back to its patrol and not to an empty one.
std::shared_ptr<AIBase> AISwitcher::Take(PropertyEntity& owner, std::int32_t id) {
    Cached& cached = m_CacheAis[id];
    if (!cached.ai)
        cached.ai = AICreator::CreateAI(id);
    if (cached.ai && !cached.taken) {
        cached.taken = true;
        cached.ai->Init(&owner);
    }
    return cached.ai;
}

void AISwitcher::OnUpdateChessActorAI(PropertyEntity& owner) {
    if (!owner.IsAIEnabled())
        return;
    if (owner.GetAI() == nullptr) {
        if (!m_AiUseableIds.empty())
            owner.UseAI(Take(owner, m_AiUseableIds.front()));
        return;
    }
    const StateManager* states = owner.GetStateManager();
    if (states == nullptr || states->GetCurrentStateType() != em_EntityState_Idle || m_AiUseableIds.empty())
        return;
    // At exactly the limit this already lets the draw happen, while AIWander resumes its walk only
    // past the limit. That gives the draw its chance before the patrol is taken up again.
    if (IBattle::RunningBattleTime() - IdleStartTime(*states) < kIdleBeforeSwitch)
        return;
    const auto last = static_cast<std::int32_t>(m_AiUseableIds.size()) - 1;
    // Every early return stands before this draw, so a busy unit takes no random number. Moving a
    // check below it would shift the later results of the generator. The draw may also pick the
    // behaviour already in use.
    const std::int32_t id = m_AiUseableIds[static_cast<std::size_t>(ZRandom::Random(0, last))];
    owner.UseAI(Take(owner, id));
}

// The behaviour must have been initialised by the caller: marking it taken keeps Take from calling
// Init again. It replaces one that was cached under the id before.
void AISwitcher::Adopt(std::int32_t id, std::shared_ptr<AIBase> ai) {
    Cached& cached = m_CacheAis[id];
    cached.ai = std::move(ai);
    cached.taken = true;
}

namespace {
// Gives null for a unit that is neither of these two hero types, and GiveRandomWander then skips
// the adoption.
AISwitcher* SwitcherOf(PropertyEntity& unit) {
    if (auto* hero = dynamic_cast<MatchHero*>(&unit))
        return &hero->GetAISwitcher();
    if (auto* boss = dynamic_cast<MasterHero*>(&unit))
        return &boss->GetAISwitcher();
    return nullptr;
}
}  // namespace

// A null route makes the unit stand, while a route, even an empty one, makes it a wanderer.
void GiveRandomWander(IEntity* actor, const std::vector<VInt3>* route) {
    if (actor == nullptr || !actor->IsPropertyEntity())
        return;
    auto* unit = static_cast<PropertyEntity*>(actor);
    if (route == nullptr) {
        auto stand = std::make_shared<AIStand>();
        stand->Init(unit);
        unit->UseAI(std::move(stand));
        return;
    }
    auto wander = std::make_shared<AIWander>();
    // Init sets the owner, and SetPoints starts the walk only when there is one, so the two calls
    // cannot be swapped.
    wander->Init(unit);
    wander->SetPoints(*route);
    // A unit that switches behaviours keeps the patrol as its wander behaviour, so it comes back to it.
    if (AISwitcher* switcher = SwitcherOf(*unit))
        switcher->Adopt(static_cast<std::int32_t>(AIEnum::AIWander), wander);
    // Moved only after Adopt has received its own shared pointer, so the switcher's cache and the
    // AI slot hold the same object.
    unit->UseAI(std::move(wander));
}

}  // namespace BattleDll
