// Path search over the navigation mesh: a cheapest-first search over shared-edge midpoints, aimed at the
// end, finds a triangle corridor, a funnel pass pulls it tight, and the height probe sets the corners onto
// the ground.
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

bool PathFinder::CalcDistance(int32_t startIndex, int32_t endIndex, Vector3 startPos, Vector3 endPos) {
    std::vector<PathTriangle_ZEL>& triangles = m_PathData->m_Triangles;
    // Only the last corridor holds records: clearing it clears them all.
    for (const CorridorSearch::Step& step : m_Corridor) {
        triangles[static_cast<std::size_t>(step.triangle)].m_PathLastTriangle = kNoTriangle;
        triangles[static_cast<std::size_t>(step.triangle)].m_fPathDistance = 0.0f;
    }
    m_Corridor.clear();
    const bool found = startIndex == endIndex ||
                       m_CorridorSearch.Find(triangles, startIndex, endIndex, startPos, endPos, m_Corridor);
    if (found) {
        m_Corridor.push_back({startIndex, startIndex, 0.0f});
    }
    for (const CorridorSearch::Step& step : m_Corridor) {
        triangles[static_cast<std::size_t>(step.triangle)].m_PathLastTriangle = step.from;
        triangles[static_cast<std::size_t>(step.triangle)].m_fPathDistance = step.cost;
    }
    return found;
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
    const std::size_t count = std::min(left.size(), right.size());
    // Room for the start, a corner per portal and the end that FindPath may append: one allocation.
    std::vector<Vector3> path;
    path.reserve(count + 2);
    path.push_back(start);
    auto append = [&path](Vector3 point) {
        if (Vector3::Distance(point, path.back()) > kSamePoint) {
            path.push_back(point);
        }
    };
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

    // A blocked start counts as no back-link: an end entered straight from it is not reached.
    if (!CalcDistance(startIndex, endIndex, startPoint, endPoint) ||
        !IsValidTriangleIndex(
            m_PathData->m_Triangles[static_cast<std::size_t>(endIndex)].m_PathLastTriangle)) {
        return std::nullopt;
    }

    // The corridor runs end first, the start last.
    m_LeftPoints.clear();
    m_RightPoints.clear();
    for (auto step = m_Corridor.rbegin() + 1; step != m_Corridor.rend(); ++step) {
        const PathTriangle_ZEL& previous = m_PathData->m_Triangles[static_cast<std::size_t>(step->from)];
        const PathTriangle_ZEL& next = m_PathData->m_Triangles[static_cast<std::size_t>(step->triangle)];
        m_LeftPoints.push_back(GetTrianglePoint(previous, next, true));
        m_RightPoints.push_back(GetTrianglePoint(previous, next, false));
    }
    m_LeftPoints.push_back(endPoint);
    m_RightPoints.push_back(endPoint);

    std::vector<Vector3> path = OptimizePath(m_LeftPoints, m_RightPoints, startPoint);
    if (Vector3::Distance(path.back(), endPoint) > kEndReached) {
        path.push_back(endPoint);
    }
    for (Vector3& point : path) {
        point = GetHeight(point);
    }
    return path;
}
