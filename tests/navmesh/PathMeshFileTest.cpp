/*
 * Checks the binary form of the path mesh by writing and reading whole files in memory. A file is
 * a vertex count, three floats per vertex, a triangle count, and six integers per triangle: three
 * vertices, then three neighbours. The helpers build such files word by word, so that a test can
 * break one value at a time. The reader either returns a complete mesh or refuses the file with a
 * reason.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

#include "navmesh/NavMeshFixture.h"
#include "navmesh/PathMeshFile.h"

namespace NavMeshTest {
namespace {

// Puts the lowest byte first whatever the machine's own order: 0x01020304 becomes the bytes 04 03
// 02 01.
std::string Words(std::initializer_list<uint32_t> words) {
    std::string out;
    for (uint32_t word : words) {
        for (int i = 0; i < 4; ++i) {
            out.push_back(static_cast<char>((word >> (8 * i)) & 0xFF));
        }
    }
    return out;
}

// Keeps the bits of the float, so 1.0 becomes 0x3F800000; a plain conversion would give the
// integer 1.
uint32_t F(float value) {
    return std::bit_cast<uint32_t>(value);
}

/// One triangle over three vertices, with the given vertex and neighbour words.
std::string OneTriangle(uint32_t a, uint32_t b, uint32_t c, uint32_t n0, uint32_t n1, uint32_t n2) {
    return Words({3, F(0), F(0), F(0), F(0), F(0), F(1), F(1), F(0), F(0), 1, a, b, c, n0, n1, n2});
}

TEST(PathMeshFile, RoundTripKeepsVerticesNeighboursAndGivesIndicesAndNormals) {
    const PathData_ZEL mesh = GridMesh({"..", ".#"}, 2.0f, [](float x, float) { return x * 0.5f; });
    std::string error;
    const auto read = ReadPathMeshFile(WritePathMeshFile(mesh), error);
    ASSERT_TRUE(read) << error;
    ASSERT_EQ(read->m_vVertex.size(), mesh.m_vVertex.size());
    ASSERT_EQ(read->m_Triangles.size(), 6u);
    for (std::size_t i = 0; i < mesh.m_Triangles.size(); ++i) {
        EXPECT_EQ(read->m_Triangles[i].m_VertexIndex, mesh.m_Triangles[i].m_VertexIndex);
        EXPECT_EQ(read->m_Triangles[i].m_TriangleIndex, mesh.m_Triangles[i].m_TriangleIndex);
        // The file holds no self index, block flag or normal, so the reader has to set them for
        // each triangle.
        EXPECT_EQ(read->m_Triangles[i].m_uSelfIndex, static_cast<int32_t>(i));
        EXPECT_FALSE(read->m_Triangles[i].m_bBlock);
        // Clockwise from above: the normal of normalize(cross(A - B, A - C)) points up.
        EXPECT_GT(read->m_Triangles[i].m_vNormal.y, 0.5f);
        EXPECT_NEAR(read->m_Triangles[i].m_vNormal.magnitude(), 1.0f, 1e-5f);
    }
}

// Inputs of 0 and 7 bytes cannot hold both counts and are read as empty meshes, not refused, just
// like the 8 bytes of two zero counts.
TEST(PathMeshFile, ShortFilesAreEmptyMeshes) {
    std::string error;
    for (const std::string& bytes : {std::string(), std::string(7, '\x7F'), Words({0, 0})}) {
        const auto read = ReadPathMeshFile(bytes, error);
        ASSERT_TRUE(read) << bytes.size();
        EXPECT_TRUE(read->m_vVertex.empty());
        EXPECT_TRUE(read->m_Triangles.empty());
    }
}

TEST(PathMeshFile, NoNeighbourValuesAreAccepted) {
    std::string error;
    const auto read = ReadPathMeshFile(OneTriangle(0, 1, 2, 0xFFFFFFFFu, 0x7FFFFFFFu, 0), error);
    ASSERT_TRUE(read) << error;
    // Both -1 and kNoTriangle mean no neighbour and are kept as they are, not turned into one
    // value. Index 0 passes because it is in range, although it is the triangle itself.
    EXPECT_EQ(read->m_Triangles[0].m_TriangleIndex, (std::array<int32_t, 3>{-1, kNoTriangle, 0}));
}

TEST(PathMeshFile, MalformedFilesAreRefusedWholeWithTheirReason) {
    struct Case {
        const char* what;
        std::string bytes;
        const char* reason;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Counts are read as signed and checked against the bytes left: two vertices need 24 bytes
    // where 16 follow, and one triangle needs 24 where 12 follow.
    const std::vector<Case> cases{
        {"negative vertex count", Words({0xFFFFFFFEu, 0}), "vertex count -2 is negative"},
        {"vertex count past the data", Words({2, F(0), F(0), F(0), 0}), "vertex count 2 needs 24 bytes"},
        {"triangle count missing", Words({1, F(0), F(0), F(0)}), "triangle count is missing"},
        {"triangle count past the data", Words({0, 1, 0, 0, 0}), "triangle count 1 needs 24 bytes"},
        {"negative triangle count", Words({0, 0x80000000u}), "triangle count -2147483648 is negative"},
        {"vertex past the end", OneTriangle(0, 1, 3, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu),
         "triangle 0 names vertex 3 outside the 3 vertices"},
        {"negative vertex", OneTriangle(0, 0xFFFFFFFFu, 2, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu),
         "names vertex -1"},
        {"neighbour past the end", OneTriangle(0, 1, 2, 1, 0xFFFFFFFFu, 0xFFFFFFFFu),
         "triangle 0 names neighbour 1 outside the 1 triangles"},
        {"negative neighbour", OneTriangle(0, 1, 2, 0xFFFFFFFFu, 0xFFFFFFFEu, 0xFFFFFFFFu),
         "names neighbour -2"},
        {"vertex not finite", Words({1, F(0), F(nan), F(0), 0}), "vertex 0 is not a finite position"},
        {"vertex too far", Words({1, F(0), F(0), F(-2e15f), 0}), "vertex 0 lies farther than 1e15 units"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(ReadPathMeshFile(c.bytes, error)) << c.what;
        // Looks for a part of the message, so the wording around the reason can change without
        // breaking the case.
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
    }
}

}  // namespace
}  // namespace NavMeshTest
