/*
 * Runs a repeatable battle between two mirrored sides and condenses it into one number, so that
 * two runs can be compared. The constructor seeds the random generator and places the units in a
 * fixed order. On each tick HuntAI picks the nearest living enemy for its unit, Fighter::Attack
 * deals the damage at once and starts a cast, and Fighter::Update ends the cast when its time is
 * over. Everything is timed by the running battle time, which Tick advances after the registry
 * update. Tick returns a hash of the battle state, and RunToEnd folds these hashes in order.
 */
#include "FightScenario.h"

#include <algorithm>

#include "battle/units/BattleStateHash.h"
#include "battle/units/RecordingRenderObject.h"
#include "fixmath/ZRandom.h"
#include "space/entity/IBattle.h"
#include "space/entity/RenderObjectMaker.h"
#include "space/registry/ObjectManager.h"

namespace UnitsTest {

using namespace BattleDll;

namespace {
constexpr std::int32_t kCastTime = 600;     // ms a cast holds its unit
constexpr std::int32_t kActorResource = 3;  // render object of a unit
// An odd multiplier, so multiplying modulo 2^64 loses no information from the hashes already
// folded in.
constexpr std::uint64_t kFold = 1099511628211ULL;

std::int32_t Now() {
    return IBattle::RunningBattleTime();
}
}  // namespace

// True when the skill is ready, not while it is cooling down; the moment m_ReadyAt itself already
// counts as ready.
bool ScenarioSkill::IsCooldown() const {
    return Now() >= m_ReadyAt;
}

bool ScenarioSkill::IsSkillCanBreakStatus() const {
    return !IsCasting();
}

// The cooldown runs from the start of the cast, not its end: a cast at 1000 with a cooldown of
// 2000 holds the unit until 1600 and is ready again at 3000. Without a row the cooldown is 0.
void ScenarioSkill::Cast() {
    m_CastEnd = Now() + kCastTime;
    m_ReadyAt = Now() + (m_Row ? m_Row->t_cooldown : 0);
}

bool ScenarioSkill::IsCasting() const {
    return Now() < m_CastEnd;
}

// A null row is skipped, so a fighter may have a single skill, and Fighter::Attack can read the
// row of any registered skill without a check. The count before the insertion serves as the new
// skill's index, which leaves no gaps.
void ScenarioSkills::Add(std::shared_ptr<const t_skillBean> row, Entity* owner) {
    if (row)
        RegisterSkill(std::make_unique<ScenarioSkill>(std::move(row)), owner, GetSkillCount());
}

void ScenarioSkills::SetCurrent(ScenarioSkill* skill) {
    if (skill == nullptr)
        LeaveSkill();
    else
        EnterSkill(skill);
}

Fighter::Fighter(const FighterStats& stats) {
    SetBaseProperty(PropertyType::base_hp, stats.baseHp, stats.addHp);
    SetBaseProperty(PropertyType::base_strength, stats.baseStrength, stats.addStrength);
    SetBaseProperty(PropertyType::base_armor, stats.baseArmor, stats.addArmor);
    m_MoveSpeed = stats.moveSpeed;
    m_WarningDist = stats.warningDist;
    m_Skills.Add(stats.normalSkill, this);
    m_Skills.Add(stats.secondSkill, this);
    SetLevelCfg(stats.levelCfg);
}

// The cast, the facing and the hit count happen even without a target; only the damage needs a
// PropertyEntity. The damage lands when the cast starts, not after its 600 ms. The skill must come
// from this fighter's own list, as the cast to ScenarioSkill is unchecked.
void Fighter::Attack(Skill* skill, const VInt3& dir, const VInt3& pos, Entity* defender) {
    (void)pos;
    auto* cast = static_cast<ScenarioSkill*>(skill);
    SetForward(dir);
    cast->Cast();
    m_Skills.SetCurrent(cast);
    ++m_Hits;
    auto* target = dynamic_cast<PropertyEntity*>(defender);
    if (target == nullptr)
        return;
    const auto& row = *cast->GetSkillBean();
    const std::int64_t attack = row.t_base_atk + row.t_level_atk * GetLevel() + GetStrength();
    // At least 1, so armour cannot stop a fight for good: an attack of 75 against armour 20 deals
    // 55, against armour 100 it deals 1.
    const std::int64_t damage = std::max<std::int64_t>(1, attack - target->GetArmor());
    // The attacker is recorded before the hit points change, so whatever reacts to the change can
    // already find it.
    target->SetAttackMe(this);
    target->ChangeHP(target->GetHP() - damage);
    if (target->IsDead() && m_LevelCfg)
        AddExp(m_LevelCfg->t_dead_base_exp + m_LevelCfg->t_dead_level_exp * target->GetLevel());
}

void Fighter::AttackFinish(AttackFinishReason reason) {
    (void)reason;
    m_Skills.SetCurrent(nullptr);
    // Only a unit still in its attack state goes back to idle; one that has moved on to another
    // state, such as a dying one, is left there.
    if (m_StateManager.GetCurrentStateType() == em_EntityState_Attack)
        m_StateManager.ChangeState(em_EntityState_Idle);
}

void Fighter::Update(std::int32_t dt) {
    Walker::Update(dt);
    ScenarioSkill* running = m_Skills.Current();
    // A cast of 600 ms ends on the fifteenth tick after its start. The destroyed check comes after
    // Walker::Update, which may have removed the unit.
    if (running != nullptr && !running->IsCasting() && !IsDestroy())
        AttackFinish(AttackFinishReason::Success);
}

// The nearest enemy by the battle's 2D distance (the floor root of the squared distance), ties to the first
// in registry order. Comparing squares gives the same choice without a root per pair: a root d is below the
// best root b exactly when d's square is below b * b, so only an improvement takes a root. The virtual
// liveness checks run only for a pair that would improve.
void HuntAI::Update() {
    // A unit in its attack state keeps its target; the search resumes once AttackFinish has put it
    // back to idle.
    if (m_Owner.IsDead() || m_Owner.GetStateManager()->IsState(em_EntityState_Attack))
        return;
    const VInt3 own = m_Owner.GetPosition();
    Entity* nearest = nullptr;
    std::int64_t beaten = 0;  // squares below this beat the nearest so far
    for (Fighter* enemy : m_Enemies) {
        const VInt3 at = enemy->GetPosition();
        const std::int64_t square = own.XZSqrMagnitude(at);
        if ((nearest != nullptr && square >= beaten) || enemy->IsDestroy() || enemy->IsDead())
            continue;
        const std::int64_t root = VInt3::Distance2D(own, at).i;
        nearest = enemy;
        // The floored root decides ties: after a square of 10 the root is 3 and the bound 9, so a
        // later square of 9 counts as equally far and loses, while 8 wins.
        beaten = root * root;
    }
    if (nearest == nullptr) {
        // Stops and changes state only once, on the first update without an enemy, not on each one
        // after it.
        if (!m_Owner.GetStateManager()->IsState(em_EntityState_Idle)) {
            m_Owner.Stop();
            m_Owner.GetStateManager()->ChangeState(em_EntityState_Idle);
        }
        return;
    }
    m_Owner.SetDefender(nearest);
    m_Owner.AttackRange(nearest);
}

FightScenario::FightScenario(std::int32_t perSide, const FighterStats& left, const FighterStats& right,
                             std::uint32_t seed)
    : battle(32, 16,
             {"................................", "................................",
              "..........#..........#..........", "..........#..........#..........",
              "..........#.....#....#..........", "................#...............",
              "................#...............", "................................",
              "................................", "...............#................",
              "...............#.....#..........", "..........#....#.....#..........",
              "..........#..........#..........", "..........#.....................",
              "................................", "................................"}) {
    // Has to come before the loop, where each unit gets its render object from RenderObjectMaker.
    RecordingRenderObject::Install();
    ZRandom::Seed(seed);
    battle.registry.Init();
    for (std::int32_t i = 0; i < 2 * perSide; ++i) {
        const bool leftSide = i < perSide;
        const std::int32_t row = (leftSide ? i : i - perSide) % 16;
        // Each side fills its outer column first and then moves inward: index 17 stands in row 1
        // of column 1 on the left and of column 30 on the right.
        const std::int32_t column =
            (leftSide ? 0 : 31) + (leftSide ? 1 : -1) * ((leftSide ? i : i - perSide) / 16);
        auto* unit = new Fighter(leftSide ? left : right);
        unit->SetObjectType(em_EntityType_PushMonster);
        unit->SetGroup(leftSide ? GroupId::PushGroupId : GroupId::GuardGroupId);
        unit->SetId(battle.registry.AssignClientId());
        unit->SetResource(RenderObjectMaker::New(kActorResource, unit->GetObjectType()));
        unit->SetPosition(battle.grid.GetCellPos(column, row));
        unit->SetForward(VInt3(leftSide ? 1000 : -1000, 0, 0));
        unit->InitInstance();
        unit->InitLevel(1);
        // The left units get the right side's list while it is still empty; it fills up as the
        // later passes of this loop add their units.
        unit->UseAI(std::make_unique<HuntAI>(*unit, sides[leftSide ? 1 : 0]));
        unit->SetEnableAI(true);
        // All left units are added before the right ones, which fixes the update order and the
        // choice between equally near enemies.
        battle.registry.AddPropertyEntity(unit);
        fighters.push_back(unit);
        sides[leftSide ? 0 : 1].push_back(unit);
    }
}

FightScenario::~FightScenario() {
    // The units are cleared while their render objects' recording is still installed and the
    // battle still exists.
    battle.registry.ClearAll();
    RecordingRenderObject::Uninstall();
}

std::uint64_t FightScenario::Tick() {
    battle.registry.Update(40);
    battle.battleTime += 40;
    ++ticks;
    return ComputeBattleStateHash(battle.battleTime);
}

std::int32_t FightScenario::Alive(std::int32_t group) const {
    std::int32_t count = 0;
    for (const Fighter* unit : fighters)
        if (!unit->IsDestroy() && !unit->IsDead() && unit->GetGroup() == group)
            ++count;
    return count;
}

// maxTicks limits the total number of ticks since construction, not those of this call. A side is
// gone only when all its units are destroyed, so a dead unit not yet destroyed keeps the battle
// running although Alive no longer counts it. With a side that is empty from the start the result
// is 0.
std::uint64_t FightScenario::RunToEnd(std::int32_t maxTicks) {
    std::uint64_t folded = 0;
    const auto sideGone = [this](std::int32_t group) {
        return std::none_of(fighters.begin(), fighters.end(), [group](const Fighter* unit) {
            return !unit->IsDestroy() && unit->GetGroup() == group;
        });
    };
    while (ticks < maxTicks && !sideGone(GroupId::PushGroupId) && !sideGone(GroupId::GuardGroupId))
        folded = folded * kFold + Tick();
    return folded;
}

}  // namespace UnitsTest
