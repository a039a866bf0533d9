/*
 * Drives a walking unit through its life in a battle: set-up, the tick, movement over the grid,
 * fights, death and release. A tick runs the target checks first, then states, buffs, the two
 * movement agents and the AI. Positions pass through SetPosition, which keeps the unit's cell,
 * floor height and render object in step. A fight step either starts an attack or chases, and both
 * kinds of walk search into one scratch list before handing a waypoint list to the path agent.
 * InitInstance must have run before there are agents to move the unit, and Destroy withdraws them
 * again.
 */
#include "battle/units/MoveableCreature.h"

#include "app/hotfix/HotFixSlot.h"
#include "battle/units/SkillManager.h"
#include "battle/units/States.h"
#include "platform/core/Debug.h"
#include "space/entity/IBattle.h"
#include "space/grid/GridManager.h"

namespace BattleDll {

namespace {
constexpr std::int32_t kRepathDistance = 1000;  // the chased unit moved farther than this: a new path
}  // namespace

// Both waypoint lists exist from construction on, so the path code dereferences them without a
// null check.
MoveableCreature::MoveableCreature()
    : m_MovePoints(std::make_shared<std::vector<VInt3>>()),
      m_ChasePoints(std::make_shared<std::vector<VInt3>>()) {
    m_BuffManager.SetOwner(this);
}

void MoveableCreature::Update(std::int32_t dt) {
    TM_HOTFIX_SLOT(BattleDll::MoveableCreature, Update, this, dt);
    PropertyEntity::Update(dt);
    UpdateWalking(dt);
}

void MoveableCreature::UpdateWalking(std::int32_t dt) {
    BeforeUpdateCheckData();
    m_StateManager.UpdateFSM(dt);
    m_BuffManager.Update(dt);
    // Each agent is fetched only when its turn comes: if a state, a buff or the mover destroys the
    // unit within this tick, the getters give null and the remaining agent is skipped.
    if (VMoveAgent* mover = GetMoveAgent())
        mover->Update(dt);
    if (PathMoveAgent* path = GetPathMoveAgent())
        path->Update(dt);
    UpdateAI();
}

void MoveableCreature::BeforeUpdateCheckData() {
    PropertyEntity::BeforeUpdateCheckData();
    CheckTarget();
    CheckAttackMe();
}

void MoveableCreature::InitInstance() {
    TM_HOTFIX_SLOT(BattleDll::MoveableCreature, InitInstance, this);
    InitState();
    m_BuffManager.SetOwner(this);
    m_BuffManager.Init();
    // A repeated call keeps the agents that exist, along with the pointers already handed out.
    if (!m_MoveAgent)
        m_MoveAgent = std::make_unique<VMoveAgent>(this);
    if (!m_PathMoveAgent)
        m_PathMoveAgent = std::make_unique<PathMoveAgent>(this);
    // Paths found in a fight fill these lists: room for any path now, not in the tick that finds it.
    if (const GridManager* grid = IBattle::RunningGrid()) {
        m_MovePoints->reserve(grid->PathRoom());
        m_ChasePoints->reserve(grid->PathRoom());
        m_PathScratch.reserve(grid->PathRoom());
    }
    SetVisiable(GetVisiable());
    SetVisiable(true);
}

void MoveableCreature::InitState() {
    RegisterStates({em_EntityState_Idle});
}

void MoveableCreature::RegisterStates(std::span<const emEntityState> states) {
    // The owner comes first and the change to Idle last, because Idle has to be registered before
    // it can be entered.
    m_StateManager.SetOwner(this);
    for (emEntityState state : states) m_StateManager.AddState(state, NewGeneralState(state));
    if (IRenderObject* render = GetRender())
        render->PlayAnimation("idle");
    m_StateManager.ChangeState(em_EntityState_Idle);
}

void MoveableCreature::Destroy() {
    TM_HOTFIX_SLOT(BattleDll::MoveableCreature, Destroy, this);
    ReleaseAI();
    if (m_PathMoveAgent)
        m_PathMoveAgent->SetPlay(false);
    if (m_MoveAgent)
        m_MoveAgent->SetEnable(false);
    // Set before the states are cleared, so a state that stops the unit on its way out gets null
    // from the getters and leaves the agents alone.
    m_AgentsReleased = true;
    if (GridManager* grid = IBattle::RunningGrid())
        grid->UnRegister(this);
    m_StateManager.ClearState();
    m_BuffManager.ClearBuffs();
    PropertyEntity::Destroy();
}

void MoveableCreature::OnDrawGizmos() {
    if (m_DrawGizmos)
        m_DrawGizmos(this);
}

// The order matters: SetGrid picks the cell, StandOnFloor reads the height through that cell, and
// only then is the final position read back. The comparison thus uses the floor height, not the y
// passed in: if the floor is at 120, calls with y 0 and y 300 at one spot count as the same
// position.
void MoveableCreature::SetPosition(const VInt3& position) {
    PropertyEntity::SetPosition(position);
    SetGrid(position);
    StandOnFloor();
    const VInt3 now = GetPosition();
    m_IsMoveSamePosition = now == m_LastMovePosition;
    m_LastMovePosition = now;
}

void MoveableCreature::SetGrid(const VInt3& position) {
    GridManager* grid = IBattle::RunningGrid();
    if (grid == nullptr)
        return;
    const BrushGrid::GridData* cell = grid->GetCell(position);
    // Outside the grid the unit keeps its former cell and registration, and the floor height is
    // then still asked for with that cell.
    if (cell == nullptr) {
        Engine::Debug::LogError("grid is not find, pos:" + position.ToString());
        return;
    }
    if (cell->X == m_GridX && cell->Y == m_GridY)
        return;
    // Must precede the new indices, since LeaveGrid finds the old bucket through m_GridX and
    // m_GridY.
    LeaveGrid();
    m_GridX = cell->X;
    m_GridY = cell->Y;
    grid->Register(cell, this);
}

void MoveableCreature::LeaveGrid() {
    TM_HOTFIX_SLOT(BattleDll::MoveableCreature, LeaveGrid, this);
    GridManager* grid = IBattle::RunningGrid();
    if (grid != nullptr) {
        if (const BrushGrid::GridData* cell = grid->GetCell(m_GridX, m_GridY))
            grid->UnRegister(cell, this);
    }
    // With the indices reset, the next SetGrid registers the unit again even if it returns to the
    // same cell.
    m_GridX = kNoneId;
    m_GridY = kNoneId;
}

void MoveableCreature::StandOnFloor() {
    TM_HOTFIX_SLOT(BattleDll::MoveableCreature, StandOnFloor, this);
    GridManager* grid = IBattle::RunningGrid();
    if (grid == nullptr)
        return;
    VInt3 position = GetPosition();
    position.y = grid->GetHigh(m_GridX, m_GridY, position);
    // Written straight to the transform, because SetPosition calls this method and would recurse.
    transform.position(position);
    if (IRenderObject* render = GetRender())
        render->SetPosition(position);
}

bool MoveableCreature::IsBeingControlled() const {
    return m_StateManager.GetCurrentStateType() == em_EntityState_InTrap;
}

bool MoveableCreature::IsDead() const {
    // Either sign is enough: a unit at 0 HP is dead before its state has changed, and one in the
    // Dead state is dead whatever its HP.
    return GetHP() <= 0 || m_StateManager.GetCurrentStateType() == em_EntityState_Dead;
}

bool MoveableCreature::CanMove() const {
    if (IsDead() || IsBeingControlled())
        return false;
    const Skill* running = GetCurrentSkill();
    return running == nullptr || running->IsSkillCanBreakStatus();
}

void MoveableCreature::Move(std::int32_t x, std::int32_t z) {
    TM_HOTFIX_SLOT(BattleDll::MoveableCreature, Move, this, x, z);
    // The direction is set before the state is entered. A unit already moving just turns, without
    // entering Move again.
    if (auto* move = dynamic_cast<State_Move*>(m_StateManager.GetState(em_EntityState_Move)))
        move->SetForward(x, z);
    if (m_StateManager.GetCurrentStateType() != em_EntityState_Move)
        m_StateManager.ChangeState(em_EntityState_Move);
}

void MoveableCreature::Stop() {
    if (PathMoveAgent* path = GetPathMoveAgent())
        path->ClearPath();
    if (VMoveAgent* mover = GetMoveAgent())
        mover->Stop();
}

Skill* MoveableCreature::GetCurrentSkill() const {
    const SkillManager* skills = GetSkillManager();
    return skills ? skills->GetCurrentSkill() : nullptr;
}

bool MoveableCreature::PathMoveTo(const VInt3& targetPos) {
    GridManager* grid = IBattle::RunningGrid();
    // The search fills the scratch list, so the path found survives the state change below. A
    // failed search leaves the state as it was.
    if (grid == nullptr || !grid->FindPath(GetPosition(), targetPos, m_PathScratch)) {
        m_MovePoints->clear();
        return false;
    }
    // The state first: leaving Move stops the unit, which empties the path agent's list.
    m_StateManager.ChangeState(em_EntityState_WaypointMove);
    m_MovePoints->assign(m_PathScratch.begin(), m_PathScratch.end());
    if (PathMoveAgent* agent = GetPathMoveAgent()) {
        agent->SetWaypoints(m_MovePoints, 0);
        agent->SetPlay(true);
    }
    return true;
}

void MoveableCreature::MoveActor2Enemy(Entity* attacker, Entity* defender) {
    (void)attacker;
    if (defender == nullptr)
        return;
    const VInt3 target = defender->GetPosition();
    if (IsDead() || IsBeingControlled())
        return;
    // A running skill that may not be broken holds the unit in place. The normal attack is stopped
    // here only for a unit without a skill manager.
    if (SkillManager* skills = GetSkillManager()) {
        if (Skill* running = skills->GetCurrentSkill()) {
            if (!running->IsSkillCanBreakStatus())
                return;
            skills->BreakSkill();
        }
    } else if (Skill* normal = GetNormalSkill()) {
        if (!normal->IsSkillCanBreakStatus())
            return;
        normal->Stop();
    }
    if (m_StateManager.GetCurrentStateType() != em_EntityState_WaypointMove) {
        m_StateManager.ChangeState(em_EntityState_WaypointMove);
    } else if (VInt3::Distance(m_LastDefenderPositon, target).i <= kRepathDistance) {
        return;
    }
    GridManager* grid = IBattle::RunningGrid();
    if (grid != nullptr && grid->FindPath(GetPosition(), target, m_PathScratch)) {
        // On a new search during a chase the agent may already hold this list, so SetWaypoints
        // follows to start again from index 0.
        m_ChasePoints->assign(m_PathScratch.begin(), m_PathScratch.end());
        if (PathMoveAgent* agent = GetPathMoveAgent())
            agent->SetWaypoints(m_ChasePoints, 0);
    }
    m_LastDefenderPositon = target;
}

bool MoveableCreature::FightDefender(Entity* defender, bool preferNormal) {
    if (defender == nullptr)
        return false;
    const VInt3 own = GetPosition();
    const VInt3 target = defender->GetPosition();
    const std::int32_t d = VInt3::Distance2D(own, target).i;
    // With a warning distance of 5000, a defender at 5000 is still approached and one at 4999 is
    // fought.
    if (d >= GetWarningDist()) {
        MoveActor2Enemy(this, defender);
        return false;
    }
    const ReadySkillChoice choice = ChooseReadySkill(d, preferNormal);
    if (!choice.anyReady && GetSkillCastDist(GetNormalSkill()) >= d) {
        // In reach but cooling down: wait where it stands.
        if (m_StateManager.GetCurrentStateType() == em_EntityState_Move) {
            Stop();
            m_StateManager.ChangeState(em_EntityState_Idle);
        }
        return false;
    }
    // Two cases end here: skills are ready but none reaches, or none is ready and the normal
    // attack falls short too.
    if (choice.skill == nullptr) {
        MoveActor2Enemy(this, defender);
        return false;
    }
    StartAttack(choice.skill, own, target, defender);
    return true;
}

void MoveableCreature::OnHpChanged() {
    TM_HOTFIX_SLOT(BattleDll::MoveableCreature, OnHpChanged, this);
    PropertyEntity::OnHpChanged();
    if (GetHP() > 0)
        return;
    // Further damage at 0 HP does not enter Dead a second time.
    const StateBase* current = m_StateManager.GetCurrentState();
    if (current == nullptr || current->GetStateType() != em_EntityState_Dead)
        m_StateManager.ChangeState(em_EntityState_Dead);
}

std::int64_t MoveableCreature::GetIntelligence() const {
    // For example, base 20 with 3 per level at level 5 gives 35, and a buff of 4 makes it 39.
    return Levelled(m_BaseIntelligence, m_add_intelligence) + Buffed(PropertyType::intelligence);
}

std::int64_t MoveableCreature::GetAgile() const {
    return Levelled(m_BaseAgile, m_add_agile) + Buffed(PropertyType::agile);
}

std::int64_t MoveableCreature::GetStrength() const {
    return Levelled(m_BaseStrength, m_add_strength) + Buffed(PropertyType::strength);
}

std::int64_t MoveableCreature::GetSpellResistance() const {
    return Levelled(m_BaseSpellResistance, m_add_spell_resistance) + Buffed(PropertyType::spell_resistance);
}

std::int64_t MoveableCreature::GetArmor() const {
    return Levelled(m_BaseArmor, m_add_armor) + Buffed(PropertyType::armor);
}

// m_add_hp multiplies the total strength: strength from levels raises the maximum too.
std::int64_t MoveableCreature::GetMaxHP() const {
    // Strength buffs count here too: with m_add_hp at 10, a strength buff of 4 adds 40.
    return m_BaseHp + m_add_hp * GetStrength() + GetExtraMaxHP() + Buffed(PropertyType::maxHp);
}

std::int64_t MoveableCreature::GetBaoJi() const {
    return Buffed(PropertyType::baoji);
}

std::int64_t MoveableCreature::GetBaoJiLv() const {
    return Buffed(PropertyType::baojilv);
}

}  // namespace BattleDll
