#pragma once
/// A headless runtime and a path finder loaded with a mesh made from a map of walkable cells.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "navmesh/PathFinder.h"
#include "navmesh/PathMeshBuilder.h"
#include "navmesh/PathMeshFile.h"
#include "platform/core/Application.h"
#include "platform/core/Runtime.h"

namespace NavMeshTest {

using Engine::Vector3;

/// Rows from z = 0 upward, '.' walkable, anything else not.
inline PathData_ZEL GridMesh(const std::vector<std::string>& rows, float cellSize = 1.0f,
                             const std::function<float(float, float)>& height = nullptr) {
    std::vector<std::vector<bool>> walkable;
    for (const std::string& row : rows) {
        std::vector<bool>& cells = walkable.emplace_back();
        for (char c : row) {
            cells.push_back(c == '.');
        }
    }
    return BuildGridPathMesh(walkable, cellSize, Vector3::zero(), height);
}

class NavMeshFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Application::Reset();
        finder.SetShowMesh(false);  // no shader list in these tests
    }
    void TearDown() override {
        runtime.Shutdown();
        Engine::Application::Reset();
    }
    void Load(const PathData_ZEL& mesh) { ASSERT_TRUE(finder.OnLoadPath(WritePathMeshFile(mesh))); }

    Engine::Runtime runtime{Engine::RuntimeOptions{true, 1.0 / 60.0}};
    PathFinder finder;
};

inline void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

}  // namespace NavMeshTest
