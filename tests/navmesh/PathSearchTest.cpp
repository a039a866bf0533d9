/*
 * Runs path search and border sliding on small meshes drawn as character grids, where '#' leaves a
 * hole, and compares the results with worked positions or with independent searches. Each test
 * loads its mesh first, since the fixture's finder has nothing to search before that. Two
 * randomised tests resolve both ends to the mesh, let the finder search, then follow the
 * back-links the search left in the mesh's triangles and measure that corridor against a recursive
 * flood or an exhaustive search. Those links belong to the latest search, so they have to be read
 * before another search or load.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iostream>
#include <limits>
#include <optional>
#include <queue>
#include <random>

#include "navmesh/GroundGeometry.h"
#include "navmesh/NavMeshFixture.h"
#include "platform/core/Debug.h"
#include "platform/core/Transform.h"

namespace NavMeshTest {
namespace {

using PathSearch = NavMeshFixture;

// The by-value start doubles as the previous point while the legs are summed. A path that repeats
// the start as its first point gains a leg of length 0, and an empty path measures 0.
float PathLength(Vector3 start, const std::vector<Vector3>& path) {
    float length = 0.0f;
    for (const Vector3& point : path) {
        length += Vector3::Distance(start, point);
        start = point;
    }
    return length;
}

TEST_F(PathSearch, AClearStraightLineGivesOnlyTheEnd) {
    EXPECT_FALSE(finder.FindPath({0.5f, 0, 0.5f}, {2.5f, 0, 2.5f}));  // no mesh
    Load(GridMesh({"...", "...", "..."}));
    const auto path = finder.FindPath({0.5f, 0, 0.5f}, {2.5f, 0, 2.2f});
    ASSERT_TRUE(path);
    // A path that needed no search leaves out the start, unlike the searched paths below, which
    // begin with it.
    ASSERT_EQ(path->size(), 1u);
    ExpectNear(path->front(), {2.5f, 0, 2.2f});
}

TEST_F(PathSearch, AWallIsWalkedAroundFromTheResolvedStart) {
    Load(GridMesh({".#.", ".#.", "..."}));
    const Vector3 start{0.5f, 0, 0.5f}, end{2.5f, 0, 0.5f};
    EXPECT_TRUE(finder.NeedSearch(start, end));
    const auto path = finder.FindPath(start, end);
    ASSERT_TRUE(path);
    // A detour holds at least the start, one turn and the end.
    ASSERT_GE(path->size(), 3u);
    ExpectNear(path->front(), start);
    ExpectNear(path->back(), end);
    Vector3 from = start;
    // The first leg runs from the start to itself; every later leg must be walkable in a straight
    // line, or the path would cut through the wall.
    for (const Vector3& point : *path) {
        EXPECT_FALSE(finder.NeedSearch(from, point)) << point.x << "," << point.z;
        from = point;
    }
    // Around the wall's top corners (1, 2) and (2, 2): about 4.16; the portal inset adds a little.
    EXPECT_LT(PathLength(start, *path), 4.6f);
}

TEST_F(PathSearch, AStartOrEndOutsideTheMeshIsMovedOntoItsBorder) {
    Load(GridMesh({".#.", ".#.", "..."}));
    const auto fromOutside = finder.FindPath({-1.0f, 0, 0.5f}, {2.5f, 0, 0.5f});
    ASSERT_TRUE(fromOutside);
    // The nearest mesh point to x = -1 is on the left border, x = 0, with z kept at 0.5. The end
    // at x = 5 comes back to x = 3 in the same way, the right border of three cells.
    ExpectNear(fromOutside->front(), {0.0f, 0, 0.5f});
    const auto toOutside = finder.FindPath({0.5f, 0, 0.5f}, {5.0f, 0, 0.5f});
    ASSERT_TRUE(toOutside);
    ExpectNear(toOutside->back(), {3.0f, 0, 0.5f});
}

TEST_F(PathSearch, AnUnreachableEndGivesNothing) {
    Load(GridMesh({".#."}));
    EXPECT_FALSE(finder.FindPath({0.5f, 0, 0.5f}, {2.5f, 0, 0.5f}));
    // Blocking the only passage does the same.
    Load(GridMesh({"...", "..."}));
    Engine::GameObject* obstacle = Engine::GameObject::Create("obstacle");
    // The obstacle is centred on the edge between the two middle cells, so it closes both rows at
    // once and leaves no row to go round by.
    obstacle->transform()->SetPosition({1.5f, 0, 1.0f});
    obstacle->transform()->SetLocalScale({0.3f, 1, 1});
    finder.UpdateBlockImp(obstacle);
    EXPECT_FALSE(finder.FindPath({0.5f, 0, 1.0f}, {2.5f, 0, 1.0f}));
}

TEST_F(PathSearch, HeightsComeFromTheProbe) {
    Load(GridMesh({".#.", ".#.", "..."}, 1.0f, [](float x, float) { return x; }));
    finder.SetOpenHightTest(true);
    // The ground rises with x, so its height at any point equals x. The end is passed with y = 0
    // although the ground there is at 2.5, which shows that the height is taken from the ground
    // and not from the caller.
    const auto path = finder.FindPath({0.5f, 0.5f, 0.5f}, {2.5f, 0, 0.5f});
    ASSERT_TRUE(path);
    for (const Vector3& point : *path) {
        EXPECT_NEAR(point.y, point.x, 1e-3f);
    }
}

TEST_F(PathSearch, PortalPointsAreTheSharedEdgeEndsPulledInward) {
    Load(GridMesh({"."}));
    const auto& triangles = finder.GetPathData()->m_Triangles;
    // The shared edge is the cell's diagonal from (0, 0) to (1, 1). Moving 0.1 along it changes x
    // and z by 0.1 / sqrt(2), about 0.071, so the portal runs from about (0.071, 0.071) to (0.929,
    // 0.929).
    const float inset = 0.1f / std::sqrt(2.0f);
    ExpectNear(finder.GetTrianglePoint(triangles[0], triangles[1], true), {1 - inset, 0, 1 - inset});
    ExpectNear(finder.GetTrianglePoint(triangles[0], triangles[1], false), {inset, 0, inset});
    Load(GridMesh({".."}));
    Engine::LogCapture log;
    // The failing pair still yields a point, here (1, 0, 0), so the logged line is what tells it
    // from a real portal. The capture has to exist before the call to catch that line.
    ExpectNear(finder.GetTrianglePoint(finder.GetPathData()->m_Triangles[0],
                                       finder.GetPathData()->m_Triangles[3], true),
               {1, 0, 0});
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].text, "Invalid GetTrianglePoint");
}

TEST_F(PathSearch, TheFunnelNeverAppendsAPointWithinAHundredthOfTheLast) {
    const Vector3 start{0, 0, 0};
    // Both sides hold the same points, so every portal has zero width and left and right corners
    // coincide. That is where a funnel could add one corner twice, once from each side.
    const std::vector<Vector3> left{{0.005f, 0, 0.5f}, {0.004f, 0, 1.0f}, {0.003f, 0, 1.5f}};
    const std::vector<Vector3> right{{0.005f, 0, 0.5f}, {0.004f, 0, 1.0f}, {0.003f, 0, 1.5f}};
    const std::vector<Vector3> path = finder.OptimizePath(left, right, start);
    ASSERT_FALSE(path.empty());
    ExpectNear(path.front(), start);
    for (std::size_t i = 1; i < path.size(); ++i) {
        EXPECT_GT(Vector3::Distance(path[i], path[i - 1]), 0.01f);
    }
}

/// The distance flood written as the recursion it is defined as, over a copy of the mesh.
class RecursiveFlood {
public:
    // The triangles are taken by value, so the links and distances written here leave the finder's
    // mesh alone. Vertices and the validity of an index still come from the finder, which must
    // outlive this object.
    RecursiveFlood(const PathFinder& finder, std::vector<PathTriangle_ZEL> triangles)
        : m_Finder(finder), m_Triangles(std::move(triangles)) {}

    /// The corridor from the end back to the start (empty when they are one triangle), or nothing when
    /// the end is not reached.
    std::optional<std::vector<int32_t>> Corridor(int32_t start, int32_t end, Vector3 startPos,
                                                 Vector3 endPos) {
        // An invalid link marks a triangle as not reached yet, so links left by an earlier search
        // have to be wiped before the flood starts.
        for (auto& t : m_Triangles) {
            t.m_PathLastTriangle = kNoTriangle;
            t.m_fPathDistance = 0.0f;
        }
        // The start links to itself. Flood recognises it by that and never re-links it, which
        // gives the walk back from the end a fixed place to stop.
        m_Triangles[start].m_PathLastTriangle = start;
        Flood(start, end, startPos, endPos);
        std::vector<int32_t> corridor;
        if (!m_Finder.IsValidTriangleIndex(m_Triangles[end].m_PathLastTriangle)) {
            return std::nullopt;
        }
        // The end comes first and the start is left out: a way 0, 1, 4 from start 0 to end 4 gives
        // {4, 1}.
        for (int32_t at = end; at != start; at = m_Triangles[at].m_PathLastTriangle) {
            corridor.push_back(at);
        }
        return corridor;
    }

private:
    // Edge k joins corners k and (k + 1) % 3, so edge 2 joins corners 2 and 0. Neighbour k is the
    // triangle across that same edge, which lets one index serve both arrays.
    Vector3 Middle(const PathTriangle_ZEL& t, int edge) const {
        const auto& v = m_Finder.GetPathData()->m_vVertex;
        return (v[t.m_VertexIndex[edge]] + v[t.m_VertexIndex[(edge + 1) % 3]]) * 0.5f;
    }
    // Goes depth first and floods again from a triangle whenever a shorter way into it turns up. A
    // re-link needs a strictly smaller distance, and that is what brings the recursion to an end.
    void Flood(int32_t index, int32_t end, Vector3 startPos, Vector3 endPos) {
        for (int edge = 0; edge < 3; ++edge) {
            // A reference and not a copy: the recursive call below can come back to this triangle
            // by a shorter way and change its link and distance, and the remaining edges must work
            // with the new values.
            const PathTriangle_ZEL& t = m_Triangles[index];
            const int32_t n = t.m_TriangleIndex[edge];
            if (!m_Finder.IsValidTriangleIndex(n) || m_Triangles[n].m_PathLastTriangle == n ||
                t.m_PathLastTriangle == n) {
                continue;
            }
            // The way in is the midpoint of the edge shared with the triangle this one was reached
            // from. The start is linked to itself and has no edge to itself, so the loop finds
            // nothing and the start position stays.
            Vector3 entry = startPos;
            const PathTriangle_ZEL& back = m_Triangles[t.m_PathLastTriangle];
            for (int k = 0; k < 3; ++k) {
                if (back.m_TriangleIndex[k] == index) {
                    entry = Middle(back, k);
                    break;
                }
            }
            PathTriangle_ZEL& next = m_Triangles[n];
            Vector3 exit = endPos;
            for (int k = 0; k < 3; ++k) {
                if (next.m_TriangleIndex[k] == index) {
                    exit = Middle(next, k);
                    break;
                }
            }
            const float d = t.m_fPathDistance + Vector3::Distance(entry, exit);
            const bool reached = m_Finder.IsValidTriangleIndex(next.m_PathLastTriangle);
            // Equal distances keep the link that was found first. Written as a negation, the test
            // also turns down a distance that is NaN.
            if (reached && !(d < next.m_fPathDistance)) {
                continue;
            }
            if (n == end) {
                // The end's stored distance includes the last leg, so passing the test above is
                // not enough. With 5.0 stored, d = 4.8 passes it, but a last leg of 0.5 makes 5.3
                // and the old link stays. The end is not flooded further.
                const float total = d + Vector3::Distance(exit, endPos);
                if (total < next.m_fPathDistance || !reached) {
                    next.m_fPathDistance = total;
                    next.m_PathLastTriangle = index;
                }
                continue;
            }
            next.m_fPathDistance = d;
            next.m_PathLastTriangle = index;
            // The link and distance must be stored before this call, because the next level reads
            // them to find its entry edge and its starting distance.
            Flood(n, end, startPos, endPos);
        }
    }

    const PathFinder& m_Finder;
    std::vector<PathTriangle_ZEL> m_Triangles;
};

/// The length of the line from the start through the midpoints of a corridor's shared edges to the end.
float CorridorCost(const PathFinder& finder, const GetNearstValidPosParam& start, Vector3 end,
                   const std::vector<int32_t>& corridorFromEnd) {
    const auto& triangles = finder.GetPathData()->m_Triangles;
    float cost = 0.0f;
    Vector3 at = start.vPos;
    int32_t previous = start.uIndex;
    // The corridor is listed from the end, so it is walked in reverse to begin at the start. Each
    // triangle must border the one before it; otherwise the lookup below gives 3, which is not an
    // edge.
    for (auto it = corridorFromEnd.rbegin(); it != corridorFromEnd.rend(); ++it) {
        const PathTriangle_ZEL& triangle = triangles[*it];
        const auto edge =
            std::find(triangle.m_TriangleIndex.begin(), triangle.m_TriangleIndex.end(), previous);
        const Vector3 middle = finder.GetMiddlePoint(triangle, edge - triangle.m_TriangleIndex.begin());
        cost += Vector3::Distance(at, middle);
        at = middle;
        previous = *it;
    }
    // An empty corridor, with both points in one triangle, costs just the straight distance
    // between them.
    return cost + Vector3::Distance(at, end);
}

/// The last search's corridor from the end back to the start, by the triangles' back-links.
std::vector<int32_t> LastCorridor(const PathFinder& finder, int32_t start, int32_t end) {
    std::vector<int32_t> corridor;
    const auto& triangles = finder.GetPathData()->m_Triangles;
    // The end must have been reached by the last search: the loop follows links without checking
    // them and stops at nothing but the start.
    for (int32_t at = end; at != start; at = triangles[at].m_PathLastTriangle) {
        corridor.push_back(at);
    }
    return corridor;
}

TEST_F(PathSearch, TheSearchFindsACorridorAsShortAsTheRecursiveFlood) {
    // The fixed seed repeats the same sequence of grids and holes, so the round and query printed
    // by a failing check lead back to its case.
    std::mt19937 random(20261227u);
    // A corridor's cost depends on where each triangle is entered, so neither search is sure to find the
    // shortest: the flood may keep a link found on a longer way in, and its own distances may lie below its
    // corridor's (a triangle re-linked after a later one was reached through it). Both corridors are
    // measured by walking them, and ours must not be the longer. Corridors of equal cost may differ (ties).
    int searched = 0, ties = 0, shorter = 0;
    for (int round = 0; round < 60; ++round) {
        // Grids have 7 to 10 rows and 9 to 13 columns. Query points are drawn from 9 by 7, the
        // smallest size, so they lie within the grid's outline in every round, though they may
        // fall into a hole.
        std::vector<std::string> rows(7 + round % 4, std::string(9 + round % 5, '.'));
        for (auto& row : rows) {
            for (char& c : row) {
                c = random() % 5 == 0 ? '#' : '.';
            }
        }
        Load(GridMesh(rows, 1.0f, [](float x, float z) { return 0.1f * x - 0.05f * z; }));
        Engine::GameObject* obstacle = Engine::GameObject::Create("obstacle");
        obstacle->transform()->SetPosition({4.0f, 0, 3.5f});
        obstacle->transform()->SetLocalScale({1.5f, 1, 1});
        // Odd rounds search around the obstacle's blocks and even rounds see just the holes.
        if (round % 2 == 1) {
            finder.UpdateBlockImp(obstacle);
        }
        std::uniform_real_distribution<float> x(0.0f, 9.0f), z(0.0f, 7.0f);
        for (int query = 0; query < 25; ++query) {
            const Vector3 start{x(random), 0, z(random)}, end{x(random), 0, z(random)};
            // FindPath resolves the raw points itself. They are resolved here as well because the
            // reference and the cost need the triangles and the positions the search really starts
            // and ends with.
            GetNearstValidPosParam s{start, kNoTriangle}, e{end, kNoTriangle};
            finder.GetNearestValidPos(s);
            finder.GetNearestValidPos(e);
            // A blocked start keeps no valid back-links (the flood may tie them into loops): tested apart.
            if (s.uIndex == kNoTriangle || e.uIndex == kNoTriangle ||
                !finder.IsValidTriangleIndex(s.uIndex) || !finder.NeedSearch(s.vPos, e.vPos)) {
                continue;
            }
            RecursiveFlood reference(finder, finder.GetPathData()->m_Triangles);
            const auto expected = reference.Corridor(s.uIndex, e.uIndex, s.vPos, e.vPos);
            // This call also writes the back-links that LastCorridor reads below, so no other
            // search may come between the two.
            const bool found = finder.FindPath(start, end).has_value();
            ASSERT_EQ(found, expected.has_value()) << round << "/" << query;
            if (!found) {
                continue;
            }
            const std::vector<int32_t> corridor = LastCorridor(finder, s.uIndex, e.uIndex);
            const float cost = CorridorCost(finder, s, e.vPos, corridor);
            const float expectedCost = CorridorCost(finder, s, e.vPos, *expected);
            ASSERT_LE(cost, expectedCost * (1.0f + 1e-5f)) << round << "/" << query;
            // Costs within one part in 100000 count as equal, which absorbs rounding in the sums.
            // A different corridor inside that band is a tie, and one below it is a real gain over
            // the flood.
            if (cost < expectedCost * (1.0f - 1e-5f)) {
                ++shorter;
            } else if (corridor != *expected) {
                ++ties;
            }
            ++searched;
        }
    }
    // There are 60 x 25 = 1500 queries, many of which may be skipped. This floor keeps the test
    // from passing with hardly anything compared.
    EXPECT_GT(searched, 500);
    RecordProperty("ties", ties);
    RecordProperty("shorter", shorter);
    std::cout << searched << " corridors: " << ties << " ties of equal cost, " << shorter << " shorter\n";
}

/// The cheapest line from the start through shared-edge midpoints to the end, by an exhaustive search over
/// (triangle, edge it was entered by) with every rule of the flood: no way back, never into the start, the
/// end not expanded. Nothing when the end is not reached.
std::optional<float> CheapestCorridorCost(const PathFinder& finder, int32_t start, int32_t end,
                                          Vector3 startPos, Vector3 endPos) {
    const auto& triangles = finder.GetPathData()->m_Triangles;
    // State 3t + k: in triangle t, entered across its edge k; start states use k = 3 (index 3t + 3 is
    // kept apart by a stride of 4).
    std::vector<float> best(4 * triangles.size(), std::numeric_limits<float>::infinity());
    using Entry = std::pair<float, int32_t>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
    // A state's index is 4t + k. For start triangle 5 the first state is 23, while 20 to 22 stand
    // for entering triangle 5 across edges 0 to 2.
    best[4 * start + 3] = 0.0f;
    open.push({0.0f, 4 * start + 3});
    std::optional<float> cheapest;
    while (!open.empty()) {
        const auto [cost, state] = open.top();
        open.pop();
        // A state that improves is pushed again and its older entry stays queued. If it was pushed
        // at 4.0 and later at 3.5, the 4.0 entry surfaces after the better one and is dropped
        // here.
        if (cost > best[state]) {
            continue;
        }
        const int32_t t = state / 4, entry = state % 4;
        const PathTriangle_ZEL& triangle = triangles[t];
        const Vector3 at = entry == 3 ? startPos : finder.GetMiddlePoint(triangle, entry);
        // The end can be entered across different edges with different last legs, so the first
        // arrival need not be the cheapest. The search goes on until the queue is empty and keeps
        // the smallest total.
        if (t == end) {
            const float total = cost + Vector3::Distance(at, endPos);
            cheapest = cheapest ? std::min(*cheapest, total) : total;
            continue;
        }
        for (int k = 0; k < 3; ++k) {
            const int32_t n = triangle.m_TriangleIndex[k];
            if (!finder.IsValidTriangleIndex(n) || n == start ||
                (entry != 3 && n == triangle.m_TriangleIndex[entry])) {
                continue;
            }
            const PathTriangle_ZEL& next = triangles[n];
            const int back =
                static_cast<int>(std::find(next.m_TriangleIndex.begin(), next.m_TriangleIndex.end(), t) -
                                 next.m_TriangleIndex.begin());
            const float reach = cost + Vector3::Distance(at, finder.GetMiddlePoint(next, back));
            // Costs are kept per entry edge because the dearer way in can be the cheaper way on:
            // entering at 3.2 with 0.5 still to go makes 3.7, and beats entering at 3.0 with 0.9
            // to go, 3.9.
            if (reach < best[4 * n + back]) {
                best[4 * n + back] = reach;
                open.push({reach, 4 * n + back});
            }
        }
    }
    return cheapest;
}

TEST_F(PathSearch, TheCorridorIsTheCheapestLineThroughEdgeMidpoints) {
    std::mt19937 random(7);
    int searched = 0;
    for (int round = 0; round < 30; ++round) {
        std::vector<std::string> rows(8 + round % 3, std::string(10 + round % 4, '.'));
        for (auto& row : rows) {
            for (char& c : row) {
                c = random() % 4 == 0 ? '#' : '.';
            }
        }
        Load(GridMesh(rows, 1.0f, [](float x, float z) { return 0.2f * x + 0.1f * z; }));
        std::uniform_real_distribution<float> x(0.0f, 10.0f), z(0.0f, 8.0f);
        for (int query = 0; query < 20; ++query) {
            const Vector3 start{x(random), 0, z(random)}, end{x(random), 0, z(random)};
            GetNearstValidPosParam s{start, kNoTriangle}, e{end, kNoTriangle};
            finder.GetNearestValidPos(s);
            finder.GetNearestValidPos(e);
            // Queries within one triangle, or with a clear line between the points, are left out,
            // as they give no corridor to compare.
            if (s.uIndex == kNoTriangle || e.uIndex == kNoTriangle || s.uIndex == e.uIndex ||
                !finder.NeedSearch(s.vPos, e.vPos)) {
                continue;
            }
            const std::optional<float> cheapest =
                CheapestCorridorCost(finder, s.uIndex, e.uIndex, s.vPos, e.vPos);
            ASSERT_EQ(finder.FindPath(start, end).has_value(), cheapest.has_value()) << round << "/" << query;
            if (!cheapest) {
                continue;
            }
            const std::vector<int32_t> corridor = LastCorridor(finder, s.uIndex, e.uIndex);
            EXPECT_NEAR(CorridorCost(finder, s, e.vPos, corridor), *cheapest, *cheapest * 1e-5f)
                << round << "/" << query;
            // The distance stored at the end must match as well, last leg included, and not just
            // the length measured along the links.
            EXPECT_NEAR(finder.GetPathData()->m_Triangles[e.uIndex].m_fPathDistance, *cheapest,
                        *cheapest * 1e-5f);
            ++searched;
        }
    }
    EXPECT_GT(searched, 300);
}

TEST_F(PathSearch, ReachabilityFollowsTheBlocksAndTheLoadedMesh) {
    Load(GridMesh({"......", "......"}));
    const Vector3 start{0.5f, 0, 0.5f}, end{5.5f, 0, 0.5f};
    Engine::GameObject* wall = Engine::GameObject::Create("wall");
    wall->transform()->SetPosition({3.0f, 0, 1.0f});
    wall->transform()->SetLocalScale({0.6f, 1, 1});
    finder.UpdateBlockImp(wall);
    EXPECT_FALSE(finder.FindPath(start, end));
    // Clearing the blocks opens the way again.
    wall->transform()->SetLocalScale({0.0f, 1, 1});
    // The same object is passed again with a zero width, and this second update has to release the
    // triangles the first one blocked.
    finder.UpdateBlockImp(wall);
    EXPECT_TRUE(finder.FindPath(start, end));
    // A smaller mesh after a search: the earlier corridor's triangles are gone with the old mesh.
    Load(GridMesh({"..", "#."}));
    // The mesh shrinks from twelve cells to three, so links or indices kept from the earlier
    // search could point past the end of the new triangle list.
    const auto path = finder.FindPath({0.5f, 0, 0.5f}, {1.5f, 0, 1.5f});
    ASSERT_TRUE(path);
    ExpectNear(path->back(), {1.5f, 0, 1.5f});
}

TEST_F(PathSearch, AStartInABlockedTriangleEndsWithAPathOrNothing) {
    // From a blocked start no link to it counts as reached, so an end linked straight to it gets nothing;
    // the search still ends, and never ties links into loops.
    std::mt19937 random(11);
    Load(GridMesh({"......", "......", "......", "......"}));
    Engine::GameObject* obstacle = Engine::GameObject::Create("obstacle");
    obstacle->transform()->SetPosition({1.3f, 0, 1.6f});
    obstacle->transform()->SetLocalScale({0.05f, 1, 1});
    finder.UpdateBlockImp(obstacle);
    // Guards the premise: if the obstacle did not block the start's triangle, the queries below
    // would test an ordinary search.
    ASSERT_FALSE(finder.IsValidTriangleIndex(finder.GetTriangleIndex({1.3f, 0, 1.6f})));
    std::uniform_real_distribution<float> x(0.0f, 6.0f), z(0.0f, 4.0f);
    int paths = 0, nothing = 0;
    for (int query = 0; query < 200; ++query) {
        const Vector3 end{x(random), 0, z(random)};
        if (const auto path = finder.FindPath({1.3f, 0, 1.6f}, end)) {
            EXPECT_LE(Vector3::Distance(path->back(), end), 0.1f);  // the end, or a funnel corner beside it
            ++paths;
        } else {
            ++nothing;
        }
    }
    // Both outcomes must occur, otherwise one branch of the loop would have gone untested.
    EXPECT_GT(paths, 0);
    EXPECT_GT(nothing, 0);
}

using PathSlide = NavMeshFixture;

TEST_F(PathSlide, AMoveAtRightAnglesStopsAtTheBorderOrStaysWhenAlreadyThere) {
    EXPECT_FALSE(finder.MoveSide({3.5f, 0, 0.5f}, {1, 0, 0}, 2.0f));
    Load(GridMesh({"...."}));
    EXPECT_TRUE(finder.MoveSide({3.5f, 0, 0.5f}, {1, 0, 0}, 2.0f));
    ExpectNear(finder.GetMoveSideResultPos(), {4.0f, 0, 0.5f});
    // The result is true although the move ends short of the border: 3.5 + 0.2 = 3.7, with the
    // border at 4.
    EXPECT_TRUE(finder.MoveSide({3.5f, 0, 0.5f}, {1, 0, 0}, 0.2f));
    ExpectNear(finder.GetMoveSideResultPos(), {3.7f, 0, 0.5f});
    // Within 0.1 of the border the move slides by length x (angle / quarter turn): 0 at right angles.
    EXPECT_TRUE(finder.MoveSide({3.95f, 0, 0.5f}, {1, 0, 0}, 2.0f));
    ExpectNear(finder.GetMoveSideResultPos(), {3.95f, 0, 0.5f});
}

TEST_F(PathSlide, AnObliqueMoveSlidesAlongTheBorderEdge) {
    Load(GridMesh({"....", "...."}));
    const float h = std::sqrt(0.5f);
    // The direction is 45 degrees off the border's normal, half a quarter turn, so half of the 0.4
    // is slid: z goes from 0.5 to 0.7 and x stays. The mirrored move below takes z from 1.5 to
    // 1.3.
    EXPECT_TRUE(finder.MoveSide({3.95f, 0, 0.5f}, {h, 0, h}, 0.4f));
    ExpectNear(finder.GetMoveSideResultPos(), {3.95f, 0, 0.7f});
    EXPECT_TRUE(finder.MoveSide({3.95f, 0, 1.5f}, {h, 0, -h}, 0.4f));
    ExpectNear(finder.GetMoveSideResultPos(), {3.95f, 0, 1.3f});
}

TEST_F(PathSlide, NoBorderAheadGivesTheFullMoveAndFalse) {
    Load(GridMesh({"...."}));
    // A move straight up has no horizontal part and meets no border. The result position is set
    // all the same, so false does not mean that it is stale.
    EXPECT_FALSE(finder.MoveSide({0.5f, 0, 0.5f}, {0, 1, 0}, 1.5f));
    ExpectNear(finder.GetMoveSideResultPos(), {0.5f, 1.5f, 0.5f});
}

TEST_F(PathSlide, ASlideOffTheMeshStaysAtTheStartOnTheGround) {
    // Blocked ahead and along: the slide target lies in a blocked triangle.
    Load(GridMesh({"...", "..."}));
    Engine::GameObject* obstacle = Engine::GameObject::Create("obstacle");
    obstacle->transform()->SetPosition({2.5f, 0, 1.0f});
    obstacle->transform()->SetLocalScale({0.6f, 1, 1});
    finder.UpdateBlockImp(obstacle);
    const float h = std::sqrt(0.5f);
    // The slide would be 0.8 x 0.5 = 0.4 along z, to 1.3. Since that target is refused, the start
    // is returned, with its height of 0.3 lowered to the ground at 0.
    EXPECT_FALSE(finder.MoveSide({1.95f, 0.3f, 0.9f}, {h, 0, h}, 0.8f));
    ExpectNear(finder.GetMoveSideResultPos(), {1.95f, 0, 0.9f});
}

}  // namespace
}  // namespace NavMeshTest
