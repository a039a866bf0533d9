/*
 * Checks how a grid file on disk becomes path-debug data: the helpers build the bytes in memory,
 * the tests write them into a temporary tree, and LoadGrid turns them into a value grid, vertices
 * and triangles. Loading is driven both directly and by key releases seen during a frame. The
 * fixture sets the data path before it creates the component, and a test writes its files before
 * it asks for a load.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "SpaceFixture.h"
#include "platform/core/Application.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "space/path/MapPathDebug.h"
#include "support/TempDir.h"

namespace {

// Writes the low byte first, so 6 becomes 06 00 00 00. The shifts work on the unsigned copy, so a
// negative value such as -1 gives four FF bytes.
void PutInt32(std::string& out, std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    for (int k = 0; k < 4; ++k) out.push_back(static_cast<char>((bits >> (8 * k)) & 0xFF));
}
void PutFloat(std::string& out, float value) {
    PutInt32(out, std::bit_cast<std::int32_t>(value));
}

/// A grid file: start, rows, columns, cell size, then the values row by row.
std::string GridFile(std::int32_t rows, std::int32_t columns, const std::vector<std::int32_t>& values) {
    std::string bytes;
    PutFloat(bytes, 10.0f);
    PutFloat(bytes, 0.5f);
    PutFloat(bytes, -4.0f);
    PutInt32(bytes, rows);
    PutInt32(bytes, columns);
    PutFloat(bytes, 2.0f);
    for (std::int32_t value : values) PutInt32(bytes, value);
    return bytes;
}

class MapPathDebugTest : public SpaceTest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The data path lies two folders below the temporary root while the tests write to Dev,
        // beside Game, so a load has to climb out of the data folder to find its file.
        std::filesystem::create_directories(folder.Path() / "Game" / "Game_Data");
        Engine::Application::SetDataPath((folder.Path() / "Game" / "Game_Data").string());
        view = Engine::GameObject::Create("Camera")->AddComponent<ZEL::MapPathDebug>();
    }
    void TearDown() override {
        // Key state is set through static calls and could otherwise carry over into the next test.
        Engine::Input::Reset();
        EngineTest::TearDown();
    }

    TestSupport::TempDir folder;
    ZEL::MapPathDebug* view = nullptr;
};

TEST_F(MapPathDebugTest, LoadsTheFileOfTheAuthoringTreeAndMeshesTheOpenCells) {
    // 2 rows of 3 columns; the cells valued 0 are meshed.
    folder.Write(std::string("Dev/") + ZEL::MapPathDebug::DefaultGridFilePath,
                 GridFile(2, 3, {0, 1, 1, 1, 1, 0}));
    view->m_GridFilePath = "elsewhere.path";
    Engine::LogCapture log;
    ASSERT_TRUE(view->LoadGrid("  "));  // a blank path restores the default
    EXPECT_EQ(view->m_GridFilePath, ZEL::MapPathDebug::DefaultGridFilePath);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Info, "start node:(10.0, 0.5, -4.0)"));
    EXPECT_EQ(view->m_MapGrid, (std::vector<std::vector<std::int32_t>>{{0, 1, 1}, {1, 1, 0}}));
    EXPECT_EQ(view->m_fCellSize, 2.0f);
    // Neighbouring cells share vertices: 2 rows of 3 columns need 3 x 4 = 12 of them.
    ASSERT_EQ(view->Points.size(), 12u);
    // Vertices are shifted by half a cell from the start: 10 + 1 = 11 and -4 + 1 = -3.
    EXPECT_EQ(view->Points[0], (Engine::Vector3{11, 0.5f, -3}));
    EXPECT_EQ(view->Points[5], (Engine::Vector3{13, 0.5f, -1}));  // row 1, column 1
    EXPECT_EQ(view->UVs.size(), 12u);
    // With 4 vertices to a row, an open cell whose first vertex is i gives i+4, i+1, i and i+4,
    // i+5, i+1. The open cells start at vertices 0 and 6.
    EXPECT_EQ(view->triangles, (std::vector<std::int32_t>{4, 1, 0, 4, 5, 1, 10, 7, 6, 10, 11, 7}));
}

TEST_F(MapPathDebugTest, AMissingOrShortFileIsLoggedAndKeepsTheLoadedGrid) {
    folder.Write("Dev/a.path", GridFile(1, 1, {0}));
    // The header promises 2 x 2 = 4 values, but only 3 follow.
    folder.Write("Dev/short.path", GridFile(2, 2, {0, 0, 0}));
    folder.Write("Dev/negative.path", GridFile(-1, 2, {}));
    view->m_GridFilePath = "a.path";
    ASSERT_TRUE(view->LoadGrid(view->m_GridFilePath));
    Engine::LogCapture log;
    for (const char* bad : {"short.path", "negative.path", "missing.path"}) {
        view->m_GridFilePath = bad;
        EXPECT_FALSE(view->LoadGrid(bad));
    }
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, "MapPathDebug"), 3);
    EXPECT_EQ(view->m_MapGrid, (std::vector<std::vector<std::int32_t>>{{0}}));
    EXPECT_EQ(view->triangles.size(), 6u);
}

TEST_F(MapPathDebugTest, ReleasingLLoadsAndReleasingGSwitchesTheView) {
    folder.Write("Dev/a.path", GridFile(1, 1, {0}));
    view->m_GridFilePath = "a.path";
    Engine::Input::SetKey(Engine::KeyCode::L, true);  // held, not yet released
    runtime.Frame();
    EXPECT_TRUE(view->m_MapGrid.empty());
    // The third argument marks a release, which is what triggers the load.
    Engine::Input::SetKey(Engine::KeyCode::L, false, true);
    Engine::Input::SetKey(Engine::KeyCode::G, false, true);
    runtime.Frame();
    EXPECT_EQ(view->m_MapGrid.size(), 1u);
    EXPECT_TRUE(view->m_bShowGrid);
}

}  // namespace
