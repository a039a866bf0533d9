/*
 * Turns a triangle mesh into a tiled Detour mesh and answers path queries on it. The constructor
 * sorts triangles into square tiles by their centres, rewrites each tile with local 16-bit indices
 * and border marks, and lets Detour link the tiles as they are added. FindPath then snaps both
 * ends to polygons, searches a corridor and pulls it straight into corners, whose distances it
 * sums. Construction reports failure by exceptions, while a query without a path returns an empty
 * result. The query object and its buffers are shared by all calls on one instance, so those calls
 * must not overlap.
 */
#include "DetourReference.h"

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>

namespace NavBench {

namespace {
// Vertices are stored as whole steps of this size from the tile's low corner, so positions off
// this grid are rounded. Sixteen bits reach about 3276 units, which bounds the extent of a tile.
constexpr float kCellSize = 0.05f;
// Capacity of the corridor buffer. A corridor cut off at this length does not end at the target
// polygon, and FindPath then reports no path.
constexpr int kMaxCorridor = 65536;
constexpr int kMaxCorners = 4096;
// A neighbour value with the top bit set is not a polygon index. Detour reads its low four bits:
// 15 is a solid wall, and 0 to 3 name the side on which a neighbouring tile may connect.
constexpr unsigned short kBorder = 0xffff;
/// Portal edges toward the neighbouring tile at x - 1, z + 1, x + 1 and z - 1.
constexpr unsigned short kPortalLowX = 0x8000, kPortalHighZ = 0x8001, kPortalHighX = 0x8002,
                         kPortalLowZ = 0x8003;
}  // namespace

// Keeps the Detour types out of the header. The two raw pointers are owned here and released by
// the destructor of DetourReference; the vectors are allocated once, so a query does not pay for
// them.
struct DetourReference::State {
    dtNavMesh* navMesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    dtQueryFilter filter;
    std::vector<dtPolyRef> corridor = std::vector<dtPolyRef>(kMaxCorridor);
    std::vector<float> corners = std::vector<float>(kMaxCorners * 3);
};

// Needs at least one vertex, since the bounds start from the first one.
DetourReference::DetourReference(const PathData_ZEL& mesh, float tileSize)
    : m_State(std::make_unique<State>()) {
    float bmin[3] = {mesh.m_vVertex[0].x, mesh.m_vVertex[0].y, mesh.m_vVertex[0].z};
    float bmax[3] = {bmin[0], bmin[1], bmin[2]};
    for (const Engine::Vector3& v : mesh.m_vVertex) {
        bmin[0] = std::min(bmin[0], v.x), bmin[1] = std::min(bmin[1], v.y), bmin[2] = std::min(bmin[2], v.z);
        bmax[0] = std::max(bmax[0], v.x), bmax[1] = std::max(bmax[1], v.y), bmax[2] = std::max(bmax[2], v.z);
    }
    // A flat mesh would otherwise give tiles with no height at all.
    bmax[1] += 1.0f;
    // Each triangle goes to the tile holding its centre.
    auto vertex = [&](const PathTriangle_ZEL& t, int k) {
        return mesh.m_vVertex[static_cast<std::size_t>(t.m_VertexIndex[static_cast<std::size_t>(k)])];
    };
    // Rounding up covers a last partial tile: a width of 100 with tiles of 32 gives 4 columns. A
    // mesh without extent along an axis still gets one.
    const int columns = std::max(1, static_cast<int>(std::ceil((bmax[0] - bmin[0]) / tileSize)));
    const int rows = std::max(1, static_cast<int>(std::ceil((bmax[2] - bmin[2]) / tileSize)));
    std::vector<int> tileOf(mesh.m_Triangles.size());
    std::vector<std::vector<int32_t>> tiles(static_cast<std::size_t>(columns * rows));
    for (std::size_t i = 0; i < mesh.m_Triangles.size(); ++i) {
        const Engine::Vector3 centre = (vertex(mesh.m_Triangles[i], 0) + vertex(mesh.m_Triangles[i], 1) +
                                        vertex(mesh.m_Triangles[i], 2)) /
                                       3.0f;
        // The clamp keeps a centre on the far bound, or one pushed over it by rounding, in the
        // last column. With tiles of 32, a centre 70 units from the low side falls in column 2.
        const int column = std::clamp(static_cast<int>((centre.x - bmin[0]) / tileSize), 0, columns - 1);
        const int row = std::clamp(static_cast<int>((centre.z - bmin[2]) / tileSize), 0, rows - 1);
        tileOf[i] = row * columns + column;
        tiles[static_cast<std::size_t>(tileOf[i])].push_back(static_cast<int32_t>(i));
    }
    std::size_t maxPolys = 1;
    for (const auto& tile : tiles) {
        maxPolys = std::max(maxPolys, tile.size());
    }
    // Indices from 0x8000 up would have the top bit set and be taken for border marks.
    if (maxPolys >= 0x8000) {
        throw std::runtime_error("a Detour tile holds at most 32767 polygons");
    }
    dtNavMeshParams meshParams{};
    std::copy(bmin, bmin + 3, meshParams.orig);
    meshParams.tileWidth = tileSize;
    meshParams.tileHeight = tileSize;
    // Detour packs tile and polygon numbers into one reference, so init can refuse a combination
    // of many tiles and many polygons per tile.
    meshParams.maxTiles = columns * rows;
    meshParams.maxPolys = static_cast<int>(maxPolys);
    m_State->navMesh = dtAllocNavMesh();
    if (dtStatusFailed(m_State->navMesh->init(&meshParams))) {
        throw std::runtime_error("Detour could not start the mesh");
    }

    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const std::vector<int32_t>& tile = tiles[static_cast<std::size_t>(row * columns + column)];
            // Detour refuses to build a tile that has no vertices or polygons.
            if (tile.empty()) {
                continue;
            }
            // The same corner serves as the origin for quantising, as the tile's bounds and as the
            // line that portal edges are compared with, so these must stay in step.
            const float low[3] = {bmin[0] + column * tileSize, bmin[1], bmin[2] + row * tileSize};
            const float high[3] = {low[0] + tileSize, bmax[1], low[2] + tileSize};
            std::map<int32_t, unsigned short> localVertex, localPolygon;
            std::vector<unsigned short> vertices, polygons;
            // Every triangle is numbered before any edge is written, because an edge can refer to
            // a triangle that comes later in the tile.
            for (std::size_t p = 0; p < tile.size(); ++p) {
                localPolygon[tile[p]] = static_cast<unsigned short>(p);
            }
            auto quantise = [&](float value, float origin) {
                // A vertex 2.5 units from the origin becomes 50. The origin is the low corner, so
                // values inside the tile are not negative.
                return static_cast<unsigned short>(std::lround((value - origin) / kCellSize));
            };
            // Our winding (clockwise seen from above) is the polygon mesh's too: edge j runs from vertex j to
            // vertex j + 1 on both sides, and its neighbour goes in as the polygon's neighbour j.
            for (int32_t index : tile) {
                const PathTriangle_ZEL& t = mesh.m_Triangles[static_cast<std::size_t>(index)];
                for (int32_t v : t.m_VertexIndex) {
                    // The size is read before the insertion, so a new vertex gets the next free
                    // index. A vertex shared by several triangles of the tile is stored once.
                    auto [it, added] =
                        localVertex.try_emplace(v, static_cast<unsigned short>(localVertex.size()));
                    if (added) {
                        const Engine::Vector3 at = mesh.m_vVertex[static_cast<std::size_t>(v)];
                        vertices.insert(vertices.end(), {quantise(at.x, low[0]), quantise(at.y, low[1]),
                                                         quantise(at.z, low[2])});
                    }
                    polygons.push_back(it->second);
                }
                // Detour expects each polygon as its vertex indices followed by its neighbours, so
                // these three values complete a record of six.
                for (int k = 0; k < 3; ++k) {
                    const int32_t n = t.m_TriangleIndex[static_cast<std::size_t>(k)];
                    if (n < 0 || n == kNoTriangle) {
                        polygons.push_back(kBorder);
                    } else if (tileOf[static_cast<std::size_t>(n)] ==
                               tileOf[static_cast<std::size_t>(index)]) {
                        polygons.push_back(localPolygon[n]);
                    } else {
                        // The neighbour is in another tile, so its index means nothing here; the
                        // edge is marked with the side it lies on. With tiles of 32 from 0, an
                        // edge at x = 64 is the high side of column 1 and the low side of column
                        // 2, and Detour links the two. The comparison is exact, with no tolerance.
                        const Engine::Vector3 a = vertex(t, k), b = vertex(t, (k + 1) % 3);
                        const float highX = low[0] + tileSize, highZ = low[2] + tileSize;
                        if (a.x == low[0] && b.x == low[0]) {
                            polygons.push_back(kPortalLowX);
                        } else if (a.x == highX && b.x == highX) {
                            polygons.push_back(kPortalHighX);
                        } else if (a.z == low[2] && b.z == low[2]) {
                            polygons.push_back(kPortalLowZ);
                        } else if (a.z == highZ && b.z == highZ) {
                            polygons.push_back(kPortalHighZ);
                        } else {
                            throw std::runtime_error("an edge between tiles is off the tile border");
                        }
                    }
                }
            }
            // The count is checked before Detour sees the data, so local indices that no longer
            // fit 16 bits are never used.
            if (localVertex.size() >= 0xffff) {
                throw std::runtime_error("a Detour tile holds at most 65534 vertices");
            }
            // The default filter accepts a polygon only if it has some flag set; with 0 each one
            // would be left out of every search.
            std::vector<unsigned short> flags(tile.size(), 1);
            std::vector<unsigned char> areas(tile.size(), 0);
            dtNavMeshCreateParams params{};
            params.verts = vertices.data();
            params.vertCount = static_cast<int>(localVertex.size());
            params.polys = polygons.data();
            params.polyFlags = flags.data();
            params.polyAreas = areas.data();
            params.polyCount = static_cast<int>(tile.size());
            params.nvp = 3;
            params.walkableHeight = 2.0f;
            params.walkableRadius = 0.0f;
            params.walkableClimb = 0.5f;
            params.tileX = column;
            params.tileY = row;
            std::copy(low, low + 3, params.bmin);
            std::copy(high, high + 3, params.bmax);
            params.cs = kCellSize;
            params.ch = kCellSize;
            // The tree speeds up the search for polygons near a point, which each query does
            // twice.
            params.buildBvTree = true;
            unsigned char* data = nullptr;
            int size = 0;
            if (!dtCreateNavMeshData(&params, &data, &size)) {
                throw std::runtime_error("Detour refused a tile");
            }
            // DT_TILE_FREE_DATA hands the block to the mesh, but only if adding succeeds. After a
            // failure it still belongs to this code and is freed here.
            if (dtStatusFailed(m_State->navMesh->addTile(data, size, DT_TILE_FREE_DATA, 0, nullptr))) {
                dtFree(data);
                throw std::runtime_error("Detour could not add a tile");
            }
        }
    }
    m_State->query = dtAllocNavMeshQuery();
    // A search that runs out of nodes yields a corridor to the closest polygon reached, which
    // FindPath does not accept as a path.
    if (dtStatusFailed(m_State->query->init(m_State->navMesh, 65535))) {
        throw std::runtime_error("Detour could not start a query");
    }
}

// The query refers to the mesh, so it goes first. The body stands in this file because State is
// incomplete in the header.
DetourReference::~DetourReference() {
    dtFreeNavMeshQuery(m_State->query);
    dtFreeNavMesh(m_State->navMesh);
}

ReferencePath DetourReference::FindPath(Engine::Vector3 start, Engine::Vector3 end) {
    // Half sizes of the search box: an end may lie up to 2 units off the mesh in x and z, and 4 in
    // height.
    const float extents[3] = {2.0f, 4.0f, 2.0f};
    const float startPos[3] = {start.x, start.y, start.z}, endPos[3] = {end.x, end.y, end.z};
    dtPolyRef startRef = 0, endRef = 0;
    float startOn[3], endOn[3];
    m_State->query->findNearestPoly(startPos, extents, &m_State->filter, &startRef, startOn);
    m_State->query->findNearestPoly(endPos, extents, &m_State->filter, &endRef, endOn);
    // A reference left at 0 means no polygon was in the box; the snapped point was then not set
    // and must not be used.
    if (startRef == 0 || endRef == 0) {
        return {};
    }
    int corridorSize = 0;
    m_State->query->findPath(startRef, endRef, startOn, endOn, &m_State->filter, m_State->corridor.data(),
                             &corridorSize, kMaxCorridor);
    // Detour also returns a corridor when the end cannot be reached, leading as near to it as
    // possible. Only one whose last polygon is the end's counts as a path.
    if (corridorSize == 0 || m_State->corridor[static_cast<std::size_t>(corridorSize - 1)] != endRef) {
        return {};
    }
    ReferencePath path;
    m_State->query->findStraightPath(startOn, endOn, m_State->corridor.data(), corridorSize,
                                     m_State->corners.data(), nullptr, nullptr, &path.corners, kMaxCorners);
    // Sums the straight pieces between neighbouring corners, height included: corners (0, 0, 0)
    // and (3, 0, 4) add 5. Fewer than two corners leave the length at 0.
    for (int i = 1; i < path.corners; ++i) {
        const float* a = &m_State->corners[static_cast<std::size_t>(3 * (i - 1))];
        const float* b = &m_State->corners[static_cast<std::size_t>(3 * i)];
        path.length += std::sqrt((b[0] - a[0]) * (b[0] - a[0]) + (b[1] - a[1]) * (b[1] - a[1]) +
                                 (b[2] - a[2]) * (b[2] - a[2]));
    }
    return path;
}

}  // namespace NavBench
