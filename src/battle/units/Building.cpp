/*
 * Runs a building's life on the map: it claims grid cells around its position, ticks its state
 * machine and steps a timed build state. SetPosition leads to SetGrid, which releases the old
 * footprint through LeaveGrid and claims new cells through TakeCell; m_BuildingGrids remembers the
 * claims so they can be given back. The row from SetBean feeds the render model, radius and
 * maximum HP, so it has to be set before they are used. Grid and battle clock are fetched from
 * IBattle at each use, and cell work is skipped without a running grid.
 */
#include "battle/units/Building.h"

#include "app/hotfix/HotFixSlot.h"
#include "battle/units/BattleUiLink.h"
#include "battle/units/States.h"
#include "battle/units/buffs/BuffManager.h"
#include "platform/core/Debug.h"
#include "space/entity/IBattle.h"
#include "space/entity/RenderObjectMaker.h"
#include "space/grid/GridManager.h"
#include "space/tool/BattleTool.h"

namespace BattleDll {

namespace {
// Says that two static buildings or defence towers need the same cell.
constexpr const char* kOverlapError = "存在两个静态建筑或者防御塔需要占用同一个格子";
}  // namespace

Building::Building() = default;

void Building::Destroy() {
    TM_HOTFIX_SLOT(BattleDll::Building, Destroy, this);
    m_StateManager.ClearState();
    if (GridManager* grid = IBattle::RunningGrid())
        grid->UnRegister(this);
    PropertyEntity::Destroy();
}

void Building::Update(std::int32_t dt) {
    TM_HOTFIX_SLOT(BattleDll::Building, Update, this, dt);
    BeforeUpdateCheckData();
    m_StateManager.UpdateFSM(dt);
    OnUpdateBuildState(dt);
}

void Building::InitInstance() {
    TM_HOTFIX_SLOT(BattleDll::Building, InitInstance, this);
    InitState();
}

void Building::InitState() {
    RegisterStates(NewGeneralState(em_EntityState_Dead));
}

void Building::RegisterStates(std::unique_ptr<StateBase> deadState) {
    m_StateManager.SetOwner(this);
    m_StateManager.AddState(em_EntityState_Idle, NewGeneralState(em_EntityState_Idle));
    if (deadState)
        m_StateManager.AddState(em_EntityState_Dead, std::move(deadState));
    // The render object may not exist yet; CreateRender starts the same animation, so either order
    // ends in "idle".
    if (IRenderObject* render = GetRender())
        render->PlayAnimation("idle");
    m_StateManager.ChangeState(em_EntityState_Idle);
}

void Building::CreateRender(Engine::GameObject* obj, std::int32_t resType) {
    TM_HOTFIX_SLOT(BattleDll::Building, CreateRender, this, obj, resType);
    (void)obj;
    SetResource(RenderObjectMaker::Create(resType, m_EntityType, GetId(), m_Bean ? m_Bean->t_model_res : ""));
    if (IRenderObject* render = GetRender())
        render->PlayAnimation("idle");
}

void Building::SetBean(std::shared_ptr<const ::BeanBase> bean) {
    // A row of another type casts to null, and the building then reads as having no row: id,
    // radius and maximum HP are 0.
    m_Bean = std::dynamic_pointer_cast<const t_buildingBean>(std::move(bean));
}

std::int64_t Building::GetMaxHP() const {
    if (!m_Bean)
        return 0;
    // Widened before multiplying so that large rows don't overflow 32 bits. Base 1000, 200 per
    // level and level 3 give 1600.
    return static_cast<std::int64_t>(m_Bean->t_base_hp) +
           static_cast<std::int64_t>(m_Bean->t_add_hp) * GetLevel();
}

VInt3 Building::GetHitPoint() const {
    // An m_HitPoint whose x is set replaces the row's height; either offset is local and goes
    // through the building's matrix.
    const VInt3 offset = m_HitPoint.x != kUnset ? m_HitPoint : VInt3(0, m_Bean ? m_Bean->t_hit_point : 0, 0);
    return GetMatrix4X4() * offset;
}

void Building::SetPosition(const VInt3& position) {
    PropertyEntity::SetPosition(position);
    SetGrid(position);
}

void Building::SetGrid(const VInt3& position) {
    GridManager* grid = IBattle::RunningGrid();
    if (grid == nullptr)
        return;
    const BrushGrid::GridData* centre = grid->GetCell(position);
    if (centre == nullptr) {
        Engine::Debug::LogError("grid is not find");
        return;
    }
    // Moves within the same centre cell keep the footprint. After LeaveGrid the stored coordinates
    // are kNoneId, so the same cell can be claimed again.
    if (centre->X == m_GridX && centre->Y == m_GridY)
        return;
    // Must precede the two assignments below, because LeaveGrid resets both coordinates.
    LeaveGrid();
    m_GridX = centre->X;
    m_GridY = centre->Y;
    const std::int32_t cellSize = grid->GetGridSize();
    // A zero cell size gives class 0, which claims no cells.
    const std::int32_t sizeClass = cellSize != 0 ? GetRadius() / cellSize : 0;
    if (sizeClass >= 1000 && sizeClass <= 1999) {
        TakeCell(*grid, *centre);
        return;
    }
    if (sizeClass < 2000 || sizeClass > 3999)
        return;
    // Integer division makes this 1 for the whole accepted range: class 2500 claims the 3 x 3
    // block around the centre.
    const std::int32_t reach = sizeClass / 2000;
    for (std::int32_t i = m_GridX - reach; i <= m_GridX + reach; ++i) {
        for (std::int32_t j = m_GridY - reach; j <= m_GridY + reach; ++j) {
            if (const BrushGrid::GridData* cell = grid->GetCell(i, j))
                TakeCell(*grid, *cell);
        }
    }
}

bool Building::TakeCell(GridManager& grid, const BrushGrid::GridData& cell) {
    // A refused cell is neither registered nor remembered, so LeaveGrid won't clear the other
    // holder's mark. SetGrid carries on with the remaining cells, leaving a partial footprint.
    const std::int32_t holder = grid.GetMapStaticUnit(cell.X, cell.Y);
    if (holder != 0 && holder != GetId()) {
        Engine::Debug::LogError(kOverlapError);
        return false;
    }
    grid.Register(&cell, this);
    m_BuildingGrids.push_back(&cell);
    if (holder == 0)
        grid.ModifyMapStaticUnit(cell.X, cell.Y, GetId());
    return true;
}

void Building::LeaveGrid() {
    TM_HOTFIX_SLOT(BattleDll::Building, LeaveGrid, this);
    if (GridManager* grid = IBattle::RunningGrid()) {
        for (const BrushGrid::GridData* cell : m_BuildingGrids) {
            grid->ModifyMapStaticUnit(cell->X, cell->Y, 0);
            grid->UnRegister(cell, this);
        }
        m_BuildingGrids.clear();
    }
    m_GridX = kNoneId;
    m_GridY = kNoneId;
}

void Building::ActiveBuildState() {
    TM_HOTFIX_SLOT(BattleDll::Building, ActiveBuildState, this);
    if (m_BuildState != BuildActiveState::Cooleddown)
        return;
    m_InActiveStartTime = IBattle::RunningBattleTime();
    m_BuildState = BuildActiveState::InActive;
    OnBuildStateActive();
}

void Building::OnUpdateBuildState(std::int32_t dt) {
    TM_HOTFIX_SLOT(BattleDll::Building, OnUpdateBuildState, this, dt);
    (void)dt;
    if (!BattleTool::IsEntityValide(this, 0))
        return;
    const std::int32_t now = IBattle::RunningBattleTime();
    switch (m_BuildState) {
        case BuildActiveState::InActive:
            if (now - m_InActiveStartTime >= m_InActiveTime) {
                m_BuildState = BuildActiveState::InCooldown;
                // Cooldown counts from the tick that noticed the end, not from the exact end.
                // Started at 12000 and ticked at 16990 and 17030, it cools down from 17030 and is
                // ready at the first tick from 27030 on.
                m_ActiveCooldownStartTime = now;
                OnBuildStateInCooldown();
            }
            break;
        case BuildActiveState::InCooldown:
            if (now - m_ActiveCooldownStartTime >= m_ActiveCooldownTime) {
                m_BuildState = BuildActiveState::Cooleddown;
                OnBuildStateCooleddown();
            }
            break;
        case BuildActiveState::Cooleddown:
            break;
    }
}

void Building::InitBuildingLevel(std::int64_t level) {
    _SetLevel(level);
    // The level has to be set first, since GetMaxHP reads it; HP is full before the listeners are
    // told.
    SetHpRuntime(GetMaxHP());
    m_ActorEvent.OnActorHPChanged.Raise();
    OnHpChanged();
}

void Building::AddRowExp(std::int32_t& lastAddExpTime, std::int32_t interval) {
    const std::int32_t now = IBattle::RunningBattleTime();
    if (now - lastAddExpTime < interval)
        return;
    // Restarts from now, so a late call earns one gain and no backlog: with interval 5000 and last
    // gain at 0, a call at 12000 pays once and the next is due at 17000.
    lastAddExpTime = now;
    AddExp(m_Bean ? m_Bean->t_add_exp : 0);
}

void Building::Fall() {
    // Raised on every call, even when the building is already dead; only the state change is
    // guarded.
    BattleUiLink::Events().RemoveMiniMap.Raise(this);
    if (m_StateManager.GetCurrentStateType() != em_EntityState_Dead)
        m_StateManager.ChangeState(em_EntityState_Dead);
}

void Building::RaiseBuildStateChanged(BuildActiveState state) const {
    BattleUiLink::Events().OnBuildStateChangeed.Raise(GetId(), static_cast<std::int32_t>(state));
}

IBattleSpawer* Building::RunningSpawer() {
    IBattle* battle = IBattle::GetRunning();
    return battle != nullptr ? battle->GetBattleSpawer() : nullptr;
}

void Building::BuffIfNearby(Entity* hero, std::int64_t buffId) {
    if (!BattleTool::IsEntityValide(hero, 0))
        return;
    if (VInt3::Distance2D(hero->GetPosition(), GetPosition()).i >= GetWarningDist())
        return;
    if (BuffManager* buffs = hero->GetBuffManager())
        buffs->TryAddBuff(buffId);
}

}  // namespace BattleDll
