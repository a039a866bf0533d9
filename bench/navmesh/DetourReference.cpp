#include "DetourReference.h"

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace NavBench {

namespace {
constexpr float kCellSize = 0.05f;
constexpr int kMaxCorridor = 65536;
constexpr int kMaxCorners = 4096;
}  // namespace

struct DetourReference::State {
    dtNavMesh* navMesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    dtQueryFilter filter;
    std::vector<dtPolyRef> corridor = std::vector<dtPolyRef>(kMaxCorridor);
    std::vector<float> corners = std::vector<float>(kMaxCorners * 3);
};

DetourReference::DetourReference(const PathData_ZEL& mesh) : m_State(std::make_unique<State>()) {
    float bmin[3] = {mesh.m_vVertex[0].x, mesh.m_vVertex[0].y, mesh.m_vVertex[0].z};
    float bmax[3] = {bmin[0], bmin[1], bmin[2]};
    for (const Engine::Vector3& v : mesh.m_vVertex) {
        bmin[0] = std::min(bmin[0], v.x), bmin[1] = std::min(bmin[1], v.y), bmin[2] = std::min(bmin[2], v.z);
        bmax[0] = std::max(bmax[0], v.x), bmax[1] = std::max(bmax[1], v.y), bmax[2] = std::max(bmax[2], v.z);
    }
    bmax[1] += 1.0f;
    std::vector<unsigned short> vertices;
    for (const Engine::Vector3& v : mesh.m_vVertex) {
        vertices.push_back(static_cast<unsigned short>(std::lround((v.x - bmin[0]) / kCellSize)));
        vertices.push_back(static_cast<unsigned short>(std::lround((v.y - bmin[1]) / kCellSize)));
        vertices.push_back(static_cast<unsigned short>(std::lround((v.z - bmin[2]) / kCellSize)));
    }
    // Our winding (clockwise seen from above) is the polygon mesh's too: triangles and neighbours go in
    // as they are, edge j from vertex j to vertex j + 1 on both sides.
    std::vector<unsigned short> polygons;
    for (const PathTriangle_ZEL& t : mesh.m_Triangles) {
        for (int32_t vertex : t.m_VertexIndex) {
            polygons.push_back(static_cast<unsigned short>(vertex));
        }
        for (int32_t n : t.m_TriangleIndex) {
            polygons.push_back(n < 0 || n == kNoTriangle ? 0xffff : static_cast<unsigned short>(n));
        }
    }
    std::vector<unsigned short> flags(mesh.m_Triangles.size(), 1);
    std::vector<unsigned char> areas(mesh.m_Triangles.size(), 0);
    dtNavMeshCreateParams params{};
    params.verts = vertices.data();
    params.vertCount = static_cast<int>(mesh.m_vVertex.size());
    params.polys = polygons.data();
    params.polyFlags = flags.data();
    params.polyAreas = areas.data();
    params.polyCount = static_cast<int>(mesh.m_Triangles.size());
    params.nvp = 3;
    params.walkableHeight = 2.0f;
    params.walkableRadius = 0.0f;
    params.walkableClimb = 0.5f;
    std::copy(bmin, bmin + 3, params.bmin);
    std::copy(bmax, bmax + 3, params.bmax);
    params.cs = kCellSize;
    params.ch = kCellSize;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size)) {
        throw std::runtime_error("Detour refused the mesh");
    }
    m_State->navMesh = dtAllocNavMesh();
    if (dtStatusFailed(m_State->navMesh->init(data, size, DT_TILE_FREE_DATA))) {
        throw std::runtime_error("Detour could not load the mesh");
    }
    m_State->query = dtAllocNavMeshQuery();
    if (dtStatusFailed(m_State->query->init(m_State->navMesh, 65535))) {
        throw std::runtime_error("Detour could not start a query");
    }
}

DetourReference::~DetourReference() {
    dtFreeNavMeshQuery(m_State->query);
    dtFreeNavMesh(m_State->navMesh);
}

int DetourReference::FindPath(Engine::Vector3 start, Engine::Vector3 end) {
    const float extents[3] = {2.0f, 4.0f, 2.0f};
    const float startPos[3] = {start.x, start.y, start.z}, endPos[3] = {end.x, end.y, end.z};
    dtPolyRef startRef = 0, endRef = 0;
    float startOn[3], endOn[3];
    m_State->query->findNearestPoly(startPos, extents, &m_State->filter, &startRef, startOn);
    m_State->query->findNearestPoly(endPos, extents, &m_State->filter, &endRef, endOn);
    if (startRef == 0 || endRef == 0) {
        return 0;
    }
    int corridorSize = 0;
    m_State->query->findPath(startRef, endRef, startOn, endOn, &m_State->filter, m_State->corridor.data(),
                             &corridorSize, kMaxCorridor);
    if (corridorSize == 0 || m_State->corridor[static_cast<std::size_t>(corridorSize - 1)] != endRef) {
        return 0;
    }
    int corners = 0;
    m_State->query->findStraightPath(startOn, endOn, m_State->corridor.data(), corridorSize,
                                     m_State->corners.data(), nullptr, nullptr, &corners, kMaxCorners);
    return corners;
}

}  // namespace NavBench
