#pragma once
/// Meshes of walkable grid cells with walls, generated from a fixed seed, and query pairs on them:
/// the same inputs for our path finder and for the reference.
#include <cstdint>
#include <vector>

#include "navmesh/PathMeshData.h"

namespace NavBench {

struct QueryPair {
    Engine::Vector3 start, end;
};

struct GeneratedMesh {
    PathData_ZEL mesh;
    std::vector<QueryPair> queries;
};

/// About `triangles` triangles on square cells of side 1, a fifth of the cells walled off in short
/// strokes, and `queryCount` pairs of points inside walkable cells.
GeneratedMesh MakeMesh(int32_t triangles, int32_t queryCount);

}  // namespace NavBench
