/*
 * Turns plain vertex and triangle lists into a mesh whose triangles know their neighbours and
 * normals. The grid variant only produces such lists, sharing one vertex among cells that meet at
 * a corner, and hands them to BuildPathMesh. That sharing matters because neighbours are matched
 * by vertex index, not by position.
 */
#include "navmesh/PathMeshBuilder.h"

#include <algorithm>
#include <map>

// Vertex indices are used unchecked, so the caller must keep them within the vertex list.
// Neighbours are found by sorting one record per triangle edge, which brings the uses of the same
// edge together.
PathData_ZEL BuildPathMesh(std::vector<Engine::Vector3> vertices,
                           const std::vector<std::array<int32_t, 3>>& triangles) {
    PathData_ZEL mesh;
    mesh.m_vVertex = std::move(vertices);
    mesh.m_Triangles.resize(triangles.size());
    struct EdgeUse {
        // Ordering the ends gives both directions one key: 7->3 and 3->7 are both (3, 7).
        int32_t low, high;  // vertex indices, ordered
        int32_t triangle, edge;
        bool operator<(const EdgeUse& o) const {
            return std::tie(low, high, triangle, edge) < std::tie(o.low, o.high, o.triangle, o.edge);
        }
    };
    std::vector<EdgeUse> edges;
    edges.reserve(triangles.size() * 3);
    for (std::size_t t = 0; t < triangles.size(); ++t) {
        PathTriangle_ZEL& triangle = mesh.m_Triangles[t];
        triangle.m_uSelfIndex = static_cast<int32_t>(t);
        triangle.m_VertexIndex = triangles[t];
        const Engine::Vector3 a = mesh.m_vVertex[static_cast<std::size_t>(triangles[t][0])];
        const Engine::Vector3 b = mesh.m_vVertex[static_cast<std::size_t>(triangles[t][1])];
        const Engine::Vector3 c = mesh.m_vVertex[static_cast<std::size_t>(triangles[t][2])];
        // Clockwise order seen from above makes the normal point up: (0,0,0), (0,0,1), (1,0,1)
        // give (0,1,0).
        triangle.m_vNormal = Engine::Vector3::Cross(a - b, a - c).normalized();
        for (int32_t k = 0; k < 3; ++k) {
            const int32_t from = triangles[t][static_cast<std::size_t>(k)];
            const int32_t to = triangles[t][static_cast<std::size_t>((k + 1) % 3)];
            edges.push_back({std::min(from, to), std::max(from, to), static_cast<int32_t>(t), k});
        }
    }
    std::sort(edges.begin(), edges.end());
    for (std::size_t i = 0; i < edges.size();) {
        std::size_t j = i;
        while (j < edges.size() && edges[j].low == edges[i].low && edges[j].high == edges[i].high) {
            ++j;
        }
        // Triangles (0,1,2) and (0,2,3) share key (0, 2): edge 2 of the first runs 2->0 and edge 0
        // of the second runs 0->2. The starts differ, so slot 2 of the first names triangle 1 and
        // slot 0 of the second names triangle 0.
        if (j - i == 2) {
            const EdgeUse& first = edges[i];
            const EdgeUse& second = edges[i + 1];
            const int32_t firstFrom =
                triangles[static_cast<std::size_t>(first.triangle)][static_cast<std::size_t>(first.edge)];
            const int32_t secondFrom =
                triangles[static_cast<std::size_t>(second.triangle)][static_cast<std::size_t>(second.edge)];
            // Equal starts mean that both triangles run along the edge the same way, so they are
            // wound oppositely and stay unlinked.
            if (firstFrom != secondFrom) {
                mesh.m_Triangles[static_cast<std::size_t>(first.triangle)]
                    .m_TriangleIndex[static_cast<std::size_t>(first.edge)] = second.triangle;
                mesh.m_Triangles[static_cast<std::size_t>(second.triangle)]
                    .m_TriangleIndex[static_cast<std::size_t>(second.edge)] = first.triangle;
            }
        }
        i = j;
    }
    return mesh;
}

PathData_ZEL BuildGridPathMesh(const std::vector<std::vector<bool>>& walkable, float cellSize,
                               Engine::Vector3 origin, const std::function<float(float x, float z)>& height) {
    std::vector<Engine::Vector3> vertices;
    std::map<std::pair<std::size_t, std::size_t>, int32_t> corners;  // (row, column) of a cell corner
    auto corner = [&](std::size_t row, std::size_t column) {
        // The next free vertex index is stored only if the corner is new. Two cells side by side
        // thus use 6 vertices, not 8, and `height` is asked once per corner.
        auto [it, added] = corners.try_emplace({row, column}, static_cast<int32_t>(vertices.size()));
        if (added) {
            const float x = origin.x + static_cast<float>(column) * cellSize;
            const float z = origin.z + static_cast<float>(row) * cellSize;
            // Without a height function the mesh is flat at origin.y.
            vertices.push_back({x, origin.y + (height ? height(x, z) : 0.0f), z});
        }
        return it->second;
    };
    std::vector<std::array<int32_t, 3>> triangles;
    for (std::size_t row = 0; row < walkable.size(); ++row) {
        // Each row's own length is used, so rows may differ in length.
        for (std::size_t column = 0; column < walkable[row].size(); ++column) {
            if (!walkable[row][column]) {
                continue;
            }
            // A single cell numbers its corners 0, 1, 2, 3 in this order and yields triangles
            // (0,2,3) and (0,3,1), linked across the diagonal 0-3. Cells that touch only at a
            // corner share a vertex but no edge, so they are not neighbours.
            const int32_t low = corner(row, column), lowRight = corner(row, column + 1);
            const int32_t high = corner(row + 1, column), highRight = corner(row + 1, column + 1);
            // Clockwise seen from above: up the left side, then across.
            triangles.push_back({low, high, highRight});
            triangles.push_back({low, highRight, lowRight});
        }
    }
    return BuildPathMesh(std::move(vertices), triangles);
}
