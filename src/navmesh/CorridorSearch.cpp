/*
 * Finds the cheapest chain of walkable triangles between two triangles with an A* search whose
 * nodes are the shared edges. Build must run first: it turns the mesh into portals and a table of
 * three crossings per triangle. Find then refreshes walkability and connected parts if the block
 * flags changed, lets MayReach turn down hopeless queries, and alternates PopOpen and Reach until
 * an edge into the end triangle is taken. The search records sit in the portals themselves, so one
 * object can serve one query at a time.
 */
#include "navmesh/CorridorSearch.h"

#include <algorithm>
#include <bit>

namespace {
using Engine::Vector3;
}  // namespace

// Makes one portal per shared edge, created by the lower-numbered triangle that names the other
// and then entered in the other's crossing too. If the other triangle does not name this one back,
// the portal can be crossed one way only.
void CorridorSearch::Build(const PathData_ZEL& mesh) {
    const std::size_t count = mesh.m_Triangles.size();
    m_Portals.clear();
    m_Crossings.assign(3 * count, Crossing{});
    m_Open.clear();
    m_Stamp = 0;
    for (std::size_t t = 0; t < count; ++t) {
        const PathTriangle_ZEL& triangle = mesh.m_Triangles[t];
        for (std::size_t k = 0; k < 3; ++k) {
            const Vector3 a = mesh.m_vVertex[static_cast<std::size_t>(triangle.m_VertexIndex[k])];
            const Vector3 b = mesh.m_vVertex[static_cast<std::size_t>(triangle.m_VertexIndex[(k + 1) % 3])];
            // Stored before the skip below, since Find needs the length of border edges and of
            // edges whose portal already exists.
            m_Crossings[3 * t + k].halfLength = Vector3::Distance(a, b) * 0.5f;
            const int32_t across = triangle.m_TriangleIndex[k];
            if (m_Crossings[3 * t + k].portal >= 0 || across < 0 ||
                static_cast<std::size_t>(across) >= count) {
                continue;
            }
            Portal& portal = m_Portals.emplace_back();
            const auto index = static_cast<int32_t>(m_Portals.size() - 1);
            portal.middle = (a + b) * 0.5f;
            portal.side = {static_cast<int32_t>(t), across};
            m_Crossings[3 * t + k].portal = index;
            m_Crossings[3 * t + k].into = across;
            // The way back is the same edge when the triangle across names this one on its first edge
            // toward it, as the corridor's portal points take it.
            const PathTriangle_ZEL& other = mesh.m_Triangles[static_cast<std::size_t>(across)];
            for (std::size_t j = 0; j < 3; ++j) {
                if (other.m_TriangleIndex[j] == static_cast<int32_t>(t)) {
                    Crossing& back = m_Crossings[3 * static_cast<std::size_t>(across) + j];
                    if (back.portal < 0) {
                        back.portal = index;
                        back.into = static_cast<int32_t>(t);
                    }
                    break;
                }
            }
        }
    }
    m_BlocksChanged = true;
}

// The triangles must be those given to Build, as their indices are used in m_Crossings. The
// walkable flags are filled in completely before the parts are joined, because joining looks at
// neighbours with higher indices.
void CorridorSearch::TakeBlocks(const std::vector<PathTriangle_ZEL>& triangles) {
    const std::size_t count = triangles.size();
    m_Walkable.resize(count);
    m_Part.resize(count);
    for (std::size_t t = 0; t < count; ++t) {
        m_Walkable[t] = triangles[t].m_bBlock ? 0 : 1;
        m_Part[t] = static_cast<int32_t>(t);
    }
    // Union-find with the lower root kept, so every part ends labelled by its lowest triangle.
    auto root = [this](int32_t t) {
        // Shortens the chain while climbing it: with 5 pointing to 3 and 3 to 1, root(5) repoints
        // 5 to 1 and returns 1.
        while (m_Part[static_cast<std::size_t>(t)] != t) {
            int32_t& parent = m_Part[static_cast<std::size_t>(t)];
            parent = m_Part[static_cast<std::size_t>(parent)];
            t = parent;
        }
        return t;
    };
    for (std::size_t t = 0; t < count; ++t) {
        if (m_Walkable[t] == 0) {
            continue;
        }
        for (std::size_t k = 0; k < 3; ++k) {
            const int32_t into = m_Crossings[3 * t + k].into;
            if (!IsWalkable(into)) {
                continue;
            }
            const int32_t a = root(static_cast<int32_t>(t)), b = root(into);
            m_Part[static_cast<std::size_t>(std::max(a, b))] = std::min(a, b);
        }
    }
    // Points each triangle straight at its root, so MayReach can compare labels without climbing.
    for (std::size_t t = 0; t < count; ++t) {
        m_Part[t] = root(static_cast<int32_t>(t));
    }
    m_BlocksChanged = false;
}

// A true result is no promise: parts are joined across one-way edges as well, so the search can
// still come back empty.
bool CorridorSearch::MayReach(int32_t start, int32_t end) const {
    if (!IsWalkable(end)) {
        return false;
    }
    // A blocked start still leads into its walkable neighbours, which may lie in different parts.
    for (int32_t k = 0; k < 3; ++k) {
        const int32_t into = m_Crossings[static_cast<std::size_t>(3 * start + k)].into;
        if (into != start && IsWalkable(into) &&
            m_Part[static_cast<std::size_t>(into)] == m_Part[static_cast<std::size_t>(end)]) {
            return true;
        }
    }
    return false;
}

// Stamps go up in fours, leaving the low two bits for the entered side and kTaken. A new stamp
// makes the records of earlier queries stale without touching them.
void CorridorSearch::NextStamp() {
    // Before the stamps wrap, every record is made stale by hand once.
    if (m_Stamp > UINT32_MAX - 2 * kStampStep) {
        for (Portal& portal : m_Portals) {
            portal.stamp = 0;
        }
        m_Stamp = 0;
    }
    m_Stamp += kStampStep;
}

// Pushing 15 onto [10, 30, 20] moves 30 down to slot 3, stops at 10 and gives [10, 15, 20, 30].
void CorridorSearch::PushOpen(uint64_t key) {
    // Sift up through the hole.
    std::size_t at = m_Open.size();
    m_Open.emplace_back();
    while (at > 0) {
        const std::size_t parent = (at - 1) / 2;
        if (m_Open[parent] <= key) {
            break;
        }
        m_Open[at] = m_Open[parent];
        at = parent;
    }
    m_Open[at] = key;
}

// The heap must not be empty. Popping [10, 15, 20, 30] returns 10, lifts 15 to the root and puts
// 30 in its place: [15, 30, 20].
uint64_t CorridorSearch::PopOpen() {
    const uint64_t top = m_Open.front();
    const uint64_t last = m_Open.back();
    m_Open.pop_back();
    const std::size_t size = m_Open.size();
    if (size == 0) {
        return top;
    }
    // Sift the last key down from the root through the hole.
    std::size_t at = 0;
    for (;;) {
        std::size_t child = 2 * at + 1;
        if (child >= size) {
            break;
        }
        // Takes the smaller child; the size test comes first because the last parent may have just
        // a left one.
        child += child + 1 < size && m_Open[child + 1] < m_Open[child] ? 1 : 0;
        if (last <= m_Open[child]) {
            break;
        }
        m_Open[at] = m_Open[child];
        at = child;
    }
    m_Open[at] = last;
    return top;
}

void CorridorSearch::Reach(int32_t index, int32_t fromPortal, int32_t fromTriangle, float cost,
                           Vector3 endPos) {
    Portal& portal = m_Portals[static_cast<std::size_t>(index)];
    if ((portal.stamp & ~(kStampStep - 1)) == m_Stamp &&
        ((portal.stamp & kTaken) != 0 || !(cost < portal.cost))) {
        return;  // taken already, or reached as cheaply before
    }
    // The low bit is the index in `side` of the triangle being entered: coming from side[0] sets
    // it to 1.
    portal.stamp = m_Stamp | (portal.side[0] == fromTriangle ? 1u : 0u);
    portal.cost = cost;
    portal.from = fromPortal;
    // Into the end triangle the estimate is the whole line's length: the last leg is the rest of the way.
    const float estimate = cost + Vector3::Distance(portal.middle, endPos);
    // A cheaper way to a portal pushes a second key instead of changing the first. The older one
    // stays in the heap, and Find skips it once the portal is taken.
    PushOpen(static_cast<uint64_t>(std::bit_cast<uint32_t>(estimate)) << 32 | static_cast<uint32_t>(index));
}

bool CorridorSearch::Find(const std::vector<PathTriangle_ZEL>& triangles, int32_t start, int32_t end,
                          Vector3 startPos, Vector3 endPos, std::vector<Step>& steps) {
    steps.clear();
    if (m_BlocksChanged) {
        TakeBlocks(triangles);
    }
    if (!MayReach(start, end)) {
        return false;
    }
    NextStamp();
    m_Open.clear();
    // Seeds the search with the edges out of the start, measured from startPos itself. The -1
    // marks the first portal of a line and ends the walk back below.
    for (int32_t k = 0; k < 3; ++k) {
        const Crossing crossing = m_Crossings[static_cast<std::size_t>(3 * start + k)];
        if (IsWalkable(crossing.into) && crossing.into != start) {
            Reach(crossing.portal, -1, start,
                  Vector3::Distance(startPos, m_Portals[static_cast<std::size_t>(crossing.portal)].middle),
                  endPos);
        }
    }
    while (!m_Open.empty()) {
        const auto index = static_cast<int32_t>(PopOpen() & 0xFFFFFFFFu);
        Portal& taken = m_Portals[static_cast<std::size_t>(index)];
        if ((taken.stamp & ~(kStampStep - 1)) != m_Stamp || (taken.stamp & kTaken) != 0) {
            continue;  // taken before through a cheaper entry
        }
        taken.stamp |= kTaken;
        const uint32_t entered = taken.stamp & 1u;
        const int32_t triangle = taken.side[entered];
        const int32_t cameFrom = taken.side[1 - entered];
        if (triangle == end) {
            // The estimate never overstates the way left, so nothing still open ends cheaper.
            steps.push_back({end, cameFrom, taken.cost + Vector3::Distance(taken.middle, endPos)});
            // Follows `from` back to the start. For a corridor 0, 4, 7 the steps are 7 entered
            // from 4, then 4 entered from 0.
            for (int32_t at = taken.from; at >= 0; at = m_Portals[static_cast<std::size_t>(at)].from) {
                const Portal& step = m_Portals[static_cast<std::size_t>(at)];
                const uint32_t side = step.stamp & 1u;
                steps.push_back({step.side[side], step.side[1 - side], step.cost});
            }
            return true;
        }
        const Crossing* crossings = &m_Crossings[3 * static_cast<std::size_t>(triangle)];
        // From the edge it was entered by, the way to another edge's midpoint is half the third edge.
        int32_t entry = -1;
        // Stays -1 when the triangle has no crossing for this portal, as after a one-way edge; the
        // step is then measured between the midpoints.
        for (int32_t k = 0; k < 3; ++k) {
            if (crossings[k].portal == index) {
                entry = k;
                break;
            }
        }
        for (int32_t k = 0; k < 3; ++k) {
            const Crossing crossing = crossings[k];
            // Never back the way it came, nor into the start.
            if (k == entry || crossing.into == cameFrom || crossing.into == start ||
                !IsWalkable(crossing.into)) {
                continue;
            }
            // The three edge numbers add up to 3, so 3 - entry - k is the remaining edge. In a
            // triangle with sides 6, 8 and 10, going from the middle of 6 to the middle of 8 costs
            // 5.
            const float step =
                entry >= 0 ? crossings[3 - entry - k].halfLength
                           : Vector3::Distance(taken.middle,
                                               m_Portals[static_cast<std::size_t>(crossing.portal)].middle);
            Reach(crossing.portal, index, triangle, taken.cost + step, endPos);
        }
    }
    return false;
}
