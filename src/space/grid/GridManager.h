#pragma once
/// The battle grid: cells of positions and back, ids, ground heights, neighbours, static units, the two
/// path searches and the per-cell buckets.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "app/hotfix/HotFixTypeName.h"
#include "fixmath/VInt.h"
#include "fixmath/VInt3.h"
#include "space/grid/BrushGrid.h"
#include "space/grid/CellQuadrant.h"
#include "space/grid/GridEntity.h"
#include "space/path/Pathfinder2D.h"
#include "space/path/WaypointPathfinder.h"

namespace BattleDll {

class IBattle;
class IEntity;

/// The spatial service of one battle, built from the scene's painted grid.
class GridManager {
public:
    using GridData = BrushGrid::GridData;

    GridManager() = default;
    GridManager(const GridManager&) = delete;
    GridManager& operator=(const GridManager&) = delete;

    /// Keeps the owning battle.
    void OnCreate(IBattle* battle) { m_Battle = battle; }
    /// Builds the grid from the loaded battle scene: its grid component and its waypoint components, which
    /// are hidden afterwards. False, with an error log, when the scene has no grid component.
    bool OnLoadMap();
    /// Builds the grid from a grid component and waypoints (the caller keeps owning both); waypoints that sit
    /// on a scene object are hidden afterwards.
    bool OnLoadMap(const BrushGrid* brushGrid, std::vector<ZEL::WaypointIntNode*> waypoints = {});
    /// Once per logic tick before the registry; nothing to do.
    void Update() {}
    /// When the battle is released; nothing to do.
    void OnRelease() {}

    /// Cell size in whole metres.
    std::int32_t GetGridSize() const;
    std::int32_t GetXCount() const;
    std::int32_t GetYCount() const;
    /// Half a cell edge in mm.
    VInt GetGridHlafSize() const { return VInt(GetGridSize() * 1000 / 2); }

    const GridData* GetCell(const VInt3& pos) const;
    const GridData* GetCell(std::int32_t x, std::int32_t y) const;
    const GridData* GetCell(std::int32_t cellId) const { return Convert2Cell(cellId); }
    const GridData* Convert2Cell(std::int32_t id) const;

    std::int32_t GetCellId(const VInt3& pos) const { return Convert2Id(GetCell(pos)); }
    std::int32_t GetCellId(std::int32_t x, std::int32_t z) const { return Convert2Id(GetCell(x, z)); }
    std::int32_t Convert2Id(const GridData* cell) const;
    /// cellY + cellX x row count, without a range test.
    std::int32_t Convert2Id(std::int32_t cellX, std::int32_t cellY) const {
        return cellY + cellX * GetYCount();
    }

    VInt3 GetCellPos(std::int32_t i, std::int32_t j) const;
    /// Centre of a cell record; zero for a missing record.
    VInt3 GetCellPos(const GridData* cell) const { return cell ? GetCellPos(cell->X, cell->Y) : VInt3::zero; }
    VInt3 GetCellPosById(std::int32_t cellId) const { return GetCellPos(Convert2Cell(cellId)); }
    /// Appends the centre of every id, in order.
    void ConvertCellIds2Pos(const std::vector<std::int32_t>& cells, std::vector<VInt3>& pos) const;

    /// Ground height in mm of a unit standing in cell (x, y) at pos.
    std::int32_t GetHigh(std::int32_t x, std::int32_t y, const VInt3& pos) const;

    /// The neighbouring cell a unit in cell `cur` faces; none beyond the edge.
    std::int32_t GetForwardCell(std::int32_t cur, const VInt3& forward) const;
    bool IsNearby(const VInt3& pos, std::int32_t targetCellId, std::int32_t r) const;
    VInt3 GetCellSideNormal(const GridData* cell, const GridData* refCell) const;
    VInt3 GetCellSideNormal(std::int32_t cellId, std::int32_t refCellId) const;
    static CellQuadrant GetCellQuadrant(const VInt3& startPos, const VInt3& cellPos);
    VInt3 GetCellQuadrantPos(const VInt3& cellPos, CellQuadrant cq) const;
    static VInt3 GetCellQuadrantSideNormal(CellQuadrant qs, CellQuadrant qe);

    /// Static unit holding cell (x, z): 0 none, -1 outside the grid.
    std::int32_t GetMapStaticUnit(std::int32_t x, std::int32_t z) const;
    void ModifyMapStaticUnit(std::int32_t x, std::int32_t z, std::int32_t id);

    /// Cell centres from start to end (start cell excluded); none when no path.
    std::optional<std::vector<VInt3>> FindPath(const VInt3& start, const VInt3& end);
    /// The same into the caller's list (emptied first, its capacity kept); false when there is no path.
    bool FindPath(const VInt3& start, const VInt3& end, std::vector<VInt3>& result);
    /// Room for a path twice across the map: a caller's list reserved this long holds any path a fight
    /// takes without growing.
    std::size_t PathRoom() const { return m_PathRoom; }
    bool HasWaypoints() const { return m_WaypointFinder != nullptr; }
    /// Waypoint positions; none (with an error log) when the map has no waypoints.
    std::optional<std::vector<VInt3>> FindWaypoints(const VInt3& start, const VInt3& end);

    void SetTestPoint(std::vector<VInt3> points) { m_TestPoints = std::move(points); }
    const std::optional<std::vector<VInt3>>& GetTestPoint() const { return m_TestPoints; }

    /// Lists a unit in the cell's bucket, making the bucket on first use.
    ChangeGridFailReason Register(const GridData* cell, IEntity* actor);
    /// Takes a unit out of a given cell's bucket.
    ChangeGridFailReason UnRegister(const GridData* cell, IEntity* actor);
    /// Takes a creature out of the bucket under its current position.
    ChangeGridFailReason UnRegister(IEntity* actor);
    GridEntity* GetEntity(std::int32_t x, std::int32_t y) const;
    GridEntity* GetEntity(const VInt3& pos) const;
    /// Visits the bucket of each cell from (x0, y0) to (x1, y1), x outer and y inner, skipping cells outside
    /// the grid and cells without a bucket, as GetEntity cell by cell would; the hot-patch slot of GetEntity
    /// is checked once per call instead of once per cell.
    template <class Visit>
    void ForEachEntity(std::int32_t x0, std::int32_t x1, std::int32_t y0, std::int32_t y1,
                       Visit&& visit) const {
        if (IsGetEntityPatched()) {
            for (std::int32_t x = x0; x <= x1; ++x)
                for (std::int32_t y = y0; y <= y1; ++y)
                    if (GridEntity* bucket = GetEntity(x, y))
                        visit(*bucket);
            return;
        }
        const auto columns = static_cast<std::int32_t>(m_GridEntities.size());
        for (std::int32_t x = x0 < 0 ? 0 : x0; x <= x1 && x < columns; ++x) {
            const auto& column = m_GridEntities[static_cast<std::size_t>(x)];
            const auto rows = static_cast<std::int32_t>(column.size());
            for (std::int32_t y = y0 < 0 ? 0 : y0; y <= y1 && y < rows; ++y)
                if (GridEntity* bucket = column[static_cast<std::size_t>(y)])
                    visit(*bucket);
        }
    }
    /// The bucket of a cell id; null for an id that names no cell.
    GridEntity* GetEntityById(std::int32_t cellId) const {
        return Convert2Cell(cellId) ? GetEntity(GetCellPosById(cellId)) : nullptr;
    }
    bool HasActor(std::int32_t x, std::int32_t y) const;
    bool HasActor(const VInt3& pos) const;
    bool HasActorById(std::int32_t cellId) const;
    bool IsCellQuadrantHasCreature(CellQuadrant cq, const VInt3& cellPos) const;
    VInt3 GetCellQuadrantCreatureEmptyPos(const VInt3& cellPos) const;

    IBattle* GetBattle() const { return m_Battle; }
    const BrushGrid* GetBrushGrid() const { return m_BrushGrid.Get(); }
    Pathfinder2D* GetPathFinder() { return m_PathFinder.get(); }

private:
    bool IsGetEntityPatched() const;
    void CreateWaypoints(std::vector<ZEL::WaypointIntNode*> waypoints);

    IBattle* m_Battle = nullptr;
    /// The scene's; once the scene has destroyed it, the grid has no cells.
    Engine::WeakRef<const BrushGrid> m_BrushGrid;
    /// Every cell's bucket, made with the grid with room for a few units, so that walking never allocates.
    std::vector<GridEntity> m_Buckets;
    /// Per column and row the cell's bucket from the first unit it lists on; null before.
    std::vector<std::vector<GridEntity*>> m_GridEntities;
    std::unique_ptr<Pathfinder2D> m_PathFinder;
    std::unique_ptr<WaypointPathfinder> m_WaypointFinder;
    std::optional<std::vector<VInt3>> m_TestPoints;
    std::vector<NodeXY> m_PathScratch;
    std::size_t m_PathRoom = 0;
};

}  // namespace BattleDll

TM_HOTFIX_TYPE_NAME(BattleDll::GridManager, "BattleDll.GridManager");
