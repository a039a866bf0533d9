/*
 * Runs the two kinds of master match wells: each tick lets the base well update first, then does
 * its own work only in free play, while the well stands and its switch is on. Contact or a spent
 * countdown unseals a well, which starts a wave on the evil well and calls the boss on the main
 * well. A running wave sends one monster per tick, and a timer on the battle's state time starts
 * the later waves. Monsters and the boss are built in the same order: row, new unit, position,
 * InitInstance, then the shared final steps.
 */
#include "battle/units/MasterWells.h"

#include <string>

#include "app/hotfix/HotFixSlot.h"
#include "battle/host/BattleAPI.h"
#include "battle/host/BattleMode.h"
#include "battle/host/HostTypes.h"
#include "battle/host/IBattleSpawer.h"
#include "battle/units/BattleUiLink.h"
#include "battle/units/Heroes.h"
#include "battle/units/Monsters.h"
#include "battle/units/UnitSpawn.h"
#include "fixmath/ZRandom.h"
#include "platform/core/Debug.h"
#include "space/entity/IBattle.h"
#include "space/registry/ObjectManager.h"
#include "space/tool/BattleTool.h"

namespace BattleDll {

namespace {

/// The running battle's progress when it is in free play; null otherwise.
IBattleProgress* FreePlayProgress() {
    BattleMode* battle = BattleAPI::GetBattle();
    IBattleProgress* progress = battle != nullptr ? battle->GetBattleProgress() : nullptr;
    // Both wells take null as the sign to skip their own work, so no unseal time runs down outside
    // free play.
    if (progress == nullptr || progress->GetState() != static_cast<std::int32_t>(ChessBattleState::FreeGame))
        return nullptr;
    return progress;
}

/// Whether a sealed well opens in this tick: an enemy touches it (it has a valid target or a valid attacker),
/// or the tick uses up the time it has left.
bool UnsealsNow(const PropertyEntity& well, std::int32_t& timeLeft, std::int32_t dt) {
    if (BattleTool::IsEntityValide(well.GetDefender(), 0) ||
        BattleTool::IsEntityValide(well.GetAttackMe(), 0))
        return true;
    // The caller's field keeps the rest between ticks: 250 ms left at 100 ms a tick gives 150, 50,
    // then -50, which unseals on the third tick. Contact returns earlier and leaves the countdown
    // as it stood.
    timeLeft -= dt;
    return timeLeft <= 0;
}

/// The row of a well's unit. Null, logged, when the row is missing: nothing is made and no id is taken, alike
/// on every client.
template <typename Row>
std::shared_ptr<const Row> UnitRowOf(std::int64_t rowId) {
    std::shared_ptr<const Row> row = Row::GetConfig(rowId);
    if (row == nullptr)
        Engine::Debug::LogError("not find monster bean, id:" + std::to_string(rowId));
    return row;
}

/// The steps a monster and the boss share once they stand at their place with their parts built: facing,
/// level, look and registration, then Idle, the minimap marker and the spawn effect.
void FinishSpawn(MoveableCreature& unit, std::int64_t level, ObjectManager& registry,
                 const std::string& lanName, const char* objectName) {
    UnitSpawn::Register(unit, level, registry, lanName, objectName);
    unit.GetStateManager()->ChangeState(em_EntityState_Idle);
    BattleUiLink::Events().AddMiniMap.Raise(&unit);
    UnitSpawn::PlaySpawnEffect(unit);
}

}  // namespace

void MasterSealEvilWell::Update(std::int32_t dt) {
    TM_HOTFIX_SLOT(BattleDll::MasterSealEvilWell, Update, this, dt);
    SealEvilWell::Update(dt);
    IBattleProgress* progress = FreePlayProgress();
    // A fallen well sends nothing more while its death plays.
    if (progress == nullptr || !m_GMSpaw || IsDead())
        return;
    // Unsealing comes before the wave step, so a well that opens sends its first monster in the
    // same tick; a wave started by the timer below sends its first in the next one.
    UpdateSeal(dt);
    UpdateWave();
    const std::int32_t stateTime = progress->GetStateTime();
    // The interval is worked out afresh each tick, so a wave that has just finished can lengthen
    // the wait already running.
    if (stateTime - m_LastSpawTime >= GetWaveInterval()) {
        m_LastSpawTime = stateTime;
        m_StartSpaw = true;
    }
}

void MasterSealEvilWell::UpdateSeal(std::int32_t dt) {
    // The flag is tested first and never cleared here, so later contact starts no extra wave and
    // the countdown stops.
    if (m_EverHeroClosed || !UnsealsNow(*this, m_AutoUnsealTime, dt))
        return;
    m_EverHeroClosed = true;
    m_StartSpaw = true;
}

void MasterSealEvilWell::UpdateWave() {
    if (!m_StartSpaw)
        return;
    // The place is counted before the send and the result is ignored, so a missing row or unit
    // still uses up one of the wave's five places.
    ++m_CurSpawCount;
    OnSpawSolider();
    if (m_CurSpawCount < kWaveSize)
        return;
    m_StartSpaw = false;
    m_CurSpawCount = 0;
    ++m_SpawProcess;
    // This raises the well's own level; the monsters take theirs from the group entry.
    SetLevel(GetLevel() + 1);
}

std::int32_t MasterSealEvilWell::GetWaveInterval() const {
    if (m_SpawProcess < kSteadyWaves)
        return m_SpawerInterval;
    // Reached from the third finished wave on. With 15000 ms, three waves give 3 * 15000 / 2 =
    // 22500 and four give 30000; multiplying first keeps the half that 3 / 2 would lose in integer
    // arithmetic.
    return m_SpawProcess * m_SpawerInterval / 2;
}

bool MasterSealEvilWell::OnSpawSolider() {
    TM_HOTFIX_SLOT(BattleDll::MasterSealEvilWell, OnSpawSolider, this);
    ObjectManager* registry = IBattle::RunningRegistry();
    const ZEL::SpawMonsterGroupConfig* group = m_MonsterCfgs.Get();
    if (registry == nullptr)
        return true;
    // An empty list has to stop here, since the last index below would be -1.
    if (group == nullptr || group->m_MonsterCfgs.empty()) {
        Engine::Debug::LogError("master well has no monster cfg, id:" + std::to_string(GetId()));
        return true;
    }
    const std::int32_t last = static_cast<std::int32_t>(group->m_MonsterCfgs.size()) - 1;
    const ZEL::SpawMonsterConfig& entry = group->m_MonsterCfgs[ZRandom::Random(0, last)];
    const auto row = UnitRowOf<t_smallMonsterBean>(entry.m_MonsterCfgId);
    if (row == nullptr)
        return true;
    auto* monster = UnitSpawn::NewUnit<MasterMonster>(*registry, em_EntityType_MasterMonster, GetGroup(), row,
                                                      entry.m_DropItemConfig.Get());
    if (monster == nullptr)
        return true;
    monster->SetAggressive(true);
    const VInt3 position = BattleTool::GetBuildingAroundPosition(kSpawnRingSize, m_GridX, m_GridY);
    monster->SetPosition(position);
    monster->SetBornPosition(position);
    monster->InitInstance();
    FinishSpawn(*monster, entry.m_MonsterLevel, *registry, row->t_name, "MasterMonster");
    return true;
}

void MasterSealEvilWell::InitLevel(std::int64_t level) {
    TM_HOTFIX_SLOT(BattleDll::MasterSealEvilWell, InitLevel, this, level);
    InitBuildingLevel(level);
}

void MasterSealEvilWell::OnHpChanged() {
    TM_HOTFIX_SLOT(BattleDll::MasterSealEvilWell, OnHpChanged, this);
    // Names Entity's version directly, which bypasses any handling SealEvilWell has of its own.
    Entity::OnHpChanged();
    if (GetHP() <= 0)
        Fall();
}

void MasterSealEvilWell::OnBuildStateActive() {
    TM_HOTFIX_SLOT(BattleDll::MasterSealEvilWell, OnBuildStateActive, this);
}

void MasterSealEvilWell::OnBuildStateCooleddown() {
    TM_HOTFIX_SLOT(BattleDll::MasterSealEvilWell, OnBuildStateCooleddown, this);
}

void MasterSealEvilWell::OnBuildStateInCooldown() {
    TM_HOTFIX_SLOT(BattleDll::MasterSealEvilWell, OnBuildStateInCooldown, this);
}

void MasterMainSealEvilWell::Update(std::int32_t dt) {
    TM_HOTFIX_SLOT(BattleDll::MasterMainSealEvilWell, Update, this, dt);
    SealEvilWell::Update(dt);
    if (FreePlayProgress() == nullptr || !m_GMSpaw || m_EverHeroClosed || IsDead())
        return;
    if (!UnsealsNow(*this, m_AutoUnsealTime, dt))
        return;
    // Set before the call and whatever its outcome, so a missing boss row is logged once and not
    // tried again on each later tick.
    m_EverHeroClosed = true;
    OnSpawSolider();
}

bool MasterMainSealEvilWell::OnSpawSolider() {
    TM_HOTFIX_SLOT(BattleDll::MasterMainSealEvilWell, OnSpawSolider, this);
    ObjectManager* registry = IBattle::RunningRegistry();
    if (registry == nullptr)
        return true;
    const auto row = UnitRowOf<t_monsterBean>(m_BossHeroCfgId);
    if (row == nullptr)
        return true;
    auto* boss =
        UnitSpawn::NewUnit<MasterHero>(*registry, em_EntityType_MasterHero, GetGroup(), row, nullptr);
    if (boss == nullptr)
        return true;
    IBattle* battle = IBattle::GetRunning();
    IBattleSpawer* spawner = battle != nullptr ? battle->GetBattleSpawer() : nullptr;
    // The boss is bound to the well the spawner names, not to this object; without a battle or
    // spawner it gets null.
    boss->SetMainWell(spawner != nullptr ? spawner->GetMainWell() : nullptr);
    boss->SetPosition(m_MonsterPoint);
    boss->InitInstance();
    FinishSpawn(*boss, m_BossLevel, *registry, row->t_name, "MasterHero");
    return true;
}

void MasterMainSealEvilWell::InitLevel(std::int64_t level) {
    TM_HOTFIX_SLOT(BattleDll::MasterMainSealEvilWell, InitLevel, this, level);
    InitBuildingLevel(level);
}

void MasterMainSealEvilWell::OnHpChanged() {
    TM_HOTFIX_SLOT(BattleDll::MasterMainSealEvilWell, OnHpChanged, this);
    Entity::OnHpChanged();
    if (GetHP() <= 0)
        Fall();
}

void MasterMainSealEvilWell::OnBuildStateActive() {
    TM_HOTFIX_SLOT(BattleDll::MasterMainSealEvilWell, OnBuildStateActive, this);
}

void MasterMainSealEvilWell::OnBuildStateCooleddown() {
    TM_HOTFIX_SLOT(BattleDll::MasterMainSealEvilWell, OnBuildStateCooleddown, this);
}

void MasterMainSealEvilWell::OnBuildStateInCooldown() {
    TM_HOTFIX_SLOT(BattleDll::MasterMainSealEvilWell, OnBuildStateInCooldown, this);
}

// The base version is not called, so its death handling does not run for this well.
void MasterMainSealEvilWell::OnDead() {
    TM_HOTFIX_SLOT(BattleDll::MasterMainSealEvilWell, OnDead, this);
}

}  // namespace BattleDll
