#pragma once
/// The reference: the same triangles as a tiled polygon mesh of Debian's Detour, and the same query as a
/// nearest-polygon lookup of both ends, a corridor search and a straight path.
#include <memory>
#include <vector>

#include "navmesh/PathMeshData.h"

namespace NavBench {

/// A query's answer: the straight path's corner count (its start included) and its length; 0 and 0 when
/// there is no path to the end.
struct ReferencePath {
    int corners = 0;
    float length = 0.0f;
};

class DetourReference {
public:
    /// Square tiles of `tileSize` scene units from the mesh's low corner. A tile holds 16-bit polygon and
    /// vertex indices, so large meshes need several; every edge between triangles of different tiles must
    /// lie on a tile border (it does on grid meshes with whole cells per tile).
    DetourReference(const PathData_ZEL& mesh, float tileSize);
    ~DetourReference();
    ReferencePath FindPath(Engine::Vector3 start, Engine::Vector3 end);

private:
    struct State;
    std::unique_ptr<State> m_State;
};

}  // namespace NavBench
