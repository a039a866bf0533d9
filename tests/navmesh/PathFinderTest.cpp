/*
 * Checks the path finder on small meshes built from text maps, where each walkable cell becomes
 * two triangles: an even one on the side of greater z and an odd one on the side of greater x. A
 * test loads a map through the fixture, which writes it to bytes and reads it back, and then
 * queries positions, blocking, heights or sample points. Most expected indices and distances
 * follow from that cell layout, so a change in the order of the triangles changes them too. The
 * suites are aliases of one fixture and differ only in name.
 */
#include <gtest/gtest.h>

#include <random>

#include "navmesh/GroundGeometry.h"
#include "navmesh/NavMeshFixture.h"
#include "platform/core/Debug.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Transform.h"
#include "platform/physics/MeshCollider.h"

namespace NavMeshTest {
namespace {

using PathFinderLoad = NavMeshFixture;

// Two cells make 4 triangles and so 12 indices. The collider is there for the height probe even
// though the mesh is not shown; the renderer is absent because the fixture turns showing off.
TEST_F(PathFinderLoad, BuildsTheMeshObjectTheHeightProbeHits) {
    Load(GridMesh({".."}));
    Engine::GameObject* object = finder.GetPathObj();
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->name(), "PathObj");
    EXPECT_EQ(object->layer(), Engine::LayerMask::NameToLayer("PathObj"));
    ASSERT_NE(object->GetComponent<Engine::MeshFilter>(), nullptr);
    EXPECT_EQ(object->GetComponent<Engine::MeshFilter>()->mesh->name, "mesh_path");
    EXPECT_EQ(object->GetComponent<Engine::MeshFilter>()->mesh->triangles.size(), 12u);
    EXPECT_NE(object->GetComponent<Engine::MeshCollider>(), nullptr);
    EXPECT_EQ(object->GetComponent<Engine::MeshRenderer>(), nullptr);
}

TEST_F(PathFinderLoad, ShownMeshHasADarkRedRendererAndAReloadReplacesTheObject) {
    // Set before Load, since the renderer is added while the mesh object is being built.
    finder.SetShowMesh(true);
    Load(GridMesh({"."}));
    Engine::GameObject* first = finder.GetPathObj();
    ASSERT_NE(first->GetComponent<Engine::MeshRenderer>(), nullptr);
    EXPECT_EQ(first->GetComponent<Engine::MeshRenderer>()->material()->color,
              Engine::Color(0.5f, 0.0f, 0.0f));
    Load(GridMesh({".."}));
    // The old object must be destroyed and not just let go, or its collider would stay in the
    // scene beside the new one. The old pointer is used here only to ask for that state.
    EXPECT_TRUE(first->IsDestroyed());
    EXPECT_EQ(finder.GetTriangleCount(), 4);
    finder.Destroy();
    EXPECT_EQ(finder.GetPathObj(), nullptr);
}

TEST_F(PathFinderLoad, NoBytesOrAMalformedFileKeepsTheEarlierMesh) {
    Load(GridMesh({"."}));
    Engine::LogCapture log;
    EXPECT_FALSE(finder.OnLoadPath(std::nullopt));
    std::string bytes = WritePathMeshFile(GridMesh({".."}));
    // One byte short: 4 triangles of 24 bytes need 96, and 95 are left. The file is refused whole,
    // so the count stays at the 2 triangles of the first mesh.
    bytes.resize(bytes.size() - 1);
    EXPECT_FALSE(finder.OnLoadPath(bytes));
    EXPECT_EQ(finder.GetTriangleCount(), 2);
    // One line for each refusal. This stops the test if there are fewer, because the next check
    // reads the second line by index.
    ASSERT_EQ(log.Lines().size(), 2u);
    EXPECT_NE(log.Lines()[1].text.find("navigation mesh refused: the triangle count 4 needs 96 bytes"),
              std::string::npos);
}

using PathFinderPoints = NavMeshFixture;

// Where several triangles contain a point, the highest index wins. Cells are numbered along x and
// then z, so cell 3 owns triangles 6 and 7; the middle vertex (1, 1) touches 0, 1, 2, 5, 6 and 7
// and gives 7.
TEST_F(PathFinderPoints, PointsOnSharedEdgesAndVerticesBelongToTheLaterTriangle) {
    EXPECT_EQ(finder.GetTriangleIndex({0.5f, 0, 0.5f}), kNoTriangle);  // no mesh yet
    Load(GridMesh({"..", ".."}));
    struct Case {
        Vector3 position;
        int32_t triangle;
    };
    for (const Case& c : std::vector<Case>{{{0.2f, 0, 0.7f}, 0},
                                           {{0.7f, 0, 0.2f}, 1},
                                           {{0.5f, 0, 0.5f}, 1},  // the diagonal of cell 0
                                           {{1.0f, 0, 0.5f}, 2},  // the side between cells 0 and 1
                                           {{1.0f, 0, 1.0f}, 7},  // the vertex of all four cells
                                           {{0.0f, 0, 0.0f}, 1},  // a corner of the mesh
                                           {{2.5f, 0, 1.0f}, kNoTriangle},
                                           {{-0.001f, 0, 1.0f}, kNoTriangle}}) {
        EXPECT_EQ(finder.GetTriangleIndex(c.position), c.triangle) << c.position.x << "," << c.position.z;
    }
}

// Compares the finder's lookup with a plain scan on a map with about a quarter of its cells
// blocked. The fixed seed makes a failure repeatable. The map covers 28 by 21 units, so
// coordinates from -1 to 30 also give points outside it.
TEST_F(PathFinderPoints, TheGridGivesTheSameTriangleAsAWalkOverEveryTriangle) {
    std::mt19937 random(7);
    std::vector<std::string> rows(30, std::string(40, '.'));
    for (auto& row : rows) {
        for (char& c : row) {
            c = random() % 4 == 0 ? '#' : '.';
        }
    }
    const PathData_ZEL mesh = GridMesh(rows, 0.7f, [](float x, float z) { return std::sin(x) + z * 0.1f; });
    Load(mesh);
    std::uniform_real_distribution<float> coordinate(-1.0f, 30.0f);
    for (int i = 0; i < 3000; ++i) {
        // Half of the points on cell corners and sides, where triangles meet.
        Vector3 p{coordinate(random), 0.0f, coordinate(random)};
        if (i % 2 == 0) {
            // Rounds to half a cell, 0.35, which lands on corners, on the middles of sides and on
            // cell centres, where the diagonal runs.
            p = {std::round(p.x / 0.35f) * 0.35f, 0.0f, std::round(p.z / 0.35f) * 0.35f};
        }
        int32_t expected = kNoTriangle;
        for (const PathTriangle_ZEL& t : mesh.m_Triangles) {
            const auto v = [&](int k) {
                return mesh.m_vVertex[static_cast<std::size_t>(t.m_VertexIndex[k])];
            };
            if (GroundGeometry::IsInside(p, v(0), v(1), v(2))) {
                // No break here: a later match overwrites an earlier one, which is the same tie
                // rule that the finder follows on shared edges.
                expected = t.m_uSelfIndex;
            }
        }
        ASSERT_EQ(finder.GetTriangleIndex(p), expected) << p.x << "," << p.z;
    }
}

// The mesh covers x from 0 to 3 and z from 0 to 2. A position inside keeps its place and only gets
// its index filled in. One beside a side moves straight onto it, one past a corner, such as (5,
// 5), goes to the corner (3, 2), and the height comes from the mesh, so y 3 becomes 0.
TEST_F(PathFinderPoints, APositionOutsideSnapsToTheNearestBorderFacingIt) {
    Load(GridMesh({"...", "..."}));
    GetNearstValidPosParam inside{{1.5f, 0, 0.5f}, kNoTriangle};
    finder.GetNearestValidPos(inside);
    EXPECT_EQ(inside.uIndex, finder.GetTriangleIndex({1.5f, 0, 0.5f}));
    ExpectNear(inside.vPos, {1.5f, 0, 0.5f});

    struct Case {
        Vector3 from, to;
    };
    for (const Case& c : std::vector<Case>{{{1.3f, 0, -2.0f}, {1.3f, 0, 0.0f}},
                                           {{4.0f, 0, 1.2f}, {3.0f, 0, 1.2f}},
                                           {{5.0f, 0, 5.0f}, {3.0f, 0, 2.0f}},
                                           {{-1.0f, 3.0f, 0.7f}, {0.0f, 0, 0.7f}}}) {
        GetNearstValidPosParam param{c.from, kNoTriangle};
        finder.GetNearestValidPos(param);
        ExpectNear(param.vPos, c.to);
        EXPECT_NE(param.uIndex, kNoTriangle);
    }
}

// The edge is 5 long, so its unit vector is (0, 0.6, 0.8), and twice that gives (0, 1.2, 1.6). The
// distance along the edge is measured on the ground but applied to the sloped vector.
TEST_F(PathFinderPoints, NearestPointIsLiftedAlongASlopedEdge) {
    // The edge from (0,0,0) to (0,3,4): the foot at ground distance 2 from its start becomes
    // start + unit(b - a) x 2, not the point above the foot.
    const Vector3 point = GroundGeometry::NearestPointOnEdge({-1.0f, 0, 2.0f}, {0, 0, 0}, {0, 3, 4});
    ExpectNear(point, {0.0f, 1.2f, 1.6f});
    // Past the end: the end point's ground distance (4) along the sloped edge, short of the end itself.
    ExpectNear(GroundGeometry::NearestPointOnEdge({-1.0f, 0, 9.0f}, {0, 0, 0}, {0, 3, 4}), {0, 2.4f, 3.2f});
    // Before the start the distance is held at 0, which gives the start point itself.
    ExpectNear(GroundGeometry::NearestPointOnEdge({-1.0f, 0, -9.0f}, {0, 0, 0}, {0, 3, 4}), {0, 0, 0});
}

TEST_F(PathFinderPoints, ABlockedTriangleKeepsAPositionInsideIt) {
    Load(GridMesh({"..."}));
    Engine::GameObject* obstacle = Engine::GameObject::Create("obstacle");
    obstacle->transform()->SetPosition({0.3f, 0, 0.7f});
    // The x scale is the blocking radius. The diagonal is about 0.28 away from the obstacle, so
    // 0.1 blocks triangle 0 alone and leaves its neighbour free.
    obstacle->transform()->SetLocalScale({0.1f, 1, 1});
    finder.UpdateBlockImp(obstacle);
    ASSERT_FALSE(finder.IsValidTriangleIndex(0));
    GetNearstValidPosParam param{{0.3f, 0, 0.7f}, kNoTriangle};
    finder.GetNearestValidPos(param);
    // Blocking does not push a position out: the snap looks only at whether the point lies on the
    // mesh, while IsValidTriangleIndex also refuses blocked triangles.
    EXPECT_EQ(param.uIndex, 0);
    EXPECT_FALSE(finder.IsValidTriangleIndex(-1));
    EXPECT_FALSE(finder.IsValidTriangleIndex(kNoTriangle));
    // Three cells give indices 0 to 5, so 6 is the first one past the end.
    EXPECT_FALSE(finder.IsValidTriangleIndex(6));
}

// An index outside the mesh, or no mesh at all, returns false. The corners come in the stored
// order, clockwise from above; triangle 1 is the half of the cell below the diagonal.
TEST_F(PathFinderPoints, TriangleCountAndPoints) {
    std::vector<Vector3> points;
    EXPECT_FALSE(finder.GetTrianglePoints(0, points));
    Load(GridMesh({"."}, 2.0f));
    EXPECT_EQ(finder.GetTriangleCount(), 2);
    EXPECT_FALSE(finder.GetTrianglePoints(2, points));
    EXPECT_FALSE(finder.GetTrianglePoints(-1, points));
    ASSERT_TRUE(finder.GetTrianglePoints(1, points));
    ASSERT_EQ(points.size(), 3u);
    ExpectNear(points[0], {0, 0, 0});
    ExpectNear(points[1], {2, 0, 2});
    ExpectNear(points[2], {2, 0, 0});
}

using PathFinderBlocking = NavMeshFixture;

TEST_F(PathFinderBlocking, AnObstacleBlocksItsTriangleAndEveryTriangleNearerThanItsSize) {
    Load(GridMesh({"......"}));
    Engine::GameObject* obstacle = Engine::GameObject::Create("box");
    obstacle->transform()->SetPosition({2.5f, 0, 0.5f});
    auto* box = obstacle->AddComponent<Engine::BoxCollider>();
    // The full x size is the reach, not half of it. Triangles 2 and 7 are about 0.71 from the
    // centre, so a reach of 0.6 would miss them.
    box->size = {1.2f, 1, 1};
    finder.SetBlockList({box});
    finder.UpdateBlock();
    std::vector<int32_t> blocked;
    for (int32_t i = 0; i < finder.GetTriangleCount(); ++i) {
        if (!finder.IsValidTriangleIndex(i)) {
            blocked.push_back(i);
        }
    }
    // Both triangles of cells 1 to 3 come within 1.2 of the centre of cell 2; cells 0 and 4 stay 1.5 away.
    EXPECT_EQ(blocked, (std::vector<int32_t>{2, 3, 4, 5, 6, 7}));

    // UpdateBlock works out the blocked set anew on each call, so a box that no longer counts
    // frees its triangles. A disabled box, one of zero size and one whose object is destroyed must
    // all block nothing.
    box->SetEnabled(false);
    finder.UpdateBlock();
    EXPECT_TRUE(finder.IsValidTriangleIndex(4));
    box->SetEnabled(true);
    box->size = {0.0f, 1, 1};
    finder.UpdateBlock();
    EXPECT_TRUE(finder.IsValidTriangleIndex(4));
    box->size = {1.2f, 1, 1};
    // The block list is not set again, so it still names the destroyed object's box when
    // UpdateBlock runs.
    Engine::Object::DestroyImmediate(obstacle);
    finder.UpdateBlock();
    EXPECT_TRUE(finder.IsValidTriangleIndex(4));

    // One object: its x scale is the radius, and a scale of 0 leaves nothing blocked.
    Engine::GameObject* marker = Engine::GameObject::Create("marker");
    marker->transform()->SetPosition({2.5f, 0, 0.5f});
    marker->transform()->SetLocalScale({1.2f, 1, 1});
    finder.UpdateBlockImp(marker);
    EXPECT_FALSE(finder.IsValidTriangleIndex(7));
    // Triangle 8 is the first of cell 4, whose near side is 1.5 from the marker and so beyond the
    // radius of 1.2.
    EXPECT_TRUE(finder.IsValidTriangleIndex(8));
    marker->transform()->SetLocalScale({0.0f, 1, 1});
    finder.UpdateBlockImp(marker);
    EXPECT_TRUE(finder.IsValidTriangleIndex(7));
}

using PathFinderHeight = NavMeshFixture;

// The ground rises by 0.5 per unit of x, so its height at x = 1.5 is 0.75. With the probe off, or
// with no mesh under the point, the position comes back unchanged. With it on, even a point at y =
// -20 finds the surface, so the ray cannot start at the given height.
TEST_F(PathFinderHeight, TheProbeFindsTheMeshBelowOnlyWhenOn) {
    Load(GridMesh({"...."}, 1.0f, [](float x, float) { return x * 0.5f; }));
    ExpectNear(finder.GetHeight({1.5f, -20.0f, 0.5f}), {1.5f, -20.0f, 0.5f});
    finder.SetOpenHightTest(true);
    EXPECT_TRUE(finder.GetOpenHightTest());
    ExpectNear(finder.GetHeight({1.5f, -20.0f, 0.5f}), {1.5f, 0.75f, 0.5f});
    ExpectNear(finder.GetHeight({9.0f, 3.0f, 0.5f}), {9.0f, 3.0f, 0.5f});  // beside the mesh
    // The scene's own probe starts at the position itself.
    EXPECT_FALSE(PathFinder::CastGroundBelow({1.5f, 0.5f, 0.5f}));
    ExpectNear(PathFinder::CastGroundBelow({1.5f, 1.0f, 0.5f}).value(), {1.5f, 0.75f, 0.5f});
}

using PathFinderSample = NavMeshFixture;

TEST_F(PathFinderSample, BuildingAroundPositionFindsAMeshPointOrTheOrigin) {
    int draws = 0;
    auto towardsPlusX = [&] {
        ++draws;
        return Vector3{1.0f, 0.0f, 0.0f};
    };
    // Without a mesh no candidate can succeed, and the result is the origin.
    EXPECT_EQ(finder.GetBuildingAroundPosition({5, 0, 5}, 2000, towardsPlusX), Vector3::zero());
    Load(GridMesh({"...."}));
    draws = 0;
    // Candidate (6, 0, 0.5) lies 2 beyond the mesh's end at x = 4: the nearest mesh point is within 2.
    ExpectNear(finder.GetBuildingAroundPosition({4, 0, 0.5f}, 2000, towardsPlusX), {4, 0, 0.5f});
    EXPECT_EQ(draws, 1);
    draws = 0;
    EXPECT_EQ(finder.GetBuildingAroundPosition({20, 0, 0.5f}, 2000, towardsPlusX), Vector3::zero());
    // The candidate at x = 22 is 18 beyond the mesh, so each of the 30 tries fails before the
    // origin is returned. A caller can't tell that result from a real point at the origin.
    EXPECT_EQ(draws, 30);
    // The radius is measured in space and not on the ground: the point is 2 above the mesh, so 3
    // reaches it and 1 does not.
    ExpectNear(finder.SamplePosition({1.5f, 2.0f, 0.5f}, 3.0f).value(), {1.5f, 0, 0.5f});
    EXPECT_FALSE(finder.SamplePosition({1.5f, 2.0f, 0.5f}, 1.0f));
}

TEST_F(PathFinderSample, DebugPathSplitsValidAndBlockedTriangles) {
    // Without a mesh the call must create no object.
    finder.CreateDebugPath();
    EXPECT_EQ(Engine::GameObject::Find("DebugPathValid"), nullptr);
    Load(GridMesh({".."}));
    Engine::GameObject* obstacle = Engine::GameObject::Create("obstacle");
    obstacle->transform()->SetPosition({0.3f, 0, 0.7f});
    obstacle->transform()->SetLocalScale({0.1f, 1, 1});
    finder.UpdateBlockImp(obstacle);
    finder.CreateDebugPath();
    Engine::GameObject* valid = Engine::GameObject::Find("DebugPathValid");
    Engine::GameObject* invalid = Engine::GameObject::Find("DebugPathInvalid");
    ASSERT_NE(valid, nullptr);
    ASSERT_NE(invalid, nullptr);
    // One of the four triangles is blocked, so three go to the valid mesh with 9 indices and one
    // to the invalid mesh with 3.
    EXPECT_EQ(valid->GetComponent<Engine::MeshFilter>()->mesh->triangles.size(), 9u);
    EXPECT_EQ(invalid->GetComponent<Engine::MeshFilter>()->mesh->triangles.size(), 3u);
    EXPECT_EQ(invalid->GetComponent<Engine::MeshRenderer>()->material()->color, Engine::Color(1, 0, 1));
}

}  // namespace
}  // namespace NavMeshTest
