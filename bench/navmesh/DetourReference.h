#pragma once
/// The reference: the same triangles as a one-tile polygon mesh of Debian's Detour, and the same query
/// as a nearest-polygon lookup of both ends, a corridor search and a straight path.
#include <memory>
#include <vector>

#include "navmesh/PathMeshData.h"

namespace NavBench {

class DetourReference {
public:
    explicit DetourReference(const PathData_ZEL& mesh);
    ~DetourReference();
    /// The corner count of the straight path, 0 when there is none.
    int FindPath(Engine::Vector3 start, Engine::Vector3 end);

private:
    struct State;
    std::unique_ptr<State> m_State;
};

}  // namespace NavBench
