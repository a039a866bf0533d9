/*
 * Puts the player's towers on randomly drawn seats and follows them through a fight. A seat is
 * either free in m_IdleSpawData or paired with its tower in m_TowerSpawers, while m_Towers lists
 * the towers in play. LoadTowers fills the seats, so it has to run before SetTowerFightState can
 * send a tower in. During a fight UpdateFight moves the fallen to m_DeadTowers, and FinishFight
 * brings them back and revives them. A fallen tower keeps its seat all that time.
 */
#include "levels/campaign/PassTowers.h"

#include <algorithm>
#include <string>

#include "battle/host/SpawnSteps.h"
#include "battle/units/AI.h"
#include "battle/units/Tower.h"
#include "config/tables/UnitTables.h"
#include "fixmath/ZRandom.h"
#include "levels/campaign/CampaignSteps.h"
#include "platform/core/Debug.h"
#include "space/entity/IRenderObject.h"

namespace GameDll {

namespace {

// A tower without a render object counts as loaded, so it cannot hold IsLoad back.
bool LoadEnded(const BattleDll::PropertyEntity* unit) {
    const BattleDll::IRenderObject* render = unit->GetRender();
    return render == nullptr || render->IsLoadEnded();
}

}  // namespace

// The seat leaves the free list here, so the caller must either file it in m_TowerSpawers or push
// it back; otherwise it is lost to later towers.
bool PassTowers::TakeFreeSeat(PassTowerSpawData& seat) {
    if (m_IdleSpawData.empty())
        return false;
    const auto index = static_cast<std::size_t>(
        BattleDll::ZRandom::Random(0, static_cast<int32_t>(m_IdleSpawData.size()) - 1));
    seat = m_IdleSpawData[index];
    m_IdleSpawData.erase(m_IdleSpawData.begin() + static_cast<std::ptrdiff_t>(index));
    return true;
}

void PassTowers::LoadTowers(const std::vector<VInt3>& seats, const std::vector<PassTowerData>& records) {
    m_TowerSpawers.clear();
    m_IdleSpawData.clear();
    // Filled before the registry test, so the seats are known even when no tower can be made.
    for (const VInt3& point : seats) m_IdleSpawData.push_back({point, nullptr});
    BattleDll::ObjectManager* registry = CampaignSteps::Registry();
    if (registry == nullptr)
        return;
    for (const PassTowerData& record : records) {
        PassTowerSpawData seat;
        // With 3 seats and 5 records that can all be made, the last two are logged and skipped.
        if (!TakeFreeSeat(seat)) {
            Engine::Debug::LogError("没有空闲塔座");
            continue;
        }
        seat.m_Tower = AddTower(record, seat.m_Point, registry->AssignClientId());
        // A tower that could not be made gives its seat back.
        if (seat.m_Tower == nullptr)
            m_IdleSpawData.push_back(seat);
        else
            m_TowerSpawers.push_back(seat);
    }
    // A fight moves its fallen towers here; room for all of them is made now, not in a fight's tick.
    m_DeadTowers.reserve(m_Towers.size());
}

// Makes the tower but leaves the seat to the caller. It enters m_Towers and the registry only at
// the end, so a failure returns null with neither list changed.
BattleDll::PropertyEntity* PassTowers::AddTower(const PassTowerData& record, const VInt3& position,
                                                int32_t id) {
    const auto row = t_towerBean::GetConfig(record.m_CfgId);
    BattleDll::ObjectManager* registry = CampaignSteps::Registry();
    if (row == nullptr || registry == nullptr) {
        Engine::Debug::LogError("防御塔配置表没有找到：" + std::to_string(record.m_CfgId));
        return nullptr;
    }
    auto* tower = dynamic_cast<BattleDll::PropertyEntity*>(
        registry->NewTower(static_cast<BattleDll::TowerType>(row->t_job), BattleDll::BattleType::PassLevel));
    if (tower == nullptr) {
        Engine::Debug::LogError("防御塔类型不支持：" + std::to_string(row->t_job));
        return nullptr;
    }
    tower->SetGroup(CampaignSteps::kPlayerGroup);
    tower->SetId(id);
    tower->SetBean(row);
    tower->SetLevelCfg(t_levelBean::GetConfig(row->t_level_class));
    tower->CreateRender(nullptr, BattleDll::SpawnSteps::kTowerResource);
    tower->InitInstance();
    tower->SetForward(VInt3::forward);
    tower->SetBaseForward(VInt3::forward);
    tower->SetPosition(position);
    tower->InitLevel(record.m_Level);
    // Comes after InitLevel, so the 0 is the last speed set here.
    tower->SetMoveSpeed(0);
    tower->SetAngularSpeed(CampaignSteps::kMonsterAngularSpeed);
    tower->GetStateManager()->ChangeState(BattleDll::em_EntityState_Idle);
    CampaignSteps::Present(*tower, row->t_name, "Tower");
    CampaignSteps::RegisterSkills(*tower, record.m_SkillIds, record.m_SkillLevels);
    // The AI is optional: when none is created, the tower still joins the fight without it.
    if (std::shared_ptr<BattleDll::AIBase> stand =
            BattleDll::AICreator::CreateAI(BattleDll::SpawnSteps::kStandAI)) {
        // Has to come before UseAI, because the move leaves the pointer empty.
        stand->Init(tower);
        tower->UseAI(std::move(stand));
    }
    tower->SetEnableAI(true);
    m_Towers.push_back(tower);
    registry->AddPropertyEntity(tower);
    return tower;
}

// Sending in does not look for a tower of the same id, so two calls with seats free make two
// towers. Taking out removes the first one of that id in m_Towers.
void PassTowers::SetTowerFightState(const PassDatas& datas, int64_t cfgId, bool fight) {
    if (fight) {
        const PassTowerData* record = datas.GetTowerData(cfgId);
        BattleDll::ObjectManager* registry = CampaignSteps::Registry();
        PassTowerSpawData seat;
        if (record == nullptr || registry == nullptr) {
            Engine::Debug::LogError("SetTowerFightState: no tower record " + std::to_string(cfgId));
            return;
        }
        // With all seats taken the call ends without a log entry.
        if (!TakeFreeSeat(seat))
            return;
        seat.m_Tower = AddTower(*record, seat.m_Point, registry->AssignClientId());
        if (seat.m_Tower == nullptr)
            m_IdleSpawData.push_back(seat);
        else
            m_TowerSpawers.push_back(seat);
        return;
    }
    // Looks through m_Towers only, so a tower that fell and was moved to m_DeadTowers is not found
    // and cannot be taken out during the fight.
    BattleDll::PropertyEntity* tower = GetTower(cfgId);
    if (tower == nullptr) {
        Engine::Debug::LogError("SetTowerFightState: no tower of row " + std::to_string(cfgId) +
                                " in the fight");
        return;
    }
    // The find cannot miss, as GetTower has just returned this pointer from the same list.
    m_Towers.erase(std::find(m_Towers.begin(), m_Towers.end(), tower));
    CampaignSteps::RemoveFromBattle(tower);
    // Compares pointers only, so the tower is not read again after its removal from the battle.
    const auto seat = std::find_if(m_TowerSpawers.begin(), m_TowerSpawers.end(),
                                   [&](const PassTowerSpawData& s) { return s.m_Tower == tower; });
    if (seat == m_TowerSpawers.end())
        return;
    // The point is copied to the free list before the erase makes the iterator invalid.
    m_IdleSpawData.push_back({seat->m_Point, nullptr});
    m_TowerSpawers.erase(seat);
}

BattleDll::PropertyEntity* PassTowers::GetTower(int64_t cfgId) const {
    for (BattleDll::PropertyEntity* tower : m_Towers)
        if (tower->GetBeanId() == cfgId)
            return tower;
    return nullptr;
}

bool PassTowers::IsLoad() const {
    return std::all_of(m_Towers.begin(), m_Towers.end(), LoadEnded);
}

// Puts each tower back to idle and shows its HUD; destroyed ones are passed over.
void PassTowers::StartRun() {
    for (BattleDll::PropertyEntity* tower : m_Towers) {
        if (tower->IsDestroy())
            continue;
        tower->GetStateManager()->ChangeState(BattleDll::em_EntityState_Idle);
        BattleDll::SpawnSteps::ShowHud(*tower);
    }
}

void PassTowers::UpdateFight() {
    // Runs from the back so that an erase skips no tower. The fallen are therefore stored in
    // reverse: if A and C of A, B, C are dead, m_DeadTowers gets C, then A, and FinishFight leaves
    // B, C, A.
    for (std::size_t i = m_Towers.size(); i-- > 0;) {
        if (CampaignSteps::IsAlive(m_Towers[i]))
            continue;
        m_DeadTowers.push_back(m_Towers[i]);
        m_Towers.erase(m_Towers.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

// UpdateFight takes the dead out of m_Towers, so once all have fallen the list is empty and the
// answer is the one AllDead gives for an empty list.
bool PassTowers::IsAllDead() const {
    return CampaignSteps::AllDead(m_Towers);
}

// Won and lost fights end alike. The fallen rejoin m_Towers first so that the loop below revives
// them along with the survivors.
void PassTowers::FinishFight(bool /*fail*/) {
    m_Towers.insert(m_Towers.end(), m_DeadTowers.begin(), m_DeadTowers.end());
    m_DeadTowers.clear();
    for (BattleDll::PropertyEntity* tower : m_Towers) {
        if (tower->IsDestroy())
            continue;
        CampaignSteps::ReviveAtFull(*tower);
        tower->GetStateManager()->ChangeState(BattleDll::em_EntityState_Idle);
        tower->SetVisiable(true);
    }
}

// Reaches only the towers in m_Towers; those waiting in m_DeadTowers get nothing until
// FinishFight.
void PassTowers::AddHp() {
    for (BattleDll::PropertyEntity* tower : m_Towers) CampaignSteps::HealToFull(*tower);
}

// Frees all seats first and then draws one for each tower, so a tower may land on its old seat.
// With 5 seats and 3 towers, all 5 are free before the draws and 2 afterwards.
void PassTowers::RefreshTowerPosition() {
    std::vector<BattleDll::PropertyEntity*> seated;
    for (PassTowerSpawData& seat : m_TowerSpawers) {
        seated.push_back(seat.m_Tower);
        m_IdleSpawData.push_back({seat.m_Point, nullptr});
    }
    m_TowerSpawers.clear();
    for (BattleDll::PropertyEntity* tower : seated) {
        PassTowerSpawData seat;
        // As many seats were returned as there are towers to place, so the draw does not run out.
        if (!TakeFreeSeat(seat))
            break;
        seat.m_Tower = tower;
        // A destroyed tower still gets a seat on paper but is not moved.
        if (tower != nullptr && !tower->IsDestroy())
            tower->SetPosition(seat.m_Point);
        m_TowerSpawers.push_back(seat);
    }
}

void PassTowers::Destroy() {
    for (BattleDll::PropertyEntity* tower : m_Towers) CampaignSteps::RemoveFromBattle(tower);
    m_Towers.clear();
}

}  // namespace GameDll
