/*
 * Implements the shared behaviour of small monsters: setup from the table row, one normal skill,
 * and a leash that ties the chase to the birth point. UpdateLeashedTick first runs UpdateHead,
 * which advances the cast and tells whether the monster is free to decide, and then UpdateLeashed
 * attacks, chases or turns home. An aggressive monster without a valid defender looks for a push
 * hero last. The monster owns its skill directly and keeps m_CurrentSkill as a plain pointer to
 * the one being cast.
 */
#include "app/hotfix/HotFixSlot.h"
#include "battle/units/BattleUiLink.h"
#include "battle/units/Heroes.h"
#include "battle/units/Monsters.h"
#include "battle/units/skills/Skill.h"
#include "battle/units/skills/SkillTemplate.h"
#include "fixmath/ZRandom.h"
#include "platform/core/Debug.h"
#include "space/entity/RenderObjectMaker.h"
#include "space/tool/BattleTool.h"

namespace BattleDll {

namespace {
constexpr std::int32_t kDefaultMoveSpeed = 1000;
constexpr std::int32_t kDefaultDamageTime = 500;
constexpr std::int32_t kDefaultRadius = 1000;
constexpr std::int32_t kDefaultPointHeight = 500;  // fire and hit point height without a row value
constexpr std::int32_t kNoPushHeroYet = 10000000;  // the push-hero search's starting best distance
constexpr std::int32_t kDropAroundSize = 2000;     // drops land on a free cell around this footprint
constexpr std::int32_t kDeathExpCells = 5;

// Shared by all small monsters; while it is null, FindPushHeroNearby does nothing.
SmallMonster::PushHeroSource s_PushHeroSource = nullptr;
}  // namespace

void SmallMonster::SetPushHeroSource(PushHeroSource source) {
    s_PushHeroSource = source;
}

SmallMonster::SmallMonster() = default;
SmallMonster::~SmallMonster() = default;

void SmallMonster::InitInstance() {
    TM_HOTFIX_SLOT(BattleDll::SmallMonster, InitInstance, this);
    MoveableCreature::InitInstance();
    InitSkills();
    // The row must be set before this runs: without it neither the skill nor the properties are
    // filled in.
    if (m_Bean)
        InitProperties(m_Bean->t_property);
}

void SmallMonster::InitState() {
    // ChangeState refuses any type missing from the registered ones, so a new behaviour needs its
    // state added here.
    RegisterStates({em_EntityState_Idle, em_EntityState_Move, em_EntityState_MovePos,
                    em_EntityState_WaypointMove, em_EntityState_Attack, em_EntityState_Dead,
                    em_EntityState_InTrap});
}

void SmallMonster::CreateRender(Engine::GameObject* obj, std::int32_t resType) {
    (void)obj;
    SetResource(RenderObjectMaker::Create(resType, m_EntityType, GetId(), m_Bean ? m_Bean->t_model : ""));
}

void SmallMonster::SetBean(std::shared_ptr<const BeanBase> bean) {
    // A row of another type gives null, and the monster then falls back on the default values
    // below.
    m_Bean = std::dynamic_pointer_cast<const t_smallMonsterBean>(bean);
}

void SmallMonster::SetDropConfig(const std::vector<ZEL::DropConfig>& drops) {
    m_DropConfigs = drops;
}

std::int32_t SmallMonster::GetConfigMoveSpeed() const {
    // Zero in the row means unset here and for the radius, while the damage time must be above
    // zero to count.
    return m_Bean && m_Bean->t_move_speed != 0 ? m_Bean->t_move_speed : kDefaultMoveSpeed;
}

std::int32_t SmallMonster::GetDamageTime() const {
    return m_Bean && m_Bean->t_damage_time > 0 ? m_Bean->t_damage_time : kDefaultDamageTime;
}

std::int32_t SmallMonster::GetRadius() const {
    return m_Bean && m_Bean->t_radius != 0 ? m_Bean->t_radius : kDefaultRadius;
}

VInt3 SmallMonster::GetFirePoint() const {
    // The height decides for both offsets: a row with a z but a zero y gives (0, 500, 0), without
    // its z.
    const VInt3 local = m_Bean && m_Bean->t_fire_point_y != 0
                            ? VInt3(0, m_Bean->t_fire_point_y, m_Bean->t_fire_point_z)
                            : VInt3(0, kDefaultPointHeight, 0);
    // The offset is local to the unit; the matrix carries it into the world.
    return GetMatrix4X4() * local;
}

VInt3 SmallMonster::GetHitPoint() const {
    const std::int32_t height =
        m_Bean && m_Bean->t_hit_point != 0 ? m_Bean->t_hit_point : kDefaultPointHeight;
    return GetMatrix4X4() * VInt3(0, height, 0);
}

std::int32_t SmallMonster::GetWarningDist() const {
    return GetSkillCastDist(m_NormalSkill.get());
}

void SmallMonster::InitSkills() {
    RegisterSkills();
}

void SmallMonster::RegisterSkills() {
    // A repeated registration is logged but still goes on and replaces the skill.
    if (m_NormalSkill)
        Engine::Debug::LogError("重复注册技能");
    if (!m_Bean)
        return;
    std::unique_ptr<Skill> skill = SkillTemplate::createSkill(m_Bean->t_normal_skill_id);
    if (!skill)
        return;
    skill->InitActionData();
    const auto row = skill->GetSkillBean();
    // The skill row's own action wins; otherwise one is built from the monster row's cast point,
    // finish and frame rate.
    if (row && !row->t_action.empty())
        skill->AddAction(row->t_action);
    else
        skill->AddAction(
            ActionData{"attack", 0, m_Bean->t_ac_cast_point, m_Bean->t_ac_finish, m_Bean->t_frame_rate});
    skill->SetLevel(GetLevel());
    skill->OnSkillRegister(this, 0);
    // The assignment below frees the old skill, so a cast still pointing at it has to be forgotten
    // first.
    if (m_CurrentSkill == m_NormalSkill.get())
        m_CurrentSkill = nullptr;
    m_NormalSkill = std::move(skill);
}

void SmallMonster::InitProperties(std::int64_t cfgId) {
    m_PropertyBean = t_propertyMonsterBean::GetConfig(cfgId);
    // A missing row is logged and leaves the base properties and the move speed as they were.
    if (!m_PropertyBean) {
        Engine::Debug::LogError("属性配置表没有找到， property id:" + std::to_string(cfgId));
        return;
    }
    const t_propertyMonsterBean& row = *m_PropertyBean;
    SetBaseProperty(PropertyType::base_hp, row.t_base_hp, row.t_add_hp);
    SetBaseProperty(PropertyType::base_intelligence, row.t_base_intelligence, row.t_add_intelligence);
    SetBaseProperty(PropertyType::base_agile, row.t_base_agile, row.t_add_agile);
    SetBaseProperty(PropertyType::base_strength, row.t_base_strength, row.t_add_strength);
    SetBaseProperty(PropertyType::base_spell_resistance, row.t_base_spellresistance,
                    row.t_add_spellresistance);
    SetBaseProperty(PropertyType::base_armor, row.t_base_armor, row.t_add_armor);
    SetMoveSpeed(row.t_move_speed);
}

void SmallMonster::Attack(Skill* skill, const VInt3& dir, const VInt3& pos, Entity* defender) {
    if (skill == nullptr)
        return;
    VInt3 toPoint = pos - GetPosition();
    SetForward(toPoint.Normal2D());
    // The skill must know its aim and defender before OnEnter starts it. It becomes current only
    // afterwards, and UpdateHead advances it from then on.
    skill->Prepare(dir, pos, defender, GetPosition(), this, false);
    skill->OnEnter();
    m_CurrentSkill = skill;
}

void SmallMonster::OnHpChanged() {
    TM_HOTFIX_SLOT(BattleDll::SmallMonster, OnHpChanged, this);
    Entity::OnHpChanged();
    if (GetHP() > 0)
        return;
    BattleUiLink::Events().RemoveMiniMap.Raise(this);
    // Guards against entering Dead twice when hit points change again on a dead monster.
    if (m_StateManager.GetCurrentStateType() != em_EntityState_Dead)
        m_StateManager.ChangeState(em_EntityState_Dead);
}

// Returns whether the monster may make a decision this tick: not when dead or controlled, and
// during a cast only once the skill can be broken.
bool SmallMonster::UpdateHead(std::int32_t dt) {
    MoveableCreature::Update(dt);
    if (IsDead()) {
        // Death breaks the cast: a revived monster does not finish it.
        m_CurrentSkill = nullptr;
        return false;
    }
    // Control only pauses the cast: the skill is neither advanced nor dropped and goes on when
    // control ends.
    if (IsBeingControlled())
        return false;
    if (m_CurrentSkill == nullptr)
        return true;
    // Tested before the skill's update, so a cast that ends during that update is cleared on the
    // next tick.
    if (m_CurrentSkill->GetCastStatus() == SkillCastStatus::cast_over) {
        m_CurrentSkill = nullptr;
        return true;
    }
    m_CurrentSkill->Update(dt);
    return m_CurrentSkill->IsSkillCanBreakStatus();
}

void SmallMonster::EngageEnemy(Entity* target) {
    Skill* skill = GetNormalSkill();
    if (target == nullptr || skill == nullptr)
        return;
    const VInt3 own = GetPosition();
    const VInt3 at = target->GetPosition();
    // Needs a ready skill and a target strictly inside its reach: at a reach of 3000, a distance
    // of 3000 does not attack.
    if (!skill->IsCooldown() || VInt3::Distance2D(own, at).i >= GetSkillCastDist(skill))
        return;
    StartAttack(skill, own, at, target);
}

void SmallMonster::UpdateLeashedTick(std::int32_t dt, ChaseRule rule) {
    if (!UpdateHead(dt))
        return;
    // While the monster walks home it ignores enemies; the flag falls once its path is no longer
    // moving, or at once when it has no path agent.
    if (!m_IsBackHome) {
        UpdateLeashed(rule);
    } else if (const PathMoveAgent* path = GetPathMoveAgent();
               path == nullptr || path->GetMoveState() != PathMoveAgent::MoveState::Moving) {
        m_IsBackHome = false;
    }
    // Comes after the leash step, so a hero found now is acted on in a later tick.
    if (m_Aggressive && !BattleTool::IsEntityValide(GetDefender(), 0))
        FindPushHeroNearby();
}

void SmallMonster::UpdateLeashed(ChaseRule rule) {
    // The chosen defender goes before the last attacker, which counts only when there is no valid
    // defender.
    Entity* enemy = nullptr;
    if (BattleTool::IsEntityValide(GetDefender(), 0))
        enemy = GetDefender();
    else if (BattleTool::IsEntityValide(GetAttackMe(), 0))
        enemy = GetAttackMe();
    const VInt3 own = GetPosition();
    const std::int32_t fromHome = VInt3::Distance2D(m_BornPoint, own).i;
    const PathMoveAgent* path = GetPathMoveAgent();
    const bool walking = path != nullptr && path->GetMoveState() == PathMoveAgent::MoveState::Moving;
    // The leash is tested first and wins even over an enemy in reach. With a reach of 3000 and
    // WithinTwiceReach, 2999 attacks, 3000 to 6000 chases and 6001 gives up.
    if (enemy != nullptr) {
        const std::int32_t d = VInt3::Distance2D(own, enemy->GetPosition()).i;
        const std::int32_t reach = GetWarningDist();
        if (fromHome > m_BackRange) {
            m_IsBackHome = true;
        } else if (d < reach) {
            EngageEnemy(enemy);
            return;
        } else if (rule == ChaseRule::WithinTwiceReach && d > 2 * reach) {
            // Only this case clears the defender; one dropped for leaving the back range is kept
            // and can be chased again after the return.
            SetDefender(nullptr);
            m_IsBackHome = true;
        } else if (!walking) {
            // A new path is asked for only when none is being walked, so a chase does not restart
            // its path every tick.
            PathMoveTo(BattleTool::GetCellRandomPosition(enemy->GetPosition()));
        }
    } else if (fromHome > m_BackRange + m_BackRange / 2) {
        m_IsBackHome = true;
    } else if (m_StateManager.GetCurrentStateType() == em_EntityState_Attack) {
        // With no enemy left, a leftover Attack state is closed here.
        m_StateManager.ChangeState(em_EntityState_Idle);
    }
    // The walk home is ordered once, in the tick that sets the flag; later ticks only wait for it
    // to end.
    if (m_IsBackHome)
        PathMoveTo(BattleTool::GetCellRandomPosition(m_BornPoint));
}

void SmallMonster::FindPushHeroNearby() {
    if (s_PushHeroSource == nullptr)
        return;
    const std::vector<PushHero*>* heroes = s_PushHeroSource();
    if (heroes == nullptr)
        return;
    const VInt3 own = GetPosition();
    Entity* nearest = nullptr;
    std::int32_t best = kNoPushHeroYet;
    for (PushHero* hero : *heroes) {
        if (!BattleTool::IsEntityValide(hero, 0))
            continue;
        const std::int32_t d = VInt3::Distance2D(own, hero->GetPosition()).i;
        // A strict comparison keeps the earlier hero in the list when two are equally near.
        if (d < best) {
            best = d;
            nearest = hero;
        }
    }
    // The range is measured from where the monster stands, not from its birth point.
    if (nearest != nullptr && best < m_BackRange)
        SetDefender(nearest);
}

void SmallMonster::DropItems(std::int32_t drawMax) {
    for (const ZEL::DropConfig& drop : m_DropConfigs) {
        // Each entry gets its own draw, so several items or none may fall. With drawMax 10000 and
        // a probability of 2500, a draw of 2500 drops and 2501 does not.
        if (ZRandom::Random(1, drawMax) > drop.m_Probability)
            continue;
        const VInt3 at = BattleTool::GetBuildingAroundPosition(kDropAroundSize, m_GridX, m_GridY);
        BattleTool::SpawPickableItem(at, drop.m_ItemCfgId, drop.m_ItemCount, 0);
    }
}

void SmallMonster::GiveDeathExp() {
    if (m_Bean)
        BattleTool::DeadAreaExp(m_Bean->t_level_class, GetGroup(), GetLevel(), GetPosition(), kDeathExpCells);
}

}  // namespace BattleDll
