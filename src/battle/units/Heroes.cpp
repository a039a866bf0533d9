/*
 * Runs the networked heroes and the boss through fighting, death and revival. A change of hit
 * points leads to OnHpChanged, which moves a unit at zero into the dead state; OnDead then hands
 * out experience and sets the revival time, and for a match hero Alive refills the hit points and
 * returns it to Idle. MatchHero builds on Hero and adds income and clones, while the push and
 * guard variants choose their states. MasterHero does its own set-up from a monster row and adds a
 * leash that pulls it back to its main well.
 */
#include "battle/units/Heroes.h"

#include <string>

#include "app/hotfix/HotFixSlot.h"
#include "battle/host/BattleAPI.h"
#include "battle/host/BattleMode.h"
#include "battle/host/BattleStatistical.h"
#include "battle/units/BattleUiLink.h"
#include "battle/units/SealEvilWell.h"
#include "battle/units/SeatWellState.h"
#include "battle/units/SkillManager.h"
#include "battle/units/States.h"
#include "platform/core/Debug.h"
#include "space/entity/IBattle.h"
#include "space/entity/RenderObjectMaker.h"
#include "space/grid/GridManager.h"
#include "space/registry/ObjectManager.h"
#include "space/tool/BattleTool.h"

namespace BattleDll {

namespace {
// The states of the networked heroes and the boss; the push hero adds its seat-well channelling.
constexpr emEntityState kHeroStates[] = {
    em_EntityState_Idle,   em_EntityState_Move, em_EntityState_MovePos, em_EntityState_WaypointMove,
    em_EntityState_Attack, em_EntityState_Dead, em_EntityState_InTrap,  em_EntityState_Transport};

constexpr std::int32_t kDeathExpCells = 5;    // death experience reaches 5 cells on each axis
constexpr std::int32_t kCloneScatter = 1000;  // clones appear within this many mm of the hero
constexpr std::int32_t kClonePauseAI = 10000;
constexpr std::int32_t kActorResourceType = 3;
constexpr std::int32_t kBossReviveBase = 8000;      // ms
constexpr std::int32_t kBossRevivePerLevel = 2000;  // ms
constexpr std::int32_t kHomeCellSize = 1000;        // the free cell searched next to the main well
constexpr std::int64_t kInvincibilityBuffClass = 1005;

// Death of the networked heroes and the boss: the battle hub's death notice first, then death experience.
void RaiseNetworkedDeath(MoveableCreature& unit, const t_levelBean* levelCfg) {
    if (BattleEvent* hub = IBattle::GetBattleEvent())
        hub->OnChessActorDead.Raise(unit.GetId());
    if (levelCfg)
        BattleTool::DeadAreaExp(levelCfg->t_id, unit.GetGroup(), unit.GetLevel(), unit.GetPosition(),
                                kDeathExpCells);
}

// Dead once: a unit already dead is not sent into the state again.
void EnterDead(StateManager& states) {
    // OnHpChanged can run again while the hit points are still zero; this check keeps that from
    // restarting the dead state. A unit with no current state counts as not dead.
    const StateBase* current = states.GetCurrentState();
    if (current == nullptr || current->GetStateType() != em_EntityState_Dead)
        states.ChangeState(em_EntityState_Dead);
}
}  // namespace

// Income is paid whether or not the AI is enabled.
void MatchHero::Update(std::int32_t dt) {
    TM_HOTFIX_SLOT(BattleDll::MatchHero, Update, this, dt);
    Hero::Update(dt);
    if (m_EnableAI)
        OnUpdateChessActorAI();
    AddCoin(dt);
}

// The attributes and bag are filled before the walking unit and the skills are set up. The coin
// clock starts at the present battle time, so a hero created late is not paid for the time before
// it.
void MatchHero::InitInstance() {
    TM_HOTFIX_SLOT(BattleDll::MatchHero, InitInstance, this);
    InitHeroParts();
    MoveableCreature::InitInstance();  // states, movement agents, visibility
    InitSkills();
    SetPosition(GetPosition());  // registers the hero in its cell
    CreateAIList();
    m_LastAddCoinTime = IBattle::RunningBattleTime();
}

void MatchHero::AddCoin(std::int32_t dt) {
    (void)dt;
    // Payment follows the battle clock, not dt, and at most one is made per call. The clock
    // restarts at the call's time, so lateness is not caught up: with an interval of 1000, a
    // payment made at 1023 puts the next at 2023 or later.
    const std::int32_t now = IBattle::RunningBattleTime();
    if (now - m_LastAddCoinTime < kCoinInterval)
        return;
    SetMoney(GetMoney() + m_AddCoinCountPerTime);
    m_LastAddCoinTime = now;
}

void MatchHero::OnHpChanged() {
    TM_HOTFIX_SLOT(BattleDll::MatchHero, OnHpChanged, this);
    Entity::OnHpChanged();
    if (GetHP() > 0)
        return;
    // The statistics are optional; without a battle or a statistics object the hero still dies
    // normally.
    BattleMode* battle = BattleAPI::GetBattle();
    if (IBattleStatistical* statistics = battle != nullptr ? battle->GetBattleStat() : nullptr)
        statistics->OnHeroDead(this);
    BattleUiLink::Events().OnHeroDead.Raise(GetId());
    BattleUiLink::Events().RemoveMiniMap.Raise(this);
    EnterDead(m_StateManager);
}

void MatchHero::OnDead() {
    TM_HOTFIX_SLOT(BattleDll::MatchHero, OnDead, this);
    RaiseNetworkedDeath(*this, m_LevelCfg.get());
    SetAliveTime(IBattle::RunningBattleTime() + kReviveDelay);
    Hero::OnDead();
}

// Hit points must be refilled before OnHpChanged runs, because at zero it would announce another
// death. Hero::OnDead has already dropped the pick-one-of-three bonuses, so the maximum used here
// is without them.
void MatchHero::Alive() {
    TM_HOTFIX_SLOT(BattleDll::MatchHero, Alive, this);
    SetHpRuntime(GetMaxHP());
    m_ActorEvent.OnActorHPChanged.Raise();
    OnHpChanged();
    m_StateManager.ChangeState(em_EntityState_Idle);
    BattleUiLink::Events().AddMiniMap.Raise(this);
}

void MatchHero::CreateDuplex(std::int32_t num, std::int32_t time) {
    TM_HOTFIX_SLOT(BattleDll::MatchHero, CreateDuplex, this, num, time);
    ObjectManager* registry = IBattle::RunningRegistry();
    if (registry == nullptr)
        return;
    for (std::int32_t i = 0; i < num; ++i) {
        // The clone is requested with this hero's own object type, which is what the static cast
        // relies on. A failed clone ends the loop, leaving those already made in the battle.
        auto* clone =
            static_cast<MatchHero*>(NewClone(*registry, GetObjectType(), GetGroup(), kActorResourceType));
        if (clone == nullptr)
            return;
        clone->SetBattlePlayerId(0);
        // The position is set before InitInstance, which registers the clone in the cell of its
        // current position. Joining the registry comes last, once level, state and AI are set.
        clone->SetPosition(BattleTool::GetAroundPosition(kCloneScatter, GetPosition()));
        clone->SetForward(GetForward());
        clone->InitInstance();
        clone->InitLevel(GetLevel());
        clone->m_StateManager.ChangeState(em_EntityState_Idle);
        clone->SetVisiable(true);
        ArmClone(*clone, time);
        clone->SetAutoRecAI(false);
        clone->SetPauseAIDuringTime(kClonePauseAI);
        clone->SetEnableAI(true);
        registry->AddPropertyEntity(clone);
        BattleUiLink::Events().AddMiniMap.Raise(clone);
    }
}

void PushHero::InitState() {
    // The owner is set first because the seat-well state is added directly here, ahead of the
    // shared list.
    m_StateManager.SetOwner(this);
    m_StateManager.AddState(em_EntityState_SeatWell, std::make_unique<State_SeatWell>());
    RegisterStates(kHeroStates);
}

// A hit breaks off seat-well channelling and affects no other state. A dead hero, or one holding a
// buff of the invincibility class, is not interrupted. The well pointer is cleared last, so it is
// still set while the state changes.
void PushHero::OnAttacked() {
    if (IsDead() || m_BuffManager.GetExistClassId(kInvincibilityBuffClass) != nullptr)
        return;
    if (m_StateManager.GetCurrentStateType() != em_EntityState_SeatWell)
        return;
    m_StateManager.ChangeState(em_EntityState_Idle);
    m_CurSeatWell = nullptr;
}

void GuardHero::InitState() {
    RegisterStates(kHeroStates);
}

void MasterHero::Update(std::int32_t dt) {
    TM_HOTFIX_SLOT(BattleDll::MasterHero, Update, this, dt);
    MoveableCreature::Update(dt);
    m_SkillManager.Update(dt);
    // While walking home the boss runs no AI and checks no target. Any end of the movement,
    // arrival or not, clears the flag, and the AI resumes on the next tick.
    if (m_IsBackHome) {
        const PathMoveAgent* agent = GetPathMoveAgent();
        if (agent == nullptr || agent->GetMoveState() != PathMoveAgent::MoveState::Moving)
            m_IsBackHome = false;
        return;
    }
    if (m_EnableAI)
        OnUpdateChessActorAI();
    if (m_MainWell == nullptr)
        return;
    // The boss fights what comes within its leash and lets go of a target that leaves it.
    const Entity* target = GetDefender();
    // The leash is measured from the well to the target, not from the boss, so a boss standing
    // outside it keeps fighting a target that is inside.
    if (BattleTool::IsEntityValide(target, 0)) {
        if (VInt3::Distance2D(m_MainWellPos, target->GetPosition()).i <= kBackRange)
            return;
        SetDefender(nullptr);
    }
    // Reached without a valid target or after dropping one; a boss still within range stays where
    // it is.
    if (VInt3::Distance2D(m_MainWellPos, GetPosition()).i <= kBackRange)
        return;
    m_IsBackHome = true;
    const GridManager* grid = IBattle::RunningGrid();
    // Home is a spot around the well's cell, or the well's own position when there is no grid or
    // cell.
    const BrushGrid::GridData* wellCell = grid ? grid->GetCell(m_MainWellPos) : nullptr;
    const VInt3 home = wellCell
                           ? BattleTool::GetBuildingAroundPosition(kHomeCellSize, wellCell->X, wellCell->Y)
                           : m_MainWellPos;
    PathMoveTo(BattleTool::GetCellRandomPosition(home));
}

// An own distance above zero wins: 4000 stays 4000, while 0 with a row range of 6000 gives 6000.
std::int32_t MasterHero::GetWarningDist() const {
    const std::int32_t own = MoveableCreature::GetWarningDist();
    return own > 0 || m_Bean == nullptr ? own : m_Bean->t_warning_range;
}

void MasterHero::InitInstance() {
    TM_HOTFIX_SLOT(BattleDll::MasterHero, InitInstance, this);
    if (m_Bean)
        InitProperties(m_Bean->t_property);
    MoveableCreature::InitInstance();
    InitSkills();
    CreateAIList();
}

// Skills are registered at the boss's current level, so the level has to be set before this runs
// for it to count.
void MasterHero::InitSkills() {
    m_SkillManager.Init();
    if (m_Bean)
        RegisterRowSkills(*this, m_SkillManager, m_Bean->t_normal_skill_id, m_Bean->t_skill_id, GetLevel());
    ReserveSkillChoice();
}

void MasterHero::CreateRender(Engine::GameObject* obj, std::int32_t resType) {
    (void)obj;
    SetResource(RenderObjectMaker::Create(resType, m_EntityType, GetId(),
                                          m_ModelBean ? m_ModelBean->t_model_res : ""));
}

void MasterHero::SetBean(std::shared_ptr<const BeanBase> bean) {
    // A row that is not a monster row leaves both rows null; the methods here that read them check
    // for that.
    m_Bean = std::dynamic_pointer_cast<const t_monsterBean>(bean);
    m_ModelBean = m_Bean ? ModelValues::Find(m_Bean->t_model) : nullptr;
}

void MasterHero::OnDead() {
    TM_HOTFIX_SLOT(BattleDll::MasterHero, OnDead, this);
    RaiseNetworkedDeath(*this, m_LevelCfg.get());
    // The delay grows with level: level 3 gives 3 x 2000 + 8000 = 14000 ms.
    const std::int64_t delay = GetLevel() * kBossRevivePerLevel + kBossReviveBase;
    SetAliveTime(IBattle::RunningBattleTime() + static_cast<std::int32_t>(delay));
    MoveableCreature::OnDead();
}

VInt3 MasterHero::GetHitPoint() const {
    // The matrix carries the model's local point into the world, so the hit point follows the boss
    // as it moves and turns.
    return GetMatrix4X4() * ModelValues::HitPoint(m_ModelBean.get());
}

VInt3 MasterHero::GetFirePoint() const {
    return GetMatrix4X4() * ModelValues::FirePoint(m_ModelBean.get());
}

// Unlike a match hero's death, this one reports no hero death to the statistics or the interface.
void MasterHero::OnHpChanged() {
    TM_HOTFIX_SLOT(BattleDll::MasterHero, OnHpChanged, this);
    Entity::OnHpChanged();
    if (GetHP() > 0)
        return;
    BattleUiLink::Events().RemoveMiniMap.Raise(this);
    EnterDead(m_StateManager);
}

void MasterHero::InitProperties(std::int64_t cfgId) {
    m_PropertyBean = InitHeroProperties(*this, cfgId);
}

void MasterHero::InitState() {
    RegisterStates(kHeroStates);
}

// The position is copied once, so the leash stays centred there even if the well moves. Null keeps
// the old position, but Update then skips the leash.
void MasterHero::SetMainWell(SealEvilWell* well) {
    m_MainWell = well;
    if (well != nullptr)
        m_MainWellPos = well->GetPosition();
}

}  // namespace BattleDll
