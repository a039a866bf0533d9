#pragma once
/// A uniform grid over the mesh's ground box listing, per cell, the triangles whose padded ground box
/// touches it, in ascending index order. Point and segment queries visit a few cells instead of every
/// triangle, and give the same answers: each box is padded by more than the float inside test can err,
/// and slivers (a ground angle under a thousandth of a radian), for which that error is unbounded, are
/// also kept in a list that every point query tries.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

#include "navmesh/PathMeshData.h"

class TriangleGrid {
public:
    /// Indexes every triangle of the mesh, replacing what was indexed before.
    void Build(const PathData_ZEL& mesh);

    /// Calls accept(index) for the triangles that may hold the ground point (x, z), highest index first,
    /// until it returns true; returns that index, or kNoTriangle.
    template <class Accept>
    int32_t FindLastAt(float x, float z, Accept&& accept) const;

    /// Calls visit(span of triangles) for every cell that the ground segment a->b may touch. A triangle
    /// can be visited more than once.
    template <class Visit>
    void ForEachCellAlong(Engine::Vector3 a, Engine::Vector3 b, Visit&& visit) const;

    /// Calls visit(span of triangles) for every cell that touches the ground box.
    template <class Visit>
    void ForEachCellInBox(float minX, float minZ, float maxX, float maxZ, Visit&& visit) const;

private:
    int32_t Column(double x) const;
    int32_t Row(double z) const;
    std::span<const int32_t> Cell(int32_t column, int32_t row) const;

    double m_MinX = 0.0, m_MinZ = 0.0, m_MaxX = -1.0, m_MaxZ = -1.0;
    double m_CellSize = 1.0;
    double m_Pad = 0.0;
    int32_t m_Columns = 0, m_Rows = 0;
    /// Cell c holds m_Items[m_CellStart[c] .. m_CellStart[c + 1]).
    std::vector<int32_t> m_CellStart;
    std::vector<int32_t> m_Items;
    /// Slivers, ascending.
    std::vector<int32_t> m_Slivers;
};

template <class Accept>
int32_t TriangleGrid::FindLastAt(float x, float z, Accept&& accept) const {
    std::span<const int32_t> cell;
    if (m_Columns != 0 && x >= m_MinX && x <= m_MaxX && z >= m_MinZ && z <= m_MaxZ) {
        cell = Cell(Column(x), Row(z));
    }
    // Both lists ascending: walk them together from the top.
    auto inCell = cell.rbegin();
    auto inSlivers = m_Slivers.rbegin();
    while (inCell != cell.rend() || inSlivers != m_Slivers.rend()) {
        const bool fromCell =
            inSlivers == m_Slivers.rend() || (inCell != cell.rend() && *inCell >= *inSlivers);
        const int32_t index = fromCell ? *inCell++ : *inSlivers++;
        if (accept(index)) {
            return index;
        }
    }
    return kNoTriangle;
}

template <class Visit>
void TriangleGrid::ForEachCellInBox(float minX, float minZ, float maxX, float maxZ, Visit&& visit) const {
    if (m_Columns == 0 || !(maxX >= m_MinX - m_Pad && minX <= m_MaxX + m_Pad && maxZ >= m_MinZ - m_Pad &&
                            minZ <= m_MaxZ + m_Pad)) {
        return;
    }
    const int32_t c0 = Column(minX - m_Pad), c1 = Column(maxX + m_Pad);
    const int32_t r0 = Row(minZ - m_Pad), r1 = Row(maxZ + m_Pad);
    for (int32_t column = c0; column <= c1; ++column) {
        for (int32_t row = r0; row <= r1; ++row) {
            visit(Cell(column, row));
        }
    }
}

template <class Visit>
void TriangleGrid::ForEachCellAlong(Engine::Vector3 a, Engine::Vector3 b, Visit&& visit) const {
    if (m_Columns == 0) {
        return;
    }
    const double lowX = std::min<double>(a.x, b.x) - m_Pad, highX = std::max<double>(a.x, b.x) + m_Pad;
    if (!(highX >= m_MinX && lowX <= m_MaxX)) {
        return;
    }
    const double dx = static_cast<double>(b.x) - a.x, dz = static_cast<double>(b.z) - a.z;
    const int32_t c0 = Column(lowX), c1 = Column(highX);
    for (int32_t column = c0; column <= c1; ++column) {
        // The part of the segment over this column, padded, decides the rows.
        const double x0 = std::max(lowX, m_MinX + column * m_CellSize);
        const double x1 = std::min(highX, m_MinX + (column + 1) * m_CellSize);
        double z0 = std::min<double>(a.z, b.z), z1 = std::max<double>(a.z, b.z);
        if (std::abs(dx) > 1e-12) {
            const double t0 = std::clamp((x0 - a.x) / dx, 0.0, 1.0),
                         t1 = std::clamp((x1 - a.x) / dx, 0.0, 1.0);
            z0 = std::min(a.z + dz * t0, a.z + dz * t1);
            z1 = std::max(a.z + dz * t0, a.z + dz * t1);
        }
        z0 -= m_Pad + m_CellSize * 1e-6;
        z1 += m_Pad + m_CellSize * 1e-6;
        if (!(z1 >= m_MinZ && z0 <= m_MaxZ)) {
            continue;
        }
        for (int32_t row = Row(z0), last = Row(z1); row <= last; ++row) {
            visit(Cell(column, row));
        }
    }
}
