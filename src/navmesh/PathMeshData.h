#pragma once
/// The navigation mesh as loaded from a mesh file: vertices and triangles in scene units (floats, not the
/// battle's fixed-point space), and the query records of the path finder.
#include <array>
#include <cstdint>
#include <limits>
#include <vector>

#include "platform/core/Vector3.h"

/// Triangle index meaning "none": no triangle found, no neighbour, not yet reached.
inline constexpr int32_t kNoTriangle = std::numeric_limits<int32_t>::max();

/// One walkable triangle. Edge k runs from vertex k to vertex (k + 1) mod 3; neighbour k lies across it.
struct PathTriangle_ZEL {
    bool m_bBlock = false;
    std::array<int32_t, 3> m_VertexIndex{0, 0, 0};
    /// -1 or kNoTriangle for an edge without a neighbour.
    std::array<int32_t, 3> m_TriangleIndex{-1, -1, -1};
    /// normalize(cross(A - B, A - C)).
    Engine::Vector3 m_vNormal;
    int32_t m_uSelfIndex = 0;
    /// Path search: on the last search's corridor, the triangle before this one (the start links to itself);
    /// kNoTriangle elsewhere.
    int32_t m_PathLastTriangle = kNoTriangle;
    /// Path search: on the corridor, the cost of its line up to where it enters this triangle (for the end
    /// triangle, up to the end); 0 elsewhere.
    float m_fPathDistance = 0.0f;
};

struct PathData_ZEL {
    std::vector<Engine::Vector3> m_vVertex;
    /// In file order.
    std::vector<PathTriangle_ZEL> m_Triangles;
};

/// A point query: the position on entry and the answer on return, with the answer's triangle.
struct GetNearstValidPosParam {
    Engine::Vector3 vPos;
    int32_t uIndex = kNoTriangle;
};

/// A segment against an edge in the ground plane; the answer has only x and z written.
struct IntersectLineParam {
    Engine::Vector3 vStart;
    Engine::Vector3 vRay;
    Engine::Vector3 triangle_vertex_point;
    Engine::Vector3 triangle_vertex_point2;
    Engine::Vector3 IntersectLinePoint;
};
