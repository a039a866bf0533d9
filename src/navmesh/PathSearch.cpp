// Path search over the navigation mesh: a cheapest-first search over shared-edge midpoints finds a
// triangle corridor, a funnel pass pulls it tight, and the height probe sets the corners onto the ground.
#include <algorithm>

#include "navmesh/GroundGeometry.h"
#include "navmesh/PathFinder.h"
#include "platform/core/Debug.h"

namespace {
using Engine::Vector3;
constexpr float kPortalInset = 0.1f;
constexpr float kSamePoint = 0.01f;
constexpr float kEndReached = 0.1f;
}  // namespace

bool PathFinder::NeedSearch(Vector3 a, Vector3 b) const {
    if (!m_PathData) {
        return false;
    }
    IntersectLineParam param;
    param.vStart = a;
    param.vRay = b - a;
    bool crosses = false;
    m_Grid.ForEachCellAlong(a, b, [&](std::span<const int32_t> cell) {
        for (auto it = cell.begin(); !crosses && it != cell.end(); ++it) {
            const PathTriangle_ZEL& triangle = m_PathData->m_Triangles[static_cast<std::size_t>(*it)];
            for (int32_t k = 0; k < 3 && !crosses; ++k) {
                if (IsValidTriangleIndex(triangle.m_TriangleIndex[static_cast<std::size_t>(k)])) {
                    continue;
                }
                param.triangle_vertex_point = Vertex(triangle, k);
                param.triangle_vertex_point2 = Vertex(triangle, (k + 1) % 3);
                crosses = GroundGeometry::IntersectLine(param);
            }
        }
    });
    return crosses;
}

Vector3 PathFinder::EntryPoint(const PathTriangle_ZEL& triangle, Vector3 startPos) const {
    const PathTriangle_ZEL& from =
        m_PathData->m_Triangles[static_cast<std::size_t>(triangle.m_PathLastTriangle)];
    for (int32_t edge = 0; edge < 3; ++edge) {
        if (from.m_TriangleIndex[static_cast<std::size_t>(edge)] == triangle.m_uSelfIndex) {
            return GetMiddlePoint(from, edge);
        }
    }
    return startPos;
}

void PathFinder::CalcDistance(int32_t startIndex, int32_t endIndex, Vector3 startPos, Vector3 endPos) {
    std::vector<PathTriangle_ZEL>& triangles = m_PathData->m_Triangles;
    m_OpenTriangles.Reset(triangles.size());
    m_OpenTriangles.Push(startIndex, 0.0f);
    while (!m_OpenTriangles.Empty()) {
        const int32_t fromIndex = m_OpenTriangles.PopCheapest();
        if (fromIndex == endIndex) {
            return;  // nothing still open can make the end cheaper
        }
        const PathTriangle_ZEL& from = triangles[static_cast<std::size_t>(fromIndex)];
        const Vector3 entry = EntryPoint(from, startPos);
        for (int32_t edge = 0; edge < 3; ++edge) {
            const int32_t nextIndex = from.m_TriangleIndex[static_cast<std::size_t>(edge)];
            if (!IsValidTriangleIndex(nextIndex)) {
                continue;
            }
            PathTriangle_ZEL& next = triangles[static_cast<std::size_t>(nextIndex)];
            // The start, the way back, or a triangle already taken: costs only grow, so a taken one is never
            // reached shorter. Skipping it also keeps the links from a blocked start (never counted as
            // reached) from turning into loops.
            if (next.m_PathLastTriangle == nextIndex || from.m_PathLastTriangle == nextIndex ||
                m_OpenTriangles.IsTaken(nextIndex)) {
                continue;
            }
            Vector3 exit = endPos;
            for (int32_t k = 0; k < 3; ++k) {
                if (next.m_TriangleIndex[static_cast<std::size_t>(k)] == fromIndex) {
                    exit = GetMiddlePoint(next, k);
                    break;
                }
            }
            const float distance = from.m_fPathDistance + Vector3::Distance(entry, exit);
            const bool reached = IsValidTriangleIndex(next.m_PathLastTriangle);
            if (reached && !(distance < next.m_fPathDistance)) {
                continue;
            }
            if (nextIndex == endIndex) {
                const float total = distance + Vector3::Distance(exit, endPos);
                if (total < next.m_fPathDistance || !reached) {
                    next.m_fPathDistance = total;
                    next.m_PathLastTriangle = fromIndex;
                    m_OpenTriangles.Push(nextIndex, total);
                }
                continue;
            }
            next.m_fPathDistance = distance;
            next.m_PathLastTriangle = fromIndex;
            m_OpenTriangles.Push(nextIndex, distance);
        }
    }
}

Vector3 PathFinder::GetTrianglePoint(const PathTriangle_ZEL& previous, const PathTriangle_ZEL& next,
                                     bool left) const {
    for (int32_t edge = 0; edge < 3; ++edge) {
        if (next.m_TriangleIndex[static_cast<std::size_t>(edge)] == previous.m_uSelfIndex) {
            const Vector3 a = Vertex(next, (edge + 1) % 3), b = Vertex(next, edge);
            const Vector3 along = (b - a).normalized();
            return left ? a + along * kPortalInset : b - along * kPortalInset;
        }
    }
    Engine::Debug::LogError("Invalid GetTrianglePoint");
    return Vertex(next, 0);
}

std::vector<Vector3> PathFinder::OptimizePath(const std::vector<Vector3>& left,
                                              const std::vector<Vector3>& right, Vector3 start) const {
    using GroundGeometry::Area;
    std::vector<Vector3> path{start};
    auto append = [&path](Vector3 point) {
        if (Vector3::Distance(point, path.back()) > kSamePoint) {
            path.push_back(point);
        }
    };
    const std::size_t count = std::min(left.size(), right.size());
    Vector3 apex = start;
    std::size_t l = 0, r = 0, i = 1;
    // Every step either moves i on or moves the apex; the bound only guards degenerate input.
    for (std::size_t steps = 0, limit = 4 * count * count + 16; i < count && steps < limit; ++steps) {
        const Vector3 cl = left[l], nl = left[i], nr = right[i];
        Vector3 cr = right[r];
        const bool widen = Area(apex, cl, nl) > 0.0f;
        // The right side: the apex moves on to the left corner, or the right side narrows to its next
        // point (at once when the apex sits on it).
        if (Vector3::Distance(apex, cr) > kSamePoint) {
            if (Area(apex, cr, nr) >= 0.0f) {
                if (Area(apex, cl, nr) >= 0.0f) {
                    append(cl);
                    apex = cl;
                    l = l + 1;
                    r = l;
                    i = l + 1;
                    continue;
                }
                r = i;
                cr = nr;
            }
        } else {
            r = i;
            cr = nr;
        }
        // The left side.
        if (Vector3::Distance(apex, nl) > kSamePoint) {
            if (widen) {
                i = i + 1;
            } else if (Area(apex, nl, cr) >= 0.0f) {
                append(cr);
                apex = cr;
                l = r + 1;
                r = r + 1;
                i = r + 1;
            } else {
                l = i;
                i = i + 1;
            }
        } else {
            l = i;
            i = i + 1;
        }
    }
    return path;
}

std::optional<std::vector<Vector3>> PathFinder::FindPath(Vector3 start, Vector3 end) {
    if (!m_PathData) {
        return std::nullopt;
    }
    m_StartNearstValidePosParam = {start, kNoTriangle};
    GetNearestValidPos(m_StartNearstValidePosParam);
    m_EndNearstValidePosParam = {end, kNoTriangle};
    GetNearestValidPos(m_EndNearstValidePosParam);
    const int32_t startIndex = m_StartNearstValidePosParam.uIndex;
    const int32_t endIndex = m_EndNearstValidePosParam.uIndex;
    if (startIndex == kNoTriangle || endIndex == kNoTriangle) {
        return std::nullopt;
    }
    const Vector3 startPoint = m_StartNearstValidePosParam.vPos;
    const Vector3 endPoint = GetHeight(m_EndNearstValidePosParam.vPos);
    if (!NeedSearch(startPoint, endPoint)) {
        return std::vector<Vector3>{endPoint};
    }

    std::vector<PathTriangle_ZEL>& triangles = m_PathData->m_Triangles;
    for (PathTriangle_ZEL& triangle : triangles) {
        triangle.m_PathLastTriangle = kNoTriangle;
        triangle.m_fPathDistance = 0.0f;
    }
    triangles[static_cast<std::size_t>(startIndex)].m_PathLastTriangle = startIndex;
    CalcDistance(startIndex, endIndex, startPoint, endPoint);
    if (!IsValidTriangleIndex(triangles[static_cast<std::size_t>(endIndex)].m_PathLastTriangle)) {
        return std::nullopt;
    }

    std::vector<int32_t> corridor;
    for (int32_t at = endIndex; at != startIndex;
         at = triangles[static_cast<std::size_t>(at)].m_PathLastTriangle) {
        if (corridor.size() == triangles.size()) {
            return std::nullopt;  // back-links that never lead to the start
        }
        corridor.push_back(at);
    }
    std::reverse(corridor.begin(), corridor.end());

    std::vector<Vector3> left, right;
    left.reserve(corridor.size() + 1);
    right.reserve(corridor.size() + 1);
    const PathTriangle_ZEL* previous = &triangles[static_cast<std::size_t>(startIndex)];
    for (int32_t index : corridor) {
        const PathTriangle_ZEL& next = triangles[static_cast<std::size_t>(index)];
        left.push_back(GetTrianglePoint(*previous, next, true));
        right.push_back(GetTrianglePoint(*previous, next, false));
        previous = &next;
    }
    left.push_back(endPoint);
    right.push_back(endPoint);

    std::vector<Vector3> path = OptimizePath(left, right, startPoint);
    if (Vector3::Distance(path.back(), endPoint) > kEndReached) {
        path.push_back(endPoint);
    }
    for (Vector3& point : path) {
        point = GetHeight(point);
    }
    return path;
}
