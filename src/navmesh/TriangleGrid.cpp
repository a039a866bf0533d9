#include "navmesh/TriangleGrid.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr int32_t kMaxCellsPerSide = 2048;
}

void TriangleGrid::Build(const PathData_ZEL& mesh) {
    m_Columns = m_Rows = 0;
    m_CellStart.clear();
    m_Items.clear();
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
    const double cells = std::max(1.0, static_cast<double>(mesh.m_Triangles.size()) / 2.0);
    m_CellSize = std::max(
        {std::sqrt(width * depth / cells), width / kMaxCellsPerSide, depth / kMaxCellsPerSide, 1e-30});
    m_Columns =
        static_cast<int32_t>(std::clamp(std::ceil(width / m_CellSize), 1.0, double(kMaxCellsPerSide)));
    m_Rows = static_cast<int32_t>(std::clamp(std::ceil(depth / m_CellSize), 1.0, double(kMaxCellsPerSide)));

    // Two passes: count per cell, then fill, so each cell's list is contiguous and ascending.
    const auto cellCount = static_cast<std::size_t>(m_Columns) * static_cast<std::size_t>(m_Rows);
    std::vector<int32_t> counts(cellCount + 1, 0);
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
        for (int32_t column = Column(lowX - m_Pad), c1 = Column(highX + m_Pad); column <= c1; ++column) {
            for (int32_t row = Row(lowZ - m_Pad), r1 = Row(highZ + m_Pad); row <= r1; ++row) {
                action(static_cast<std::size_t>(row) * static_cast<std::size_t>(m_Columns) +
                       static_cast<std::size_t>(column));
            }
        }
    };
    for (const PathTriangle_ZEL& triangle : mesh.m_Triangles) {
        forEachCell(triangle, [&](std::size_t cell) { ++counts[cell + 1]; });
    }
    for (std::size_t cell = 0; cell < cellCount; ++cell) {
        counts[cell + 1] += counts[cell];
    }
    m_CellStart = counts;
    m_Items.resize(static_cast<std::size_t>(counts[cellCount]));
    for (const PathTriangle_ZEL& triangle : mesh.m_Triangles) {
        forEachCell(triangle, [&](std::size_t cell) {
            m_Items[static_cast<std::size_t>(counts[cell]++)] = triangle.m_uSelfIndex;
        });
    }
}

int32_t TriangleGrid::Column(double x) const {
    return static_cast<int32_t>(std::clamp(std::floor((x - m_MinX) / m_CellSize), 0.0, m_Columns - 1.0));
}

int32_t TriangleGrid::Row(double z) const {
    return static_cast<int32_t>(std::clamp(std::floor((z - m_MinZ) / m_CellSize), 0.0, m_Rows - 1.0));
}

std::span<const int32_t> TriangleGrid::Cell(int32_t column, int32_t row) const {
    const auto cell = static_cast<std::size_t>(row) * static_cast<std::size_t>(m_Columns) +
                      static_cast<std::size_t>(column);
    const auto begin = static_cast<std::size_t>(m_CellStart[cell]);
    const auto end = static_cast<std::size_t>(m_CellStart[cell + 1]);
    return std::span<const int32_t>(m_Items).subspan(begin, end - begin);
}

std::span<const int32_t> TriangleGrid::TrianglesAt(float x, float z) const {
    if (m_Columns == 0 || !(x >= m_MinX && x <= m_MaxX && z >= m_MinZ && z <= m_MaxZ)) {
        return {};
    }
    return Cell(Column(x), Row(z));
}
