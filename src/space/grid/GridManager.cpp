/*
 * Ties the painted grid of a battle scene to the units standing on it and to the route searches.
 * OnLoadMap must run first: it takes the BrushGrid, makes an empty bucket per cell, and builds the
 * path finder and, if there are waypoints, the waypoint finder. Positions in millimetres become
 * cells through GetCell, cells become ids through Convert2Id, and GetCellPos leads back to a
 * cell's centre. Register and UnRegister keep the buckets current, and the occupancy and quadrant
 * queries read them through GetEntity.
 */
#include "space/grid/GridManager.h"

#include <algorithm>
#include <cstdlib>

#include "app/hotfix/HotFixSlot.h"
#include "fixmath/IntMath.h"
#include "fixmath/Wrapping.h"
#include "platform/core/Debug.h"
#include "platform/core/FindObjects.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "space/entity/IEntity.h"

namespace BattleDll {

namespace {
/// Units a bucket holds before its lists grow: a walking unit entering a cell should not allocate, and
/// soldiers queueing at a tower crowd over 40 units into one cell.
constexpr std::size_t kBucketRoom = 64;
}  // namespace

bool GridManager::OnLoadMap() {
    TM_HOTFIX_SLOT_OF(BattleDll::GridManager, OnLoadMap, bool(BattleDll::GridManager::*)(), this);
    return OnLoadMap(Engine::FindObjectOfType<BrushGrid>(true),
                     Engine::FindObjectsOfType<ZEL::WaypointIntNode>(true));
}

bool GridManager::OnLoadMap(const BrushGrid* brushGrid, std::vector<ZEL::WaypointIntNode*> waypoints) {
    if (brushGrid == nullptr) {
        Engine::Debug::LogError("GridManager: the battle scene has no BrushGrid");
        return false;
    }
    m_BrushGrid = brushGrid;
    // The box only outlines the painted area for the authoring tool; in a battle it must not catch rays.
    if (Engine::BoxCollider* box = brushGrid->GetBoxCollider())
        box->SetEnabled(false);
    const std::int32_t xCount = brushGrid->m_XCount;
    const std::int32_t yCount = brushGrid->m_YCount;
    m_GridEntities.clear();
    // Negative counts are taken as 0, as a cast to size_t would make them huge. Each slot starts
    // null and is filled by the first Register on its cell.
    m_GridEntities.resize(static_cast<std::size_t>(std::max(xCount, 0)));
    for (auto& column : m_GridEntities) column.assign(static_cast<std::size_t>(std::max(yCount, 0)), nullptr);
    // The slots of m_GridEntities point into this storage, so both are rebuilt in the same load
    // and the buckets must not be resized between loads.
    m_Buckets.clear();
    m_Buckets.resize(static_cast<std::size_t>(std::max(xCount, 0)) *
                     static_cast<std::size_t>(std::max(yCount, 0)));
    for (GridEntity& bucket : m_Buckets) bucket.Reserve(kBucketRoom);

    std::vector<const GridData*> cells;
    cells.reserve(static_cast<std::size_t>(std::max(xCount, 0)) *
                  static_cast<std::size_t>(std::max(yCount, 0)));
    // Column by column, the order of Convert2Id: with 4 rows, column 2, row 1 lands at index 9.
    for (std::int32_t x = 0; x < xCount; ++x)
        for (std::int32_t y = 0; y < yCount; ++y) cells.push_back(brushGrid->GetCell(x, y));
    m_PathFinder = std::make_unique<Pathfinder2D>();
    m_PathFinder->Create2DMap(xCount, yCount, cells);
    // Twice the sum of both counts, so 200 nodes for 60 by 40 cells; routes up to that length need
    // no growth of m_PathScratch.
    m_PathRoom = static_cast<std::size_t>(std::max(xCount, 0) + std::max(yCount, 0)) * 2;
    m_PathScratch.reserve(m_PathRoom);

    CreateWaypoints(std::move(waypoints));
    return true;
}

void GridManager::CreateWaypoints(std::vector<ZEL::WaypointIntNode*> waypoints) {
    TM_HOTFIX_SLOT(BattleDll::GridManager, CreateWaypoints, this, waypoints);
    // Nulls go first because the sort and the loops below dereference every pointer.
    std::erase(waypoints, nullptr);
    if (waypoints.empty()) {
        m_WaypointFinder.reset();
        return;
    }
    std::stable_sort(waypoints.begin(), waypoints.end(),
                     [](const ZEL::WaypointIntNode* a, const ZEL::WaypointIntNode* b) {
                         return a->m_MapConfigId < b->m_MapConfigId;
                     });
    // IDs are renumbered to the positions in the sorted list before Init receives the nodes:
    // config ids 30, 10, 20 sort to 10, 20, 30 and get IDs 0, 1, 2. Nodes with equal config ids
    // keep their incoming order, as the sort is stable.
    for (std::size_t i = 0; i < waypoints.size(); ++i) waypoints[i]->ID = static_cast<std::int32_t>(i);
    m_WaypointFinder = std::make_unique<WaypointPathfinder>();
    m_WaypointFinder->Init(waypoints);
    // The components keep their data; only their scene objects are hidden.
    for (ZEL::WaypointIntNode* waypoint : waypoints)
        if (Engine::GameObject* object = waypoint->gameObject())
            object->SetActive(false);
}

std::int32_t GridManager::GetGridSize() const {
    TM_HOTFIX_SLOT(BattleDll::GridManager, GetGridSize, this);
    const BrushGrid* brush = m_BrushGrid.Get();
    if (brush == nullptr || brush->m_SizeFactor == 0)
        return 0;
    // The edge in whole metres, with the fraction dropped: 250 with a factor of 100 gives 2. A raw
    // size below the factor gives 0, for which GetCell returns null.
    return brush->m_GridSize / brush->m_SizeFactor;
}

std::int32_t GridManager::GetXCount() const {
    TM_HOTFIX_SLOT(BattleDll::GridManager, GetXCount, this);
    const BrushGrid* brush = m_BrushGrid.Get();
    return brush ? brush->m_XCount : 0;
}

std::int32_t GridManager::GetYCount() const {
    TM_HOTFIX_SLOT_OF(BattleDll::GridManager, GetYCount, std::int32_t(BattleDll::GridManager::*)() const,
                      this);
    const BrushGrid* brush = m_BrushGrid.Get();
    return brush ? brush->m_YCount : 0;
}

// Works in integers, in raw units of 1/m_SizeFactor metre. With a factor of 100, a start of -5000
// and 1 m cells, x = 3500 mm gives 100 * 3500 / 1000 = 350; less the start that is 5350, and / 100
// / 1 makes column 53. Multiplying before the division by 1000 keeps the part below one metre.
const GridManager::GridData* GridManager::GetCell(const VInt3& pos) const {
    const BrushGrid* brush = m_BrushGrid.Get();
    if (brush == nullptr || brush->m_SizeFactor == 0)
        return nullptr;
    const std::int32_t s = brush->m_SizeFactor;
    const std::int32_t cs = GetGridSize();
    if (cs == 0)
        return nullptr;
    // Wrapping like every other product of the simulation: a position tens of km out is defined, not UB.
    const std::int32_t dx = Wrap::Sub32(Wrap::Mul32(s, pos.x) / 1000, brush->m_GridXStart);
    const std::int32_t dz = Wrap::Sub32(Wrap::Mul32(s, pos.z) / 1000, brush->m_GridYStart);
    return brush->GetCell(dx / s / cs, dz / s / cs);
}

const GridManager::GridData* GridManager::GetCell(std::int32_t x, std::int32_t y) const {
    const BrushGrid* brush = m_BrushGrid.Get();
    return brush ? brush->GetCell(x, y) : nullptr;
}

const GridManager::GridData* GridManager::Convert2Cell(std::int32_t id) const {
    const std::int32_t rows = GetYCount();
    if (id < 0 || rows <= 0)
        return nullptr;
    // Inverse of Convert2Id: with 10 rows, id 37 is column 3, row 7. An id past the last cell
    // yields a column out of range, for which GetCell returns null.
    return GetCell(id / rows, id % rows);
}

std::int32_t GridManager::Convert2Id(const GridData* cell) const {
    return cell == nullptr ? kNoneId : cell->Y + cell->X * GetYCount();
}

VInt3 GridManager::GetCellPos(std::int32_t i, std::int32_t j) const {
    const BrushGrid* brush = m_BrushGrid.Get();
    if (brush == nullptr || brush->m_SizeFactor == 0)
        return VInt3::zero;
    // Whole metres times 1000 plus half an edge: a start of -5000, a factor of 100, 1 m cells and
    // i = 53 give (-50 + 53) * 1000 + 500 = 3500. The indexes are not range-checked, so a cell
    // outside the grid gets a position too.
    const std::int32_t s = brush->m_SizeFactor;
    const std::int32_t cs = GetGridSize();
    return VInt3((brush->m_GridXStart / s + cs * i) * 1000 + cs * 500, 0,
                 (brush->m_GridYStart / s + cs * j) * 1000 + cs * 500);
}

void GridManager::ConvertCellIds2Pos(const std::vector<std::int32_t>& cells, std::vector<VInt3>& pos) const {
    for (std::int32_t id : cells) pos.push_back(GetCellPosById(id));
}

std::int32_t GridManager::GetHigh(std::int32_t x, std::int32_t y, const VInt3& pos) const {
    const GridData* cell = GetCell(x, y);
    if (cell == nullptr)
        return pos.y;
    if (cell->LBY == cell->LTY && cell->LBY == cell->RBY && cell->LBY == cell->RTY)
        return cell->LBY;
    const VInt3 c = GetCellPos(x, y);
    const std::int32_t e = GetGridSize() * 1000;
    const std::int32_t h = e / 2;
    const std::int32_t w = 2 * h;
    const std::int32_t fx = (pos.x - (c.x - h)) / w;
    const std::int32_t fz = (pos.z - c.z + h) / w;
    const std::int32_t bottom = cell->LBY == cell->RBY ? cell->LBY : cell->LBY + fx * (cell->RBY - cell->LBY);
    const std::int32_t top = cell->LTY == cell->RTY ? cell->LTY : cell->LTY + fx * (cell->RTY - cell->LTY);
    return bottom + (top - bottom) * fz;
}

// Picks one of four neighbours by the direction of forward. Below 45 degrees from VInt3::forward
// it steps one row up, from there to 90 it steps a column by the sign of x, and larger angles are
// measured again from VInt3::back. So 30 degrees gives row + 1, 60 with a positive x gives column
// + 1, and 150, which is 30 from back, gives row - 1. An angle equal to q passes neither test, so
// the cell stays the same.
std::int32_t GridManager::GetForwardCell(std::int32_t cur, const VInt3& forward) const {
    const GridData* cell = Convert2Cell(cur);
    if (cell == nullptr)
        return kNoneId;
    std::int32_t column = cell->X;
    std::int32_t row = cell->Y;
    const VFactor q(IntMath::PI.nom, IntMath::PI.den * 4);
    const VFactor p(IntMath::PI.nom, IntMath::PI.den * 2);
    bool stepX = false;
    const VFactor a1 = VInt3::AngleInt(VInt3::forward, forward);
    if (a1 < q && a1 >= 0) {
        row = cell->Y + 1;
    } else if (a1 > q && a1 <= p) {
        stepX = true;
    } else {
        const VFactor a2 = VInt3::AngleInt(VInt3::back, forward);
        if (a2 < q && a2 >= 0) {
            row = cell->Y - 1;
        } else if (a2 > q && a2 <= p) {
            stepX = true;
        }
    }
    if (stepX) {
        if (forward.x > 0) {
            column = cell->X + 1;
        } else if (forward.x < 0) {
            column = cell->X - 1;
        }
    }
    // A step off the grid yields kNoneId, not the current cell.
    if (column < 0 || row < 0 || column >= GetXCount() || row >= GetYCount())
        return kNoneId;
    if (column == cell->X && row == cell->Y)
        return cur;
    return Convert2Id(column, row);
}

bool GridManager::IsNearby(const VInt3& pos, std::int32_t targetCellId, std::int32_t r) const {
    const GridData* own = GetCell(pos);
    const GridData* target = Convert2Cell(targetCellId);
    if (own == nullptr || target == nullptr)
        return false;
    const std::int32_t c = own->X;
    const std::int32_t d = own->Y;
    const std::int32_t a = target->X;
    const std::int32_t b = target->Y;
    if (c != a && d != b)
        return false;
    // One of the two differences is zero here, so the sum is the distance along the shared row or
    // column: column 3, row 7 and column 3, row 5 give 2. Diagonal neighbours have already been
    // refused.
    return std::abs((c - a) + (d - b)) <= r;
}

// Both pointers must be non-null. The result is 1000 long and points from cell towards refCell;
// cells that share neither row nor column give zero.
VInt3 GridManager::GetCellSideNormal(const GridData* cell, const GridData* refCell) const {
    if (cell->X == refCell->X && cell->Y != refCell->Y)
        return refCell->Y > cell->Y ? VInt3(0, 0, 1000) : VInt3(0, 0, -1000);
    if (cell->Y == refCell->Y && cell->X != refCell->X)
        return refCell->X > cell->X ? VInt3(1000, 0, 0) : VInt3(-1000, 0, 0);
    if (cell->X != refCell->X && cell->Y != refCell->Y)
        return VInt3::zero;
    // Reached only when both records name the same place; the id overload returns zero for equal
    // ids before it comes here.
    return VInt3(-1000, 0, 0);
}

VInt3 GridManager::GetCellSideNormal(std::int32_t cellId, std::int32_t refCellId) const {
    if (cellId == refCellId)
        return VInt3::zero;
    const GridData* cell = Convert2Cell(cellId);
    const GridData* refCell = Convert2Cell(refCellId);
    if (cell == nullptr || refCell == nullptr)
        return VInt3::zero;
    return GetCellSideNormal(cell, refCell);
}

CellQuadrant GridManager::GetCellQuadrant(const VInt3& startPos, const VInt3& cellPos) {
    const std::int32_t dx = startPos.x - cellPos.x;
    const std::int32_t dz = startPos.z - cellPos.z;
    // Zero counts as the positive side, so a unit exactly at the centre is in First. An offset of
    // -300 in x and 400 in z is Second; Third is negative in both, and Fourth is negative in z
    // only.
    if (dx >= 0)
        return dz >= 0 ? CellQuadrant::First : CellQuadrant::Fourth;
    return dz >= 0 ? CellQuadrant::Second : CellQuadrant::Third;
}

VInt3 GridManager::GetCellQuadrantPos(const VInt3& cellPos, CellQuadrant cq) const {
    // A quarter of the edge in millimetres: 1 m gives 250, so First in a cell centred at 3500,
    // 3500 is 3750, 3750.
    const std::int32_t q = GetGridSize() * 250;
    switch (cq) {
        case CellQuadrant::First:
            return VInt3(cellPos.x + q, cellPos.y, cellPos.z + q);
        case CellQuadrant::Second:
            return VInt3(cellPos.x - q, cellPos.y, cellPos.z + q);
        case CellQuadrant::Fourth:
            return VInt3(cellPos.x + q, cellPos.y, cellPos.z - q);
        default:
            return VInt3(cellPos.x - q, cellPos.y, cellPos.z - q);
    }
}

// Direction of a move from quarter qs to quarter qe, 1000 long, or zero for a diagonal. First to
// Second differs only in x and gives (-1000, 0, 0); First to Fourth differs only in z and gives
// (0, 0, -1000). Equal quarters reach the last return.
VInt3 GridManager::GetCellQuadrantSideNormal(CellQuadrant qs, CellQuadrant qe) {
    const auto xPositive = [](CellQuadrant q) {
        return q == CellQuadrant::First || q == CellQuadrant::Fourth;
    };
    const auto zPositive = [](CellQuadrant q) {
        return q == CellQuadrant::First || q == CellQuadrant::Second;
    };
    const bool xDiffers = xPositive(qs) != xPositive(qe);
    const bool zDiffers = zPositive(qs) != zPositive(qe);
    if (xDiffers && zDiffers)
        return VInt3::zero;
    if (zDiffers)
        return zPositive(qs) ? VInt3(0, 0, -1000) : VInt3(0, 0, 1000);
    if (!xPositive(qs) && xPositive(qe))
        return VInt3(1000, 0, 0);
    return VInt3(-1000, 0, 0);
}

std::int32_t GridManager::GetMapStaticUnit(std::int32_t x, std::int32_t z) const {
    TM_HOTFIX_SLOT(BattleDll::GridManager, GetMapStaticUnit, this, x, z);
    return m_PathFinder ? m_PathFinder->GetNodeUnitId(x, z) : -1;
}

void GridManager::ModifyMapStaticUnit(std::int32_t x, std::int32_t z, std::int32_t id) {
    TM_HOTFIX_SLOT(BattleDll::GridManager, ModifyMapStaticUnit, this, x, z, id);
    if (m_PathFinder)
        m_PathFinder->ModifyNodeUnitId(x, z, id);
}

std::optional<std::vector<VInt3>> GridManager::FindPath(const VInt3& start, const VInt3& end) {
    std::vector<VInt3> result;
    if (!FindPath(start, end, result))
        return std::nullopt;
    return result;
}

bool GridManager::FindPath(const VInt3& start, const VInt3& end, std::vector<VInt3>& result) {
    result.clear();
    const GridData* startCell = GetCell(start);
    const GridData* endCell = GetCell(end);
    if (startCell == nullptr || endCell == nullptr || !m_PathFinder)
        return false;
    // Each search reuses m_PathScratch, so its nodes are converted into result at once. The route
    // is made of cell centres, not of the exact start and end positions.
    m_PathFinder->FindPath(NodeXY{startCell->X, startCell->Y}, NodeXY{endCell->X, endCell->Y}, m_PathScratch);
    for (const NodeXY& node : m_PathScratch) result.push_back(GetCellPos(node.x, node.y));
    return !result.empty();
}

std::optional<std::vector<VInt3>> GridManager::FindWaypoints(const VInt3& start, const VInt3& end) {
    if (!m_WaypointFinder) {
        Engine::Debug::LogError("当前地图没有路径点设置");
        return std::nullopt;
    }
    return m_WaypointFinder->FindPath(start, end);
}

ChangeGridFailReason GridManager::Register(const GridData* cell, IEntity* actor) {
    if (cell == nullptr || cell->X < 0 || cell->X >= static_cast<std::int32_t>(m_GridEntities.size()))
        return ChangeGridFailReason::NoGrid;
    auto& column = m_GridEntities[static_cast<std::size_t>(cell->X)];
    if (cell->Y < 0 || cell->Y >= static_cast<std::int32_t>(column.size()))
        return ChangeGridFailReason::NoGrid;
    auto& slot = column[static_cast<std::size_t>(cell->Y)];
    // On first use the slot takes the bucket at X * rows + Y and stamps it with its place and
    // centre. That bucket is still empty, so the duplicate test is needed only on later calls.
    // UnRegister leaves the slot set.
    if (!slot) {
        slot =
            &m_Buckets[static_cast<std::size_t>(cell->X) * column.size() + static_cast<std::size_t>(cell->Y)];
        slot->m_X = cell->X;
        slot->m_Z = cell->Y;
        slot->m_Pos = GetCellPos(cell->X, cell->Y);
    } else if (actor != nullptr && slot->HasCreature(actor->GetId())) {
        return ChangeGridFailReason::SameActor;
    }
    slot->AddEntity(actor);
    return ChangeGridFailReason::Success;
}

ChangeGridFailReason GridManager::UnRegister(const GridData* cell, IEntity* actor) {
    GridEntity* bucket = cell ? GetEntity(cell->X, cell->Y) : nullptr;
    if (bucket == nullptr)
        return ChangeGridFailReason::NoGrid;
    if (!bucket->HasEntity(actor))
        return ChangeGridFailReason::GridNotThisActor;
    bucket->RemoveEntity(actor);
    return ChangeGridFailReason::Success;
}

ChangeGridFailReason GridManager::UnRegister(IEntity* actor) {
    TM_HOTFIX_SLOT_OF(BattleDll::GridManager, UnRegister,
                      ChangeGridFailReason(BattleDll::GridManager::*)(IEntity*), this, actor);
    if (actor == nullptr)
        return ChangeGridFailReason::NoGrid;
    // The bucket is found by the actor's current position, so this has to run before the actor
    // moves into another cell; afterwards the lookup lands on a different bucket and the old entry
    // stays.
    GridEntity* bucket = GetEntity(actor->GetPosition());
    if (bucket == nullptr)
        return ChangeGridFailReason::NoGrid;
    if (!bucket->HasCreature(actor->GetId()))
        return ChangeGridFailReason::GridNotThisActor;
    bucket->RemoveCreature(actor->GetId());
    return ChangeGridFailReason::Success;
}

GridEntity* GridManager::GetEntity(std::int32_t x, std::int32_t y) const {
    TM_HOTFIX_SLOT_OF(BattleDll::GridManager, GetEntity,
                      GridEntity * (BattleDll::GridManager::*)(std::int32_t, std::int32_t) const, this, x, y);
    if (x < 0 || x >= static_cast<std::int32_t>(m_GridEntities.size()))
        return nullptr;
    const auto& column = m_GridEntities[static_cast<std::size_t>(x)];
    if (y < 0 || y >= static_cast<std::int32_t>(column.size()))
        return nullptr;
    return column[static_cast<std::size_t>(y)];
}

bool GridManager::IsGetEntityPatched() const {
    // The signature and name must be the same as in the slot of GetEntity, since its overloads
    // share the name.
    return ::HotFix::SlotOf<BattleDll::GridManager,
                            GridEntity* (BattleDll::GridManager::*)(std::int32_t, std::int32_t) const,
                            "GetEntity">()
        .IsSet();
}

GridEntity* GridManager::GetEntity(const VInt3& pos) const {
    const GridData* cell = GetCell(pos);
    return cell ? GetEntity(cell->X, cell->Y) : nullptr;
}

bool GridManager::HasActor(std::int32_t x, std::int32_t y) const {
    TM_HOTFIX_SLOT_OF(BattleDll::GridManager, HasActor,
                      bool(BattleDll::GridManager::*)(std::int32_t, std::int32_t) const, this, x, y);
    const GridEntity* bucket = GetEntity(x, y);
    // A bucket outlives the units that left it, so its contents are tested and not just its
    // existence.
    return bucket != nullptr && bucket->HasAnyCreature();
}

bool GridManager::HasActor(const VInt3& pos) const {
    const GridData* cell = GetCell(pos);
    return cell != nullptr && HasActor(cell->X, cell->Y);
}

bool GridManager::HasActorById(std::int32_t cellId) const {
    TM_HOTFIX_SLOT(BattleDll::GridManager, HasActorById, this, cellId);
    const GridData* cell = Convert2Cell(cellId);
    return cell != nullptr && HasActor(cell->X, cell->Y);
}

bool GridManager::IsCellQuadrantHasCreature(CellQuadrant cq, const VInt3& cellPos) const {
    // The position both selects the bucket and serves as the centre from which the quarters are
    // measured, so it must be the cell's centre. Only creatures count; other units in the bucket
    // do not fill a quarter.
    const GridEntity* bucket = GetEntity(cellPos);
    if (bucket == nullptr)
        return false;
    for (const IEntity* creature : bucket->GetCreatures())
        if (GetCellQuadrant(creature->GetPosition(), cellPos) == cq)
            return true;
    return false;
}

VInt3 GridManager::GetCellQuadrantCreatureEmptyPos(const VInt3& cellPos) const {
    // The first free quarter in this order wins: with creatures in First and Second, the result is
    // the middle of Third. Four taken quarters give VInt3::zero, and a cell without a bucket gives
    // First.
    for (CellQuadrant cq :
         {CellQuadrant::First, CellQuadrant::Second, CellQuadrant::Third, CellQuadrant::Fourth})
        if (!IsCellQuadrantHasCreature(cq, cellPos))
            return GetCellQuadrantPos(cellPos, cq);
    return VInt3::zero;
}

}  // namespace BattleDll
