/*
 * Runs a building that stands on one grid cell and dies when its HP runs out. SetBean comes first,
 * because CreateRender and InitInstance read the rows it stores. HP changes pass through
 * OnHpChanged to DieAtZeroHp, which enters the Dead state, while OnDead announces the death. The
 * guard tower adds minimap removal and area experience to that path; the campaign tower replaces
 * the set of states.
 */
#include "battle/units/Tower.h"

#include <string>

#include "app/hotfix/HotFixSlot.h"
#include "battle/units/BattleUiLink.h"
#include "battle/units/Hero.h"
#include "battle/units/RowAttributes.h"
#include "battle/units/States.h"
#include "platform/core/Debug.h"
#include "space/entity/IBattle.h"
#include "space/entity/RenderObjectMaker.h"
#include "space/grid/GridManager.h"
#include "space/tool/BattleTool.h"

namespace BattleDll {

namespace {
constexpr char kTwoStaticUnits[] = "存在两个静态建筑或者防御塔需要占用同一个格子";
constexpr std::int32_t kDefaultFireHeight = 500;  // fire height of a model row without one
constexpr std::int32_t kDeathExpCells = 5;        // reach of a guard tower's death experience
}  // namespace

Tower::Tower() {
    m_BuffManager.SetOwner(this);
}

void Tower::Destroy() {
    TM_HOTFIX_SLOT(BattleDll::Tower, Destroy, this);
    ReleaseAI();
    if (GridManager* grid = IBattle::RunningGrid())
        grid->UnRegister(this);
    m_StateManager.ClearState();
    m_BuffManager.ClearBuffs();
    m_SkillManager.ClearSkills();
    PropertyEntity::Destroy();
}

void Tower::BeforeUpdateCheckData() {
    PropertyEntity::BeforeUpdateCheckData();
    CheckTarget();
    CheckAttackMe();
}

void Tower::Update(std::int32_t dt) {
    TM_HOTFIX_SLOT(BattleDll::Tower, Update, this, dt);
    // Targets are checked first so that states and skills act on this frame's data. The AI runs
    // last, so a state it sets is first stepped in the next Update.
    BeforeUpdateCheckData();
    m_StateManager.UpdateFSM(dt);
    m_SkillManager.Update(dt);
    m_BuffManager.Update(dt);
    UpdateAI();
}

void Tower::InitInstance() {
    TM_HOTFIX_SLOT(BattleDll::Tower, InitInstance, this);
    if (m_Bean)
        InitProperties(m_Bean->t_property);
    InitState();
    m_BuffManager.SetOwner(this);
    m_BuffManager.Init();
    InitSkills();
    SetVisiable(true);
}

void Tower::InitState() {
    TM_HOTFIX_SLOT(BattleDll::Tower, InitState, this);
    m_StateManager.SetOwner(this);
    // InTrap is not registered here, so the tower has no state object for hit stun, dizziness or
    // traps.
    for (emEntityState state : {em_EntityState_Idle, em_EntityState_Attack, em_EntityState_Dead})
        m_StateManager.AddState(state, NewGeneralState(state));
    if (IRenderObject* render = GetRender())
        render->PlayAnimation("idle");
    m_StateManager.ChangeState(em_EntityState_Idle);
}

void Tower::InitProperties(std::int64_t cfgId) {
    TM_HOTFIX_SLOT(BattleDll::Tower, InitProperties, this, cfgId);
    m_PropertyBean = t_propertyTowerBean::GetConfig(cfgId);
    if (!m_PropertyBean) {
        Engine::Debug::LogError("属性配置表没有找到， property id:" + std::to_string(cfgId));
        return;
    }
    ApplyRowAttributes(*this, *m_PropertyBean);
    // Must follow ApplyRowAttributes, so that a speed taken from the row cannot remain.
    SetMoveSpeed(0);
}

void Tower::CreateRender(Engine::GameObject* obj, std::int32_t resType) {
    (void)obj;
    SetResource(RenderObjectMaker::Create(resType, m_EntityType, GetId(),
                                          m_ModelBean ? m_ModelBean->t_model_res : ""));
    if (IRenderObject* render = GetRender())
        render->PlayAnimation("idle");
}

void Tower::SetBean(std::shared_ptr<const BeanBase> bean) {
    m_Bean = std::dynamic_pointer_cast<const t_towerBean>(bean);
    m_ModelBean = m_Bean ? ModelValues::Find(m_Bean->t_model) : nullptr;
}

bool Tower::IsBeingControlled() const {
    return m_StateManager.GetCurrentStateType() == em_EntityState_InTrap;
}

std::int32_t Tower::GetWarningDist() const {
    return m_Bean ? m_Bean->t_warning_dist : PropertyEntity::GetWarningDist();
}

VInt3 Tower::GetFirePoint() const {
    // The local offset is worked out once, with x as the mark for not yet done; the matrix is
    // applied on each call, so the result follows the tower. A row with t_fire_point_y 0 counts as
    // having no fire point, and its t_fire_point_z is ignored too.
    if (m_FirePoint.x == kUnset) {
        const std::int32_t y = m_ModelBean ? m_ModelBean->t_fire_point_y : 0;
        m_FirePoint = y == 0 ? VInt3(0, kDefaultFireHeight, 0) : VInt3(0, y, m_ModelBean->t_fire_point_z);
    }
    return GetMatrix4X4() * m_FirePoint;
}

VInt3 Tower::GetFirePointLocal() const {
    if (m_FirePoint.x == kUnset) {
        const std::int32_t y = m_ModelBean ? m_ModelBean->t_fire_point_y : 0;
        m_FirePoint = y == 0 ? VInt3::zero : VInt3(0, y, m_ModelBean->t_fire_point_z);
    }
    return m_FirePoint;
}

VInt3 Tower::GetHitPoint() const {
    if (m_HitPoint.x == kUnset)
        m_HitPoint = VInt3(0, m_ModelBean ? m_ModelBean->t_hit_point : 0, 0);
    return GetMatrix4X4() * m_HitPoint;
}

void Tower::SetPosition(const VInt3& position) {
    PropertyEntity::SetPosition(position);
    SetGrid(position);
    StandOnFloor();
}

void Tower::SetGrid(const VInt3& position) {
    GridManager* grid = IBattle::RunningGrid();
    if (grid == nullptr)
        return;
    const BrushGrid::GridData* cell = grid->GetCell(position);
    if (cell == nullptr) {
        Engine::Debug::LogError("grid is not find");
        return;
    }
    // Also true for a cell the tower was refused in, since its coordinates are stored before the
    // holder test: staying there neither logs again nor retries.
    if (cell->X == m_GridX && cell->Y == m_GridY)
        return;
    // Must run before m_GridX and m_GridY change, as it finds the old cell through them.
    LeaveGrid();
    m_GridX = cell->X;
    m_GridY = cell->Y;
    // 0 means no static unit. If tower 12 enters a cell marked 7, it is neither registered nor
    // marked there; if the mark is already 12, it registers and leaves the mark alone.
    const std::int32_t holder = grid->GetMapStaticUnit(cell->X, cell->Y);
    if (holder != 0 && holder != GetId()) {
        Engine::Debug::LogError(kTwoStaticUnits);
        return;
    }
    grid->Register(cell, this);
    m_RegisteredInCell = true;
    if (holder == 0)
        grid->ModifyMapStaticUnit(cell->X, cell->Y, GetId());
}

// Another static unit's mark on the cell, and a cell the tower was refused in, are left as they are.
void Tower::LeaveGrid() {
    TM_HOTFIX_SLOT(BattleDll::Tower, LeaveGrid, this);
    GridManager* grid = IBattle::RunningGrid();
    if (grid != nullptr) {
        if (const BrushGrid::GridData* cell = grid->GetCell(m_GridX, m_GridY)) {
            if (grid->GetMapStaticUnit(cell->X, cell->Y) == GetId())
                grid->ModifyMapStaticUnit(cell->X, cell->Y, 0);
            if (m_RegisteredInCell)
                grid->UnRegister(cell, this);
        }
    }
    m_RegisteredInCell = false;
    m_GridX = kNoneId;
    m_GridY = kNoneId;
}

// Summed on each call, so a buff change counts at once: base 1000, m_add_hp 20 with strength 15,
// 50 extra and 100 from buffs give 1000 + 300 + 50 + 100 = 1450.
std::int64_t Tower::GetMaxHP() const {
    return m_BaseHp + m_add_hp * GetStrength() + GetExtraMaxHP() +
           m_BuffManager.m_PropertyData.GetProperty(PropertyType::maxHp);
}

// Zero HP counts before the Dead state is entered, and the Dead state still counts if HP rises
// again.
bool Tower::IsDead() const {
    return GetHP() <= 0 || m_StateManager.GetCurrentStateType() == em_EntityState_Dead;
}

void Tower::OnHpChanged() {
    TM_HOTFIX_SLOT(BattleDll::Tower, OnHpChanged, this);
    PropertyEntity::OnHpChanged();
    DieAtZeroHp();
}

// The state test keeps further HP changes on a dead tower from starting its death over.
void Tower::DieAtZeroHp() {
    if (GetHP() <= 0 && m_StateManager.GetCurrentStateType() != em_EntityState_Dead)
        m_StateManager.ChangeState(em_EntityState_Dead);
}

void Tower::OnDead() {
    TM_HOTFIX_SLOT(BattleDll::Tower, OnDead, this);
    if (BattleEvent* hub = IBattle::GetBattleEvent())
        hub->OnChessTowerDead.Raise(GetId());
    PropertyEntity::OnDead();
}

void GuardTower::Update(std::int32_t dt) {
    TM_HOTFIX_SLOT(BattleDll::GuardTower, Update, this, dt);
    Tower::Update(dt);
}

// Calls PropertyEntity directly instead of Tower::OnHpChanged, so that the minimap event comes
// before the change to Dead. The event is raised on each change that leaves HP at or below 0.
void GuardTower::OnHpChanged() {
    TM_HOTFIX_SLOT(BattleDll::GuardTower, OnHpChanged, this);
    PropertyEntity::OnHpChanged();
    if (GetHP() <= 0)
        BattleUiLink::Events().RemoveMiniMap.Raise(this);
    DieAtZeroHp();
}

void GuardTower::OnDead() {
    TM_HOTFIX_SLOT(BattleDll::GuardTower, OnDead, this);
    if (m_Bean)
        BattleTool::DeadAreaExp(m_Bean->t_level_class, GetGroup(), GetLevel(), GetPosition(), kDeathExpCells);
    Tower::OnDead();
}

void PassTower::InitState() {
    TM_HOTFIX_SLOT(BattleDll::PassTower, InitState, this);
    constexpr emEntityState kStates[] = {em_EntityState_Idle, em_EntityState_Attack, em_EntityState_Dead};
    // The empty span means no general state is used: all three come from the campaign set, so
    // death runs State_PassDead rather than State_Dead.
    RegisterPassStates(*this, kStates, {}, em_EntityState_Idle);
}

}  // namespace BattleDll
