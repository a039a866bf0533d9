/*
 * Build sizes square cells from the mesh's ground box and triangle count, then stores all cell
 * lists back to back in one item array with a start offset per cell. Column and Row turn
 * coordinates into cell numbers for both the build and the queries, so a triangle and a point are
 * binned by the same rounding. Cell cuts one list out of the shared array. Zero columns mark an
 * unbuilt or empty grid, and the queries test for that before they use these helpers.
 */
#include "navmesh/TriangleGrid.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
// Bounds the offset table to about 4.2 million cells, however many triangles there are.
constexpr int32_t kMaxCellsPerSide = 2048;
constexpr double kSliverAngle = 1e-3;

/// The smallest ground-plane angle of the triangle in radians; 0 for a flat one.
double SmallestAngle(const Engine::Vector3 (&corner)[3]) {
    double smallest = std::numbers::pi;
    for (int k = 0; k < 3; ++k) {
        const Engine::Vector3& o = corner[k];
        const Engine::Vector3& a = corner[(k + 1) % 3];
        const Engine::Vector3& b = corner[(k + 2) % 3];
        const double ax = double(a.x) - o.x, az = double(a.z) - o.z, bx = double(b.x) - o.x,
                     bz = double(b.z) - o.z;
        const double cross = std::abs(ax * bz - az * bx), dot = ax * bx + az * bz;
        // Using atan2 keeps obtuse angles right. A zero cross product covers both coinciding
        // corners and three in a line, where atan2 could return pi, so it is mapped to 0 and the
        // triangle counts as a sliver.
        smallest = std::min(smallest, cross > 0.0 ? std::atan2(cross, dot) : 0.0);
    }
    return smallest;
}
}  // namespace

void TriangleGrid::Build(const PathData_ZEL& mesh) {
    m_Columns = m_Rows = 0;
    m_CellStart.clear();
    m_Items.clear();
    m_Slivers.clear();
    if (mesh.m_Triangles.empty() || mesh.m_vVertex.empty()) {
        return;
    }
    double minX = mesh.m_vVertex.front().x, maxX = minX;
    double minZ = mesh.m_vVertex.front().z, maxZ = minZ;
    for (const Engine::Vector3& v : mesh.m_vVertex) {
        minX = std::min<double>(minX, v.x);
        maxX = std::max<double>(maxX, v.x);
        minZ = std::min<double>(minZ, v.z);
        maxZ = std::max<double>(maxZ, v.z);
    }
    // The inside test runs in floats: a point a few rounding steps outside a triangle's box can still
    // pass it, so every box is padded by well over that.
    m_Pad = 1e-5 * (1.0 + std::max({std::abs(minX), std::abs(maxX), std::abs(minZ), std::abs(maxZ)}));
    m_MinX = minX - m_Pad;
    m_MinZ = minZ - m_Pad;
    m_MaxX = maxX + m_Pad;
    m_MaxZ = maxZ + m_Pad;
    const double width = m_MaxX - m_MinX, depth = m_MaxZ - m_MinZ;
    // Aims at two triangles per cell: 200 triangles over a 100 x 100 ground box give 100 cells
    // with sides of about 10.
    const double cells = std::max(1.0, static_cast<double>(mesh.m_Triangles.size()) / 2.0);
    // The side limits take over for long, thin meshes: 8000 triangles over 4096 x 1 would want
    // cells of about 1, but 4096 / 2048 raises them to 2, which gives one row.
    m_CellSize = std::max(
        {std::sqrt(width * depth / cells), width / kMaxCellsPerSide, depth / kMaxCellsPerSide, 1e-30});
    m_Columns =
        static_cast<int32_t>(std::clamp(std::ceil(width / m_CellSize), 1.0, double(kMaxCellsPerSide)));
    m_Rows = static_cast<int32_t>(std::clamp(std::ceil(depth / m_CellSize), 1.0, double(kMaxCellsPerSide)));

    // Two passes: count per cell, then fill, so each cell's list is contiguous and ascending.
    const auto cellCount = static_cast<std::size_t>(m_Columns) * static_cast<std::size_t>(m_Rows);
    // The count of cell c goes into slot c + 1, so the running sum below turns slot c into the
    // start of cell c.
    std::vector<int32_t> counts(cellCount + 1, 0);
    // A point just outside a triangle can pass the float inside test by an error that grows as the
    // triangle's sharpest angle shrinks: its box is padded by far more than that error.
    std::vector<double> pads(mesh.m_Triangles.size(), m_Pad);
    for (const PathTriangle_ZEL& triangle : mesh.m_Triangles) {
        Engine::Vector3 corner[3];
        for (int k = 0; k < 3; ++k) {
            corner[k] =
                mesh.m_vVertex[static_cast<std::size_t>(triangle.m_VertexIndex[static_cast<std::size_t>(k)])];
        }
        const double angle = SmallestAngle(corner);
        if (angle < kSliverAngle) {
            // A sliver keeps the basic pad and is still entered in the cells, so a point query may
            // offer it twice. The list is ascending only because triangles are stored in the order
            // of their own index.
            m_Slivers.push_back(triangle.m_uSelfIndex);
            continue;
        }
        double size = 0.0;
        for (int k = 0; k < 3; ++k) {
            size = std::max({size, std::abs(double(corner[k].x) - corner[(k + 1) % 3].x),
                             std::abs(double(corner[k].z) - corner[(k + 1) % 3].z)});
        }
        // With a size of 10 and a smallest angle of 1 radian this adds about 0.0002; at the sliver
        // limit it adds about 0.2, or 2% of the size.
        pads[static_cast<std::size_t>(triangle.m_uSelfIndex)] += 1e-5 * size / std::sin(angle / 2.0);
    }
    // Both passes must go through this one walk: if the fill reached a cell that the count had
    // not, it would write into the next cell's items.
    auto forEachCell = [&](const PathTriangle_ZEL& triangle, auto&& action) {
        double lowX = mesh.m_vVertex[static_cast<std::size_t>(triangle.m_VertexIndex[0])].x, highX = lowX;
        double lowZ = mesh.m_vVertex[static_cast<std::size_t>(triangle.m_VertexIndex[0])].z, highZ = lowZ;
        for (int32_t vertex : triangle.m_VertexIndex) {
            const Engine::Vector3& v = mesh.m_vVertex[static_cast<std::size_t>(vertex)];
            lowX = std::min<double>(lowX, v.x);
            highX = std::max<double>(highX, v.x);
            lowZ = std::min<double>(lowZ, v.z);
            highZ = std::max<double>(highZ, v.z);
        }
        const double pad = pads[static_cast<std::size_t>(triangle.m_uSelfIndex)];
        for (int32_t column = Column(lowX - pad), c1 = Column(highX + pad); column <= c1; ++column) {
            for (int32_t row = Row(lowZ - pad), r1 = Row(highZ + pad); row <= r1; ++row) {
                action(static_cast<std::size_t>(row) * static_cast<std::size_t>(m_Columns) +
                       static_cast<std::size_t>(column));
            }
        }
    };
    for (const PathTriangle_ZEL& triangle : mesh.m_Triangles) {
        forEachCell(triangle, [&](std::size_t cell) { ++counts[cell + 1]; });
    }
    // Counts of 2, 0 and 3 become the offsets 0, 2, 2, 5; equal neighbours mean an empty cell.
    for (std::size_t cell = 0; cell < cellCount; ++cell) {
        counts[cell + 1] += counts[cell];
    }
    // The offsets are copied before the fill, which uses counts as write positions and moves each
    // one to the end of its cell.
    m_CellStart = counts;
    m_Items.resize(static_cast<std::size_t>(counts[cellCount]));
    for (const PathTriangle_ZEL& triangle : mesh.m_Triangles) {
        forEachCell(triangle, [&](std::size_t cell) {
            m_Items[static_cast<std::size_t>(counts[cell]++)] = triangle.m_uSelfIndex;
        });
    }
}

// Coordinates outside the grid land in the border column: with cells of 10 from 0 and three
// columns, 35 gives 2 and -4 gives 0. Clamping comes before the cast because converting a double
// outside the int range is undefined. Needs at least one column.
int32_t TriangleGrid::Column(double x) const {
    return static_cast<int32_t>(std::clamp(std::floor((x - m_MinX) / m_CellSize), 0.0, m_Columns - 1.0));
}

int32_t TriangleGrid::Row(double z) const {
    return static_cast<int32_t>(std::clamp(std::floor((z - m_MinZ) / m_CellSize), 0.0, m_Rows - 1.0));
}

// The span points into m_Items, so the next Build invalidates it. Column and row are not checked
// here.
std::span<const int32_t> TriangleGrid::Cell(int32_t column, int32_t row) const {
    const auto cell = static_cast<std::size_t>(row) * static_cast<std::size_t>(m_Columns) +
                      static_cast<std::size_t>(column);
    const auto begin = static_cast<std::size_t>(m_CellStart[cell]);
    const auto end = static_cast<std::size_t>(m_CellStart[cell + 1]);
    return std::span<const int32_t>(m_Items).subspan(begin, end - begin);
}
