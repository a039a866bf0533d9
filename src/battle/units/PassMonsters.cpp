// The campaign's monsters: the wave monster, the wild monster with its walk home, and the boss.
#include "app/hotfix/HotFixSlot.h"
#include "battle/units/BattleUiLink.h"
#include "battle/units/Hero.h"
#include "battle/units/Monsters.h"
#include "battle/units/SkillCasts.h"
#include "battle/units/States.h"
#include "battle/units/skills/Skill.h"
#include "config/tables/SkillTables.h"
#include "fixmath/ZRandom.h"
#include "platform/core/Debug.h"
#include "space/entity/IBattle.h"
#include "space/entity/RenderObjectMaker.h"
#include "space/grid/GridManager.h"
#include "space/map/SpawMonsterGroupConfig.h"
#include "space/tool/BattleTool.h"

namespace BattleDll {

namespace {
constexpr std::int32_t kDropDrawMax = 1000;     // wave drops are per mille
constexpr std::int32_t kDropAroundSize = 2000;  // a wave drop lands within this of the monster
constexpr std::int32_t kItemFacing = 1000;      // a wild drop faces a direction drawn in this square

constexpr emEntityState kWavePassStates[] = {em_EntityState_Idle, em_EntityState_Attack, em_EntityState_Dead,
                                             em_EntityState_InTrap};
constexpr emEntityState kWaveGeneralStates[] = {em_EntityState_Move, em_EntityState_WaypointMove,
                                                em_EntityState_Born};
// Compared with the wave monster, the walk home takes the place of InTrap, and MovePos is added to
// the general states.
constexpr emEntityState kWildPassStates[] = {em_EntityState_Idle, em_EntityState_Attack, em_EntityState_Dead,
                                             em_EntityState_MoveBorn};
constexpr emEntityState kWildGeneralStates[] = {em_EntityState_Move, em_EntityState_MovePos,
                                                em_EntityState_WaypointMove, em_EntityState_Born};
constexpr emEntityState kBossStates[] = {
    em_EntityState_Idle,   em_EntityState_Move, em_EntityState_MovePos, em_EntityState_WaypointMove,
    em_EntityState_Attack, em_EntityState_Dead, em_EntityState_InTrap,  em_EntityState_Born};

void RaiseKill(const SmallMonster& monster) {
    // A monster without a row is still reported, with id 0.
    const t_smallMonsterBean* row = monster.GetSmallMonsterBean();
    BattleUiLink::Events().OnPassKillMonster.Raise(true, row ? row->t_id : 0, monster.GetLevel());
}
}  // namespace

// The campaign's small monsters.

void PassSmallMonster::SetMoveSpeed(std::int32_t speed) {
    SmallMonster::SetMoveSpeed(speed);
    if (IRenderObject* render = GetRender())
        render->SetMoveSpeed(speed);
}

std::int32_t PassSmallMonster::GetWarningDist() const {
    // Without a row the result is 0, so AttackRange finds every distance at or beyond it and
    // merely walks the monster towards its target.
    return m_Bean ? m_Bean->t_warning_range : 0;
}

// Returns true only when an attack has just been started; walking closer or waiting returns false.
// Nothing is decided while a skill is still held in m_CurrentSkill or, for the wild monster,
// during the walk home.
bool PassSmallMonster::AttackRange(Entity* defender) {
    if (defender == nullptr || !IsAttackChoiceOn() || m_CurrentSkill != nullptr || IsAttackChoicePaused())
        return false;
    const VInt3 own = GetPosition();
    const VInt3 target = defender->GetPosition();
    const std::int32_t d = VInt3::Distance2D(own, target).i;
    // The limit itself counts as too far: with a warning distance of 8000, a target at 8000 is
    // walked to, and one at 7999 goes on to the skill tests.
    if (d >= GetWarningDist()) {
        MoveActor2Enemy(this, defender);
        return false;
    }
    Skill* normal = GetNormalSkill();
    const bool inReach = GetSkillCastDist(normal) >= d;
    // IsCooldown is true when the skill is ready, not while it is still cooling; CanAttack of the
    // boss reads it the same way.
    if (normal != nullptr && normal->IsCooldown()) {
        // Reach includes its limit: with a cast distance of 1500, a target at 1500 is attacked and
        // one at 1501 is walked to.
        if (!inReach) {
            MoveActor2Enemy(this, defender);
            return false;
        }
        StartAttack(normal, own, target, defender);
        return true;
    }
    if (!inReach) {
        MoveActor2Enemy(this, defender);
    } else if (m_StateManager.GetCurrentStateType() == em_EntityState_Move) {
        // In reach but with no skill ready, a walking monster stops and waits in Idle instead of
        // pushing on into its target. States other than Move are left alone.
        Stop();
        m_StateManager.ChangeState(em_EntityState_Idle);
    }
    return false;
}

void PassSmallMonster::UpdateAttack(std::int32_t dt) {
    if (m_CurrentSkill == nullptr)
        return;
    // The tick that brings the cast to its end returns here as well, so the attack is finished on
    // the following tick.
    if (m_CurrentSkill->GetCastStatus() != SkillCastStatus::cast_over) {
        m_CurrentSkill->Update(dt);
        return;
    }
    // A dead monster skips AttackFinish, because that could change its state to Idle and pull it
    // out of Dead.
    if (GetHP() > 0 && m_StateManager.GetCurrentStateType() != em_EntityState_Dead)
        AttackFinish(AttackFinishReason::Success);
    // Needed for the dead case, in which AttackFinish has not cleared the skill; otherwise the
    // finished skill would stay current.
    m_CurrentSkill = nullptr;
}

// The reason is not read: a wave or wild monster's attack ends alike whether it was left or broken.
void PassSmallMonster::AttackFinish(AttackFinishReason reason) {
    (void)reason;
    if (m_CurrentSkill == nullptr)
        return;
    const auto row = m_CurrentSkill->GetSkillBean();
    // A skill whose row is missing counts as one that ends in Idle.
    const bool keepsAttack = row && row->t_finish_change_idle != 0;
    m_CurrentSkill->Stop();
    // Cleared before the state changes, so a call that comes back here while the old state is left
    // returns at the null test.
    m_CurrentSkill = nullptr;
    if (!keepsAttack)
        m_StateManager.ChangeState(em_EntityState_Idle);
}

// The wave monster.

void PassMonster::Update(std::int32_t dt) {
    TM_HOTFIX_SLOT(BattleDll::PassMonster, Update, this, dt);
    MoveableCreature::Update(dt);
    // The attack is ticked after the base, so it works with what the base tick has left behind.
    UpdateAttack(dt);
}

void PassMonster::InitState() {
    RegisterPassStates(*this, kWavePassStates, kWaveGeneralStates, em_EntityState_Born);
}

void PassMonster::OnDead() {
    TM_HOTFIX_SLOT(BattleDll::PassMonster, OnDead, this);
    for (const ZEL::DropConfig& drop : m_DropConfigs) {
        // Each entry has its own draw, so one death can leave several items or none. A probability
        // of 250 passes on draws of 1 to 250; 0 never passes, as the lowest draw is 1, and 1000
        // always does.
        if (ZRandom::Random(1, kDropDrawMax) > drop.m_Probability)
            continue;
        const VInt3 at = BattleTool::GetAroundPosition(kDropAroundSize, GetPosition());
        BattleTool::SpawPickableItem(at, drop.m_ItemCfgId, drop.m_ItemCount, 0);
    }
    // The kill is reported before the base's death handling, while the row and level are read from
    // the monster.
    RaiseKill(*this);
    SmallMonster::OnDead();
}

// The wild monster.

void PassWildMonster::Update(std::int32_t dt) {
    TM_HOTFIX_SLOT(BattleDll::PassWildMonster, Update, this, dt);
    MoveableCreature::Update(dt);
    UpdateAttack(dt);
    // Tested after the attack tick, so a skill that was finished in this tick no longer holds back
    // the walk home.
    BackBornPositionTest();
}

void PassWildMonster::InitInstance() {
    TM_HOTFIX_SLOT(BattleDll::PassWildMonster, InitInstance, this);
    SmallMonster::InitInstance();
    // Starting the clock at set-up puts the first distance check more than one kBornCheckInterval
    // later.
    m_LastCheckBornFarawayTime = IBattle::RunningBattleTime();
}

void PassWildMonster::InitState() {
    RegisterPassStates(*this, kWildPassStates, kWildGeneralStates, em_EntityState_Born);
}

bool PassWildMonster::IsAttackChoicePaused() const {
    // While this is true, AttackRange chooses no target and BackBornPositionTest does not start a
    // second walk.
    return m_StateManager.GetCurrentStateType() == em_EntityState_MoveBorn;
}

void PassWildMonster::DeadItems(const ZEL::DropItemConfig& drops) {
    // Replaces the whole former list; OnDead draws a single entry from it.
    m_DeadItems = drops.m_MonsterDropConfigs;
}

// The drop's draws come in a fixed order (entry, x, z, then the facing's x and z) whether or not an item can
// be made, so the generator's sequence does not depend on the registry.
void PassWildMonster::OnDead() {
    TM_HOTFIX_SLOT(BattleDll::PassWildMonster, OnDead, this);
    RaiseKill(*this);
    GiveDeathExp();
    // Stored as absolute battle time, before the base's death handling runs.
    SetAliveTime(IBattle::RunningBattleTime() + kReviveDelay);
    if (!m_DeadItems.empty()) {
        const auto last = static_cast<std::int32_t>(m_DeadItems.size()) - 1;
        // Three entries give a last index of 2 and a draw from 0 to 2. The entry's m_Probability
        // is not read here, unlike in the wave monster's drops.
        const ZEL::DropConfig& drop = m_DeadItems[static_cast<std::size_t>(ZRandom::Random(0, last))];
        VInt3 at = GetPosition();
        at.x += ZRandom::Random(-kDropScatter, kDropScatter);
        at.z += ZRandom::Random(-kDropScatter, kDropScatter);
        // Drawn into locals because C++ leaves the order of evaluation of function arguments open;
        // drawing inside the VInt3 call could swap x and z.
        const std::int32_t faceX = ZRandom::Random(-kItemFacing, kItemFacing);
        const std::int32_t faceZ = ZRandom::Random(-kItemFacing, kItemFacing);
        if (IEntity* item = BattleTool::SpawPickableItem(at, drop.m_ItemCfgId, drop.m_ItemCount, 0)) {
            auto* entity = static_cast<Entity*>(item);
            entity->SetGroup(GroupId::WildGroupId);
            entity->SetForward(VInt3(faceX, 0, faceZ));
            if (IRenderObject* render = entity->GetRender())
                render->ShowWeaponEff(false);
        }
    }
    SmallMonster::OnDead();
}

void PassWildMonster::Alive() {
    TM_HOTFIX_SLOT(BattleDll::PassWildMonster, Alive, this);
    ReviveInPlace();
}

void PassWildMonster::BackBornPositionTest() {
    const std::int32_t now = IBattle::RunningBattleTime();
    if (now - m_LastCheckBornFarawayTime <= kBornCheckInterval)
        return;
    // The clock restarts before the other tests, so a check that is refused, say during a skill,
    // is made again only after another full interval.
    m_LastCheckBornFarawayTime = now;
    if (!BattleTool::IsEntityValide(this, 0) || IsAttackChoicePaused() || GetCurrentSkill() != nullptr ||
        IsBeingControlled())
        return;
    // The limit itself sends the monster home: with a back range of 10000, a distance of 10000
    // starts the walk and 9999 does not.
    if (VInt3::Distance(m_BornPoint, GetPosition()).i >= m_BackRange)
        MoveActor2Born(m_BornPoint);
}

// The path is handed to the path agent after the state has changed, so that leaving the old state (which
// stops the unit) cannot clear it; the agent walks it in the walk-home state.
void PassWildMonster::MoveActor2Born(const VInt3& target) {
    if (m_StateManager.GetCurrentStateType() != em_EntityState_MoveBorn)
        m_StateManager.ChangeState(em_EntityState_MoveBorn);
    // Both ends of the fight are forgotten, so neither the old target nor the old attacker is kept
    // during the walk.
    SetDefender(nullptr);
    SetAttackMe(nullptr);
    GridManager* grid = IBattle::RunningGrid();
    PathMoveAgent* agent = GetPathMoveAgent();
    // The search writes into a scratch list, so a failed one leaves m_MovePoints as it was.
    if (grid != nullptr && agent != nullptr && grid->FindPath(GetPosition(), target, m_PathScratch)) {
        m_MovePoints->assign(m_PathScratch.begin(), m_PathScratch.end());
        agent->SetWaypoints(m_MovePoints, 0);
        agent->SetPlay(true);
        return;
    }
    // With no grid, agent or path the monster must not stay in the walk-home state, which would
    // keep its attack choice paused. In Idle it can fight again, and a later check tries the walk
    // once more if it is still too far away.
    Stop();
    m_StateManager.ChangeState(em_EntityState_Idle);
}

// The boss.

PassMonsterHero::PassMonsterHero() = default;

void PassMonsterHero::Destroy() {
    TM_HOTFIX_SLOT(BattleDll::PassMonsterHero, Destroy, this);
    MoveableCreature::Destroy();
    m_SkillManager.ClearSkills();
}

void PassMonsterHero::Update(std::int32_t dt) {
    TM_HOTFIX_SLOT(BattleDll::PassMonsterHero, Update, this, dt);
    UpdateWalking(dt);
    m_SkillManager.Update(dt);
}

void PassMonsterHero::InitInstance() {
    TM_HOTFIX_SLOT(BattleDll::PassMonsterHero, InitInstance, this);
    MoveableCreature::InitInstance();
    // The row must be set before this runs: without it the boss gets neither properties nor the
    // skills of its row.
    if (m_Bean)
        InitProperties(m_Bean->t_property);
    InitSkills();
}

void PassMonsterHero::InitState() {
    // The boss passes an empty first list: its states, Attack and Dead included, all come from the
    // general list.
    RegisterPassStates(*this, {}, kBossStates, em_EntityState_Born);
}

void PassMonsterHero::CreateRender(Engine::GameObject* obj, std::int32_t resType) {
    (void)obj;
    SetResource(RenderObjectMaker::New(resType, m_EntityType));
}

void PassMonsterHero::SetBean(std::shared_ptr<const BeanBase> bean) {
    // A row of another type becomes null through the cast, and the model row is then cleared with
    // it, so no values of a former row remain.
    m_Bean = std::dynamic_pointer_cast<const t_monsterBean>(bean);
    m_ModelBean = m_Bean ? ModelValues::Find(m_Bean->t_model) : nullptr;
}

void PassMonsterHero::InitSkills() {
    // The manager is set up before skills are registered, and the choice is reserved once they are
    // in.
    m_SkillManager.Init();
    RegisterSkills();
    ReserveSkillChoice();
}

void PassMonsterHero::RegisterSkills() {
    if (m_Bean)
        RegisterRowSkills(*this, m_SkillManager, m_Bean->t_normal_skill_id, m_Bean->t_skill_id, 1);
}

// The campaign sets the wave level after set-up: the skills follow it here.
void PassMonsterHero::InitLevel(std::int64_t level) {
    MoveableCreature::InitLevel(level);
    // This reaches the skills registered so far, so it has to run after InitInstance.
    for (const auto& skill : m_SkillManager.GetSkills()) skill->SetLevel(level);
}

void PassMonsterHero::InitProperties(std::int64_t cfgId) {
    m_PropertyBean = InitHeroProperties(*this, cfgId);
}

std::int32_t PassMonsterHero::GetWarningDist() const {
    // The property row's attack range serves as the warning distance, or 0 while no property row
    // is loaded.
    return m_PropertyBean ? m_PropertyBean->t_attack_range : 0;
}

AttackFailedReason PassMonsterHero::CanAttack(Skill* skill) {
    // The order decides which reason is given: a missing skill is reported even in silence, and
    // silence hides a skill that is not ready.
    if (skill == nullptr)
        return AttackFailedReason::UnregisterSkill;
    if (m_IsInSilence)
        return AttackFailedReason::Silence;
    return skill->IsCooldown() ? AttackFailedReason::Success : AttackFailedReason::NotCoolDown;
}

void PassMonsterHero::Attack(std::int32_t slot, const VInt3& forward, const VInt3& position,
                             std::int32_t targetId) {
    (void)slot, (void)forward, (void)position, (void)targetId;
    Engine::Debug::Log("Attack(int slot, VInt3 dir, VInt3 pos, int targetId)");
}

void PassMonsterHero::AttackDir(std::int32_t slot, const VInt3& forward) {
    (void)slot, (void)forward;
    Engine::Debug::Log("pass monster hero AttackDir");
}

// Casting goes through this overload; the slot and direction forms above write a log line and
// start nothing.
void PassMonsterHero::Attack(Skill* skill, const VInt3& dir, const VInt3& pos, Entity* defender) {
    SkillCasts::BySkill(*this, m_SkillManager, skill, dir, pos, defender);
}

bool PassMonsterHero::AttackRange(Entity* defender) {
    return OpenPassMonsterHeroAttackRange &&
           FightDefender(defender, false);
}

void PassMonsterHero::AttackFinish(AttackFinishReason reason) {
    SkillCasts::Finish(*this, m_SkillManager, reason);
}

VInt3 PassMonsterHero::GetHitPoint() const {
    // The model row's point is multiplied by the unit's matrix, so the result follows the unit's
    // current placement.
    return GetMatrix4X4() * ModelValues::HitPoint(m_ModelBean.get());
}

VInt3 PassMonsterHero::GetFirePoint() const {
    return GetMatrix4X4() * ModelValues::FirePoint(m_ModelBean.get());
}

}  // namespace BattleDll
