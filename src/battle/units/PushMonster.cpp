/*
 * Drives a lane soldier's tick: it fights while it has an enemy, otherwise it walks the tower
 * route and looks for one. HasEnemy decides between the two by dropping a target that is
 * destroyed, dead or out of range, and FindEnemy refills the same pointer at the end of a walking
 * tick. The route follows the camp's tower list and ends at the main well, which then also serves
 * as the target when the scan finds nobody.
 */
#include "app/hotfix/HotFixSlot.h"
#include "battle/units/Monsters.h"
#include "battle/units/PushCamp.h"
#include "battle/units/SealEvilWell.h"
#include "battle/units/Tower.h"
#include "space/entity/IBattle.h"
#include "space/grid/GridManager.h"
#include "space/tool/BattleTool.h"

namespace BattleDll {

namespace {
constexpr std::int32_t kNobodyNear = 1000000;  // the cell scan's starting best distance, in mm

std::int32_t Distance2D(const Entity& a, const Entity& b) {
    return VInt3::Distance2D(a.GetPosition(), b.GetPosition()).i;
}
}  // namespace

void PushMonster::Update(std::int32_t dt) {
    TM_HOTFIX_SLOT(BattleDll::PushMonster, Update, this, dt);
    if (!UpdateHead(dt))
        return;
    if (HasEnemy()) {
        UpdateEnemy();
        return;
    }
    UpdateMove2Tower();
    FindEnemy();
}

void PushMonster::OnDead() {
    TM_HOTFIX_SLOT(BattleDll::PushMonster, OnDead, this);
    GiveDeathExp();
    SmallMonster::OnDead();
}

bool PushMonster::HasEnemy() {
    if (m_Enemy != nullptr &&
        (m_Enemy->IsDestroy() || m_Enemy->GetHP() <= 0 || Distance2D(*this, *m_Enemy) > GetWarningDist()))
        m_Enemy = nullptr;
    // This also runs when there was no enemy before, so a tick without one starts with the
    // defender cleared. An enemy at exactly the warning distance is kept.
    if (m_Enemy == nullptr)
        SetDefender(nullptr);
    return m_Enemy != nullptr;
}

void PushMonster::UpdateMove2Tower() {
    VInt3 goal = VInt3::zero;
    // Once the main well is set it takes precedence, and the towers no longer count.
    if (m_MainWell != nullptr) {
        if (Distance2D(*this, *m_MainWell) < GetWarningDist())
            return;
        goal = m_MainWell->GetPosition();
    } else if (m_CurTower != nullptr) {
        goal = m_CurTower->GetPosition();
        if (Distance2D(*this, *m_CurTower) < GetWarningDist()) {
            if (BattleTool::IsEntityValide(m_CurTower, 0))
                return;
            // The tower has fallen: on to the next one, or to the main well after the last. This tick still
            // walks toward the fallen tower's place.
            ++m_TowerIndex;
            // With two towers, index 1 picks the second, and index 2 equals the size and switches
            // to the main well.
            if (m_OwnCamp != nullptr) {
                const auto& towers = m_OwnCamp->GetTowers();
                if (m_TowerIndex < static_cast<std::int32_t>(towers.size()))
                    m_CurTower = towers[static_cast<std::size_t>(m_TowerIndex)];
                else
                    m_MainWell = m_OwnCamp->GetMainWell();
            }
        }
    }
    // A path under way is left alone, or each tick would draw another random goal. After a change
    // of tower the soldier therefore finishes its present path first.
    const PathMoveAgent* path = GetPathMoveAgent();
    if (path == nullptr || path->GetMoveState() != PathMoveAgent::MoveState::Moving)
        PathMoveTo(BattleTool::GetCellRandomPosition(goal));
}

void PushMonster::FindEnemy() {
    TM_HOTFIX_SLOT(BattleDll::PushMonster, FindEnemy, this);
    const GridManager* grid = IBattle::RunningGrid();
    const BrushGrid::GridData* centre = grid ? grid->GetCell(GetPosition()) : nullptr;
    Entity* nearest = nullptr;
    if (centre != nullptr) {
        const std::int32_t cellSize = grid->GetGridSize() == 0 ? 1 : grid->GetGridSize();
        // The radius in cells, rounded down plus one so that the edge is covered: a warning
        // distance of 8000 with cells of 2 gives 8000 / 2 / 1000 + 1 = 5, a square of 11 by 11
        // cells.
        const std::int32_t r = GetWarningDist() / cellSize / 1000 + 1;
        std::int32_t best = kNobodyNear;
        for (std::int32_t x = centre->X - r; x <= centre->X + r; ++x) {
            for (std::int32_t y = centre->Y - r; y <= centre->Y + r; ++y) {
                const GridEntity* bucket = grid->GetEntity(x, y);
                if (bucket == nullptr)
                    continue;
                for (IEntity* unit : bucket->GetEntities()) {
                    // Wells are passed over here; the main well comes in only through the fallback
                    // below.
                    if (unit->GetObjectType() == em_EntityType_Well || unit->GetGroup() == GetGroup())
                        continue;
                    const std::int32_t d = VInt3::Distance2D(GetPosition(), unit->GetPosition()).i;
                    // The type search only for a nearer one: it is the costly test.
                    if (d < best) {
                        // The best distance shrinks only for a unit that really is an Entity, so
                        // another kind of object cannot hide a farther valid target.
                        if (Entity* entity = AsEntity(unit)) {
                            best = d;
                            nearest = entity;
                        }
                    }
                }
            }
        }
    }
    // The well is taken at any distance. While it is out of range, HasEnemy drops it on the next
    // tick, so the soldier keeps walking.
    if (nearest == nullptr)
        nearest = m_MainWell;
    if (nearest == nullptr)
        return;
    m_Enemy = nearest;
    SetDefender(nearest);
}

}  // namespace BattleDll
