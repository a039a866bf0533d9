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
    /// Pairs whose cells are joined by walkable cells across shared edges, and pairs whose cells are not.
    std::vector<QueryPair> reachable, unreachable;
};

/// About `triangles` triangles on square cells of side 1, a fifth of the cells walled off in short
/// strokes, and up to `queryCount` pairs of points inside walkable cells of each kind (fewer unreachable
/// ones when walls seldom cut a region off).
GeneratedMesh MakeMesh(int32_t triangles, int32_t queryCount);

}  // namespace NavBench
